#pragma once
// The update check of the home page: asks the server for a newer version; where this system can
// check and start an installer, downloads the offered one in the background into the temporary
// folder and offers it at the next check that finds it complete; elsewhere (or when the answer's
// installer may not be downloaded) asks whether to open the download page.
//
// The download is bounded: never more bytes than announced, at most maxBytesWithoutLength when
// nothing is announced, and written under its final name only once complete. Its size ("the bytes
// received" when nothing was announced) and SHA-256 are stored; before the installer is started
// both are checked again, then its signature.
#include "app/pages/home/home_neighbours.h"
#include "app/pages/home/installer_offer.h"

#include <QObject>
#include <QPointer>

class AppSession;
namespace platform::desktop {
class InstallerRunner;
}
namespace platform::http {
class Client;
}

class InstallerUpdateChecker : public QObject, public UpdateChecker {
    Q_OBJECT
public:
    static inline const QString kSizeKey = QStringLiteral("dmg_or_exe_size");
    static inline const QString kSha256Key = QStringLiteral("dmg_or_exe_sha256");
    static constexpr qint64 kMaxBytesWithoutLength = qint64(1) << 30;

    struct Options {
        // Checks and opens installers; none: this system gets the download page.
        platform::desktop::InstallerRunner* runner = nullptr;
        // The signer an installer's signature must name.
        QString signerName;
        // Where installers are kept; the temporary folder's "installer" subfolder when empty.
        QString folder;
        // Plain http from this machine (tests); https only otherwise.
        bool allowLoopbackHttp = false;
        qint64 maxBytesWithoutLength = kMaxBytesWithoutLength;
        // Opens an http(s) address in the browser; RouteMap::goWebPage when none is given.
        std::function<void(const QString& url)> openUrl;
    };

    InstallerUpdateChecker(AppSession& session, Options options, QObject* parent = nullptr);
    ~InstallerUpdateChecker() override;

    void checkUpdate(bool byHand) override;
    void setProgressSink(std::function<void(const QString& text)> sink) override { _sink = std::move(sink); }

    // The server's answer with code "1".
    void onResult(const CheckUpdateResult& result);

    static QString progressText(qint64 received, qint64 total);
    // The client the installer comes through.
    platform::http::Client& client() const { return *_client; }

private:
    void offerOrDownload(const InstallerOffer& offer);
    void offerInstall(const InstallerOffer& offer);
    void install(const QString& path);
    void download(const InstallerOffer& offer);
    void offerDownloadPage(const QString& url);
    void showProgress(const QString& text);

    AppSession& _session;
    Options _options;
    platform::http::Client* _client;
    std::function<void(const QString&)> _sink;
};
