// Two devices syncing through a real WebDAV server (rclone on 127.0.0.1): the first upload, a
// chapter taken from the other device with this device's text kept in its history, the run with
// nothing to do, pruning to 30 archives by name pattern, an upload cut by a server stopped part way,
// unreadable archives passed over, a settings-only change, and the refusals (no account, a plain
// http address, a run under way).
#include "app/config/sync_coordinator.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/backup/backup_import.h"
#include "app/utils/backup/unreadable_archives.h"
#include "app/utils/backup/webdav_backup_store.h"
#include "app/utils/backup/webdav_plain_http.h"
#include "app/utils/backup_util.h"
#include "app/utils/sync_util.h"
#include "backup_test_fixture.h"
#include "lumenkit/utils/file_util.h"
#include "support/overlay_fixture.h"
#include "support/raw_zip.h"
#include "support/require_peer.h"
#include "support/wait_until.h"
#include "support/webdav_peer.h"
#include "platform/archive/zip_archive.h"
#include "platform/webdav/client.h"

using namespace Qt::StringLiterals;

namespace sync_util_test {

// The real store as a run sees it, with the downloads counted by name and, when asked, the server
// stopped once the upload has sent its first bytes (a server going down in the middle of it).
class WatchedStore : public RemoteBackupStore {
public:
    struct Watch {
        QStringList downloads;
        std::function<void()> onUploadUnderWay;  // called once, then dropped
    };
    WatchedStore(std::unique_ptr<RemoteBackupStore> inner, std::shared_ptr<Watch> watch)
        : _inner(std::move(inner)), _watch(std::move(watch))
    {
    }
    qint64 kind() const override { return _inner->kind(); }
    bool prunesBeforeSync() const override { return _inner->prunesBeforeSync(); }
    void prepare(QObject* context, Done done) override { _inner->prepare(context, std::move(done)); }
    void listArchives(QObject* context, Listed done) override { _inner->listArchives(context, std::move(done)); }
    void remove(const RemoteBackupFile& file, QObject* context, Done done) override { _inner->remove(file, context, std::move(done)); }
    void download(const RemoteBackupFile& file, const QString& localFile, QObject* context, Done done,
                  platform::http::ProgressCallback onProgress) override
    {
        _watch->downloads << file.name;
        _inner->download(file, localFile, context, std::move(done), std::move(onProgress));
    }
    void upload(const QString& localFile, const QString& name, QObject* context, Done done,
                platform::http::ProgressCallback onProgress) override
    {
        auto watch = _watch;
        _inner->upload(localFile, name, context, std::move(done), [watch, onProgress](qint64 sent, qint64 total) {
            if (sent > 0 && sent < total && watch->onUploadUnderWay)
                std::exchange(watch->onUploadUnderWay, {})();
            if (onProgress)
                onProgress(sent, total);
        });
    }

private:
    std::unique_ptr<RemoteBackupStore> _inner;
    std::shared_ptr<Watch> _watch;
};

struct Outcome {
    bool done = false;
    bool finished = false;
    std::optional<SyncFailure> error;
    QStringList toasts;
};

class SyncUtilTest : public OverlayFixtureOn<BackupTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<BackupTest>::SetUp();
        REQUIRE_PEER_STARTED(peer.start());
        a = current;
        b = &addDevice();
        for (BackupDevice* device : {a, b}) {
            use(*device);
            signIn();
        }
        use(*a);
    }

    void signIn()
    {
        ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupWebDav).ok());
        ASSERT_TRUE(AccountUtils::setDavWebdavUrl(peer.address().toString()).ok());
        ASSERT_TRUE(AccountUtils::setWebdavUsername(peer.options().user).ok());
        ASSERT_TRUE(credential_test::setWebdavPwdNow(peer.options().password).ok());
    }

    void clearToasts()
    {
        for (QWidget* toast : overlay->toasts())
            overlay->removeToast(toast);
    }
    QStringList toastTexts() const
    {
        QStringList texts;
        for (QWidget* widget : overlay->toasts()) {
            if (auto* toast = qobject_cast<ToastChild*>(widget))
                texts << toast->text();
        }
        return texts;
    }

    // One run on the current device, waited for to its end; a second later on the clock.
    Outcome sync(bool byHand)
    {
        ctx.advanceMillis(1000);
        clearToasts();
        auto outcome = std::make_shared<Outcome>();
        HomeSyncDriver::Handlers handlers;
        handlers.onDone = [outcome] { outcome->done = true; };
        handlers.onFinished = [outcome] { outcome->finished = true; };
        handlers.onError = [outcome](const SyncFailure& failure) { outcome->error = failure; };
        util.oneKeySync(byHand, std::move(handlers));
        EXPECT_TRUE(waitUntil([&] { return outcome->finished; }, 60000)) << "the run ends";
        EXPECT_FALSE(coordinator.isSyncing()) << "the running flag is given back";
        outcome->toasts = toastTexts();
        return *outcome;
    }

    // Puts a file into the server's backups folder through the server, as another device would.
    void putRemote(const QString& name, const QByteArray& bytes)
    {
        const QString local = QDir(current->tmp()).filePath(u"upload-"_s + name);
        writeBytes(local, bytes);
        platform::webdav::ClientOptions options;
        options.address = peer.address();
        options.user = peer.options().user;
        options.password = peer.options().password;
        platform::webdav::Client client(options);
        QObject context;
        int calls = 0;
        std::optional<platform::webdav::Error> failed;
        auto done = [&](const std::optional<platform::webdav::Error>& error) {
            if (error)
                failed = error;
            ++calls;
        };
        client.makeFolder(u"/Pennova"_s, &context, done);
        ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
        client.makeFolder(u"/Pennova/backups"_s, &context, done);
        ASSERT_TRUE(waitUntil([&] { return calls == 2; }));
        client.upload(local, u"/Pennova/backups/"_s + name, &context, done);
        ASSERT_TRUE(waitUntil([&] { return calls == 3; }));
        ASSERT_FALSE(failed) << failed->message.toStdString();
        QFile::remove(local);
    }

    // Marks a user edit now on the current device (what the data layer's stamp does).
    void stampEdit() { ASSERT_TRUE(RvSpUtil::setInt(SyncUtil::kLastEditTime, ctx.currentTimeMillis()).ok()); }

    QStringList remoteNames() const
    {
        return QDir(peer.root() + u"/Pennova/backups"_s).entryList(QDir::Files, QDir::Name);
    }
    QStringList remoteArchives() const { return BackupArchiveName::newestFirst(remoteNames()); }

    void putChapter(qint64 version, const QString& content)
    {
        WriteChapterBox chapter{.id = 3, .createTime = 1, .updateTime = ctx.currentTimeMillis(), .bookId = 1, .juanId = 2,
                                .name = u"第一章"_s, .content = content};
        chapter.version = version;
        ASSERT_TRUE(dao::box<WriteChapterBox>().put(chapter).ok());
    }

    // Noise that does not compress: a chapter of it makes an archive big enough to be cut in transit.
    static QString noise(int characters)
    {
        QString text;
        quint32 x = 2463534242u;
        for (int i = 0; i < characters; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            text += QChar(0x4E00 + int(x % 20000));
        }
        return text;
    }

    WebDavPeer peer;
    SyncCoordinator coordinator;
    std::shared_ptr<WatchedStore::Watch> watch = std::make_shared<WatchedStore::Watch>();
    SyncUtil util{coordinator, SyncUtil::Stores{[watch = watch](std::optional<RemoteFailure>& why) -> std::unique_ptr<RemoteBackupStore> {
                                                     auto store = WebDavBackupStore::forAccount(why);
                                                     if (!store)
                                                         return nullptr;
                                                     return std::make_unique<WatchedStore>(std::move(store), watch);
                                                 },
                                                 {}}};
    BackupDevice* a = nullptr;
    BackupDevice* b = nullptr;
};

} // namespace sync_util_test

