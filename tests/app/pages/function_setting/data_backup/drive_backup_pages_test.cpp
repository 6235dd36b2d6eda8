// The backup pages with the cloud drive chosen, against the loopback fake as server and drive: the
// login state by its age (tokens dropped after 89 days), the login rows' confirmation and dialog,
// the drive's archives on the files page (at most 50, none removed) and an import from the drive
// that leaves no download behind.
#include "../../../network/drive_fixture.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "support/overlay_fixture.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/function_setting/data_backup/aliyun_login_view.h"
#include "app/pages/function_setting/data_backup/data_backup_controller.h"
#include "app/pages/function_setting/data_backup/disk_file_manage_controller.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/backup_util.h"
#include "app/utils/sync_util.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "support/wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The LL suffix keeps the product in 64 bits: 88 days are 7,603,200,000 ms, which a 32-bit int
// cannot hold.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;
const QString kListPath = u"/adrive/v1.0/openFile/list"_s;

// The number is padded to two digits, so archive(7) gives 2024_01_01_00_07_00.zip and names
// compare as text in the order of n from 0 to 99.
QString archive(int n)
{
    return u"2024_01_01_00_%1_00.zip"_s.arg(n, 2, 10, QLatin1Char('0'));
}

class DriveBackupPagesTest : public DriveFixtureOn<ServerFixtureOn<OverlayFixtureOn<DaoTest>>> {
protected:
    // Stores a login that looks ageMs old: the save runs under a clock set back by that much, and
    // the page later reads it with the normal clock.
    void login(qint64 ageMs = 0)
    {
        // Taken once and captured by value, so every clock read during the save gives the same
        // instant. The override wants a finer unit, hence the factor of 1000 on the milliseconds.
        const qint64 at = Tools::currentTimeMillis() - ageMs;
        ToolsClock::Override clock([at] { return at * 1000; }, ToolsClock::timeZone());
        // A failed ASSERT leaves only this helper, and the calling test still runs on.
        ASSERT_TRUE(credential_test::saveDriveLoginNow(u"at-1"_s, u"rt-1"_s, u"d1"_s, u"backups-id"_s).ok());
    }
    // Returns the controller already started, so a test must choose the drive and store its login
    // before calling this.
    std::unique_ptr<DataBackupController> backupPage()
    {
        auto c = std::make_unique<DataBackupController>(context);
        c->start();
        return c;
    }
    // Wraps the entries in the object the drive's list call answers with, under "items", keeping
    // the order given.
    static QByteArray listAnswer(const QList<QJsonObject>& items)
    {
        QJsonArray array;
        for (const QJsonObject& o : items)
            array.append(o);
        return QJsonDocument(QJsonObject{{"items", array}}).toJson(QJsonDocument::Compact);
    }
    // Picks the recorded requests whose path matches exactly, in the order they were recorded, so
    // a test can count calls or show that none was made.
    QList<FakeRequest> requestsTo(const QString& path) const
    {
        QList<FakeRequest> found;
        for (const FakeRequest& r : fake.requests())
            if (r.path == path)
                found << r;
        return found;
    }

    AppContext context;
};

// Checks both sides of the limit: at 88 days the tokens stay and 89 - 88 leaves the one day the
// text names, while at 90 days they are dropped.
TEST_F(DriveBackupPagesTest, ALoginOlderThanEightyNineDaysLosesItsTokens)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(1).ok());
    login(88 * kDayMs);
    auto c = backupPage();
    EXPECT_TRUE(c->state.driveLoggedIn);
    EXPECT_TRUE(c->aliYunLoginText().endsWith(u"，1天后登录过期需重新登录)"_s)) << c->aliYunLoginText().toStdString();

    // Replaces the stored login only. The controller keeps its earlier state until the refresh on
    // the next line.
    login(90 * kDayMs);
    c->refreshAliYunDiskLoginStatus();
    // The flag falls some time after the refresh call returns, so the text and the two getters
    // below are read only after this wait.
    ASSERT_TRUE(waitUntil([&] { return !c->state.driveLoggedIn; })) << "once the store has forgotten the tokens";
    EXPECT_EQ(c->aliYunLoginText(), u"未登录"_s);
    EXPECT_EQ(AliYunDiskUtil::getAccessToken(), u""_s);
    EXPECT_EQ(AliYunDiskUtil::getRefreshToken(), u""_s);
}

// Walks three ways through the row with one controller: refused, confirmed, and logged out. Each
// part starts from the login state the one before it left.
TEST_F(DriveBackupPagesTest, TheLoginRowAsksFirstWhileLoggedInAndReadsTheStateWhenTheDialogCloses)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(1).ok());
    login();
    auto c = backupPage();
    c->confirmDoAliYunLogin();
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
    // All label texts are gathered, so the check does not depend on which label holds the
    // question.
    QStringList texts;
    for (QLabel* label : top<RvConfirmDialog>()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(u"当前处于登录状态，是否重新登录？"_s));
    // The left button refuses. An empty overlay afterwards shows that no QR dialog followed.
    tap(top<RvConfirmDialog>()->leftWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));

    // Confirmed: the QR dialog; the state is read again once it closes, however it closes.
    c->confirmDoAliYunLogin();
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
    tap(top<RvConfirmDialog>()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() != nullptr; }));
    EXPECT_NE(top<RvCustomDialog>()->findChild<AliYunLoginView*>(), nullptr);
    // The tokens go behind the controller's back, so its flag can only change when it reads the
    // store again.
    ASSERT_TRUE(credential_test::removeDriveTokensNow().ok());
    EXPECT_TRUE(c->state.driveLoggedIn) << "not read again while the dialog is open";
    // Closes the dialog without any login having happened, and that alone must bring on the new
    // read.
    ASSERT_TRUE(overlay->popTop());
    ASSERT_TRUE(waitUntil([&] { return !c->state.driveLoggedIn; }));

    // Logged out: the QR dialog at once.
    c->confirmDoAliYunLogin();
    // No button is tapped before this wait, so reaching the QR dialog means the question was
    // skipped.
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() != nullptr; }));
    ASSERT_TRUE(overlay->popTop());
    // Waits for the route to go while the controller is still alive, since it is destroyed at the
    // end of the test.
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
}

