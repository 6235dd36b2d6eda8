/*
 * Builds the program's main frame and the cover that blurs it while a lock code is awaited. A
 * builder widget owns the controller and calls buildView, which makes the frame once and on later
 * calls only passes the controller's state into the widgets through refresh. Module pages are
 * built at their first visit and kept, so going back to one finds it as it was left. Each refresh
 * ends by bringing the lock cover in line with the controller. The cover paints a blurred picture
 * of what lies beneath it and takes that picture again whenever it is shown or resized.
 */
#include "app/pages/home/home_page.h"

#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/my_app.h"
#include "app/pages/home/app_lock/app_lock_cover.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/home/home_module_pages.h"
#include "app/pages/home/vn_left_nav_bar.h"
#include "app/router/page_route_observer.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/rounded_square.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/appbar/rv_window_caption.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/overlay/rv_keyboard_hold.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "platform/desktop/desktop_services.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

namespace home_page_detail {

// A Gaussian sigma, not a radius: AppLockCover triples it, so 5 here becomes a blur radius of 15.
constexpr double kStartLockSigma = 5;

// Goes through fromRgba because the plain QColor(QRgb) constructor drops the alpha; fallbacks must
// therefore carry their own, as in 0xFF40A9FF.
QColor commonColor(std::optional<QRgb> value, QRgb fallback)
{
    return QColor::fromRgba(value.value_or(fallback));
}

// The widget owns the effect. A widget holds one graphics effect at a time, so calling this on one
// that already has a blur or shadow would replace it.
QWidget* withOpacity(QWidget* widget, double opacity)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
    return widget;
}

// The product header's ground: the theme's primary colour, read at every paint so that a theme
// or night-mode change shows at once.
class PrimaryBlock : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), RvThemeManager::primaryColor()); }
};

QColor logoColor()
{
    QColor color = RvThemeManager::primaryColor();
    color.setAlphaF(0.6f);
    return color;
}

} // namespace home_page_detail

using namespace home_page_detail;

// The context is kept as a reference and must outlive the page. The controller is subscribed to
// the routes and attached to the window before ensureBuilt is called, and the theme connection is
// made last.
HomePage::HomePage(AppContext& context, QWidget* parent) : QWidget(parent), _context(context)
{
    setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* builder = new RvPageBuilder<HomeController>(new HomeController(context), true,
                                                      [this](HomeController& c) { return buildView(c); });
    _builder = builder;
    layout->addWidget(new PcScrollConfig(builder));
    // The controller can be null, here and in every later use of controller(), so it is tested
    // before it is used.
    if (auto* c = builder->controller()) {
        PageRouteObserver::instance().subscribe(c, this);
        // The home page is the window's listener: focus, size and every close request.
        c->attachWindow(platform::desktop::DesktopServices::current().window.get());
    }
    builder->ensureBuilt();
    // A theme or night-mode change, from any page, shows at the root application's rebuild: the
    // colours kept in widgets are set again and the module entries rebuilt in the new colours.
    if (auto* app = MyApp::instance()) {
        // Passing this as the context object ends the connection together with the page. Colours
        // held by kept widgets go first, then update() covers what refresh makes anew.
        connect(app, &MyApp::rebuilt, this, [this] {
            followTheme();
            if (HomeController* c = controller())
                c->update();
        });
    }
}

HomePage::~HomePage() = default;

HomeController* HomePage::controller() const
{
    // The downcast holds because the constructor stores only an RvPageBuilder<HomeController> in
    // _builder. Call it only after that assignment, since a null _builder is not tested.
    return static_cast<RvPageBuilder<HomeController>*>(_builder)->controller();
}

QWidget* HomePage::contentArea() const
{
    // Null until buildView has made the stack.
    return _content ? _content->currentWidget() : nullptr;
}

