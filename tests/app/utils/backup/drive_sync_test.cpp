// Sync with the cloud drive chosen, through the real drive store and open-API client against a
// loopback fake that keeps the drive's folder: an upload counts only once completed, an upload cut
// part way leaves an entry without bytes that no run takes for an archive, and an unreadable
// archive is passed over once, named, remembered, with the newest readable one merged and this
// device's state uploaded.
#include "../../network/drive_fixture.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "support/overlay_fixture.h"

#include "app/config/sync_coordinator.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/backup/unreadable_archives.h"
#include "app/utils/backup_util.h"
#include "app/utils/sync_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace drive_sync_test {

// The backups folder as the drive keeps it: entries in the order they were made; an entry made
// by "create" holds bytes only once its upload is completed.
class FakeDriveFolder {
public:
    struct Entry {
        QString id;
        QString name;
        QByteArray bytes;
        bool completed = false;
    };

    explicit FakeDriveFolder(HttpFake& fake) : _fake(fake)
    {
        fake.setHandler([this](const FakeRequest& r) { return answer(r); });
    }

    void add(const QString& name, const QByteArray& bytes, bool completed = true)
    {
        entries.append(Entry{u"id-%1"_s.arg(entries.size()), name, bytes, completed});
    }
    int gets(const QString& name) const
    {
        int n = 0;
        for (const FakeRequest& r : _fake.requests()) {
            if (r.method == "GET" && r.path == u"/files/"_s + idOf(name))
                ++n;
        }
        return n;
    }
    QString idOf(const QString& name) const
    {
        for (const Entry& e : entries) {
            if (e.name == name)
                return e.id;
        }
        return {};
    }
    const Entry* find(const QString& name) const
    {
        for (const Entry& e : entries) {
            if (e.name == name)
                return &e;
        }
        return nullptr;
    }

    QList<Entry> entries;
    bool cutUploads = false;  // a PUT gets half an answer and the connection closes

private:
    static QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

    FakeAnswer answer(const FakeRequest& r)
    {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (r.path == u"/Orvex/v1/vipUserWriter/aliYunDiskAuth"_s)
            return {200, R"({"code":"1","data":{"access_token":"at-2"}})"};
        if (r.path == u"/adrive/v1.0/openFile/list"_s) {
            QJsonArray items;
            const int limit = body.value(u"limit"_s).toInt(100);
            for (qsizetype i = entries.size() - 1; i >= 0 && items.size() < limit; --i) {
                const Entry& e = entries.at(i);
                QJsonObject item{{"file_id", e.id}, {"drive_id", "d1"}, {"name", e.name}, {"url", _fake.url(u"files/"_s + e.id)}};
                if (e.completed)
                    item.insert(u"size"_s, qint64(e.bytes.size()));
                items.append(item);
            }
            return {200, json(QJsonObject{{"items", items}})};
        }
        if (r.path == u"/adrive/v1.0/openFile/create"_s) {
            const QString name = body.value(u"name"_s).toString();
            if (const Entry* there = find(name))
                return {200, json(QJsonObject{{"file_id", there->id}, {"exist", true}})};
            add(name, {}, false);
            const QString id = entries.last().id;
            return {200, json(QJsonObject{{"file_id", id}, {"upload_id", "up-" + id}, {"exist", false},
                                          {"part_info_list", QJsonArray{QJsonObject{{"part_number", 1}, {"upload_url", _fake.url(u"oss/"_s + id)}}}}})};
        }
        if (r.method == "PUT" && r.path.startsWith(u"/oss/"_s)) {
            const QString id = r.path.mid(5);
            if (cutUploads)
                return FakeAnswer(200, "partial answer").closeAfter(3);
            for (Entry& e : entries) {
                if (e.id == id)
                    e.bytes = r.body;
            }
            return {200};
        }
        if (r.path == u"/adrive/v1.0/openFile/complete"_s) {
            for (Entry& e : entries) {
                if (e.id == body.value(u"file_id"_s).toString()) {
                    e.completed = true;
                    return {200, json(QJsonObject{{"file_id", e.id}, {"name", e.name}, {"size", qint64(e.bytes.size())}})};
                }
            }
            return {404};
        }
        if (r.method == "GET" && r.path.startsWith(u"/files/"_s)) {
            for (const Entry& e : entries) {
                if (r.path == u"/files/"_s + e.id)
                    return {200, e.bytes};
            }
            return {404};
        }
        if (r.path == u"/adrive/v1.0/openFile/delete"_s) {
            entries.removeIf([&](const Entry& e) { return e.id == body.value(u"file_id"_s).toString(); });
            return {200, json(QJsonObject{{"file_id", body.value(u"file_id"_s)}})};
        }
        return {404};
    }

    HttpFake& _fake;
};

