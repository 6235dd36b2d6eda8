/*
 * Asks the server for a newer version and leads the user to it. An answer with a usable installer
 * is downloaded, or offered for installation if already on disk; otherwise a download page is
 * offered. The size and digest stored after a download tie the later steps together: the size
 * tells whether the file can be offered again, and both must match before it is opened. The
 * session's flag keeps checks away while a download runs.
 */
#include "app/pages/home/installer_update_checker.h"

#include "app/config/app_session.h"
#include "app/config/product_links.h"
#include "app/network/api/user_api.h"
#include "app/router/route_map.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/installer_runner.h"
#include "platform/http/http_client.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace installer_update_checker_detail {

const QString kInstallFailed = QStringLiteral("安装失败，请重试");

void removeFile(const QString& path)
{
    // A file that cannot be removed is found again at the next check, which offers or replaces it.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        qWarning().noquote() << "installer: cannot remove" << QDir::toNativeSeparators(path);
}

} // namespace installer_update_checker_detail

using installer_update_checker_detail::kInstallFailed;
using installer_update_checker_detail::removeFile;

InstallerUpdateChecker::InstallerUpdateChecker(AppSession& session, Options options, QObject* parent)
    : QObject(parent), _session(session), _options(std::move(options)),
      _client(new platform::http::Client({.connectTimeoutMs = 20000, .receiveTimeoutMs = 60000}, this))
{
    if (_options.folder.isEmpty())
        _options.folder = InstallerOffer::defaultFolder();
}

InstallerUpdateChecker::~InstallerUpdateChecker() = default;

QString InstallerUpdateChecker::progressText(qint64 received, qint64 total)
{
    // Rounds to the nearest whole number: 5 of 8 bytes is 62.5 and shows as 63%. The total must be
    // above zero, which download() tests before calling.
    return QStringLiteral("新版下载进度：") + QString::number(std::llround(double(received) * 100.0 / double(total)))
           + u'%';
}

void InstallerUpdateChecker::checkUpdate(bool byHand)
{
    if (_session.isDownloadingInstaller()) {
        if (byHand)
            RvToast::showNormal(QStringLiteral("正在下载安装包，请稍后..."));
        return;
    }
    QPointer<InstallerUpdateChecker> self(this);
    // A failed answer ends here without a word from this class. A success without data becomes an
    // empty result, which offers neither installer nor page.
    UserApi::checkUpdate(byHand, Tools::versionCode(), this, [self](const ApiResponse<CheckUpdateResult>& response) {
        if (self && response.isSuccess())
            self->onResult(response.data.value_or(CheckUpdateResult{}));
    }, byHand);
}

void InstallerUpdateChecker::onResult(const CheckUpdateResult& result)
{
    const bool installerOffered = !result.downloadUrlWin32.value_or(QString()).isEmpty();
    // Without a runner no installer can be opened, so such a system goes straight on to the
    // download page.
    if (installerOffered && _options.runner) {
        auto offer = InstallerOffer::of(result, _options.folder, _options.allowLoopbackHttp);
        if (offer) {
            offerOrDownload(*offer);
            return;
        }
        // Nothing is downloaded from such an answer; the download page is still offered.
        qWarning().noquote() << "installer not downloaded:" << offer.error();
    }
    QString page = result.downloadUrl.value_or(QString()).trimmed();
    // A new version whose installer is not for this system: the product's own download page.
    if (page.isEmpty() && installerOffered)
        page = ProductLinks::downloadPage;
    if (!page.isEmpty())
        offerDownloadPage(page);
}

void InstallerUpdateChecker::offerDownloadPage(const QString& url)
{
    if (!StrUtil::isWebAddress(url)) {
        qWarning().noquote() << "update: the download page is not an http(s) address";
        return;
    }
    // Copied out of the options so that the dialog's callback does not depend on this object still
    // existing.
    auto open = _options.openUrl;
    RvDialog::showConfirmDialog(QStringLiteral("发现新版本，是否去下载新版？"), [open, url] {
        if (open)
            open(url);
        else
            RouteMap::goWebPage(QString(), url);
    });
}

void InstallerUpdateChecker::offerOrDownload(const InstallerOffer& offer)
{
    platform::ignoreResult(FileUtil::mkDirs(_options.folder), "a download into a missing folder fails and says so");
    // A quick test by size only; the digest is compared in install(). The default of -1 matches no
    // existing file, so without a stored size the file is fetched again.
    const QFileInfo file(offer.path);
    if (file.exists() && file.size() == RvSpUtil::getInt(kSizeKey, -1)) {
        offerInstall(offer);
        return;
    }
    removeFile(offer.path);
    download(offer);
}

void InstallerUpdateChecker::offerInstall(const InstallerOffer& offer)
{
    RvConfirmDialogOptions options;
    options.title = QStringLiteral("新版本已下载：v") + offer.versionName;
    options.msgTextAlign = Qt::AlignLeft;
    options.rightBtnText = QStringLiteral("立即安装");
    const QString path = offer.path;
    // Declining deletes the file, so the next check downloads it anew. Only the path is captured,
    // which lets this work even after the checker is gone.
    options.onCancel = [path] { removeFile(path); };
    QPointer<InstallerUpdateChecker> self(this);
    RvDialog::showConfirmDialog(offer.note, [self, path] {
        if (self)
            self->install(path);
    }, options);
}

