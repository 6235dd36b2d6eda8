/*
 * Tests how AliYunDiskUtil stores its login, lists, uploads, downloads and deletes backup
 * archives, with a fake server in place of the drive. A test first scripts answers through
 * fake.on(), fake.enqueue() or fake.setHandler(), then calls the utility inside await, which turns
 * its callback into a return value. After that it checks both the result and the requests the fake
 * recorded, so a call that was not made counts as much as one that was. Tests that rely on stored
 * tokens call login() first, while upload and download tests pass token and drive id as arguments.
 */
#include "../network/drive_fixture.h"

#include "app/utils/aliyun_disk_util.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

const QString kListPath = QStringLiteral("/adrive/v1.0/openFile/list");
const QString kCreatePath = QStringLiteral("/adrive/v1.0/openFile/create");
const QString kCompletePath = QStringLiteral("/adrive/v1.0/openFile/complete");
const QString kAuthPath = QStringLiteral("/Orvex/v1/vipUserWriter/aliYunDiskAuth");

// Builds one listing entry whose file_id is "id-" plus the name, so a test can work out the id it
// expects. The url key is left out when empty, which is how a test gets an entry that carries no
// download address.
QJsonObject item(const QString& name, qint64 size = 10, const QString& url = {})
{
    QJsonObject o{{"file_id", "id-" + name}, {"drive_id", "d1"}, {"name", name}, {"size", size}};
    if (!url.isEmpty())
        o.insert(QStringLiteral("url"), url);
    return o;
}

