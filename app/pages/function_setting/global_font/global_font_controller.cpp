/*
 * Fetches the list of fonts, downloads their files and switches the application to a chosen one.
 * The server's rows are marked against the fonts folder, and a row's button then either downloads
 * or applies. Server rows and locally picked files both end in useLoadedFont, which stores the
 * name and fires the theme event, and they get there only after the font has loaded. Asynchronous
 * callbacks hold a guarded pointer to the controller, and _downloading allows one transfer at a
 * time.
 */
#include "app/pages/function_setting/global_font/global_font_controller.h"

#include "app/config/global.h"
#include "app/extention/extension.h"
#include "app/network/api/common_api.h"
#include "app/utils/account_util.h"
#include "app/utils/eventbus/theme_change_event.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

GlobalFontController::GlobalFontController(QObject* parent) : GlobalFontController(Options{}, parent) {}

GlobalFontController::GlobalFontController(Options options, QObject* parent)
    : RvPageController(parent), _options(options)
{
}

void GlobalFontController::onInit()
{
    RvPageController::onInit();
    getFonts();
}

// The guarded pointer covers an answer that arrives after the page has closed. A successful answer
// without data counts as an empty list.
void GlobalFontController::getFonts()
{
    QPointer<GlobalFontController> self(this);
    CommonApi::getDicByType(kDicType, false, this, [self](const ApiResponse<QList<GetDicByTypeEntity>>& answer) {
        // The request has reported any other answer itself; the list stays empty.
        if (self && answer.isSuccess())
            self->fillFonts(answer.data.value_or(QList<GetDicByTypeEntity>()));
    }, createCancelToken());
}

void GlobalFontController::fillFonts(QList<GetDicByTypeEntity> rows)
{
    // Marked before the rows are stored and shown, so the page never offers a download for a file
    // already in the folder.
    updateFontsExist(rows);
    state.fonts = std::move(rows);
    update();
}

void GlobalFontController::updateFontsExist(QList<GetDicByTypeEntity>& rows)
{
    // Folder and name are joined as they are, so the font path has to end with a separator.
    const QString folder = Global::getFontPath();
    for (GetDicByTypeEntity& row : rows) {
        const QString name = fileNameOf(row);
        row.isDownloaded = !name.isEmpty() && QFileInfo(folder + name).isFile();
    }
}

// Empty stands for both a missing name and one that is not plain; callers test for empty before
// they touch the folder.
QString GlobalFontController::fileNameOf(const GetDicByTypeEntity& row)
{
    const QString name = row.dicNote.value_or(QString());
    return StringExt::plainFileName(name).value_or(QString());
}

// A stored name whose font has no loaded family, for instance because its file is gone, counts as
// no custom font.
QString GlobalFontController::currentFontName()
{
    const QString name = AccountUtils::getCustomFontName();
    return !name.isEmpty() && !Global::fontFamilyOf(name).isEmpty() ? name : QString();
}

QString GlobalFontController::currentFontText()
{
    const QString name = currentFontName();
    return name.isEmpty() ? kDefaultFontName + QStringLiteral("(默认)") : name;
}

// Query, user info and fragment can carry credentials, so they are cut: "f.ttf?k=1" is logged as
// "f.ttf".
QString GlobalFontController::logText(const QUrl& url, const QString& error)
{
    const QString shown = url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    QString text = error;
    // The transport's own text may quote the address it was given, in either form.
    for (const QString& full : {url.toString(), QString::fromUtf8(url.toEncoded())})
        if (!full.isEmpty())
            text.replace(full, shown);
    return shown + QStringLiteral(": ") + text;
}

// Ignores an index outside the list and any tap during a running transfer. A downloaded row is
// applied at once; after a download the user taps again to apply.
void GlobalFontController::downloadFonts(int index)
{
    if (index < 0 || index >= state.fonts.size() || _downloading)
        return;
    // A copy, so the row stays valid even if the list is replaced.
    const GetDicByTypeEntity row = state.fonts.at(index);
    if (row.isDownloaded) {
        applyFont(row);
        return;
    }
    const QString name = fileNameOf(row);
    const QUrl url(row.dicNote4.value_or(QString()));
    // Only a web address: the network layer would also copy a local file or a resource. The
    // address is judged as it is sent, so a server's unencoded space in a file name still passes.
    if (name.isEmpty() || !StrUtil::isWebAddress(QString::fromUtf8(url.toEncoded()))) {
        RvToast::showNormal(kBadRow);
        return;
    }
    // Set before the transfer starts and cleared in afterDownload, which must therefore run for
    // either outcome.
    _downloading = true;
    RvDialog::showProgress(0, kDownloading);
    QPointer<GlobalFontController> self(this);
    FilePreviewHttp::downloadFile(
        url.toString(), Global::getFontPath(), name,
        [](qint64 received, qint64 total) {
            // The total is not positive when the size is unknown; dividing is skipped and the
            // overlay stays as it was. With 512 of 2048 bytes it shows 0.25.
            if (total > 0)
                RvDialog::showProgress(double(received) / double(total), kDownloading);
        },
        this,
        [self, url](const platform::Result<std::optional<QString>>& result) {
            if (self)
                self->afterDownload(url, result);
        },
        _options.stallTimeoutMs);
}

