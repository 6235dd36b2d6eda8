/*
 * Sets up what is shared by every screen and keeps it current. The constructor reads the stored
 * text settings, subscribes to the event bus, starts read-aloud and the tray, runs build() and
 * only then pushes the first page, so that page is created under the finished font, palette and
 * texts. A later locale, theme, size or bold event updates its field where it has one and calls
 * build() again, which writes to QApplication and ends with rebuilt(). Tray signals take their own
 * path to the window and do not rebuild anything.
 */
#include "app/my_app.h"
#include "lumenkit/utils/rv_trace.h"

#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/resources/l10n/app_localizations.h"
#include "app/router/page_route_observer.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/eventbus/font_bold_change_event.h"
#include "app/utils/eventbus/font_size_change_event.h"
#include "app/utils/eventbus/locale_change_event.h"
#include "app/utils/eventbus/theme_change_event.h"
#include "app/utils/eventbus/tts_event.h"
#include "app/utils/read_aloud_queue.h"
#include "app/utils/tessel_style_util.h"
#include "app/utils/theme_utils.h"
#include "app/utils/window_utils.h"
#include "app/utils/windows_injector.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QPalette>

namespace my_app_detail {

MyApp* g_instance = nullptr;
// Empty means no custom font is in use. It is rewritten by each build(), so it holds nothing
// before the first one.
QString g_customFontFamily;

QPalette paletteOfCurrentTheme()
{
    const auto common = RvThemeManager::getCommonConfig();
    // Starting from the current palette keeps the roles that are not set below.
    QPalette palette = QApplication::palette();
    // fromRgba() reads 0xAARRGGBB and keeps the alpha byte, so the fallbacks need their leading FF
    // to be opaque.
    const QColor page = QColor::fromRgba(common.pageBgColor.value_or(0xFFF5F6F9));
    const QColor text = QColor::fromRgba(common.mainTextColor.value_or(0xFF262626));
    const QColor card = QColor::fromRgba(common.cardBgColor.value_or(0xFFFFFFFF));
    const QColor accent = QColor::fromRgba(common.accentColor.value_or(0xFF40A9FF));
    palette.setColor(QPalette::Window, page);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, card);
    palette.setColor(QPalette::AlternateBase, page);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, card);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(common.hintTextColor.value_or(0xFFBFBFBF)));
    return palette;
}

} // namespace my_app_detail

// Members are initialised in the order the class declares them: _options comes before _readAloud,
// which must read speech from the member because the parameter has been moved from by then.
MyApp::MyApp(platform::state::Navigator* navigator, platform::desktop::DesktopServices& desktop, AppContext& context,
             Options options, QObject* parent)
    : QObject(parent), _navigator(navigator), _desktop(desktop), _context(context),
      _routes(RouteMap::routeTable(context)), _options(std::move(options)),
      _readAloud(std::make_unique<ReadAloudQueue>(_options.speech))
{
    my_app_detail::g_instance = this;
    // Taken before the first build() changes the application font. Scaling from this base keeps
    // sizes from compounding: with 10 pt, a scale of 1.5 and then 1.2 gives 15 and then 12, not
    // 18.
    _baseFontSize = QApplication::font().pointSizeF();

    initLocale();
    // The setting is a whole percentage, so 125 becomes 1.25; the size event below carries the
    // factor itself.
    _textScale = double(RvSpUtil::getInt(QStringLiteral("font_scale_percent"), 100)) / 100.0;
    _bold = RvSpUtil::getBool(QStringLiteral("global_font_bold"), false);

    auto* bus = EventBusUtils::global();
    bus->on<LocaleChangeEvent>(this, [this](LocaleChangeEvent&) {
        initLocale();
        build();
    });
    bus->on<ThemeChangeEvent>(this, [this](ThemeChangeEvent&) { build(); });
    bus->on<TtsEvent>(this, [this](TtsEvent& e) { _readAloud->onTypedText(e.text); });
    bus->on<FontSizeChangeEvent>(this, [this](FontSizeChangeEvent& e) {
        _textScale = e.scale;
        build();
    });
    bus->on<FontBoldChangeEvent>(this, [this](FontBoldChangeEvent& e) {
        _bold = e.bold;
        build();
    });

    initTts();
    initSystemTray();
    if (RvSpUtil::getBool(QStringLiteral("need_fix_clipboard"), false))
        WindowsInjector::instance().injectKeyData(_options.keyData, this);

    build();
    if (_navigator) {
        // The table must be in place before pushNamed() looks up a name, and the observer before
        // the first push so that it can see the home page arrive.
        _navigator->setRouteTable(&_routes);
        _navigator->addObserver(&PageRouteObserver::instance().observer());
        // An unset factory and one that returns null both fall back to the named route.
        if (QWidget* home = _options.homePage ? _options.homePage() : nullptr)
            _navigator->pushPage(home, RouteMap::home);
        else
            _navigator->pushNamed(RouteMap::home);
    }
}