// Builds the body of one listing answer. The check is isNull, not isEmpty: leaving out next omits
// next_marker altogether, while QStringLiteral("") still writes an empty marker, and the paging
// test needs that second form for its last page.
QByteArray page(const QList<QJsonObject>& items, const QString& next = {})
{
    QJsonArray array;
    for (const QJsonObject& o : items)
        array.append(o);
    QJsonObject body{{"items", array}};
    if (!next.isNull())
        body.insert(QStringLiteral("next_marker"), next);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Gives a name the utility accepts as an archive, with n padded to two digits: archive(7) is
// 2024_01_01_00_00_07.zip. Keep n between 0 and 99 so the seconds field stays two digits wide.
QString archive(int n)
{
    return QStringLiteral("2024_01_01_00_00_%1.zip").arg(n, 2, 10, QLatin1Char('0'));
}

class AliYunDiskUtilTest : public DriveFixture {
protected:
    // Stores the values the tests later look for: token at-1, refresh token rt-1, drive d1 and
    // folder backups-id. ASSERT_TRUE leaves only this function on failure, so the calling test
    // still runs on after a failed login.
    void login()
    {
        ASSERT_TRUE(credential_test::saveDriveLoginNow(QStringLiteral("at-1"), QStringLiteral("rt-1"), QStringLiteral("d1"),
                                              QStringLiteral("backups-id"))
                        .ok());
    }
    // Picks the recorded requests for one path, in recorded order and as copies, so the result
    // does not change when later calls add requests.
    QList<FakeRequest> requestsTo(const QString& path) const
    {
        QList<FakeRequest> out;
        for (const FakeRequest& r : fake.requests())
            if (r.path == path)
                out.append(r);
        return out;
    }
    static QStringList names(const AliYunDiskUtil::Items& items)
    {
        QStringList out;
        for (const ItemsEntity& i : items)
            out << i.name.value_or(QString());
        return out;
    }
    AliYunDiskUtil::Items newest(int limit)
    {
        return await<AliYunDiskUtil::Items>([&](auto done) { AliYunDiskUtil::getNewestBackupFile(nullptr, done, limit); });
    }
};

// ---- Stored login -----------------------------------------------------------------------------

TEST_F(AliYunDiskUtilTest, LoginKeepsTheTokensInTheCredentialStoreOnly)
{
    const qint64 now = 1'800'000'000'000;
    // The override must be in place before login(), because the login time is taken while saving.
    // It returns now * 1000 although getLoginTime() is expected to give now, so the clock counts
    // in units a thousand times finer than the stored time.
    ToolsClock::Override clock([now] { return now * 1000; });
    login();
    EXPECT_EQ(credentials.secrets.value(AliYunDiskUtil::kAccessToken), QStringLiteral("at-1"));
    EXPECT_EQ(credentials.secrets.value(AliYunDiskUtil::kRefreshToken), QStringLiteral("rt-1"));
    EXPECT_FALSE(RvGlobal::preferences()->contains(AliYunDiskUtil::kAccessToken));
    EXPECT_FALSE(RvGlobal::preferences()->contains(AliYunDiskUtil::kRefreshToken));
    EXPECT_EQ(AliYunDiskUtil::getDriveId(), QStringLiteral("d1"));
    EXPECT_EQ(AliYunDiskUtil::getBackupsFileId(), QStringLiteral("backups-id"));
    EXPECT_EQ(AliYunDiskUtil::getLoginTime(), now);
    EXPECT_TRUE(AliYunDiskUtil::isLogin());

    ASSERT_TRUE(credential_test::removeDriveTokensNow().ok());
    EXPECT_TRUE(credentials.secrets.isEmpty());
    EXPECT_TRUE(AliYunDiskUtil::getAccessToken().isEmpty());
}

TEST_F(AliYunDiskUtilTest, LoginThatCannotBeStoredWholeDoesNotCount)
{
    // With the store unavailable the save has to fail as a whole: isLogin() stays false, and the
    // token must not fall back to the plain preferences.
    credentials.setAvailable(false);
    const auto status = credential_test::saveDriveLoginNow(QStringLiteral("at"), QStringLiteral("rt"), QStringLiteral("d"),
                                                  QStringLiteral("b"));
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(AliYunDiskUtil::isLogin());
    EXPECT_FALSE(RvGlobal::preferences()->contains(AliYunDiskUtil::kAccessToken)) << "never kept in the clear instead";
}

TEST_F(AliYunDiskUtilTest, TokenFoundInTheClearIsReadAndMovedIntoTheCredentialStore)
{
    // Writes the token straight into the plain preferences, past the credential store, to set up
    // the state that the startup load has to move.
    ASSERT_TRUE(RvSpUtil::setString(AliYunDiskUtil::kAccessToken, QStringLiteral("plain-at")).ok());
    EXPECT_EQ(AliYunDiskUtil::getAccessToken(), QStringLiteral("plain-at")) << "usable before the store answers";
    AccountUtils::loadSecretsAtStartup();
    // The move finishes later than the call that starts it, so the test waits for the plain copy
    // to vanish. The store is checked right after, which means the token must already be there by
    // the time the plain copy is removed.
    ASSERT_TRUE(waitUntil([] { return !RvGlobal::preferences()->contains(AliYunDiskUtil::kAccessToken); }));
    EXPECT_EQ(credentials.secrets.value(AliYunDiskUtil::kAccessToken), QStringLiteral("plain-at"));
    EXPECT_EQ(AliYunDiskUtil::getAccessToken(), QStringLiteral("plain-at"));
}

TEST_F(AliYunDiskUtilTest, RenewalReplacesOnlyTheAccessToken)
{
    login();
    // The answer offers a new refresh token as well, so that the check for rt-1 below proves it is
    // ignored and not merely absent.
    fake.on("POST", kAuthPath, {200, R"({"code":"1","data":{"access_token":"at-2","refresh_token":"rt-2"}})"});
    // The callback of refreshToken takes no argument, so it is wrapped to pass true and fit
    // await<bool>. The value says nothing about success; the checks that follow do.
    await<bool>([&](auto done) { AliYunDiskUtil::refreshToken(nullptr, [done] { done(true); }); });
    EXPECT_EQ(param(requestsTo(kAuthPath).last(), QStringLiteral("refresh_token")), QStringLiteral("rt-1"));
    EXPECT_EQ(AliYunDiskUtil::getAccessToken(), QStringLiteral("at-2"));
    EXPECT_EQ(AliYunDiskUtil::getRefreshToken(), QStringLiteral("rt-1")) << "never replaced by a renewal";
    EXPECT_NE(RvSpUtil::getInt(AliYunDiskUtil::kRefreshTime, 0), 0);

    // The refusal arrives with HTTP status 200 and is told only by code "0" in the body, so the
    // status alone cannot decide whether a renewal worked. The msg text is what the user sees as a
    // toast.
    fake.on("POST", kAuthPath, {200, R"({"code":"0","msg":"授权已失效"})"});
    await<bool>([&](auto done) { AliYunDiskUtil::refreshToken(nullptr, [done] { done(true); }); });
    EXPECT_EQ(AliYunDiskUtil::getAccessToken(), QStringLiteral("at-2")) << "a failed renewal stores nothing";
    EXPECT_TRUE(feedback.toasts().contains(QStringLiteral("toast:授权已失效")));
}

// ---- Listing ----------------------------------------------------------------------------------

TEST_F(AliYunDiskUtilTest, NothingStoredAsksNothing)
{
    // Without a stored login the listings and the removal still have to call back, since await
    // depends on it, but they must do so without sending a request.
    EXPECT_TRUE(newest(2).isEmpty());
    EXPECT_TRUE(await<AliYunDiskUtil::Items>([&](auto done) {
                    AliYunDiskUtil::listAllFiles(QStringLiteral("p"), nullptr, done);
                }).isEmpty());
    ItemsEntity entry = ItemsEntity::fromJson(item(archive(1)));
    await<bool>([&](auto done) { AliYunDiskUtil::deleteFile(entry, nullptr, [done] { done(true); }); });
    EXPECT_TRUE(fake.requests().isEmpty());
    EXPECT_FALSE(AliYunDiskUtil::isLogin());
    EXPECT_FALSE(AliYunDiskUtil::isNeedReAuth());
}

TEST_F(AliYunDiskUtilTest, NewestArchivesSkipStraysAndKeepTheDrivesOrder)
{
    login();
    // Queued answers are used up in order, one per request. With a limit of 2, the first page
    // yields only archive 9; on the second the name with a path in it is skipped, archive 7 fills
    // the limit, archive 6 is dropped and marker m3 is never followed.
    fake.enqueue({200, page({item(archive(9)), item(QStringLiteral("notes.txt"))}, QStringLiteral("m2"))});
    fake.enqueue({200, page({item(QStringLiteral("../2024_01_01_00_00_08.zip")), item(archive(7)), item(archive(6))},
                            QStringLiteral("m3"))});
    EXPECT_EQ(names(newest(2)), (QStringList{archive(9), archive(7)}));
    const auto lists = requestsTo(kListPath);
    ASSERT_EQ(lists.size(), 2) << "the second page is asked only because the first held a stray";
    EXPECT_EQ(bodyOf(lists[0]).value(QStringLiteral("parent_file_id")).toString(), QStringLiteral("backups-id"));
    EXPECT_EQ(bodyOf(lists[0]).value(QStringLiteral("limit")).toInt(), 2);
    EXPECT_FALSE(bodyOf(lists[0]).contains(QStringLiteral("marker")));
    EXPECT_EQ(bodyOf(lists[1]).value(QStringLiteral("marker")).toString(), QStringLiteral("m2"));
    // The header holds the bare token, with no scheme word in front of it.
    EXPECT_EQ(lists[0].header("Authorization"), QByteArray("at-1"));
}

TEST_F(AliYunDiskUtilTest, FailedListingIsAskedOnceMoreAfterARenewal)
{
    login();
    fake.on("POST", kAuthPath, {200, R"({"code":"1","data":{"access_token":"at-2"}})"});
    // The answer depends on the token sent: at-1 gets a 401 and at-2 gets the page. The listing
    // can therefore succeed only if the retry uses the renewed token and not the one it started
    // with.
    fake.setHandler([&](const FakeRequest& r) -> FakeAnswer {
        if (r.header("Authorization") == "at-2")
            return {200, page({item(archive(3)), item(archive(2))})};
        return {401, R"({"code":"AccessTokenExpired"})"};
    });
    EXPECT_EQ(names(newest(2)), (QStringList{archive(3), archive(2)})) << "as many as asked for";
    EXPECT_EQ(requestsTo(kAuthPath).size(), 1);
    ASSERT_EQ(requestsTo(kListPath).size(), 2);
    EXPECT_EQ(bodyOf(requestsTo(kListPath).last()).value(QStringLiteral("limit")).toInt(), 2);
}

TEST_F(AliYunDiskUtilTest, ListingThatFailsTwiceGivesNothing)
{
    login();
    fake.on("POST", kAuthPath, {200, R"({"code":"1","data":{"access_token":"at-2"}})"});
    fake.on("POST", kListPath, {500});
    EXPECT_TRUE(newest(2).isEmpty());
    EXPECT_EQ(requestsTo(kListPath).size(), 2) << "tried once more, never twice";
    // Two renewals go with two listings: the second failure still brings a renewal, but no third
    // listing follows it.
    EXPECT_EQ(requestsTo(kAuthPath).size(), 2);
}

TEST_F(AliYunDiskUtilTest, WholeFolderIsReadPageByPageUntilNoMarker)
{
    login();
    fake.enqueue({200, page({item(archive(9)), item(archive(8))}, QStringLiteral("m2"))});
    fake.enqueue({200, page({item(QStringLiteral("readme.md")), item(archive(7))}, QStringLiteral("m3"))});
    // The empty marker here has to end the paging just as a missing one does; otherwise a fourth
    // request would be sent.
    fake.enqueue({200, page({item(archive(6))}, QStringLiteral(""))});
    const auto all = await<AliYunDiskUtil::Items>([&](auto done) {
        AliYunDiskUtil::listAllFiles(QStringLiteral("backups-id"), nullptr, done);
    });
    EXPECT_EQ(names(all), (QStringList{archive(9), archive(8), archive(7), archive(6)}));
    const auto lists = requestsTo(kListPath);
    ASSERT_EQ(lists.size(), 3);
    // A whole-folder listing asks for 100 entries per page, unlike the newest-archives listing,
    // which sends the caller's limit.
    EXPECT_EQ(bodyOf(lists[0]).value(QStringLiteral("limit")).toInt(), 100);
    EXPECT_EQ(bodyOf(lists[1]).value(QStringLiteral("marker")).toString(), QStringLiteral("m2"));
    EXPECT_EQ(bodyOf(lists[2]).value(QStringLiteral("marker")).toString(), QStringLiteral("m3"));

    // A failed page ends the listing with what was collected.
    fake.enqueue({200, page({item(archive(5))}, QStringLiteral("m2"))});
    fake.enqueue({500});
    const auto partial = await<AliYunDiskUtil::Items>([&](auto done) {
        AliYunDiskUtil::listAllFiles(QStringLiteral("backups-id"), nullptr, done);
    });
    EXPECT_EQ(names(partial), QStringList{archive(5)});
}

// ---- Folders and upload -----------------------------------------------------------------------

TEST_F(AliYunDiskUtilTest, FolderIsMadeOrFound)
{
    // An answer with exist set to true still carries the folder's id, so a folder that is already
    // there counts as success.
    fake.on("POST", kCreatePath, {200, R"({"file_id":"folder-1","exist":true})"});
    const auto id = await<std::optional<QString>>([&](auto done) {
        AliYunDiskUtil::createDir(QStringLiteral("at"), QStringLiteral("Pennova"), QStringLiteral("d1"),
                                  QStringLiteral("root"), nullptr, done);
    });
    EXPECT_EQ(id, QStringLiteral("folder-1"));
    EXPECT_EQ(bodyOf(fake.requests().last()).value(QStringLiteral("type")).toString(), QStringLiteral("folder"));
    // A later on() for the same method and path takes the place of the earlier one, which lets one
    // test go from success to failure.
    fake.on("POST", kCreatePath, {500});
    EXPECT_EQ(await<std::optional<QString>>([&](auto done) {
                  AliYunDiskUtil::createDir(QStringLiteral("at"), QStringLiteral("x"), QStringLiteral("d1"),
                                            QStringLiteral("root"), nullptr, done);
              }),
              std::nullopt);
}

TEST_F(AliYunDiskUtilTest, UploadCreatesPutsAndCompletes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(archive(1));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(70000, 'z'));
    // Closing flushes the buffered bytes to disk; without it the upload could read a file shorter
    // than the 70000 bytes checked below.
    out.close();
    // The address carries a query, while the PUT answer below is registered for the path alone,
    // /oss/part1.
    const QString uploadUrl = fake.url(QStringLiteral("oss/part1?sig=s"));

    // One upload scenario: the body of the create answer, the full answers to the PUT and to the
    // completion, then the expected id and how many PUT and completion requests may be seen.
    struct Case {
        const char* name;
        QByteArray created;
        FakeAnswer put;
        FakeAnswer completed;
        std::optional<QString> id;
        int puts;
        int completes;
    };
    // The body is joined from pieces because the upload address comes from the fake server at run
    // time. The first raw string ends just after the opening quote of upload_url, and the last one
    // starts with the closing quote.
    const QByteArray withPart = R"({"file_id":"new-1","upload_id":"up-1","exist":false,"part_info_list":[{"part_number":1,"upload_url":")"
        + uploadUrl.toUtf8() + R"("}]})";
    // Each case stops the create, put, complete chain at a different point. An existing name
    // returns old-1 with nothing sent, a missing part list gives no id and no PUT, a refused PUT
    // must not be completed, and a failed completion gives no id although the bytes went out.
    const Case cases[] = {
        {"nominal", withPart, {200}, {200, R"({"file_id":"new-1"})"}, QStringLiteral("new-1"), 1, 1},
        {"name already there", R"({"file_id":"old-1","exist":true})", {200}, {200}, QStringLiteral("old-1"), 0, 0},
        {"no part list", R"({"file_id":"new-1","upload_id":"up-1"})", {200}, {200}, std::nullopt, 0, 0},
        {"upload refused", withPart, {403}, {200}, std::nullopt, 1, 0},
        {"completion fails", withPart, {200}, {500}, std::nullopt, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps its requests across cases, so counting starts from this index to leave
        // out those of earlier cases.
        const qsizetype before = fake.requests().size();
        fake.on("POST", kCreatePath, {200, c.created});
        fake.on("PUT", QStringLiteral("/oss/part1"), c.put);
        fake.on("POST", kCompletePath, c.completed);
        const auto id = await<std::optional<QString>>([&](auto done) {
            AliYunDiskUtil::uploadFile(QStringLiteral("at-1"), QStringLiteral("d1"), file, QStringLiteral("backups-id"),
                                       {}, nullptr, done);
        });
        EXPECT_EQ(id, c.id);
        int puts = 0;
        int completes = 0;
        for (qsizetype i = before; i < fake.requests().size(); ++i) {
            const FakeRequest& r = fake.requests()[i];
            if (r.path == kCreatePath) {
                // The name sent is the bare file name, not the full local path.
                EXPECT_EQ(bodyOf(r).value(QStringLiteral("name")).toString(), archive(1));
                EXPECT_EQ(bodyOf(r).value(QStringLiteral("type")).toString(), QStringLiteral("file"));
            } else if (r.method == "PUT") {
                ++puts;
                // The whole content has to arrive in a single PUT.
                EXPECT_EQ(r.body.size(), 70000);
            } else if (r.path == kCompletePath) {
                ++completes;
                EXPECT_EQ(bodyOf(r).value(QStringLiteral("upload_id")).toString(), QStringLiteral("up-1"));
                EXPECT_EQ(bodyOf(r).value(QStringLiteral("file_id")).toString(), QStringLiteral("new-1"));
            }
        }
        EXPECT_EQ(puts, c.puts);
        EXPECT_EQ(completes, c.completes);
    }
}