// Makes a new label and a new image at each call, both without a parent, so the caller has to hand
// them on; refresh passes them to the navigation bar.
VnBottomTabBarItem HomePage::getTabItem(const QString& name, const QString& icon, bool selected)
{
    const auto common = RvThemeManager::getCommonConfig();
    const QColor color = selected ? commonColor(common.accentColor, 0xFF40A9FF)
                                  : commonColor(common.secondaryTextColor, 0xFF8C8C8C);
    auto* title = new QLabel(name);
    QFont font = title->font();
    font.setPixelSize(14);
    title->setFont(font);
    return VnBottomTabBarItem{title, new VnSvgImage(icon, color)};
}

QWidget* HomePage::header()
{
    auto* block = new PrimaryBlock;
    // The top margin below takes titleBarHeight again, which leaves exactly 40 for the logo row
    // under the window's title strip.
    block->setFixedHeight(Global::titleBarHeight + 40);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, Global::titleBarHeight, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 0, 0);
    row->setSpacing(16);
    QColor square = Qt::white;
    square.setAlphaF(0.6f);
    auto* logoBack = new RoundedSquare(square, 6);
    logoBack->setFixedSize(30, 30);
    auto* logoLayout = new QHBoxLayout(logoBack);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    // Kept in a member because the image stores its tint; followTheme sets it again when the theme
    // changes.
    _logo = new VnSvgImage(QStringLiteral("assets/images/svg/logo.svg"), logoColor(), 30);
    logoLayout->addWidget(_logo, 0, Qt::AlignCenter);
    row->addWidget(logoBack, 0, Qt::AlignVCenter);
    auto* name = new QLabel;
    const QPixmap picture(QStringLiteral(":/assets/images/home/name.png"));
    if (!picture.isNull()) {
        // Scaled in device pixels and then marked with the ratio, so the picture stays sharp: at a
        // ratio of 1.5 it becomes 141 pixels wide and still takes up 94 in the layout. If the
        // picture cannot be loaded, the label stays empty.
        const double ratio = devicePixelRatioF();
        QPixmap scaled = picture.scaledToWidth(int(94 * ratio), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        name->setPixmap(scaled);
        name->setFixedSize(scaled.deviceIndependentSize().toSize());
    }
    row->addWidget(withOpacity(name, 0.8), 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row, 1);
    return block;
}

QWidget* HomePage::userCard()
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(6);
    // A slot of fixed size holds the avatar, so refresh can delete and replace the image without
    // moving the text beside it.
    _avatarSlot = new QWidget;
    _avatarSlot->setFixedSize(40, 40);
    new QVBoxLayout(_avatarSlot);
    _avatarSlot->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_avatarSlot);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    _userName = new QLabel;
    QFont nameFont = _userName->font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::Medium);
    _userName->setFont(nameFont);
    _userNo = new QLabel;
    QFont noFont = _userNo->font();
    noFont.setPixelSize(13);
    _userNo->setFont(noFont);
    QPalette noPalette = _userNo->palette();
    noPalette.setColor(QPalette::WindowText, QColor(0xFF999999));
    _userNo->setPalette(noPalette);
    for (QLabel* line : {_userName, _userNo}) {
        // With the width hint ignored, a long nickname cannot widen the card; the label takes
        // whatever width the row has left.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The nickname and user number come from the server.
        line->setTextFormat(Qt::PlainText);
    }
    lines->addWidget(_userName);
    lines->addWidget(_userNo);
    row->addLayout(lines, 1);

    auto* ink = new RvInkWell(content);
    ink->setOnTap([this] {
        if (AccountUtils::isLogin()) {
            RouteMap::goUserInfoPage();
        } else {
            // Login may end after this page is gone, so the callback holds a guarded pointer and
            // tests both the page and its controller.
            QPointer<HomePage> self(this);
            RouteMap::goLoginPage([self] {
                if (self && self->controller())
                    self->controller()->updateUserInfo();
            });
        }
    });
    return new VnCardView({ink}, 12, 12);
}

