// The remote backup files page against rclone on 127.0.0.1: only archive names are listed, newest
// first, at most 50, the surplus removed from the server oldest last while strays stay; the card
// texts; a failed listing keeps the rows; the page offscreen with its picture, its pull and its
// empty view.
#include "../settings_fixture.h"

#include "app/pages/function_setting/data_backup/disk_file_list.h"
#include "app/pages/function_setting/data_backup/disk_file_manage_controller.h"
#include "app/pages/function_setting/data_backup/disk_file_manage_page.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/backup/webdav_plain_http.h"
#include "app/utils/backup_util.h"
#include "app/utils/sync_util.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"
#include "lumenkit/widgets/list/rv_pull_refresh.h"
#include "platform/state/registry.h"
#include "support/wait_until.h"
#include "support/webdav_peer.h"
#include "platform/webdav/client.h"
#include "../../../utils/memory_credential_store.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Runs the controller and the page against a real WebDAV server whose root is a directory on this
// machine. Tests put files straight into that directory and read it back, so what the controller
// lists or removes is checked without going through the client under test.
class DiskFileManageTest : public SettingsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the account is written to the preferences it
        // prepares, and the server must be running before its address is stored. A failed ASSERT_
        // here makes Google Test skip the test body.
        SettingsTest::SetUp();
        ASSERT_TRUE(peer.start().ok());
        must(AccountUtils::setDavWebdavUrl(peer.address().toString()));
        must(AccountUtils::setWebdavUsername(peer.options().user));
        must(credential_test::setWebdavPwdNow(peer.options().password));
        folder = peer.root() + u"/Pennova/backups/"_s;
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // An archive written on the n-th of a run of days from 2024-01-01, holding `bytes` bytes.
    QString putArchive(int n, qint64 bytes = 10)
    {
        // Name and file time come from the same moment, so both orders agree: n = 0 gives
        // 2024_01_01_08_30_05.zip and n = 50 gives 2024_02_20_08_30_05.zip. The zero-padded name
        // also sorts by date as plain text.
        const QDateTime time = QDateTime(QDate(2024, 1, 1), QTime(8, 30, 5)).addDays(n);
        const QString name = time.toString(u"yyyy_MM_dd_HH_mm_ss"_s) + u".zip"_s;
        putFile(name, bytes, time);
        return name;
    }
    void putFile(const QString& name, qint64 bytes, const QDateTime& modified)
    {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'z'));
        file.close();
        // Opened again because setting the time needs an open file, and only after the close has
        // flushed the bytes, since a later write would change the time again. ReadWrite keeps the
        // content, while WriteOnly would empty the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QStringList onServer() const
    {
        // Folders are included because one test places a folder with an archive's name and must
        // see that it survives.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::unique_ptr<DiskFileManageController> refreshed()
    {
        auto c = std::make_unique<DiskFileManageController>(context);
        c->start();
        // Waits for the listing only. Removing surplus archives can still be going on when this
        // returns, so a test that checks the server afterwards has to wait for that itself.
        EXPECT_TRUE(waitUntil([&] { return !c->isRefreshing(); }));
        return c;
    }
    static QStringList names(const DiskFileManageController& c)
    {
        QStringList list;
        for (const DiskFile& row : c.state.list)
            list << row.name.value_or(QString());
        return list;
    }

    MemoryCredentialStore credentials;
    CredentialStore::Override useMemoryCredentials{credentials};
    WebDavPeer peer;
    QString folder;
};

TEST(DiskFileRows, SizeAndTimeTexts)
{
    const QTimeZone zone("Asia/Shanghai");
    // Fixed at 09:08:07 UTC, which is 17:08:07 in the zone given, eight hours ahead. The last case
    // below falls back to this moment. The same shift turns the change time 13:05:07 into
    // 21:05:07, and 1536 / 1024 gives the 1.50 KB.
    ToolsClock::Override clock([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 8, 7), Qt::UTC).toMSecsSinceEpoch() * 1000; },
                               zone);
    platform::webdav::FileInfo file;
    file.name = u"2024_03_09_21_05_07.zip"_s;
    file.size = 1536;
    file.modified = QDateTime(QDate(2024, 3, 9), QTime(13, 5, 7), Qt::UTC);
    DiskFile row = DiskFileManageController::webdavRow(file);
    EXPECT_EQ(row.sizeText, u"1.50 KB"_s);
    EXPECT_EQ(row.timeText, u"2024/03/09 21:05:07"_s) << "in local time";
    EXPECT_EQ(DiskFile::typeText(row.type), u"DiskType.webdav"_s);

    file.size = 0;
    file.modified = {};
    file.created = QDateTime(QDate(2024, 3, 1), QTime(0, 0, 1), Qt::UTC);
    row = DiskFileManageController::webdavRow(file);
    EXPECT_EQ(row.sizeText, u"0 B"_s);
    EXPECT_EQ(row.timeText, u"2024/03/01 08:00:01"_s) << "the creation time when no change time is given";
    file.created = {};
    EXPECT_EQ(DiskFileManageController::webdavRow(file).timeText, u"2024/05/01 17:08:07"_s) << "else now";
}

