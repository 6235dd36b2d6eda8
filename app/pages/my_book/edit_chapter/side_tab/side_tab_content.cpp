/*
 * Shows one side bar as a tab strip over panels that are built on demand. initData turns the
 * stored list and the pinned id into _tabs, rebuildView makes a new page view with one empty slot
 * per tab, and place fills the slot of the tab in front. The tab controller's changed signal
 * drives followSelection, which places the new panel and drops hidden ones that are not kept
 * alive. _built holds the panels by tab id across rebuilds, so they must leave the slots before
 * the old view is deleted.
 */
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"

#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/tab/rv_tab_bar_view.h"
#include "lumenkit/widgets/tab/tab_controller.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace side_tab_content {

constexpr double kStripTitleChars = 3;
constexpr double kStripTitleSize = 14;
constexpr double kStripTabPadding = 20;

QIcon customiseIcon(const QColor& color)
{
    const QImage image = VnSvgImage::render(QStringLiteral("assets/images/svg/ic_svg_custom_tab.svg"), color, 16, 2);
    // A failed render gives an empty icon, and the menu entry still appears with its text.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The page of one tab: holds the tab's panel while it is built.
QWidget* makeSlot()
{
    auto* slot = new QWidget;
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return slot;
}

} // namespace side_tab_content

using namespace side_tab_content;

// At text scale 1 a tab needs 3 * 14 + 20 = 62 pixels, so six tabs need 372: a bar 371 wide
// scrolls and one 372 wide does not. At scale 1.5 a tab needs 83, as the padding does not grow
// with the text.
bool SideTabContent::stripScrolls(int width, int tabs, double textScale)
{
    return width < tabs * (kStripTitleChars * kStripTitleSize * textScale + kStripTabPadding);
}

SideTabContent::SideTabContent(SideTabPanels panels, SideTabInputs inputs, SideTabController* controller,
                               QWidget* parent)
    : QWidget(parent), _panels(std::move(panels)), _inputs(std::move(inputs)), _controller(controller)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_controller)
        _controller->bind(this);
    initData();
}

SideTabContent::~SideTabContent()
{
    if (_controller)
        _controller->release(this);
    // The pane holds the index controller, a member that goes before the children would.
    unhookStrip();
    delete _view;
}

void SideTabContent::setInputs(SideTabInputs inputs)
{
    // The old inputs are kept for the comparisons below, while the panels are already handed the
    // new ones.
    const SideTabInputs before = std::exchange(_inputs, std::move(inputs));
    if (_controller)
        _controller->bind(this);
    // _tabs is still the old list here, so a panel whose tab is about to leave is refreshed once
    // more before initData removes it.
    for (const SystemTabInfo& tab : _tabs)
        if (QWidget* built = _built.value(tab.id); built && tab.refresh)
            tab.refresh(built, _inputs);
    if (!_inputs.rebuildsFrom(before)) {
        // The same list in new colours: the strip is made again around the same panels.
        if (_view && _inputs.textColor != before.textColor)
            rebuildView(currentIndex());
        return;
    }
    const bool right = _inputs.side == SideTabInputs::kRight;
    // On the left, a pin going from none to 7 or from 7 to 9 brings the preview forward; going
    // from 7 to none does not, since pin is then empty.
    const std::optional<qint64>& pin = right ? _inputs.fixRightId : _inputs.fixLeftId;
    const std::optional<qint64>& pinBefore = right ? before.fixRightId : before.fixLeftId;
    // A chapter newly pinned on the left comes to the front; the right bar keeps the tab it shows.
    initData(!right && pin && pin != pinBefore);
}