// Only the first call creates widgets; later ones return the same _view after a refresh. header()
// and userCard() must run before followTheme and refresh, because they create the labels and the
// logo those two write to.
QWidget* HomePage::buildView(HomeController& controller)
{
    if (!_view) {
        _navBar = new VnLeftNavBar(header(), userCard());
        _content = new QStackedWidget;
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(_navBar);
        row->addWidget(_content, 1);
        VnScaffoldOptions options;
        options.body = body;
        _view = new VnScaffold(options);
        followTheme();
    }
    refresh(controller);
    return _view;
}

// Copies the controller's state into the existing widgets. Bar entries are made anew each time,
// while the module page, the avatar and the lock cover are touched only when they have to change.
void HomePage::refresh(HomeController& controller)
{
    const auto& state = controller.state;
    QList<VnBottomTabBarItem> items;
    for (int i = 0; i < state.modules.size(); ++i)
        items.append(getTabItem(state.modules[i].getName(), state.modules[i].getIcon(), i == state.currentIndex));
    // The bar keeps this callback beyond the present call, so a click that comes after the
    // controller's end does nothing.
    QPointer<HomeController> c(&controller);
    _navBar->setItems(items, state.currentIndex, [c](int index) {
        if (c)
            c->onTapChange(index);
    });
    showModule(controller.getPage());

    // Three cases: logged out shows the invitation texts, logged in with a name shows the name,
    // and logged in with an absent or empty name shows "-".
    _userName->setText(!state.isLogin ? QStringLiteral("未登录")
                                      : (state.userName && !state.userName->isEmpty() ? *state.userName
                                                                                       : QStringLiteral("-")));
    _userNo->setText(state.isLogin ? state.userNo : QStringLiteral("登录享受更多权益"));
    // The image is made again only when its address differs from the last one or none exists yet;
    // otherwise each refresh would load it from the network again.
    if (!_avatar || _avatarSource != state.avatar) {
        delete _avatar;
        RvImageOptions avatar;
        avatar.imageType = ImageType::http;
        avatar.width = 40;
        avatar.height = 40;
        avatar.radius = 150;
        avatar.placeholder = QStringLiteral("assets/images/setting/ic_avatar_default.png");
        avatar.errorImage = avatar.placeholder;
        _avatar = new RvImage(state.avatar, avatar);
        _avatarSource = state.avatar;
        _avatarSlot->layout()->addWidget(_avatar);
    }
    syncLockOverlay(controller);
}

// Needs _userName, so buildView calls it only after userCard() has made the label. The header's
// ground is not handled here because it reads its colour at each paint.
void HomePage::followTheme()
{
    if (_logo)
        _logo->setColor(logoColor());
    QPalette namePalette = _userName->palette();
    namePalette.setColor(QPalette::WindowText, commonColor(RvThemeManager::getCommonConfig().mainTextColor, 0xFF262626));
    _userName->setPalette(namePalette);
}

void HomePage::showModule(const QString& id)
{
    // The count matters at the start: _shownModule begins empty, so a first id that is empty too
    // would otherwise pass for shown and leave the stack without a page.
    if (_shownModule == id && _content->count() > 0)
        return;
    _shownModule = id;
    QWidget* page = _modulePages.value(id);
    if (!page) {
        page = HomeModulePages::build(id, _context);
        if (!page) {
            // A module whose page is not part of the program yet: the window strip over an
            // empty area.
            page = new QWidget;
            page->setObjectName(QStringLiteral("emptyModule"));
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(0, 0, 0, 0);
            RvWindowCaptionOptions strip;
            column->addWidget(new RvWindowCaption(Global::titleBarHeight, strip));
            column->addStretch(1);
        }
        // The stack becomes the page's parent and deletes it; the hash keeps plain pointers for
        // lookup only. The placeholder is stored as well, so each id is built once.
        _modulePages.insert(id, page);
        _content->addWidget(page);
    }
    _content->setCurrentWidget(page);
}

