/*
 * Draws the recent-edits page from the controller's state. The page builder owns the cycle: it is
 * given a new controller and a function that turns this controller's state into a whole view, so
 * buildView() makes the head bar, the cards or the empty view afresh and never patches old ones.
 * Taps, keys and search input go back to the controller through guarded pointers. _list points
 * into the view built last and lets cards() find its cards.
 */
#include "app/pages/recent_edit/recent_edit_page.h"

#include "app/config/app_context.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_sync_button.h"
#include "app/pages/recent_edit/recent_edit_controller.h"
#include "app/utils/account_util.h"
#include "app/utils/tools_util.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/text_highlight.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "platform/state/registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace recent_edit_page_detail {

// One row's card: a rounded surface on the theme's card colour that reports clicks.
class RecentCard : public QWidget {
public:
    RecentCard(std::function<void()> onTap, std::function<void(QPoint)> onRightTap)
        : _onTap(std::move(onTap)), _onRightTap(std::move(onRightTap))
    {
        setCursor(Qt::PointingHandCursor);
        // Strong focus lets the card be reached by Tab as well as by a click; without it the key
        // handler below would get no keys.
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(u"recentEditCard"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(hasFocus() ? QPen(palette().highlight().color(), 1.5) : Qt::NoPen);
        p.setBrush(QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF)));
        // The inset of 1 px leaves room for the focus ring: its 1.5 px pen reaches 0.75 px
        // outwards from the path, which would be cut off at the widget's edge without it.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting the button go outside the card takes the click back, as with an ordinary button.
        if (!rect().contains(event->position().toPoint()))
            return;
        if (event->button() == Qt::LeftButton)
            _onTap();
        else if (event->button() == Qt::RightButton)
            _onRightTap(event->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter, keypad Enter and Space act as a left click; other keys go on to the base class,
        // so Tab and the parents' shortcuts keep working.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            _onTap();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> _onTap;
    std::function<void(QPoint)> _onRightTap;
};

// Builds the character format for TextHighlight; with an empty family the font keeps the
// application's default family, and only its size is set.
QTextCharFormat textStyle(const QColor& color, int pixelSize, const QString& family = QString())
{
    QTextCharFormat format;
    format.setForeground(color);
    QFont font;
    font.setPixelSize(pixelSize);
    if (!family.isEmpty())
        font.setFamilies({family});
    format.setFont(font);
    return format;
}

QLabel* smallGrey(const QString& text)
{
    auto* label = new QLabel(text);
    // Without the plain format the label would guess, and a text that looks like markup would be
    // rendered as such.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(0x99, 0x99, 0x99));
    label->setPalette(palette);
    return label;
}

} // namespace recent_edit_page_detail

using namespace recent_edit_page_detail;

RecentEditPage::RecentEditPage(AppContext& context, QWidget* parent) : QWidget(parent), _context(context)
{
    setObjectName(u"recentEditPage"_s);
    _builder = RvPageBuilder<RecentEditController>::fill(this, new RecentEditController, true,
                                                         [this](RecentEditController& c) { return buildView(c); });
    _builder->ensureBuilt();
    // Choosing module "1" again reloads the list for the stored text.
    if (auto* home = platform::state::Registry::instance().findOrNull<HomeController>()) {
        // The page is the connection's context, so the connection ends with the page. It is made
        // only when a home controller is registered at this moment; one registered later is not
        // picked up.
        connect(home, &HomeController::moduleChosen, this, [this](const QString& id) {
            if (id == u"1"_s && controller())
                controller()->onRefresh();
        });
    }
}

RecentEditController* RecentEditPage::controller() const
{
    // The header knows only the builder's base class. The cast holds because the constructor fills
    // _builder from the builder of exactly this controller type.
    return static_cast<RvPageBuilder<RecentEditController>*>(_builder)->controller();
}

QList<QWidget*> RecentEditPage::cards() const
{
    QList<QWidget*> out;
    if (_list) {
        // The layout made the cards direct children of _list in the order they were added, and
        // findChildren() keeps that order, which is what makes the result follow the rows.
        for (QWidget* card : _list->findChildren<QWidget*>(u"recentEditCard"_s, Qt::FindDirectChildrenOnly))
            out << card;
    }
    return out;
}

