#include "app/pages/com_service/name_helper/name_helper_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/app_data_access_context.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_reader/read_chapter_dialog.h"
#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/dialog/full_book_search_dialog.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_book_tabs.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_context_menu.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_floating_window.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_mark_bubble.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_shortcuts.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_status_items.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_toolbar.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_setting_dialog.h"
#include "app/my_app.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/mask_box.h"
#include "app/widgets/privacy_blur_cover.h"
#include "app/widgets/resizable_window.h"
#include "app/widgets/split_view.h"
#include "app/widgets/vn_head_bar.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_rotate_logo.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/floating/rv_floating_view.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "platform/desktop/desktop_services.h"
#include "platform/state/navigator.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace edit_chapter_page {

constexpr QRgb kDimTint = 0x61000000;    // black at 38 %
constexpr QRgb kDefaultIcon = 0xFF333333;

// A side pane's ground: the tint the pane colour rule gives, or nothing. The side tabs fill it.
class PaneGround : public QWidget {
public:
    void setTint(std::optional<QColor> tint)
    {
        if (tint == _tint)
            return;
        _tint = tint;
        update();
    }
    const std::optional<QColor>& tint() const { return _tint; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (_tint)
            QPainter(this).fillRect(rect(), *_tint);
    }

private:
    std::optional<QColor> _tint;
};