// Called at the end of every refresh, so it must be harmless to repeat: it adds a cover only when
// locked without one and removes it only when unlocked.
void HomePage::syncLockOverlay(HomeController& controller)
{
    if (!controller.isLocked()) {
        // Deletion is deferred because the unlock can be reported from the lock view inside this
        // very cover, whose code may still be running. The guarded pointer turns null once the
        // cover is gone.
        if (_lockOverlay)
            _lockOverlay->deleteLater();
        return;
    }
    // An existing cover is left alone, so a refresh during the lock does not throw away what was
    // typed so far.
    if (_lockOverlay)
        return;
    const auto& factory = _context.neighbours.lockView;
    QPointer<HomeController> c(&controller);
    if (!factory) {
        // The program has no lock views to ask for the code with: the page opens as unlocked.
        QMetaObject::invokeMethod(&controller, [c] {
            if (c)
                c->onUnlocked();
        }, Qt::QueuedConnection);
        return;
    }
    // Over the page only: the close path ends the program at once while this lock is up.
    auto* overlay = new AppLockCover(factory(controller.state.lockType, [c] {
        if (c)
            c->onUnlocked();
    }), kStartLockSigma, Qt::transparent, this);
    _lockOverlay = overlay;
    // The geometry comes before show() because showing takes the backdrop picture. raise() then
    // puts the cover above its siblings, and above the children that pictureBelow draws.
    overlay->setGeometry(rect());
    overlay->show();
    overlay->raise();
}

void HomePage::resizeEvent(QResizeEvent* event)
{
    // The cover is not part of the page's layout, so its size is set by hand; its own resize
    // handler then renews the picture.
    QWidget::resizeEvent(event);
    if (_lockOverlay)
        _lockOverlay->setGeometry(rect());
}

// ---- The lock cover (app_lock_cover.h) ------------------------------------------------------

namespace app_lock_cover_detail {

// The timed lock's barrier: black at 10 %.
const QColor kTimedBarrier(0, 0, 0, 26);
// Tripled like the start lock's value, giving a blur radius of 30.
constexpr double kTimedSigma = 10;

// What `layer`'s parent shows beneath `layer`: its background and the children stacked below.
// Drawn without hiding the layer, so the focus inside the lock stays where it is.
QPixmap pictureBelow(QWidget* layer, const QColor& tint)
{
    // Without a parent, or with one of no size, there is nothing to draw and a null picture is
    // returned.
    QWidget* parent = layer->parentWidget();
    if (!parent || parent->size().isEmpty())
        return {};
    // The picture has the screen's real pixels but is painted in logical coordinates: an 800 by
    // 600 parent at a ratio of 1.5 gives 1200 by 900 pixels.
    const double ratio = parent->devicePixelRatioF();
    QPixmap shot(parent->size() * ratio);
    shot.setDevicePixelRatio(ratio);
    shot.fill(parent->palette().window().color());
    // Qt keeps sibling widgets in stacking order, lowest first. Stopping at the layer therefore
    // leaves out the lock itself and whatever lies above it.
    for (QObject* child : parent->children()) {
        if (child == layer)
            break;
        // Hidden children are skipped, and so are child windows such as dialogs, which have a
        // parent but are not drawn inside it.
        auto* below = qobject_cast<QWidget*>(child);
        if (below && below->isVisible() && !below->isWindow())
            below->render(&shot, below->pos());
    }
    if (tint.alpha() > 0) {
        QPainter p(&shot);
        p.fillRect(QRect(QPoint(0, 0), parent->size()), tint);
    }
    return shot;
}

} // namespace app_lock_cover_detail

using namespace app_lock_cover_detail;