// ---- Download and removal ---------------------------------------------------------------------

TEST_F(AliYunDiskUtilTest, DownloadChecksTheListedSizeAndReusesOnlyAWholeFile)
{
    QTemporaryDir dir;
    // The folder does not exist yet and its path ends in a separator; the utility has to create it
    // and still return the same path that QDir::filePath builds.
    const QString folder = dir.filePath(QStringLiteral("sync")) + QDir::separator();
    const QByteArray body(4096, 'a');
    fake.on("GET", QStringLiteral("/files/a"), {200, body});
    ItemsEntity entry = ItemsEntity::fromJson(item(archive(1), body.size(), fake.url(QStringLiteral("files/a"))));
    auto download = [&](const ItemsEntity& which) {
        return await<std::optional<QString>>([&](auto done) {
            AliYunDiskUtil::downloadFile(QStringLiteral("at-1"), QStringLiteral("d1"), which, {}, folder, nullptr, done);
        });
    };
    const QString path = QDir(folder).filePath(archive(1));
    EXPECT_EQ(download(entry), path) << "the folder is made";
    EXPECT_EQ(QFileInfo(path).size(), body.size());

    const qsizetype before = fake.requests().size();
    EXPECT_EQ(download(entry), path);
    EXPECT_EQ(fake.requests().size(), before) << "a whole file there is used again without a request";

    // A file of another size there (a cut earlier run) is fetched again.
    QFile cut(path);
    // WriteOnly truncates, so after close() the file holds 3 bytes against the 4096 listed. That
    // difference in size is what forces a new download.
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("cut");
    cut.close();
    EXPECT_EQ(download(entry), path);
    EXPECT_EQ(QFileInfo(path).size(), body.size());

    // The drive sends less than it listed: no file.
    ItemsEntity bigger = entry;
    // Another name is needed so that no earlier download sits at the target path. The listed size
    // becomes 4097 while the server still sends 4096 bytes, so the result is rejected and nothing
    // may remain on disk.
    bigger.name = archive(2);
    bigger.size = body.size() + 1;
    EXPECT_EQ(download(bigger), std::nullopt);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(archive(2))));
}