class DriveSyncRoundTripTest : public DriveFixtureOn<ServerFixtureOn<OverlayFixtureOn<DaoTest>>> {
protected:
    void SetUp() override
    {
        DriveFixtureOn<ServerFixtureOn<OverlayFixtureOn<DaoTest>>>::SetUp();
        ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupAliYunPan).ok());
        ASSERT_TRUE(credential_test::saveDriveLoginNow(u"at-1"_s, u"rt-1"_s, u"d1"_s, u"backups-id"_s).ok());
    }

    struct Outcome {
        bool finished = false;
        std::optional<SyncFailure> error;
        QString toast;
    };
    Outcome sync()
    {
        ctx.advanceMillis(1000);
        auto outcome = std::make_shared<Outcome>();
        HomeSyncDriver::Handlers handlers;
        handlers.onFinished = [outcome] { outcome->finished = true; };
        handlers.onError = [outcome](const SyncFailure& failure) { outcome->error = failure; };
        util.oneKeySync(false, std::move(handlers));
        EXPECT_TRUE(waitUntil([&] { return outcome->finished; }));
        outcome->toast = lastToastText();
        return *outcome;
    }
    void stampEdit() { ASSERT_TRUE(RvSpUtil::setInt(SyncUtil::kLastEditTime, ctx.currentTimeMillis()).ok()); }

    FakeDriveFolder drive{fake};
    SyncCoordinator coordinator;
    SyncUtil util{coordinator};
};

} // namespace drive_sync_test

using namespace drive_sync_test;

TEST_F(DriveSyncRoundTripTest, ADriveUploadCountsOnlyOnceCompletedAndAnUnreadableArchiveNeverBlocksSync)
{
    // The folder: another device's readable archive (a book this device lacks), then a newer
    // archive that is no ZIP, then the newest entry, an upload that was never completed.
    const qint64 book = must(WriteBookDao::importBook(u"长夜"_s, 0));
    const QString written = must(BackupUtil::localBackup());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString readable = QFileInfo(written).fileName();
    drive.add(readable, file.readAll());
    ASSERT_TRUE(must(box<WriteBookBox>().remove(book)));
    ctx.advanceMillis(1000);
    const QString broken = BackupArchiveName::stampNow() + u".zip"_s;
    drive.add(broken, "not a zip at all");
    ctx.advanceMillis(1000);
    const QString neverCompleted = BackupArchiveName::stampNow() + u".zip"_s;
    drive.add(neverCompleted, {}, false);

    stampEdit();
    Outcome first = sync();
    ASSERT_FALSE(first.error) << first.error->message.toStdString();
    EXPECT_TRUE(first.toast.startsWith(u"同步成功！已跳过无法导入的备份文件“"_s + broken + u"”（"_s)) << first.toast.toStdString();
    EXPECT_TRUE(must(WriteBookDao::getBookById(book)).has_value()) << "the newest readable archive is merged";
    EXPECT_EQ(RvSpUtil::getString(SyncUtil::kLastSyncFileName), readable);
    EXPECT_TRUE(UnreadableArchives::contains(broken));
    EXPECT_EQ(drive.gets(neverCompleted), 0) << "an upload never completed is no archive";
    EXPECT_EQ(drive.gets(broken), 1);
    const QString uploaded = RvSpUtil::getString(BackupUtil::kLastUploadFileName);
    ASSERT_NE(drive.find(uploaded), nullptr) << "this device's state is uploaded";
    EXPECT_TRUE(drive.find(uploaded)->completed);

    // The next upload is cut: it does not count, and what it left is passed over.
    ctx.advanceMillis(1000);  // an edit after the last upload
    stampEdit();
    drive.cutUploads = true;
    Outcome cut = sync();
    ASSERT_FALSE(cut.error) << cut.error->message.toStdString();
    EXPECT_EQ(cut.toast, u"同步失败！，上传失败，请检查网络后重试"_s);
    EXPECT_EQ(RvSpUtil::getString(BackupUtil::kLastUploadFileName), uploaded) << "a cut upload names nothing";
    ASSERT_FALSE(drive.entries.last().completed);
    const QString cutName = drive.entries.last().name;

    drive.cutUploads = false;
    Outcome retry = sync();
    ASSERT_FALSE(retry.error) << retry.error->message.toStdString();
    EXPECT_EQ(retry.toast, u"同步成功！"_s);
    EXPECT_EQ(drive.gets(cutName), 0);
    EXPECT_EQ(drive.gets(broken), 1) << "never fetched again";
    EXPECT_NE(RvSpUtil::getString(BackupUtil::kLastUploadFileName), uploaded);
    EXPECT_TRUE(drive.find(RvSpUtil::getString(BackupUtil::kLastUploadFileName))->completed);
}