QWidget* RecentEditPage::buildView(RecentEditController& controller)
{
    // The callbacks below can outlive the controller, so each holds this guarded pointer and tests
    // it before use.
    QPointer<RecentEditController> c(&controller);
    const auto& theme = RvThemeManager::getCommonConfig();

    RvHeadBarOptions head;
    head.showBack = false;
    head.mode = controller.state.showMode;
    if (controller.state.showMode == TitleBarShowMode::normal) {
        VnHeadButtonOptions search;
        search.tooltip = u"搜索最近编辑"_s;
        search.onTap = [c] {
            if (c)
                c->startSearch();
        };
        auto* spacer = new QWidget;
        spacer->setFixedWidth(8);
        head.actions = QList<QWidget*>{
            new HomeSyncButton(_context, &controller.rotateController), spacer,
            new VnHeadButton(new VnSvgImage(u"assets/images/svg/ic_svg_search.svg"_s, Qt::white, 22), search)};
    } else {
        // In search mode each change of the field runs a query at once, while cancelling goes back
        // to the normal bar and loads the rows for an empty text.
        head.searchHint = u"搜索"_s;
        head.onSearchChanged = [c](const QString& text) {
            if (c)
                c->search(text);
        };
        head.onSearchCancel = [c] {
            if (c)
                c->cancelSearch();
        };
    }

    QWidget* body = nullptr;
    // Cleared before the branch, so that after a search without hits cards() returns nothing
    // instead of reading the list of the view before.
    _list = nullptr;
    if (controller.state.recentList.isEmpty()) {
        body = new RvEmptyView;
    } else {
        auto* scroll = new QScrollArea;
        // Makes the column take the width of the viewport, so long texts are laid out within it
        // rather than widening the list.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        _list = new QWidget;
        auto* column = new QVBoxLayout(_list);
        column->setContentsMargins(16, 12, 16, 40);
        column->setSpacing(12);
        const QString family = AccountUtils::getCustomFontName();
        const QColor mainText = QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626));
        const QColor contentText = QColor::fromRgba(theme.contentTextColor.value_or(0xFF595959));
        const QString keyword = controller.state.searchText;
        for (const WriteChapterBox& row : controller.state.recentList) {
            // The right-click callback needs the card as the menu's anchor, but the callback has
            // to exist before the card does. Both share this holder, which is filled once the card
            // is made; the inner pointer turns null when the card is destroyed.
            auto self = std::make_shared<QPointer<QWidget>>();
            auto* card = new RecentCard(
                [c, row] {
                    if (c)
                        c->openRow(row);
                },
                [self, c, row](QPoint pos) {
                    if (!*self)
                        return;
                    showRightPop(*self, pos, {{u"进入作品详情"_s, {}, [c, row] {
                                                   if (c)
                                                       c->openBookDetail(row);
                                               }}});
                });
            *self = card;
            // Both callbacks hold their own copy of the row, since a later search replaces the
            // list that the loop's reference points into.
            auto* lines = new QVBoxLayout(card);
            lines->setContentsMargins(16, 12, 16, 12);
            lines->setSpacing(6);
            // The path line uses the author's chosen font, or a fixed family when none is set; one
            // line for the path and up to three for the preview are asked for, with the same
            // keyword marked in both.
            lines->addWidget(new TextHighlight(textStyle(mainText, 15, family.isEmpty() ? u"AR PL UKai CN"_s : family),
                                               textStyle(kHighlight, 15), RecentEditController::pathText(row), keyword, 1));
            lines->addWidget(new TextHighlight(textStyle(contentText, 13), textStyle(kHighlight, 13),
                                               RecordHelpers::getPreviewSearch(row, keyword), keyword, 3));
            auto* foot = new QHBoxLayout;
            foot->addWidget(smallGrey(RecordHelpers::getCount(row)));
            foot->addStretch(1);
            foot->addWidget(smallGrey(Tools::getFriendlyTimeSpanByNow(row.updateTime) + u"更新过"_s));
            lines->addLayout(foot);
            column->addWidget(card);
        }
        // Takes up the spare height, so a few cards stay at the top at their own size instead of
        // being spread over the page.
        column->addStretch(1);
        // Set only after the column is complete: the scroll area takes over the widget here, and a
        // layout added later would leave it unseen.
        scroll->setWidget(_list);
        body = scroll;
    }

    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = body;
    return new VnScaffold(scaffold);
}