TEST_F(DriveBackupPagesTest, TheFilesPageShowsAtMostFiftyDriveArchivesAndRemovesNone)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(1).ok());
    login();
    QList<QJsonObject> items;
    // Ids count up while names count down: n = 0 is named archive(59) and n = 49 is named
    // archive(10), so the newest name comes first.
    for (int n = 0; n < 50; ++n)
        items << QJsonObject{{"file_id", "id-" + archive(n)}, {"drive_id", "d1"}, {"name", archive(59 - n)},
                             {"size", 1536}, {"created_at", "2024-03-09T13:05:07.123Z"}};
    // The answer has to be in place before start(), which fetches the list.
    fake.on("POST", kListPath, {200, listAnswer(items)});
    auto c = std::make_unique<DiskFileManageController>(context);
    c->start();
    ASSERT_TRUE(waitUntil([&] { return !c->isRefreshing(); }));
    // Asserted rather than expected, because first() below must not be called on an empty list.
    ASSERT_EQ(c->state.list.size(), 50);
    const DiskFile& first = c->state.list.first();
    EXPECT_EQ(first.type, DiskType::aliyun);
    EXPECT_EQ(first.name, archive(59));
    // 1536 / 1024 = 1.5, shown with two decimals.
    EXPECT_EQ(first.sizeText, u"1.50 KB"_s);
    // The drive's time is in UTC and the page shows it in the clock's zone: 13:05:07 UTC would
    // read 21:05:07 at UTC+8. Converting here too makes the check hold in any zone.
    EXPECT_EQ(first.timeText, StrUtil::formatDatetimeYMDHms(QDateTime(QDate(2024, 3, 9), QTime(13, 5, 7, 123), Qt::UTC)
                                                               .toTimeZone(ToolsClock::timeZone())));
    const auto lists = requestsTo(kListPath);
    // One request asking for 50 entries fills the page, and a full page must not lead to a second
    // request or to a deletion.
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(bodyOf(lists[0]).value(u"limit"_s).toInt(), 50);
    EXPECT_TRUE(requestsTo(u"/adrive/v1.0/openFile/delete"_s).isEmpty());
}

// Makes a real backup, serves its bytes as a drive file, and imports it through the files page.
// The second entry's download fails, which covers the error path.
TEST_F(DriveBackupPagesTest, ADriveImportLeavesNoDownloadBehindAndAFailedDownloadSaysSo)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(1).ok());
    login();
    // The sync helper is built on the same context.sync whose isSyncing() the test polls below.
    context.neighbours.sync = std::make_shared<SyncUtil>(context.sync);
    // The order matters: the book is added, backed up, then removed. If it were still stored,
    // finding it after the import would prove nothing.
    const qint64 book = must(WriteBookDao::importBook(u"长夜"_s, 0));
    const QString written = must(BackupUtil::localBackup());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The drive entry carries the backup's own file name, which is also the name looked for among
    // the temporary downloads afterwards.
    const QString name = QFileInfo(written).fileName();
    ASSERT_TRUE(must(box<WriteBookBox>().remove(book)));
    // Only /files/a gets an answer here. Nothing is set up for /files/missing, which the second
    // entry points to.
    fake.on("GET", u"/files/a"_s, {200, bytes});
    fake.on("POST", kListPath,
            {200, listAnswer({QJsonObject{{"file_id", "id-a"}, {"drive_id", "d1"}, {"name", name},
                                          {"size", qint64(bytes.size())}, {"url", fake.url(u"files/a"_s)}},
                              QJsonObject{{"file_id", "id-b"}, {"drive_id", "d1"}, {"name", archive(1)},
                                          {"size", 10}, {"url", fake.url(u"files/missing"_s)}}})});
    auto c = std::make_unique<DiskFileManageController>(context);
    c->start();
    ASSERT_TRUE(waitUntil([&] { return !c->isRefreshing(); }));
    ASSERT_EQ(c->state.list.size(), 2);

    c->importFile(0);
    // The flag is already up when importFile() returns, so the wait below cannot succeed before
    // the import has begun.
    EXPECT_TRUE(context.sync.isSyncing());
    ASSERT_TRUE(waitUntil([&] { return !context.sync.isSyncing(); }));
    EXPECT_TRUE(must(WriteBookDao::getBookById(book)).has_value());
    EXPECT_EQ(lastToastText(), DiskFileManageController::kImported);
    EXPECT_FALSE(QFileInfo::exists(FileUtil::getTempDownloadPath() + name));

    c->importFile(1);
    ASSERT_TRUE(waitUntil([&] { return !context.sync.isSyncing(); }));
    // The toast is a general failure text followed by the reason, so the author learns that the
    // download was the part that failed.
    EXPECT_EQ(lastToastText(), DiskFileManageController::kImportFailed + DiskFileManageController::kDriveDownloadFailed);
    EXPECT_FALSE(QFileInfo::exists(FileUtil::getTempDownloadPath() + archive(1)));
}

} // namespace