// The 1-pixel line under the title bar.
class Divider : public QWidget {
public:
    Divider() { setFixedHeight(EditChapterPage::kDividerHeight); }
    void setColor(const QColor& color)
    {
        _color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

QVariantMap routeArguments()
{
    QVariantMap args;
    for (const QString& key : {RouteMap::argChapterId, RouteMap::argSearchText, RouteMap::argLocationFuBiId}) {
        const QVariant value = RouteEx::getArg(key);
        if (value.isValid())
            args.insert(key, value);
    }
    return args;
}

QWidget* wrapIn(QWidget* holder)
{
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return holder;
}

// The floating window's ground: the editor's background colour, else black under white text and
// white otherwise.
QColor floatingGround(const EditChapterState& s)
{
    if (s.bgColor)
        return *s.bgColor;
    return s.textColor && s.textColor->rgb() == QColor(Qt::white).rgb() ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace edit_chapter_page

using namespace edit_chapter_page;

EditChapterPage::EditChapterPage(AppContext& context, QWidget* parent) : QWidget(parent), _context(context)
{
    setObjectName(QStringLiteral("editChapterPage"));
    auto& registry = platform::state::Registry::instance();
    EditChapterController* offered = nullptr;
    if (registry.isRegistered<EditChapterController>()) {
        _controller = registry.find<EditChapterController>();
    } else {
        offered = new EditChapterController(context, AppDataAccessContext::instance(), routeArguments());
        // Whichever tree page holds the chapter tree at the time of each call.
        offered->chapterTree = BookMenuController::registeredIn(registry);
        _controller = offered;
    }
    EditChapterController& controller = *_controller;

    // The kept widgets exist before the controller starts: the column hands it the content field.
    _column = new EditChapterWritingColumn(controller, context.typing);
    _statusItems = new EditChapterStatusItems(controller);
    _bookTabs = new EditChapterBookTabs(controller);
    EditChapterContextMenu::install(controller, *_column->contentEdit());
    new EditChapterMarkBubble(controller, this);
    new EditShortcutsFilter(controller, _column->contentEdit());
    connect(_column, &EditChapterWritingColumn::phraseTapped, &controller, &EditChapterController::tapPhrase);
    connect(_column, &EditChapterWritingColumn::phraseEditRequested, &controller, &EditChapterController::editPhrase);
    connect(_column, &EditChapterWritingColumn::phraseDeleteRequested, &controller, &EditChapterController::deletePhrase);
    connect(_column, &EditChapterWritingColumn::addPhraseRequested, &controller, &EditChapterController::addFastWord);
    _rotate = new VnRotateLogoController(this);
    _frame = wrapIn(new QWidget);
    _headSlot = wrapIn(new QWidget);
    _divider = new Divider;
    _bodySlot = wrapIn(new QWidget);
    _bodyHost = wrapIn(new QWidget);
    _bodySlot->layout()->addWidget(_bodyHost);
    _frame->layout()->addWidget(_headSlot);
    _frame->layout()->addWidget(_divider);
    static_cast<QVBoxLayout*>(_frame->layout())->addWidget(_bodySlot, 1);
    _leftPane = new PaneGround;
    _rightPane = new PaneGround;
    _splitController = new SplitViewController(this);
    controller.toggleLeftSideBar = [this] { _splitController->toggleLeft(); };
    controller.toggleRightSideBar = [this] { _splitController->toggleRight(); };
    controller.applySideBarRatios = [this](std::pair<double, double> ratios, bool onlyWhileBothOpen) {
        SplitViewState* split = _split ? _split->state() : nullptr;
        if (!split || (onlyWhileBothOpen && (split->isLeftCollapsed() || split->isRightCollapsed())))
            return;
        _splitController->adjustLeftAndRightRatio(ratios.first, ratios.second);
        _split->reconfigure(_splitController);
    };
    controller.toolbarScreens.customSide = [this] { openSideTabSetting(); };
    controller.toolbarScreens.readingPreview = read_chapter_dialog::show;
    controller.toolbarScreens.fullBookSearch = &FullBookSearchDialog::show;
    controller.toolbarScreens.nameHelperDialog = &showNameHelperDialog;
    controller.jumpPreview = [c = QPointer<EditChapterController>(&controller)] { return c && c->sideTabs.jumpPreview(); };
    if (offered)
        offered->hotKeys = platform::desktop::DesktopServices::current().hotKeys.get();

    controller.closeRoute = [this] {
        // The leaving step has run (onBackPress); the route goes once the click is handled.
        _left = true;
        QTimer::singleShot(0, this, [this] { platform::state::Navigator::back(this); });
    };

    auto* layout = wrapIn(this)->layout();
    _bg = nullptr;
    _builder = new RvPageBuilder<EditChapterController>(offered, true,
                                                         [this](EditChapterController& c) { return build(c); });
    layout->addWidget(_builder);
    _builder->ensureBuilt();

    controller.state.isSafeMode.watch(this, [this] { showSafeMode(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &EditChapterPage::onAppStateChanged);
    if (auto* window = platform::desktop::DesktopServices::current().window.get()) {
        connect(window, &platform::desktop::WindowControl::focused, this, &EditChapterPage::onWindowFocus);
        connect(window, &platform::desktop::WindowControl::resized, this, &EditChapterPage::onWindowResized);
    }
    if (auto* home = RouteEx::findOrNull<HomeController>()) {
        connect(home, &HomeController::rotateChanged, this, [this](bool rotating) {
            _syncTurning = rotating;
            rotating ? _rotate->start() : _rotate->stop();
        });
    }
    // Opened during a sync: the icon turns until it ends.
    if (context.sync.isSyncing())
        turnNewSyncIcon(true);
    connect(&context.sync, &SyncCoordinator::needSyncChanged, this, [this] {
        if (_controller)
            _controller->update();
    });
}

EditChapterPage::~EditChapterPage()
{
    if (_controller && !_controller->isClosed()) {
        // A pop other than the back button, or the window closing: the same leaving step.
        if (!_left)
            _controller->onRouteClosing();
        // The controller closes (and saves what is left) while its content field still exists.
        auto& registry = platform::state::Registry::instance();
        if (registry.isRegistered<EditChapterController>() && registry.find<EditChapterController>() == _controller)
            registry.remove<EditChapterController>();
    }
}

EditChapterController* EditChapterPage::controller() const { return _controller; }

EditChapterFloatingWindow* EditChapterPage::floatingWindow() const { return _floatingWindow; }

RvFloatingView* EditChapterPage::floatingView() const { return _floatingView; }

VnHeadButton* EditChapterPage::backButton() const
{
    // The bar's leading group holds the back button first, then the sync button.
    QWidget* group = _headBar ? _headBar->leadingGroup() : nullptr;
    QLayoutItem* first = group && group->layout() ? group->layout()->itemAt(0) : nullptr;
    return first ? qobject_cast<VnHeadButton*>(first->widget()) : nullptr;
}

bool EditChapterPage::isDimmed() const
{
    return _controller && _controller->state.attentionMode && _controller->state.selectionQtyText().isEmpty();
}

bool EditChapterPage::isBlurred() const { return _cover && _cover->isCovering(); }

QWidget* EditChapterPage::build(EditChapterController&)
{
    refreshBackground();
    refreshHeadBar();
    refreshPanes();
    refreshFloating();
    _statusItems->refresh();
    _bookTabs->refresh();
    _column->refresh();
    update();
    return _frame;
}

void EditChapterPage::refreshBackground()
{
    const EditChapterState& s = _controller->state;
    // Painted whole in an opaque colour, the page hides everything under it: a key's repaint then
    // leaves the window's own background and the frames around the page alone.
    setAttribute(Qt::WA_OpaquePaintEvent, s.bgColor && s.bgColor->alpha() == 255);
    const QString source = s.bgPic.value_or(QString());
    if (source != _bgSource) {
        _bgSource = source;
        delete _bg;
        _bg = nullptr;
        if (!source.isEmpty()) {
            // An online picture is stretched to the page; a local one covers it. One that does not
            // load leaves the layer empty.
            RvImageOptions options;
            const bool web = source.startsWith(QStringLiteral("http"));
            options.imageType = web ? ImageType::http : ImageType::file;
            options.fit = web ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatioByExpanding;
            // Inside the builder, under its view, so that the privacy blur covers it too.
            _bg = new RvImage(source, options, _builder);
            _bg->setAttribute(Qt::WA_TransparentForMouseEvents);
            _bg->setGeometry(QRect(QPoint(), size()));
            _bg->lower();
            // The image view's loading and error pictures are for thumbnails: over a whole page
            // the layer shows only a picture that loaded.
            const auto showIfLoaded = [bg = _bg] { bg->setVisible(bg->shown() == RvImage::Shown::Image); };
            connect(_bg, &RvImage::loaded, _bg, showIfLoaded);
            showIfLoaded();
        }
    }
    if (_bg) {
        auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(_bg->graphicsEffect());
        if (!opacity) {
            opacity = new QGraphicsOpacityEffect(_bg);
            _bg->setGraphicsEffect(opacity);
        }
        opacity->setOpacity(std::clamp(double(s.bgPicAlpha.value_or(255)) / 255.0, 0.0, 1.0));
    }
}

void EditChapterPage::refreshHeadBar()
{
    const EditChapterState& s = _controller->state;
    const bool dimmed = isDimmed();
    const QColor icon = s.textColor.value_or(QColor::fromRgba(kDefaultIcon));
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(s.textColor ? s.textColor->rgba() : 0)
                            .arg(s.bgColor ? s.bgColor->rgba() : 0)
                            .arg(dimmed)
                            .arg(_context.sync.needSync())
                            .arg(s.bgPic.has_value())
                            .arg(EditChapterToolbar::stateKey(*_controller));
    if (key == _headKey && _headBar)
        return;
    _headKey = key;

    // The status items and the book tabs are kept: they leave the old bar before it goes.
    for (QWidget* kept : {static_cast<QWidget*>(_statusItems), static_cast<QWidget*>(_bookTabs)}) {
        kept->setParent(_frame);
        kept->hide();
    }
    if (QLayoutItem* old = _headSlot->layout()->takeAt(0)) {
        delete old->widget();
        delete old;
    }

    VnHeadButtonOptions sync;
    sync.tooltip = QStringLiteral("一键同步\n快捷键：Ctrl+Shift+S");
    if (!s.isMenuShowText)
        sync.size = QSize(32, 32);
    sync.onTap = [this] {
        if (!_controller)
            return;
        _controller->saveIfNeeded({.needAddHistory = true});
        if (auto* home = RouteEx::findOrNull<HomeController>())
            home->oneKeySync(true);
    };
    auto* logo = new VnRotateLogo(_rotate, s.textColor, _context.sync.needSync(),
                                  ThemeUtils::withOpacity(s.textColor.value_or(Qt::black), 0.6));
    _syncButton = new VnHeadButton(logo, sync);

    VnHeadBarOptions options;
    options.onBack = [this] {
        if (_controller)
            _controller->onBackPress();
    };
    options.title = _statusItems;
    options.second = _syncButton;
    options.actions = EditChapterToolbar::actions(*_controller);
    options.actionsReversed = s.isMenuReverse;
    options.iconColor = icon;
    options.stripColor = s.bgColor.value_or(Qt::transparent);
    if (dimmed)
        options.stripOverlayColor = QColor::fromRgba(kDimTint);
    options.windowButtonTint = s.textColor.value_or(Qt::white);
    // The dark room leaves no window button to escape by.
    options.hideWindowButtons = _controller->isBlackHouse();
    options.stripWidget = _bookTabs;
    _headBar = new VnHeadBar(options);
    _statusItems->show();
    _bookTabs->show();
    // While dimmed the whole bar sits on the attention mask.
    auto* box = new MaskBox(_headBar, QSize(0, _headBar->height()), dimmed);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setFixedHeight(_headBar->height());
    _headSlot->layout()->addWidget(box);
    // A new icon starts still: during a sync it turns as the one it replaces did.
    turnNewSyncIcon(_syncTurning);
}

void EditChapterPage::refreshPanes()
{
    const EditChapterState& s = _controller->state;
    const bool dimmed = isDimmed();
    std::optional<QColor> tint;
    if (!s.bgPic) {
        if (dimmed)
            tint = QColor::fromRgba(kDimTint);
        else if (s.isDarkBg())
            tint = QColor::fromRgba(0x0D000000);
        else
            tint = QColor::fromRgba(0x1AFFFFFF);
    }
    static_cast<PaneGround*>(_leftPane)->setTint(tint);
    static_cast<PaneGround*>(_rightPane)->setTint(tint);
    if (!_leftTabs) {
        // Made at the first build, once the controller has opened its chapter and book.
        const SideTabPanels panels = SideTabPanels::ofProgram(_context);
        _leftTabs = new SideTabContent(panels, sideTabInputs(SideTabInputs::kLeft, tint), &_controller->sideTabs);
        _rightTabs = new SideTabContent(panels, sideTabInputs(SideTabInputs::kRight, tint));
        wrapIn(_leftPane)->layout()->addWidget(_leftTabs);
        wrapIn(_rightPane)->layout()->addWidget(_rightTabs);
        for (SideTabContent* tabs : {_leftTabs, _rightTabs})
            tabs->onCustomize = [this] {
                if (EditChapterController* c = registeredController())
                    c->customSide();
            };
    } else {
        _leftTabs->setInputs(sideTabInputs(SideTabInputs::kLeft, tint));
        _rightTabs->setInputs(sideTabInputs(SideTabInputs::kRight, tint));
    }
    static_cast<Divider*>(_divider)->setColor(dimmed ? QColor::fromRgba(kDimTint) : QColor::fromRgba(0x0D9E9E9E));

    // The collapse buttons take the text colour, given when the split view is made: a new colour
    // makes the view again around the same panes and column.
    const QRgb iconColor = s.textColor.value_or(Qt::black).rgba();
    if (_split && _splitIconColor == iconColor)
        return;
    _splitIconColor = iconColor;
    if (_split) {
        for (QWidget* kept : {_leftPane, static_cast<QWidget*>(_column), _rightPane})
            kept->setParent(_bodyHost);
        delete _split;
    }
    SplitViewConfig config;
    config.keyPrefix = kKeyPrefix;
    SplitViewStyle style;
    style.iconColor = QColor::fromRgba(iconColor);
    _split = new SplitView(_leftPane, _column, _rightPane, _splitController, RvGlobal::preferences(), config, style);
    _bodyHost->layout()->addWidget(_split);
    for (QWidget* kept : {_leftPane, static_cast<QWidget*>(_column), _rightPane})
        kept->show();
}

void EditChapterPage::refreshFloating()
{
    const EditChapterState& s = _controller->state;
    const qint64 id = s.floatingChapter ? s.floatingChapter->id : 0;
    const QRgb ground = floatingGround(s).rgba();
    if (id == 0) {
        removeFloatingView();
        return;
    }
    if (_floatingView && _floatingWindow && _floatingWindow->chapterId() == id && _floatingGround == ground) {
        _floatingWindow->refresh();
        return;
    }
    removeFloatingView();
    _floatingGround = ground;
    _floatingWindow = new EditChapterFloatingWindow(*_controller, _context.typing);
    auto* frame = new ResizableWindow(_floatingWindow, RvGlobal::preferences(), {}, QColor::fromRgba(ground));
    connect(frame, &ResizableWindow::storeFailed, this, [](const QString& message) { RvToast::showNormal(message); });
    // The stored place, pulled into the body by the floating view; by default at the left edge a
    // third of the way down.
    const double height = std::max(_bodySlot->height(), this->height());
    std::optional<double> y = EditChapterController::storedFloatingPosition(EditChapterController::kFloatingYKey);
    if (!y && height > 0)
        y = height / 3;
    QPointer<EditChapterController> c(_controller);
    _floatingView = new RvFloatingView(
        _bodyHost, frame, EditChapterController::storedFloatingPosition(EditChapterController::kFloatingXKey).value_or(0),
        y, &_controller->floatingDrag(), [c](const RvFloatingPosition& position) {
            if (c)
                c->onFloatingPositionChanged(position);
        });
    _bodySlot->layout()->addWidget(_floatingView);
    _bodyHost->show();
}

void EditChapterPage::removeFloatingView()
{
    if (!_floatingView)
        return;
    _bodyHost->setParent(_bodySlot);
    _bodySlot->layout()->addWidget(_bodyHost);
    _bodyHost->show();
    _floatingView->hide();
    _floatingView->deleteLater();
    _floatingView = nullptr;
    _floatingWindow = nullptr;
    _floatingGround.reset();
}

SideTabInputs EditChapterPage::sideTabInputs(const QString& side, const std::optional<QColor>& tint) const
{
    const EditChapterState& s = _controller->state;
    SideTabInputs inputs;
    inputs.side = side;
    inputs.bookId = s.currentBookId();
    if (s.chapter)
        inputs.chapterId = s.chapter->id;
    if (s.floatingChapter)
        inputs.floatingId = s.floatingChapter->id;
    inputs.fixLeftId = s.fixLeftId;
    inputs.fixRightId = s.fixRightId;
    inputs.fontSize = s.fontSize;
    inputs.textColor = s.textColor;
    inputs.tintColor = tint;
    inputs.stamp = s.sideTabStamp;
    inputs.textScale = MyApp::instance() ? MyApp::instance()->textScale() : 1.0;
    QPointer<EditChapterController> c = _controller;
    inputs.onChapterTap = [c](qint64 id, bool needSave) {
        if (c)
            c->changeChapter(id, needSave);
    };
    inputs.onStickLeft = [c](qint64 id) {
        if (c)
            c->onStickLeft(id);
    };
    inputs.onStickRight = [c](qint64 id) {
        if (c)
            c->onStickRight(id);
    };
    inputs.onFloating = [c](qint64 id) {
        if (c)
            c->onFloating(id);
    };
    return inputs;
}

void EditChapterPage::openSideTabSetting()
{
    openSideTabSettingDialog(this, _tabStore, [page = QPointer<EditChapterPage>(this)] {
        if (EditChapterController* c = page ? page->registeredController() : nullptr)
            c->updateCustomSideTab();
    });
}

void EditChapterPage::turnNewSyncIcon(bool turning)
{
    _syncTurning = turning;
    if (!turning)
        return;
    // The icon turns only once it is shown, which a page or bar just made is on the next turn.
    QTimer::singleShot(0, _rotate, [this] {
        if (_syncTurning)
            _rotate->start();
    });
}

void EditChapterPage::showSafeMode()
{
    if (!_controller)
        return;
    // Only this layer follows the flag; the page is not rebuilt.
    if (!_controller->state.isSafeMode()) {
        if (_cover)
            _cover->uncover();
        return;
    }
    if (!_cover)
        _cover = new PrivacyBlurCover(this);
    _cover->cover(_controller->state.bgColor.value_or(palette().color(QPalette::Window)));
}

void EditChapterPage::onAppStateChanged(Qt::ApplicationState state)
{
    if (!_controller || _controller->isClosed())
        return;
    switch (state) {
    case Qt::ApplicationSuspended:
    case Qt::ApplicationHidden:
    case Qt::ApplicationInactive:
        _controller->onAppInactive();
        _controller->openSafeMode();
        _controller->holdBlackHouseWindow();
        break;
    case Qt::ApplicationActive:
        _controller->onAppResumed();
        _controller->closeSafeMode();
        break;
    }
}

void EditChapterPage::onWindowFocus()
{
    // While a long task (a sync) holds the loading overlay over the page, the page is left as it is:
    // the task may still be changing what it shows.
    if (_controller && !RvDialog::isLoadingShown())
        _controller->update();
}

EditChapterController* EditChapterPage::registeredController() const
{
    auto& registry = platform::state::Registry::instance();
    if (!_controller || _controller->isClosed() || !registry.isRegistered<EditChapterController>()
        || registry.find<EditChapterController>() != _controller)
        return nullptr;
    return _controller;
}

void EditChapterPage::onWindowResized()
{
    EditChapterController* controller = registeredController();
    if (!controller)
        return;
    SplitViewState* split = _split ? _split->state() : nullptr;
    // initTheme sets both side panes to an online picture's width ratios.
    if (split && !split->isLeftCollapsed() && !split->isRightCollapsed())
        controller->initTheme();
    // The highlight boxes and attention lines follow the new line breaks: measured once the
    // column has its new size, on the next turn, after the layout the resize posts.
    QTimer::singleShot(0, this, [this] {
        if (EditChapterController* c = registeredController())
            c->calculateData(false);
    });
}

void EditChapterPage::paintEvent(QPaintEvent* event)
{
    // What is asked for only: most repaints are a line of the text and the status bar.
    if (_controller && _controller->state.bgColor)
        QPainter(this).fillRect(event->rect(), *_controller->state.bgColor);
}

void EditChapterPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_bg)
        _bg->setGeometry(QRect(QPoint(), size()));
}