MyApp::~MyApp()
{
    if (_navigator) {
        _navigator->removeObserver(&PageRouteObserver::instance().observer());
        // The table is ours and goes with us.
        if (_navigator->routeTable() == &_routes)
            _navigator->setRouteTable(nullptr);
    }
    // A second MyApp overwrites the pointer, so an older one must not clear it.
    if (my_app_detail::g_instance == this)
        my_app_detail::g_instance = nullptr;
    EventFactory::destroy();
}

MyApp* MyApp::instance()
{
    return my_app_detail::g_instance;
}

QString MyApp::customFontFamily()
{
    return my_app_detail::g_customFontFamily;
}

void MyApp::initLocale()
{
    _locale = QLocale(QLocale::Chinese, QLocale::China);
}

void MyApp::initTts()
{
    if (auto ready = _readAloud->initTts(); !ready)
        qWarning().noquote() << "read aloud:" << ready.error();
    // Loaded whether or not the engine came up: typing sounds, sync and the editor's input rules
    // depend on them, reading aloud does not.
    _context.settings.load();
}

void MyApp::initSystemTray()
{
    auto* tray = _desktop.tray.get();
    if (!tray)
        return;
    // A tray that fails to start is only logged; it gets no menu and no connections, and the
    // program runs on.
    if (auto ready = tray->init(kTrayIcon, QStringLiteral("Pennova")); !ready) {
        qWarning().noquote() << "tray:" << ready.error();
        return;
    }
    // onTrayMenuItem() switches on the position in this list, so both must be reordered together.
    tray->setContextMenu(kTrayMenu);
    connect(tray, &platform::desktop::SystemTray::trayEvent, this, &MyApp::onTrayEvent);
    connect(tray, &platform::desktop::SystemTray::menuItemClicked, this, &MyApp::onTrayMenuItem);
}

void MyApp::onTrayEvent(const QString& eventName)
{
    qCDebug(lcTrace).noquote() << "eventName: " + eventName;
    if (eventName == QStringLiteral("click"))
        WindowUtils::toggleBossKey();
    else if (eventName == QStringLiteral("right-click") && _desktop.tray)
        _desktop.tray->popUpContextMenu();
}

void MyApp::onTrayMenuItem(int index)
{
    auto* window = _desktop.window.get();
    switch (index) {
    case 0: // 显示
        // The call is a toggle: without the check, asking to show a visible window would hide it.
        if (WindowUtils::isBossKeyHidden())
            WindowUtils::toggleBossKey();
        break;
    case 1: // 隐藏
        if (!WindowUtils::isBossKeyHidden())
            WindowUtils::toggleBossKey();
        break;
    case 2: // 同步并退出: the window's close path saves and syncs before it ends the program.
        if (window) {
            window->show();
            window->close();
        }
        break;
    case 3: // 直接退出: nothing is saved or synced.
        // Tray and window are destroyed directly, which bypasses the window's close path.
        if (_desktop.tray)
            _desktop.tray->destroy();
        if (window)
            window->destroy();
        if (_options.exitProgram)
            _options.exitProgram(0);
        else
            QCoreApplication::exit(0);
        break;
    default:
        break;
    }
}

void MyApp::build()
{
    ++_buildCount;
    const QString fontName = AccountUtils::getCustomFontName();
    my_app_detail::g_customFontFamily = fontName.isEmpty() ? QString() : Global::fontFamilyOf(fontName);

    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    TesselStyleUtil::themeData(ratio);
    // Must run before paletteOfCurrentTheme() below, which reads the theme's current colours.
    ThemeUtils::updateThemeConfigId(ThemeUtils::systemIsDark());
    S::load(_locale);

    QFont font = QApplication::font();
    // Qt tries families in order, so the default one supplies glyphs the custom font lacks.
    QStringList families;
    if (!my_app_detail::g_customFontFamily.isEmpty())
        families << my_app_detail::g_customFontFamily;
    families << kDefaultFontFamily;
    font.setFamilies(families);
    // pointSizeF() is -1 for a font sized in pixels; such a font keeps its size.
    if (_baseFontSize > 0)
        font.setPointSizeF(_baseFontSize * _textScale);
    font.setBold(_bold);
    QApplication::setFont(font);
    QApplication::setPalette(my_app_detail::paletteOfCurrentTheme());
    // What reads the theme as it paints (bars, strips, page grounds) shows the new one now, even
    // where the palette did not change.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->update();
    // Emitted last, so slots already find the new font, palette and texts.
    Q_EMIT rebuilt();
}