// Takes over the verification view: the box's layout makes it a child, so it goes when the cover
// goes. Light or dark is read once here and holds for the cover's lifetime.
AppLockCover::AppLockCover(QWidget* verification, double sigma, const QColor& tint, QWidget* parent)
    : QWidget(parent), _tint(tint)
{
    setObjectName(QStringLiteral("appLockCover"));
    // Together with the empty mouse handlers, this keeps clicks beside the box from reaching the
    // page under the cover.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    _backdrop = new QLabel(this);
    auto* blur = new QGraphicsBlurEffect(_backdrop);
    blur->setBlurRadius(3 * sigma); // the effect's radius spans about three sigmas
    _backdrop->setGraphicsEffect(blur);
    const bool dark = ThemeUtils::isDarkMode();
    _box = new RoundedSquare(dark ? Qt::black : Qt::white, 10, this);
    _box->setFixedSize(kBoxWidth, kBoxHeight);
    auto* shadow = new QGraphicsDropShadowEffect(_box);
    QColor shade = dark ? Qt::white : Qt::black;
    shade.setAlphaF(0.1f);
    shadow->setColor(shade);
    shadow->setOffset(2, 4);
    shadow->setBlurRadius(6);
    _box->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(verification);
    new RvKeyboardHold(this);
}

// Owns the verification view from the call on, and deletes it when there is no overlay host. The
// caller must expect null in that case.
RvModalRoute* AppLockCover::showOverWindow(QWidget* verification)
{
    RvOverlayHost* host = RvOverlayHost::global();
    if (!host) {
        delete verification;
        return nullptr;
    }
    auto* route = new RvModalRoute(new AppLockCover(verification, kTimedSigma, kTimedBarrier),
                                   RvModalRoute::Placement::Anchored);
    route->setObjectName(QStringLiteral("timedAppLock"));
    // The route fills the host's whole area. The picture is taken from beneath the route and so
    // lacks its barrier, which is why the cover gets the same colour as its tint.
    route->setPlacer([](QSize area) { return QRect(QPoint(0, 0), area); });
    route->setBarrierColor(kTimedBarrier);
    route->setBarrierDismissible(false);
    host->push(route);
    return route;
}

QPixmap AppLockCover::backdrop() const
{
    return _backdrop->pixmap();
}

// The widget whose stacking position decides what counts as beneath: the route when the cover sits
// directly in one, otherwise the cover itself.
QWidget* AppLockCover::layer() const
{
    auto* route = qobject_cast<RvModalRoute*>(parentWidget());
    return route ? static_cast<QWidget*>(route) : const_cast<AppLockCover*>(this);
}

// The layout follows the new picture because the backdrop label takes its size from it.
void AppLockCover::takeBackdrop()
{
    _backdrop->setPixmap(pictureBelow(layer(), _tint));
    layOut();
}

void AppLockCover::layOut()
{
    // The picture is of the layer's parent; the cover may lie inside a route at the same place.
    _backdrop->setGeometry(QRect(-pos(), _backdrop->pixmap().deviceIndependentSize().toSize()));
    // Centres the box: in a cover 800 wide, a box 300 wide starts at 250. In a cover narrower than
    // the box the result is negative and both sides overhang equally.
    _box->move((width() - _box->width()) / 2, (height() - _box->height()) / 2);
}

void AppLockCover::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeBackdrop();
}

void AppLockCover::resizeEvent(QResizeEvent* event)
{
    // The old picture is laid out at once and a new one is queued. Further resizes before that
    // call runs find the flag set and return, so a burst of them costs one picture.
    QWidget::resizeEvent(event);
    layOut();
    // The pages beneath lay themselves out for the new size first.
    if (std::exchange(_backdropQueued, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the picture is taken, so a later resize can queue again. A hidden cover
        // needs no picture now, since showEvent takes a fresh one.
        _backdropQueued = false;
        if (isVisible())
            takeBackdrop();
    }, Qt::QueuedConnection);
}

// Empty on purpose of effect: the base handler would ignore the event, whereas here it stays
// accepted and ends at the cover.
void AppLockCover::mousePressEvent(QMouseEvent*) {}

void AppLockCover::mouseReleaseEvent(QMouseEvent*) {}