using namespace sync_util_test;

TEST_F(SyncUtilTest, TwoDevicesExchangeTheirEditsThroughTheServer)
{
    // A writes a chapter; an empty folder and no edit recorded: only an upload.
    WriteBookBox book{.id = 1, .updateTime = ctx.currentTimeMillis(), .name = u"合写"_s};
    ASSERT_TRUE(dao::box<WriteBookBox>().put(book).ok());
    WriteJuanBox volume{.id = 2, .updateTime = ctx.currentTimeMillis(), .bookId = 1, .name = u"卷一"_s};
    ASSERT_TRUE(dao::box<WriteJuanBox>().put(volume).ok());
    putChapter(1, u"初稿"_s);
    Outcome first = sync(false);
    ASSERT_FALSE(first.error) << first.error->message.toStdString();
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(first.toasts.contains(u"同步成功！"_s)) << first.toasts.join('|').toStdString();
    ASSERT_EQ(remoteArchives().size(), 1);
    EXPECT_EQ(RvSpUtil::getString(BackupUtil::kLastUploadFileName), remoteArchives().first());

    // B takes it, and uploads its own (it never recorded an edit).
    use(*b);
    Outcome second = sync(false);
    ASSERT_FALSE(second.error) << second.error->message.toStdString();
    EXPECT_TRUE(second.toasts.contains(u"同步成功！"_s));
    EXPECT_EQ(dao::box<WriteChapterBox>().get(3).value()->content, u"初稿"_s);
    EXPECT_EQ(remoteArchives().size(), 2);

    // Both edit; A's copy is the newer version.
    putChapter(2, u"B 的改动"_s);
    stampEdit();
    use(*a);
    putChapter(3, u"A 的改动"_s);
    stampEdit();
    Outcome third = sync(false);
    ASSERT_FALSE(third.error) << third.error->message.toStdString();
    EXPECT_EQ(dao::box<WriteChapterBox>().get(3).value()->content, u"A 的改动"_s) << "B's older archive changes nothing here";

    use(*b);
    Outcome fourth = sync(false);
    ASSERT_FALSE(fourth.error) << fourth.error->message.toStdString();
    EXPECT_TRUE(fourth.toasts.contains(u"同步成功！"_s));
    EXPECT_EQ(dao::box<WriteChapterBox>().get(3).value()->content, u"A 的改动"_s);
    auto history = WriteChapterHistoryDao::getAll(3);
    ASSERT_TRUE(history.ok());
    QStringList kept;
    for (const auto& version : *history)
        kept << version.content;
    EXPECT_TRUE(kept.contains(u"B 的改动"_s)) << "B's own text is kept in the chapter's history";

    // Nothing new on either side: by hand the user is told so, automatically nothing is shown.
    Outcome idle = sync(true);
    ASSERT_FALSE(idle.error);
    EXPECT_TRUE(idle.done);
    EXPECT_TRUE(idle.toasts.contains(u"无需同步，若数据未同步过来，可尝试在其他端随意编辑一下，等待其他端同步完成再同步"_s))
        << idle.toasts.join('|').toStdString();
    Outcome quiet = sync(false);
    EXPECT_TRUE(quiet.toasts.isEmpty()) << quiet.toasts.join('|').toStdString();

    // A settings-only change is due for upload.
    const qsizetype before = remoteArchives().size();
    ctx.advanceMillis(1000);
    ASSERT_TRUE(WriteSpUtil::setTtsEnable(true).ok());
    EXPECT_TRUE(util.isNeedBackup());
    Outcome settingsOnly = sync(false);
    ASSERT_FALSE(settingsOnly.error);
    EXPECT_TRUE(settingsOnly.toasts.contains(u"同步成功！"_s));
    EXPECT_EQ(remoteArchives().size(), before + 1);
    EXPECT_FALSE(util.isNeedBackup());
}