TEST_F(DiskFileManageTest, FiftyOneArchivesShowTheNewestFiftyAndTheOldestIsRemoved)
{
    QStringList written;
    for (int n = 0; n < 51; ++n)
        written << putArchive(n);
    // The strays get the current time, later than that of the archives. Were they counted, they
    // would head the list and push real archives over the limit of 50.
    putFile(u"notes.txt"_s, 3, QDateTime::currentDateTime());
    putFile(u"2020_01_01_00_00_00_cover.zip"_s, 3, QDateTime::currentDateTime());
    ASSERT_TRUE(QDir().mkpath(folder + u"2019_01_01_00_00_00.zip"_s)) << "a folder with an archive's name";

    auto c = refreshed();
    QStringList newestFirst = written;
    std::reverse(newestFirst.begin(), newestFirst.end());
    EXPECT_EQ(names(*c), newestFirst.mid(0, 50));
    // The surplus is 51 - 50 = 1, the archive for n = 0. Its removal is a request of its own after
    // the listing, hence the wait before the exact comparison below.
    ASSERT_TRUE(waitUntil([&] { return !onServer().contains(written.first()); })) << "the oldest goes";
    QStringList expected = written.mid(1);
    expected << u"2019_01_01_00_00_00.zip"_s << u"2020_01_01_00_00_00_cover.zip"_s << u"notes.txt"_s;
    expected.sort();
    EXPECT_EQ(onServer(), expected) << "strays are neither listed nor removed";

    // Exactly 50 now: nothing more goes.
    auto again = refreshed();
    EXPECT_EQ(names(*again), newestFirst.mid(0, 50));
    // That nothing is removed cannot be waited for, so a wrong removal gets 200 ms to show itself
    // before the directory is compared again.
    QTest::qWait(200);
    EXPECT_EQ(onServer(), expected);
}

TEST_F(DiskFileManageTest, AFailedListingKeepsTheRowsAndAnUnconfirmedPlainHttpAddressIsNotAsked)
{
    putArchive(1);
    auto c = refreshed();
    ASSERT_EQ(c->state.list.size(), 1);
    peer.stop();
    c->onRefresh();
    ASSERT_TRUE(waitUntil([&] { return !c->isRefreshing(); }));
    EXPECT_EQ(c->state.list.size(), 1);
    // Only the beginning is compared because details of the error follow it. Those details must
    // not contain the password, which the next check makes sure of.
    EXPECT_TRUE(lastToast().startsWith(DiskFileManageController::kListFailed)) << lastToast().toStdString();
    EXPECT_FALSE(lastToast().contains(peer.options().password));

    must(AccountUtils::setDavWebdavUrl(u"http://nas.example.com/dav/"_s));
    c->onRefresh();
    // The existing controller picks up the changed address on the next refresh and refuses it
    // within the call, so the refreshing flag is down without any waiting.
    EXPECT_FALSE(c->isRefreshing()) << "an unconfirmed plain-http address is never asked";
    EXPECT_EQ(lastToast(), WebDavPlainHttp::refusalMessage());
}