TEST_F(AliYunDiskUtilTest, DownloadAsksForAnAddressWhenTheListGaveNone)
{
    QTemporaryDir dir;
    fake.on("GET", QStringLiteral("/files/b"), {200, "0123456789"});
    fake.on("POST", QStringLiteral("/adrive/v1.0/openFile/getDownloadUrl"),
            {200, QByteArray(R"({"url":")") + fake.url(QStringLiteral("files/b")).toUtf8() + R"("})"});
    // The entry has no url, so the address must be requested first. Its size of 10 matches the ten
    // bytes served, or the size check would reject the download.
    const ItemsEntity entry = ItemsEntity::fromJson(item(archive(4), 10));
    const auto path = await<std::optional<QString>>([&](auto done) {
        AliYunDiskUtil::downloadFile(QStringLiteral("at-1"), QStringLiteral("d1"), entry, {}, dir.path(), nullptr, done);
    });
    EXPECT_EQ(path, QDir(dir.path()).filePath(archive(4)));
    EXPECT_EQ(bodyOf(fake.requests()[0]).value(QStringLiteral("file_id")).toString(), QStringLiteral("id-") + archive(4));

    fake.on("POST", QStringLiteral("/adrive/v1.0/openFile/getDownloadUrl"), {200, R"({"url":""})"});
    // A fresh name keeps the file downloaded above from being reused. An empty address in the
    // answer then has to end in no path.
    const ItemsEntity other = ItemsEntity::fromJson(item(archive(5), 10));
    EXPECT_EQ(await<std::optional<QString>>([&](auto done) {
                  AliYunDiskUtil::downloadFile(QStringLiteral("at-1"), QStringLiteral("d1"), other, {}, dir.path(), nullptr,
                                               done);
              }),
              std::nullopt);
}

TEST_F(AliYunDiskUtilTest, NoPathIsMadeFromANameThatIsNoArchive)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("inner"));
    // The first name ends in a valid archive name but climbs out of the folder, the second has the
    // wrong form and the third is empty. Each entry has a url and a size, so the name alone is
    // what stops the download.
    for (const QString& name : {QStringLiteral("../2024_01_01_00_00_01.zip"), QStringLiteral("evil.exe"), QString()}) {
        const ItemsEntity entry = ItemsEntity::fromJson(item(name, 3, fake.url(QStringLiteral("x"))));
        EXPECT_EQ(await<std::optional<QString>>([&](auto done) {
                      AliYunDiskUtil::downloadFile(QStringLiteral("at"), QStringLiteral("d"), entry, {}, folder, nullptr, done);
                  }),
                  std::nullopt)
            << name.toStdString();
    }
    EXPECT_TRUE(fake.requests().isEmpty());
    // The parent directory is inspected, not the target folder, so both a file written through
    // "../" and an "inner" folder created too early would show up here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(AliYunDiskUtilTest, RemovalTouchesArchivesOnly)
{
    login();
    const QString deletePath = QStringLiteral("/adrive/v1.0/openFile/delete");
    // Both names go through deleteFile, and both calls have to finish, but only the archive may
    // lead to a request.
    for (const QString& name : {archive(1), QStringLiteral("notes.txt")}) {
        const ItemsEntity entry = ItemsEntity::fromJson(item(name));
        await<bool>([&](auto done) { AliYunDiskUtil::deleteFile(entry, nullptr, [done] { done(true); }); });
    }
    const auto deletes = requestsTo(deletePath);
    ASSERT_EQ(deletes.size(), 1);
    // The body is compared as a whole, so any extra field in the delete request fails the test
    // too.
    EXPECT_EQ(bodyOf(deletes[0]), (QJsonObject{{"drive_id", "d1"}, {"file_id", "id-" + archive(1)}}));
    EXPECT_EQ(deletes[0].header("Authorization"), QByteArray("at-1"));
}

} // namespace