TEST_F(SyncUtilTest, TheFolderIsPrunedTo30ArchivesByNameAndOtherFilesAreLeftAlone)
{
    stampEdit();  // so that once uploaded, nothing is due
    Outcome first = sync(false);  // one real archive, which this device wrote
    ASSERT_FALSE(first.error);
    for (int i = 0; i < 30; ++i)
        putRemote(u"2001_01_01_00_00_%1.zip"_s.arg(i, 2, 10, QLatin1Char('0')), "old");
    for (const QString& stray : {u"notes.txt"_s, u"1999_01_01.zip"_s, u"0000_00_00_00_00_00.zip.part"_s})
        putRemote(stray, "keep");
    ASSERT_EQ(remoteArchives().size(), 31);

    Outcome run = sync(false);
    ASSERT_FALSE(run.error) << run.error->message.toStdString();
    EXPECT_EQ(remoteArchives().size(), 30);
    EXPECT_FALSE(remoteNames().contains(u"2001_01_01_00_00_00.zip"_s)) << "the smallest name goes";
    for (const QString& stray : {u"notes.txt"_s, u"1999_01_01.zip"_s, u"0000_00_00_00_00_00.zip.part"_s})
        EXPECT_TRUE(remoteNames().contains(stray)) << stray.toStdString();
}