void SideTabContent::initData(bool jumpEnd)
{
    const bool right = _inputs.side == SideTabInputs::kRight;
    const QStringList stored = buildTabsForSide(
        _inputs.side, TabConfigStore::load(right ? TabConfigStore::kRightKey : TabConfigStore::kLeftKey),
        TabConfigStore::systemOrder());
    // Stored preview ids are dropped first, so the pin below adds its tab exactly once and at its
    // fixed end of the strip.
    QStringList ids;
    // The "预览" tabs come only from a pin, never from a stored list.
    for (const QString& id : stored)
        if (id != SideTabPanels::kPreviewLeft && id != SideTabPanels::kPreviewRight)
            ids.append(id);
    if (!right && _inputs.fixLeftId)
        ids.append(SideTabPanels::kPreviewLeft);
    if (right && _inputs.fixRightId)
        ids.prepend(SideTabPanels::kPreviewRight);

    // This must be read before _tabs is replaced, because currentTabId looks the index up in that
    // list.
    const QString previousId = currentTabId();
    QList<SystemTabInfo> tabs;
    for (const SystemTabInfo& tab : _panels.systemTabs())
        if (tab.builder && ids.contains(tab.id))
            tabs.append(tab);
    // The place in ids decides the order, and ids without a builder have already fallen out. With
    // ids gang, card, menu and no panel for card, the strip shows gang, then menu.
    std::stable_sort(tabs.begin(), tabs.end(), [&ids](const SystemTabInfo& a, const SystemTabInfo& b) {
        return ids.indexOf(a.id) < ids.indexOf(b.id);
    });
    _tabs = tabs;

    // The pinned tab wins when a jump is asked for, then the tab that was in front, then the first
    // one.
    int index = 0;
    const QString pinned = right ? SideTabPanels::kPreviewRight : SideTabPanels::kPreviewLeft;
    const QStringList shown = tabIds();
    if (jumpEnd && shown.contains(pinned))
        index = int(shown.indexOf(pinned));
    else if (shown.contains(previousId))
        index = int(shown.indexOf(previousId));
    rebuildView(std::max(index, 0));
}

// Makes the page view anew for the present _tabs with the tab at index in front. Panels of tabs
// that stay are parked under this widget meanwhile, since deleting the view takes its pages and
// their children with it.
void SideTabContent::rebuildView(int index)
{
    // The panels of the tabs that stay leave their old pages before those go.
    QHash<QString, QPointer<QWidget>> kept;
    for (auto it = _built.begin(); it != _built.end(); ++it) {
        // The pointer is null when the builder returned nothing or the panel was destroyed
        // elsewhere.
        if (!*it)
            continue;
        const bool stays = std::any_of(_tabs.begin(), _tabs.end(), [&](const SystemTabInfo& t) { return t.id == it.key(); });
        if (stays) {
            (*it)->hide();
            (*it)->setParent(this);
            kept.insert(it.key(), *it);
        } else {
            // Deleting the widget only clears the guarded pointer in the hash, so the iteration
            // stays valid. The entry itself goes when _built is replaced by kept.
            delete it->data();
        }
    }
    _built = kept;
    unhookStrip();
    delete _view;
    // With an empty list the function returns early, and the null pointer is what makes
    // currentIndex answer -1 and followSelection do nothing.
    _view = nullptr;
    _slots.clear();
    if (_tabs.isEmpty())
        return;

    RvTabBarPageViewOptions options;
    for (const SystemTabInfo& tab : _tabs) {
        options.tabs.append(TabDataEntity{tab.title, 0, true, tab.id, std::nullopt});
        _slots.append(makeSlot());
    }
    options.pages = _slots;
    _tabIndex.currentIndex = index;
    options.controller = &_tabIndex;
    options.indicatorSize = TabBarIndicatorSize::label;
    options.tabBarBgColor = QColor(Qt::transparent);
    options.dividerColor = QColor(Qt::transparent);
    // The builder holds its own copy of the colour, so a later change of textColor shows in the
    // strip only after setInputs rebuilds the view.
    if (const std::optional<QColor> text = _inputs.textColor)
        options.textColorBuilder = [text = *text](IndicatorType, bool selected) {
            return selected ? text : ThemeUtils::withOpacity(text, 0.6);
        };
    options.isScrollable = stripScrolls(width(), int(_tabs.size()), _inputs.textScale);
    options.onTabSecondaryTap = [this](int, const TabSecondaryTapDetails& details) {
        openMenu(details.globalPosition.toPoint());
    };
    // Panels hold trees, lists and text fields whose own drags a swipe would take.
    options.swipeEnabled = false;
    _view = new RvTabBarPageView(options);
    layout()->addWidget(_view);
    connect(_view->tabController(), &TabController::changed, this, &SideTabContent::followSelection);
    hookStrip();
    // The signal reports later changes; this direct call builds or moves in the first panel.
    followSelection();
}