TEST_F(DiskFileManageTest, AnImportHoldsTheRunningFlagAndLeavesNoDownloadBehind)
{
    // Built on the context's own sync state, so a run claimed here and the flag read through
    // context.sync are the same thing. The import has to claim the same run as a normal sync.
    auto sync = std::make_shared<SyncUtil>(context.sync);
    context.neighbours.sync = sync;
    const qint64 book = must(WriteBookDao::importBook(u"长夜"_s, 0));
    const QString archive = must(BackupUtil::localBackup());
    const QString name = QFileInfo(archive).fileName();
    ASSERT_TRUE(QFile::copy(archive, folder + name));
    // 64 bytes of the letter z under a valid archive name: it is listed like the others but cannot
    // be unpacked. Its year 2000 puts it at index 1, behind the real archive at index 0.
    putFile(u"2000_01_01_00_00_00.zip"_s, 64, QDateTime::currentDateTime()); // not an archive inside
    // Gone from this device without a delete record, as on a new device.
    ASSERT_TRUE(must(box<WriteBookBox>().remove(book)));

    auto c = refreshed();
    ASSERT_EQ(names(*c), (QStringList{name, u"2000_01_01_00_00_00.zip"_s}));
    const QString downloads = FileUtil::getTempDownloadPath();

    // A run under way: the import waits its turn.
    auto held = sync->claimRun();
    c->importFile(0);
    EXPECT_EQ(lastToast(), DiskFileManageController::kSyncRunning);
    EXPECT_EQ(overlay->loading(), nullptr);
    held.reset();

    c->importFile(0);
    EXPECT_TRUE(context.sync.isSyncing()) << "the import holds the running flag";
    // A null token means the claim was turned down, so a sync cannot start while the import is
    // replacing data.
    EXPECT_EQ(sync->claimRun(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !context.sync.isSyncing(); }));
    EXPECT_EQ(lastToast(), DiskFileManageController::kImported);
    EXPECT_TRUE(must(WriteBookDao::getBookById(book)).has_value()) << "the archive's book is back";
    EXPECT_FALSE(QFileInfo::exists(downloads + name));
    EXPECT_EQ(RvSpUtil::getString(SyncUtil::kLastSyncFileName), u""_s) << "the sync driver's names stay";

    // A broken archive: refused whole, and its download is not kept for a later run.
    c->importFile(1);
    // A failed import has to give the run back as well, or later syncs would be blocked; this wait
    // would then time out.
    ASSERT_TRUE(waitUntil([&] { return !context.sync.isSyncing(); }));
    EXPECT_TRUE(lastToast().startsWith(DiskFileManageController::kImportFailed)) << lastToast().toStdString();
    EXPECT_FALSE(QFileInfo::exists(downloads + u"2000_01_01_00_00_00.zip"_s));
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(c->state.list.size(), 2) << "the list stays until the next pull";
}

TEST_F(DiskFileManageTest, ThePageShowsTheCardsAndRefreshesOnAPull)
{
    putArchive(3, 1536);
    putArchive(4, 2 * 1024 * 1024);
    auto* page = new DiskFileManagePage(context);
    navigator->pushPage(page, RouteMap::diskFileManage);
    EXPECT_FALSE(platform::state::Registry::instance().isRegistered<DiskFileManageController>());
    // The controller is not in the registry, so the page is watched through its list model. Row 0
    // is the newer archive of 2 * 1024 * 1024 bytes, whose detail text starts with the nine
    // characters \"2.00 MB, \".
    ASSERT_TRUE(waitUntil([&] { return page->list()->rowModel()->rowCount() == 2; }));
    EXPECT_FALSE(page->showsEmptyView());
    EXPECT_EQ(page->list()->rowModel()->index(0).data(DiskFileListModel::DetailRole).toString().left(9),
              u"2.00 MB, "_s);
    ASSERT_TRUE(waitUntil([&] { return !page->pull()->indicator()->isVisible(); }));
    QTest::qWait(200);
    host->grab().save(u"/tmp/disk_file_manage_page.png"_s);
    saveScreenshot(host.get(), u"disk_file_manage_page"_s);

    // The list is emptied on the server (through it: it keeps its listings for a while); a pull
    // shows it.
    auto client = AccountUtils::createWebdavClient();
    // The callbacks change this local by reference, so the test must not go on before both have
    // run. They count answers, not successes; that the files are gone is shown by the empty list
    // after the pull.
    int removed = 0;
    for (const QString& name : onServer())
        client->remove(DiskFileManageController::kBackupsFolder + u"/"_s + name, page, [&](const auto&) { ++removed; });
    ASSERT_TRUE(waitUntil([&] { return removed == 2; }));
    // An angle delta of +240 is two wheel steps of 120 upwards. At the top of the list this counts
    // as a pull, and because sendEvent() delivers at once, the refresh is already running on the
    // next line.
    QWheelEvent wheel(QPointF(20, 20), page->list()->viewport()->mapToGlobal(QPointF(20, 20)), {}, {0, 240},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(page->list()->viewport(), &wheel);
    EXPECT_TRUE(page->pull()->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return page->list()->rowModel()->rowCount() == 0; }));
    ASSERT_TRUE(waitUntil([&] { return !page->pull()->isRefreshing(); }));
    EXPECT_TRUE(page->showsEmptyView());
    QTest::qWait(100);
    host->grab().save(u"/tmp/disk_file_manage_empty.png"_s);
    navigator->pop();
}

} // namespace