TEST_F(SyncUtilTest, RefusalsWithoutAccountWithAPlainHttpAddressAndWhileARunIsUnderWay)
{
    // No account, by hand: told, and the run ends as done.
    ASSERT_TRUE(AccountUtils::setWebdavUsername(QString()).ok());
    Outcome none = sync(true);
    EXPECT_TRUE(none.done);
    EXPECT_TRUE(none.toasts.contains(u"您还没有配置云盘账号"_s));
    signIn();

    // A plain http address off this machine, not confirmed: refused before anything is sent.
    ASSERT_TRUE(AccountUtils::setDavWebdavUrl(u"http://user:secret@192.0.2.7/dav/"_s).ok());
    Outcome plain = sync(true);
    ASSERT_TRUE(plain.error);
    EXPECT_EQ(plain.error->message, WebDavPlainHttp::refusalMessage());
    EXPECT_TRUE(WebDavPlainHttp::needsConfirm(QUrl(u"http://192.0.2.7/dav/"_s)));
    EXPECT_FALSE(WebDavPlainHttp::needsConfirm(QUrl(u"https://192.0.2.7/dav/"_s)));
    EXPECT_FALSE(WebDavPlainHttp::needsConfirm(QUrl(u"http://localhost:8080/"_s)));
    EXPECT_FALSE(WebDavPlainHttp::needsConfirm(peer.address()));
    ASSERT_TRUE(WebDavPlainHttp::confirm(QUrl(u"http://user:secret@192.0.2.7/dav"_s)));
    EXPECT_TRUE(WebDavPlainHttp::isConfirmed(QUrl(u"http://192.0.2.7/dav/"_s))) << "kept per address, without user info";
    EXPECT_FALSE(RvSpUtil::getString(WebDavPlainHttp::kConfirmedKey).contains(u"secret"_s));
    for (const auto& key : BackupUtil::commonKeys())
        EXPECT_NE(key.key, WebDavPlainHttp::kConfirmedKey) << "never exported";
    signIn();

    // While one run holds the flag, another is refused by hand and does not call back.
    auto claim = util.claimRun();
    ASSERT_TRUE(claim);
    EXPECT_TRUE(coordinator.isSyncing());
    clearToasts();
    bool called = false;
    HomeSyncDriver::Handlers handlers;
    handlers.onDone = [&] { called = true; };
    handlers.onFinished = [&] { called = true; };
    handlers.onError = [&](const SyncFailure&) { called = true; };
    util.oneKeySync(true, std::move(handlers));
    // The run goes on once the credential store has answered for the password.
    EXPECT_TRUE(waitUntil([&] { return toastTexts().contains(u"正在同步数据，请稍后..."_s); }));
    EXPECT_FALSE(called);
    claim.reset();
    EXPECT_FALSE(coordinator.isSyncing());
}

