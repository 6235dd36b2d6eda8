#pragma once
// The root application: what is global to every screen. It sets the locale (Chinese), the text
// scale and bold setting, the theme and night mode, reads aloud the texts the editor hands over,
// keeps the tray icon with its menu, loads the held settings of its context, installs the clipboard-history key
// fix when asked, installs the route table and the page-route observer in the window's navigator
// and shows the home page. It rebuilds on the locale,
// theme, text-size and bold events; pages follow through rebuilt().
#include "platform/desktop/desktop_services.h"
#include "platform/state/route.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

struct AppContext;
class KeyDataChannel;
class ReadAloudQueue;
class QWidget;
namespace platform::media {
class SpeechEngine;
}
namespace platform::state {
class Navigator;
}

class MyApp : public QObject {
    Q_OBJECT
public:
    static inline const QString kTrayIcon = QStringLiteral(":/assets/images/common/icon_windows.ico");
    static inline const QString kDefaultFontFamily = QStringLiteral("AR PL UKai CN");
    static inline const QStringList kTrayMenu{QStringLiteral("显示"), QStringLiteral("隐藏"),
                                              QStringLiteral("同步并退出"), QStringLiteral("直接退出")};

    struct Options {
        // The first page; the home page when none is given.
        std::function<QWidget*()> homePage;
        // The read-aloud engine (owned by the caller); none: nothing is read aloud.
        platform::media::SpeechEngine* speech = nullptr;
        // Where the clipboard-history key fix is installed; none where the platform has no raw
        // key-data stream.
        KeyDataChannel* keyData = nullptr;
        // Ends the program at once with the code ("直接退出"); QCoreApplication::exit when none is
        // given. Tests pass their own, as an exit of the test process's application would end
        // every event loop any later test starts.
        std::function<void(int)> exitProgram;
    };

    // The context (owned by the caller, alive as long as this) is what every page receives.
    MyApp(platform::state::Navigator* navigator, platform::desktop::DesktopServices& desktop, AppContext& context,
          Options options, QObject* parent = nullptr);
    ~MyApp() override;

    static MyApp* instance();
    // The family of the user's custom font while one is loaded; none otherwise.
    static QString customFontFamily();

    QLocale locale() const { return _locale; }
    double textScale() const { return _textScale; }
    bool isBold() const { return _bold; }
    int buildCount() const { return _buildCount; }
    ReadAloudQueue& readAloud() { return *_readAloud; }
    AppContext& context() const { return _context; }

    // The tray's actions (also what its menu items and clicks call).
    void onTrayEvent(const QString& eventName);
    void onTrayMenuItem(int index);

Q_SIGNALS:
    // The frame was built again: pages re-read the theme, fonts and texts.
    void rebuilt();

private:
    void initLocale();
    void initTts();
    void initSystemTray();
    void build();

    QPointer<platform::state::Navigator> _navigator;
    platform::desktop::DesktopServices& _desktop;
    AppContext& _context;
    platform::state::RouteTable _routes;
    Options _options;
    std::unique_ptr<ReadAloudQueue> _readAloud;
    QLocale _locale;
    double _textScale = 1.0;
    bool _bold = false;
    double _baseFontSize = 0;
    int _buildCount = 0;
};