void GlobalFontController::afterDownload(const QUrl& url, const platform::Result<std::optional<QString>>& result)
{
    // Flag and overlay are cleared before the result is examined, so a failure leaves the page
    // usable.
    _downloading = false;
    RvDialog::closeLoading();
    // Two cases count as failure: an error, and a success that names no file. Only the first has
    // an error text to log.
    if (!result || !result.value()) {
        if (!result)
            qWarning().noquote() << "font download failed:" << logText(url, result.error());
        else
            qWarning().noquote() << "font download gave no file:" << logText(url, QString());
        RvToast::showNormal(kDownloadFailed);
        return;
    }
    // Checks the folder again instead of marking one row, so rows sharing a file name all change
    // together.
    updateFontsExist(state.fonts);
    update();
    RvToast::showNormal(kDownloaded);
}

void GlobalFontController::applyFont(const GetDicByTypeEntity& row)
{
    const QString name = fileNameOf(row);
    if (name.isEmpty() || !Global::loadFont(name)) {
        RvToast::showNormal(kUnreadable);
        return;
    }
    useLoadedFont(name);
}

// The name is stored before the event is fired, so a listener that reads the preference finds the
// new font. A failed store does not stop the switch.
void GlobalFontController::useLoadedFont(const QString& fontName)
{
    platform::ignoreResult(AccountUtils::setCustomFontName(fontName),
                           "the font is in use for this run; the next start falls back to the stored one");
    platform::ignoreResult(EventBusUtils::global()->fire(ThemeChangeEvent::getInstance()),
                           "no root application listens in a run without one");
    update();
}

void GlobalFontController::chooseLocalFont()
{
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    if (!dialogs)
        return;
    QPointer<GlobalFontController> self(this);
    dialogs->openFile(kPickTitle, kPickExtensions, this, [self](std::optional<QString> path) {
        // A cancelled dialog gives no path, and nothing happens.
        if (self && path && !path->isEmpty())
            self->afterLocalPick(*path);
    });
}

void GlobalFontController::afterLocalPick(const QString& path)
{
    const QFileInfo picked(path);
    const QString name = picked.fileName();
    const QString target = Global::getFontPath() + name;
    // The pick may be the folder's own file: then there is nothing to copy.
    if (QFileInfo(target).canonicalFilePath() == picked.canonicalFilePath()) {
        // applyFont reads only the file name, so a row with nothing else set is enough.
        GetDicByTypeEntity row;
        row.dicNote = name;
        applyFont(row);
        return;
    }
    auto bytes = Global::readFont(path);
    if (!bytes) {
        RvToast::showNormal(bytes.error());
        return;
    }
    // Loaded before anything is copied: a file that is no font replaces nothing in the folder.
    auto loaded = Global::loadFontData(bytes.value());
    if (!loaded) {
        RvToast::showNormal(kUnreadable);
        return;
    }
    if (auto copied = FileUtil::writeFileAtomically(target, bytes.value()); !copied) {
        // The font was already loaded from memory; without its file in the folder it is released
        // again.
        Global::dropFont(loaded.value());
        RvToast::showNormal(copied.error());
        return;
    }
    Global::adoptFont(name, loaded.value());
    useLoadedFont(name);
}

void GlobalFontController::resetFont()
{
    // An empty name means the built-in font, as currentFontName reads it.
    platform::ignoreResult(AccountUtils::setCustomFontName(QString()),
                           "a name that stays is used again at the next start");
    platform::ignoreResult(EventBusUtils::global()->fire(ThemeChangeEvent::getInstance()),
                           "no root application listens in a run without one");
    update();
}

// Does nothing for rows without a usable name, rows not downloaded and the font whose name is
// stored.
void GlobalFontController::onLongPress(int index)
{
    if (index < 0 || index >= state.fonts.size())
        return;
    const GetDicByTypeEntity& row = state.fonts.at(index);
    const QString name = fileNameOf(row);
    if (name.isEmpty() || !row.isDownloaded || name == AccountUtils::getCustomFontName())
        return;
    QPointer<GlobalFontController> self(this);
    // The closure keeps the name rather than the index, because the list may change while the
    // dialog is open.
    RvDialog::showConfirmDialog(kDeleteAsk, [self, name] {
        if (!self)
            return;
        QFile file(Global::getFontPath() + name);
        // A file that is already gone counts as deleted, and the rows are still unmarked.
        if (file.exists() && !file.remove()) {
            RvToast::showNormal(QStringLiteral("无法删除字体文件：%1").arg(file.errorString()));
            return;
        }
        for (GetDicByTypeEntity& font : self->state.fonts)
            if (fileNameOf(font) == name)
                font.isDownloaded = false;
        self->update();
    });
}