void InstallerUpdateChecker::install(const QString& path)
{
    // The file may have changed since it was downloaded: its size and digest first, then whose
    // signature it carries.
    const auto digest = InstallerOffer::sha256Of(path);
    // An unreadable file, a missing stored size or an empty stored digest all count as changed, so
    // a file without a complete record is not opened.
    const bool unchanged = digest && QFileInfo(path).size() == RvSpUtil::getInt(kSizeKey, -1)
                           && !RvSpUtil::getString(kSha256Key).isEmpty()
                           && *digest == RvSpUtil::getString(kSha256Key);
    platform::Status ready = unchanged ? platform::Status::success()
                                       : platform::Status::failure(QStringLiteral("安装包与下载时不同"));
    // Each step runs only if the one before succeeded: record, then signature, then opening. Any
    // failure removes the file and shows the same message.
    if (ready)
        ready = _options.runner->verifySignature(path, _options.signerName);
    if (ready)
        ready = QFileInfo::exists(path) ? _options.runner->open(path)
                                        : platform::Status::failure(QStringLiteral("安装包不存在"));
    if (!ready) {
        qWarning().noquote() << "installer:" << ready.error();
        removeFile(path);
        RvToast::showNormal(kInstallFailed);
        return;
    }
    // Reached only after the runner has opened the installer successfully.
    _session.endProgram(0);
}

void InstallerUpdateChecker::download(const InstallerOffer& offer)
{
    // Set before the request starts and cleared in onDone; checkUpdate turns further checks away
    // in between.
    _session.setIsDownloadingInstaller(true);
    auto token = platform::http::makeCancelToken();
    const qint64 cap = _options.maxBytesWithoutLength;
    QPointer<InstallerUpdateChecker> self(this);
    // Stops a transfer early. With an announced total of 1000, byte 1001 cancels it; with no total
    // known, the cap is the limit and no percentage is shown.
    auto onProgress = [self, token, cap](qint64 received, qint64 total) {
        if (!self)
            return;
        if (total > 0 && received > total) {
            token->cancel(QStringLiteral("安装包比告知的大"));
        } else if (total <= 0 && received > cap) {
            token->cancel(QStringLiteral("安装包过大"));
        } else if (total > 0) {
            self->showProgress(progressText(received, total));
        }
    };
    const QString path = offer.path;
    auto onDone = [self, path, cap](const platform::http::Outcome& outcome) {
        if (!self)
            return;
        self->_session.setIsDownloadingInstaller(false);
        // An empty text tells the sink that no progress is to be shown any more.
        self->showProgress(QString());
        const platform::http::Response& response = outcome.ok() ? *outcome.response : outcome.error.response;
        // Only the installer's own answer announces its size, not an error page.
        qint64 announced = -1;
        if (response.status >= 200 && response.status <= 299) {
            bool number = false;
            // A missing or unreadable header, or one that is not positive, becomes -1, which
            // stands for "not announced" in the checks below.
            announced = response.header("Content-Length").trimmed().toLongLong(&number);
            if (!number || announced <= 0)
                announced = -1;
        }
        platform::Status kept = outcome.ok() ? platform::Status::success()
                                             : platform::Status::failure(outcome.error.message);
        // Judged by the file on disk: 990 bytes where 1000 were announced is incomplete. Without
        // an announcement the cap is tested again on the finished file.
        const qint64 size = QFileInfo(path).size();
        if (kept && announced > 0 && size != announced)
            kept = platform::Status::failure(QStringLiteral("安装包不完整"));
        if (kept && announced <= 0 && size > cap)
            kept = platform::Status::failure(QStringLiteral("安装包过大"));
        if (kept && announced <= 0)
            announced = size; // nothing announced: the bytes received are the size
        if (kept) {
            // Failing to store the digest counts as a failed download, because install() would
            // refuse a file without one.
            const auto digest = InstallerOffer::sha256Of(path);
            kept = digest ? RvSpUtil::setString(kSha256Key, *digest) : platform::Status::failure(digest.error());
        }
        if (!kept) {
            qWarning().noquote() << "installer download:" << kept.error();
            removeFile(path);
        }
        // A size announced for a download that failed is kept too: the missing file is fetched
        // again at the next check anyway.
        if (announced > 0) {
            if (auto stored = RvSpUtil::setInt(kSizeKey, announced); !stored)
                qWarning().noquote() << "installer size:" << stored.error();
        }
    };
    // onProgress holds the same token that is passed here, which is how it can cancel this
    // transfer.
    _client->download(offer.url, offer.path, this, std::move(onDone), std::move(onProgress), token);
}

void InstallerUpdateChecker::showProgress(const QString& text)
{
    if (_sink)
        _sink(text);
}