TEST_F(SyncUtilTest, ACutUploadNeverWedgesSync)
{
    WriteBookBox book{.id = 1, .updateTime = 5, .name = u"长篇"_s};
    ASSERT_TRUE(dao::box<WriteBookBox>().put(book).ok());
    WriteJuanBox volume{.id = 2, .updateTime = 5, .bookId = 1, .name = u"卷"_s};
    ASSERT_TRUE(dao::box<WriteJuanBox>().put(volume).ok());
    ASSERT_FALSE(sync(false).error);
    use(*b);
    ASSERT_FALSE(sync(false).error);

    // B writes a long chapter; the server goes down while B's archive is on its way, and comes back.
    const QString text = noise(2500000);
    ctx.advanceMillis(1000);  // an edit after B's last upload
    putChapter(1, text);
    stampEdit();
    const QStringList before = remoteArchives();
    watch->onUploadUnderWay = [&] { peer.stop(); };
    Outcome cut = sync(false);
    ASSERT_FALSE(cut.error) << cut.error->message.toStdString();
    EXPECT_TRUE(cut.toasts.contains(u"同步失败！，上传失败，请检查网络后重试"_s)) << cut.toasts.join('|').toStdString();
    ASSERT_FALSE(watch->onUploadUnderWay) << "the server was stopped part way";
    ASSERT_TRUE(peer.start().ok());
    EXPECT_EQ(remoteArchives(), before) << "no archive name was given to a part of an archive";
    for (const QString& name : remoteArchives())
        EXPECT_TRUE(platform::archive::readZip(peer.root() + u"/Pennova/backups/"_s + name).ok()) << name.toStdString();

    // What another device's cut upload leaves lies under an upload name, which no listing takes.
    const QString later = BackupArchiveName::stampOf(QDateTime::fromMSecsSinceEpoch(ctx.currentTimeMillis() + 3600000)) + u".zip"_s;
    putRemote(BackupArchiveName::uploadNameFor(later), "PK\x03\x04 cut short");
    EXPECT_EQ(remoteArchives(), before);

    // Both devices go on: B's edit leaves it in its next run and A takes it.
    use(*a);
    Outcome aRun = sync(false);
    ASSERT_FALSE(aRun.error) << aRun.error->message.toStdString();
    use(*b);
    Outcome retry = sync(false);
    ASSERT_FALSE(retry.error) << retry.error->message.toStdString();
    EXPECT_TRUE(retry.toasts.contains(u"同步成功！"_s)) << retry.toasts.join('|').toStdString();
    use(*a);
    Outcome taken = sync(false);
    ASSERT_FALSE(taken.error) << taken.error->message.toStdString();
    ASSERT_TRUE(dao::box<WriteChapterBox>().get(3).value().has_value());
    EXPECT_EQ(dao::box<WriteChapterBox>().get(3).value()->content, text);
}