void SideTabContent::place(int index)
{
    if (index < 0 || index >= _tabs.size())
        return;
    const SystemTabInfo& tab = _tabs.at(index);
    // The lookup inserts a null entry for a tab not built yet, and the reference stores the new
    // panel straight into the hash. If the builder returns null the entry stays null, so the next
    // visit tries again.
    QPointer<QWidget>& built = _built[tab.id];
    if (!built) {
        built = tab.builder(_inputs);
        if (!built)
            return;
    }
    QWidget* slot = _slots.at(index);
    // A panel parked by rebuildView has this widget as its parent and moves into the new slot
    // here; one already in its slot is left alone.
    if (built->parentWidget() != slot) {
        slot->layout()->addWidget(built);
    }
    // rebuildView hides the panels it parks, so they have to be shown again.
    built->show();
}

void SideTabContent::followSelection()
{
    if (!_view)
        return;
    TabController* tabs = _view->tabController();
    place(tabs->index());
    // While the index is still changing the new panel is already in place, but the hidden ones
    // stay until a later call finds the change over.
    if (tabs->indexIsChanging())
        return;
    for (int i = 0; i < _tabs.size(); ++i) {
        if (i == tabs->index() || _tabs.at(i).keepAlive)
            continue;
        // Taking the entry out of the hash means a quick return to this tab builds a new panel
        // instead of reusing the one waiting for deletion.
        if (QPointer<QWidget> built = _built.take(_tabs.at(i).id)) {
            // It may be the sender of what brought another tab to the front: it goes next turn.
            built->hide();
            built->deleteLater();
        }
    }
}

QStringList SideTabContent::tabIds() const
{
    QStringList ids;
    for (const SystemTabInfo& tab : _tabs)
        ids.append(tab.id);
    return ids;
}

QStringList SideTabContent::titles() const
{
    QStringList titles;
    for (const SystemTabInfo& tab : _tabs)
        titles.append(tab.title);
    return titles;
}

int SideTabContent::currentIndex() const { return _view ? _view->tabController()->index() : -1; }

QString SideTabContent::currentTabId() const
{
    const int index = currentIndex();
    return index >= 0 && index < _tabs.size() ? _tabs.at(index).id : QString();
}

QWidget* SideTabContent::panel(const QString& id) const { return _built.value(id); }

// The order of the strip decides, not the order of ids: with tabs gang, menu and ids menu, gang it
// goes to gang.
bool SideTabContent::jumpToFirstOf(const QStringList& ids)
{
    for (int i = 0; i < _tabs.size(); ++i) {
        if (ids.contains(_tabs.at(i).id)) {
            _tabIndex.jumpToPage(i);
            return true;
        }
    }
    return false;
}

void SideTabContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateScrollable();
}

void SideTabContent::updateScrollable()
{
    if (!_view)
        return;
    _view->setScrollable(stripScrolls(width(), int(_tabs.size()), _inputs.textScale));
    // The strip is asked for again after the switch, so the filter sits on whichever widget the
    // view now uses.
    hookStrip();
}

void SideTabContent::hookStrip()
{
    // A right click on a tab is the tab's secondary tap; one beside the tabs, and the menu key,
    // reach the strip's widget.
    unhookStrip();
    if (_view && _view->tabBar()) {
        _strip = _view->tabBar();
        _strip->installEventFilter(this);
    }
}

void SideTabContent::unhookStrip()
{
    // The guarded pointer is null once the strip is destroyed, so the filter is never removed from
    // a dead widget.
    if (_strip)
        _strip->removeEventFilter(this);
    _strip = nullptr;
}

bool SideTabContent::eventFilter(QObject* watched, QEvent* event)
{
    if (_strip && watched == _strip.data()) {
        if (event->type() == QEvent::ContextMenu) {
            openMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            // Returning true ends the event here, so the strip does not handle it as well.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            openMenu(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SideTabContent::openMenu(const QPoint& globalPos)
{
    // One click can arrive both as a click and as a menu request.
    if (_menu && _menu->isVisible())
        return;
    // A closed menu may still be waiting for its deferred deletion. When it is already gone the
    // pointer is null and the delete does nothing.
    delete _menu;
    _menu = new QMenu(this);
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* customise = _menu->addAction(customiseIcon(palette().color(QPalette::WindowText)), kCustomize);
    connect(customise, &QAction::triggered, this, [this] {
        // The callback is looked up at the click, so it may be set after the menu was opened.
        if (onCustomize)
            onCustomize();
    });
    // popup returns at once, unlike exec, so the event filter that called this is not held in a
    // nested event loop.
    _menu->popup(globalPos);
}