TEST_F(SyncUtilTest, AnUnreadableArchiveIsPassedOverRememberedAndNeverFetchedAgain)
{
    // An archive of B's with a book that must never arrive through any of the broken copies below.
    use(*b);
    WriteBookBox stray{.id = 900, .updateTime = 5, .name = u"不该出现"_s};
    ASSERT_TRUE(dao::box<WriteBookBox>().put(stray).ok());
    const auto poisonedPath = BackupUtil::localBackup();
    ASSERT_TRUE(poisonedPath.ok()) << poisonedPath.error().toStdString();
    const QByteArray poisoned = readBytes(*poisonedPath);
    const auto poisonedEntries = platform::archive::readZipBytes(poisoned);
    ASSERT_TRUE(poisonedEntries.ok());
    QByteArray document;
    for (const auto& entry : *poisonedEntries) {
        if (entry.name.endsWith(u".json"_s))
            document = entry.data;
    }
    ASSERT_FALSE(document.isEmpty());
    ASSERT_TRUE(dao::box<WriteBookBox>().remove(900).ok());

    auto zipOf = [&](const QList<RawZipEntry>& entries) {
        const QString path = current->tmp() + u"/made.zip"_s;
        QFile::remove(path);
        writeRawZip(path, entries);
        return readBytes(path);
    };
    struct Row {
        const char* what;
        std::function<QByteArray(const QByteArray& base)> bytes;  // base: the name less ".zip"
    };
    const QList<Row> rows{
        {"truncated", [&](const QByteArray&) { return poisoned.left(poisoned.size() / 2); }},
        {"a foreign file", [&](const QByteArray&) { return QByteArray("%PDF-1.4 不是备份"); }},
        {"over the unpacking limits", [&](const QByteArray& base) {
             return zipOf({{base + ".json", document}, {"filler.bin", QByteArray(3 * 1024 * 1024, '\0')}});
         }},
        {"an entry outside the folder", [&](const QByteArray& base) { return zipOf({{base + ".json", document}, {"../escape.txt", "x"}}); }},
        {"no document", [&](const QByteArray&) { return zipOf({{"readme.txt", "x"}}); }},
        {"renamed", [&](const QByteArray&) { return poisoned; }},
    };
    qint64 bookId = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // B's readable archive with a new book, then the broken one, newer.
        use(*b);
        ctx.advanceMillis(1000);
        WriteBookBox added{.id = ++bookId, .updateTime = 5, .name = u"书"_s};
        ASSERT_TRUE(dao::box<WriteBookBox>().put(added).ok());
        const auto readablePath = BackupUtil::localBackup();
        ASSERT_TRUE(readablePath.ok());
        const QString readable = QFileInfo(*readablePath).fileName();
        putRemote(readable, readBytes(*readablePath));
        ctx.advanceMillis(1000);
        const QString broken = BackupArchiveName::stampNow() + u".zip"_s;
        putRemote(broken, row.bytes(BackupArchiveName::baseOf(broken).toUtf8()));

        use(*a);
        stampEdit();
        Outcome run = sync(false);
        ASSERT_FALSE(run.error) << run.error->message.toStdString();
        ASSERT_EQ(run.toasts.size(), 1);
        EXPECT_TRUE(run.toasts.first().startsWith(u"同步成功！已跳过无法导入的备份文件“"_s + broken + u"”（"_s))
            << run.toasts.first().toStdString();
        EXPECT_TRUE(dao::box<WriteBookBox>().get(bookId).value().has_value()) << "the newest readable archive is merged";
        EXPECT_FALSE(dao::box<WriteBookBox>().get(900).value().has_value());
        EXPECT_EQ(RvSpUtil::getString(SyncUtil::kLastSyncFileName), readable);
        EXPECT_TRUE(UnreadableArchives::contains(broken));
        EXPECT_EQ(remoteArchives().first(), RvSpUtil::getString(BackupUtil::kLastUploadFileName)) << "this device's state is uploaded";
        EXPECT_EQ(watch->downloads.count(broken), 1);
    }

    // With this device's uploads gone the newest archive is the last broken one: it is not fetched
    // again, and no download is due.
    for (const QString& name : remoteArchives()) {
        if (name > RvSpUtil::getString(SyncUtil::kLastSyncFileName) && !UnreadableArchives::contains(name))
            QFile::remove(peer.root() + u"/Pennova/backups/"_s + name);
    }
    ASSERT_TRUE(UnreadableArchives::contains(remoteArchives().first()));
    const qsizetype fetched = watch->downloads.size();
    Outcome again = sync(false);
    ASSERT_FALSE(again.error);
    EXPECT_EQ(watch->downloads.size(), fetched);
    EXPECT_TRUE(again.toasts.isEmpty()) << again.toasts.join('|').toStdString();
    std::optional<bool> needDownload;
    util.isNeedSync([&](bool, bool download) { needDownload = download; });
    ASSERT_TRUE(waitUntil([&] { return needDownload.has_value(); }));
    EXPECT_FALSE(*needDownload);
}

namespace sync_util_test {

// A cloud drive as the driver sees it: a listing, a download that fails or not, uploads counted.
class FakeDriveStore : public RemoteBackupStore {
public:
    struct Log {
        int prepares = 0;
        int downloads = 0;
        QStringList uploads;
    };
    FakeDriveStore(std::shared_ptr<Log> log, QList<RemoteBackupFile> files, bool downloadFails)
        : _log(std::move(log)), _files(std::move(files)), _downloadFails(downloadFails)
    {
    }
    qint64 kind() const override { return 1; }
    void prepare(QObject* context, Done done) override
    {
        ++_log->prepares;
        RemoteBackupStore::prepare(context, std::move(done));
    }
    void listArchives(QObject* context, Listed done) override
    {
        later(context, [files = _files, done = std::move(done)] { done(files, std::nullopt); });
    }
    void remove(const RemoteBackupFile&, QObject* context, Done done) override { later(context, [done] { done(std::nullopt); }); }
    void download(const RemoteBackupFile&, const QString&, QObject* context, Done done, platform::http::ProgressCallback) override
    {
        ++_log->downloads;
        const bool fails = _downloadFails;
        later(context, [done, fails] {
            done(fails ? std::optional<RemoteFailure>(RemoteFailure{u"no address"_s, std::nullopt}) : std::nullopt);
        });
    }
    void upload(const QString&, const QString& name, QObject* context, Done done, platform::http::ProgressCallback) override
    {
        _log->uploads << name;
        later(context, [done] { done(std::nullopt); });
    }

private:
    static void later(QObject* context, std::function<void()> f) { QMetaObject::invokeMethod(context, std::move(f), Qt::QueuedConnection); }
    std::shared_ptr<Log> _log;
    QList<RemoteBackupFile> _files;
    bool _downloadFails;
};

// Every toast put up on the window while it lives (a newer toast replaces the one shown).
class ToastRecorder : public QObject {
public:
    explicit ToastRecorder(QWidget* host) { host->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* toast = qobject_cast<ToastChild*>(static_cast<QChildEvent*>(event)->child()))
                texts << toast->text();
        }
        return false;
    }
};

class DriveSyncTest : public OverlayFixtureOn<BackupTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<BackupTest>::SetUp();
        ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupAliYunPan).ok());
        ASSERT_TRUE(RvSpUtil::setInt(AliYunDiskUtil::kLoginTime, ctx.currentTimeMillis()).ok());
    }
    Outcome run(bool byHand, QList<RemoteBackupFile> files, bool downloadFails)
    {
        SyncUtil::Stores stores;
        stores.drive = [&](std::optional<RemoteFailure>&) -> std::unique_ptr<RemoteBackupStore> {
            return std::make_unique<FakeDriveStore>(log, files, downloadFails);
        };
        SyncCoordinator coordinator;
        SyncUtil util(coordinator, stores);
        for (QWidget* toast : overlay->toasts())
            overlay->removeToast(toast);
        Outcome outcome;
        ToastRecorder recorder(host.get());
        HomeSyncDriver::Handlers handlers;
        handlers.onDone = [&] { outcome.done = true; };
        handlers.onFinished = [&] { outcome.finished = true; };
        handlers.onError = [&](const SyncFailure& failure) { outcome.error = failure; };
        util.oneKeySync(byHand, std::move(handlers));
        EXPECT_TRUE(waitUntil([&] { return outcome.finished; }));
        outcome.toasts = recorder.texts;
        return outcome;
    }
    std::shared_ptr<FakeDriveStore::Log> log = std::make_shared<FakeDriveStore::Log>();
};

} // namespace sync_util_test

TEST_F(DriveSyncTest, AFailedDriveDownloadIsReportedAndNothingIsUploaded)
{
    ASSERT_TRUE(RvSpUtil::setInt(SyncUtil::kLastEditTime, ctx.currentTimeMillis()).ok());  // an upload would be due
    Outcome outcome = run(false, {RemoteBackupFile{u"2030_01_01_00_00_00.zip"_s, u"file-id"_s, 10}}, true);
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(log->prepares, 1) << "the token is renewed before the listing";
    EXPECT_EQ(log->downloads, 1);
    EXPECT_TRUE(log->uploads.isEmpty());
    EXPECT_TRUE(outcome.toasts.contains(u"备份文件下载失败，请检查网络或账号配置"_s)) << outcome.toasts.join('|').toStdString();
    EXPECT_TRUE(outcome.toasts.contains(u"同步失败！，下载失败，请检查网络后重试"_s)) << outcome.toasts.join('|').toStdString();
}

TEST_F(DriveSyncTest, AnUploadByHandToTheDriveShowsNoSuccessToastOfItsOwn)
{
    Outcome outcome = run(true, {}, false);
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(log->uploads.size(), 1);
    EXPECT_EQ(RvSpUtil::getString(BackupUtil::kLastUploadFileName), log->uploads.first());
    EXPECT_FALSE(outcome.toasts.contains(u"云端备份成功！"_s));
    EXPECT_TRUE(outcome.toasts.contains(u"同步成功！"_s));
    EXPECT_GT(RvSpUtil::getInt(AccountUtils::kLastBackupTimeCloudPrefix + u"1"_s), 0) << "the drive's own upload time";
}
