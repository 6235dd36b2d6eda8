/*
 * Drives the WebDAV client through real transfers against a WebDavPeer server and through prepared
 * answers from HttpFake. Operations report through callbacks, so a Waiter turns each result into
 * plain fields that the test reads after waiting. Tests on the peer check both sides: what the
 * client reports, and what then lies in the served folder or in a local temporary folder. Tests on
 * the fake cover unusable answers, time-outs and callback lifetime.
 */
#include "platform/webdav/client.h"

#include "support/http_fake.h"
#include "support/wait_until.h"
#include "support/webdav_peer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::webdav;
using namespace Qt::StringLiterals;

namespace {

// Waits for one callback of the client and keeps what it gave.
struct Waiter {
    // Set by the callback, whether it brings success or an error. The other fields mean nothing
    // until this is true.
    bool done = false;
    std::optional<Error> error;
    QList<FileInfo> files;

    // The returned callback keeps a pointer to this Waiter, so the Waiter must stay alive and in
    // place until the callback has run.
    StatusCallback status()
    {
        return [this](const std::optional<Error>& e) {
            done = true;
            error = e;
        };
    }
    ListCallback listing()
    {
        // Stores the list even when an error comes with it, so a test has to look at error before
        // it trusts files.
        return [this](const QList<FileInfo>& f, const std::optional<Error>& e) {
            done = true;
            files = f;
            error = e;
        };
    }
    // Gives false if no callback came in time; the caller has to check that before reading error,
    // which is empty in that case too.
    bool wait() { return waitUntil([this] { return done; }, 30000); }
};

// Creates missing parent folders and replaces an existing file. It returns void because ASSERT
// macros need that, and a failure in here ends the helper, not the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that compress badly and show any corruption.
QByteArray noise(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = char(x);
    }
    return data;
}

// Takes the address and login from the peer and leaves the other options at their defaults. Call
// it after peer.start(), as the tests here do.
ClientOptions optionsFor(const WebDavPeer& peer)
{
    ClientOptions o;
    o.address = peer.address();
    o.user = peer.options().user;
    o.password = peer.options().password;
    return o;
}

// Googletest builds a new fixture for each test, so every test starts with its own peer and its
// own local folder. A failed ASSERT in SetUp keeps the test body from running.
class WebDavClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto started = peer.start();
        ASSERT_TRUE(started.ok()) << started.error().toStdString();
        ASSERT_TRUE(local.isValid());
    }

    // Runs one operation and waits for its callback.
    template <class Start>
    Waiter run(Start start)
    {
        // start must take its callback from this very w, as the callback writes to it. The copy
        // goes back to the test after the wait, when the result is in.
        Waiter w;
        start(w);
        EXPECT_TRUE(w.wait());
        return w;
    }

    WebDavPeer peer;
    QTemporaryDir local;
};

} // namespace

TEST_F(WebDavClientTest, EveryOperationAgainstARealServer)
{
    // The steps build on one another: the parent folder is made before its child, the upload and
    // the subfolder give the listing its two entries, and the listed path feeds the download and
    // the removal.
    Client client(optionsFor(peer));
    QObject context;

    EXPECT_FALSE(run([&](Waiter& w) { client.ping(&context, w.status()); }).error);

    // The connection test's folders, absolute then relative: both land under the address's path.
    EXPECT_FALSE(run([&](Waiter& w) { client.makeFolder("/Pennova", &context, w.status()); }).error);
    EXPECT_FALSE(run([&](Waiter& w) { client.makeFolder("Pennova/backups", &context, w.status()); }).error);
    EXPECT_TRUE(QFileInfo(peer.root() + "/Pennova/backups").isDir());
    // Making them again is no error.
    EXPECT_FALSE(run([&](Waiter& w) { client.makeFolder("/Pennova/backups", &context, w.status()); }).error);

    const QByteArray content = noise(300000);
    const QString source = local.filePath("out/2024_03_05_14_07_09.zip");
    writeFile(source, content);
    // Filled by the progress callback, which skips reports without a positive total so that the
    // last value can be compared with the file size.
    QList<qint64> sent;
    Waiter up = run([&](Waiter& w) {
        client.upload(source, "Pennova/backups/2024_03_05_14_07_09.zip", &context, w.status(),
                      [&](qint64 done, qint64 total) { if (total > 0) sent << done; });
    });
    // The streamed message is evaluated on failure alone, so dereferencing the optional there is
    // valid: at that point it holds an error.
    ASSERT_FALSE(up.error) << up.error->message.toStdString();
    EXPECT_EQ(readFile(peer.root() + "/Pennova/backups/2024_03_05_14_07_09.zip"), content);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(), content.size());

    EXPECT_FALSE(run([&](Waiter& w) { client.makeFolder(u"/Pennova/backups/子文件夹"_s, &context, w.status()); }).error);
    Waiter listed = run([&](Waiter& w) { client.list("/Pennova/backups", &context, w.listing()); });
    ASSERT_FALSE(listed.error) << listed.error->message.toStdString();
    ASSERT_EQ(listed.files.size(), 2);
    // The order of a listing is up to the server, so the entries are sorted first. The digit 2
    // comes before the Chinese name, which puts the archive at index 0.
    std::sort(listed.files.begin(), listed.files.end(), [](const FileInfo& a, const FileInfo& b) { return a.name < b.name; });
    // A reference into listed.files, still used for the download and the removal, so the list must
    // stay unchanged until then.
    const FileInfo& zip = listed.files[0];
    EXPECT_EQ(zip.name, "2024_03_05_14_07_09.zip");
    // The path is given in the client's own absolute form, not as a URL, and can be handed
    // straight back to download() and remove().
    EXPECT_EQ(zip.path, "/Pennova/backups/2024_03_05_14_07_09.zip");
    EXPECT_EQ(zip.size, content.size());
    EXPECT_FALSE(zip.isDir);
    EXPECT_TRUE(zip.modified.isValid());
    // The file was written moments ago; an hour of tolerance still catches a time read in the
    // wrong zone by more than that.
    EXPECT_LT(qAbs(zip.modified.secsTo(QDateTime::currentDateTimeUtc())), 3600);
    EXPECT_EQ(listed.files[1].name, u"子文件夹"_s);
    EXPECT_TRUE(listed.files[1].isDir);

    // Download by the listed path, over an older file of the same name, with progress.
    const QString target = local.filePath("Download/" + zip.name);
    writeFile(target, "older");
    QList<qint64> received;
    Waiter down = run([&](Waiter& w) {
        client.download(zip.path, target, &context, w.status(), [&](qint64 done, qint64) { received << done; });
    });
    ASSERT_FALSE(down.error) << down.error->message.toStdString();
    EXPECT_EQ(readFile(target), content);
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.last(), content.size());
    // The target is the one file listed, so the download put its data under the final name and
    // left no second visible file.
    EXPECT_EQ(QDir(local.filePath("Download")).entryList(QDir::Files), QStringList{zip.name});

    EXPECT_FALSE(run([&](Waiter& w) { client.remove(zip.path, &context, w.status()); }).error);
    EXPECT_FALSE(QFileInfo::exists(peer.root() + "/Pennova/backups/2024_03_05_14_07_09.zip"));
    EXPECT_FALSE(run([&](Waiter& w) { client.remove(u"Pennova/backups/子文件夹"_s, &context, w.status()); }).error);
    // Both entries are gone by now, so an empty list also shows that the folder does not list
    // itself. The path is relative and ends in a slash, unlike in the first listing.
    Waiter empty = run([&](Waiter& w) { client.list("Pennova/backups/", &context, w.listing()); });
    EXPECT_FALSE(empty.error);
    EXPECT_TRUE(empty.files.isEmpty());
}

TEST_F(WebDavClientTest, MoveRenamesAFileAndKeepsAnExistingTargetWithoutOverwrite)
{
    Client client(optionsFor(peer));
    QObject context;
    // The files are put straight into the served folder, so the test depends on no client
    // operation but move().
    writeFile(peer.root() + u"/backups/.2024_01_01_00_00_00.zip.part"_s, "whole");
    writeFile(peer.root() + u"/backups/taken.zip"_s, "other device");

    Waiter moved = run([&](Waiter& w) {
        // The source is absolute and the target relative; both must resolve below the same
        // address.
        client.move(u"/backups/.2024_01_01_00_00_00.zip.part"_s, u"backups/2024_01_01_00_00_00.zip"_s, false, &context, w.status());
    });
    ASSERT_FALSE(moved.error) << moved.error->message.toStdString();
    EXPECT_EQ(readFile(peer.root() + u"/backups/2024_01_01_00_00_00.zip"_s), "whole");
    EXPECT_FALSE(QFileInfo::exists(peer.root() + u"/backups/.2024_01_01_00_00_00.zip.part"_s));

    Waiter refused = run([&](Waiter& w) {
        // Moves the file renamed above onto a name that is taken. With overwriting off the server
        // answers 412, and the target keeps its content.
        client.move(u"/backups/2024_01_01_00_00_00.zip"_s, u"/backups/taken.zip"_s, false, &context, w.status());
    });
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->response.status, 412);
    EXPECT_EQ(refused.error->message, u"WebDAV 服务器上已有同名文件（HTTP 412）"_s);
    EXPECT_EQ(readFile(peer.root() + u"/backups/taken.zip"_s), "other device");

    Waiter replaced = run([&](Waiter& w) {
        // The same move with overwriting on succeeds, so the flag alone made the difference.
        client.move(u"/backups/2024_01_01_00_00_00.zip"_s, u"/backups/taken.zip"_s, true, &context, w.status());
    });
    ASSERT_FALSE(replaced.error) << replaced.error->message.toStdString();
    EXPECT_EQ(readFile(peer.root() + u"/backups/taken.zip"_s), "whole");

    // Overwriting is on here, so an existing target cannot be the reason for the refusal.
    Waiter outside = run([&](Waiter& w) { client.move(u"/backups/taken.zip"_s, u"/../taken.zip"_s, true, &context, w.status()); });
    EXPECT_TRUE(outside.error) << "a target outside the address's folder is refused before anything is sent";
}

TEST_F(WebDavClientTest, WrongPasswordIsReportedAsSuch)
{
    // Everything but the password comes from the running peer, so the 401 can be put down to the
    // login.
    ClientOptions o = optionsFor(peer);
    o.password = "wrong";
    Client client(o);
    QObject context;
    Waiter ping = run([&](Waiter& w) { client.ping(&context, w.status()); });
    ASSERT_TRUE(ping.error);
    EXPECT_EQ(ping.error->response.status, 401);
    EXPECT_EQ(ping.error->message, u"WebDAV 账号或密码错误（HTTP 401）"_s);

    // list() reports through another callback type than ping(), and the status has to arrive there
    // as well.
    Waiter list = run([&](Waiter& w) { client.list("/", &context, w.listing()); });
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->response.status, 401);
}

TEST_F(WebDavClientTest, MissingFoldersAndFiles)
{
    Client client(optionsFor(peer));
    QObject context;

    Waiter list = run([&](Waiter& w) { client.list("/Pennova/backups", &context, w.listing()); });
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->response.status, 404);
    // The message names the folder that was asked for, so a user can tell which one is missing.
    EXPECT_TRUE(list.error->message.contains("/Pennova/backups")) << list.error->message.toStdString();

    // A folder whose parent is missing is refused, not made halfway.
    Waiter mkdir = run([&](Waiter& w) { client.makeFolder("/Pennova/backups", &context, w.status()); });
    ASSERT_TRUE(mkdir.error);
    // Not even the parent may appear: makeFolder() creates one level and leaves the order of
    // creation to its caller.
    EXPECT_FALSE(QFileInfo::exists(peer.root() + "/Pennova"));

    const QString source = local.filePath("a.zip");
    writeFile(source, "zip");
    Waiter up = run([&](Waiter& w) { client.upload(source, "/Pennova/backups/a.zip", &context, w.status()); });
    EXPECT_TRUE(up.error);

    const QString target = local.filePath("Download/missing.zip");
    Waiter down = run([&](Waiter& w) { client.download("/missing.zip", target, &context, w.status()); });
    ASSERT_TRUE(down.error);
    EXPECT_EQ(down.error->response.status, 404);
    // Hidden files are included to catch a partial download. The list is also empty if the folder
    // was never made, so the check holds either way.
    EXPECT_TRUE(QDir(local.filePath("Download")).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Removing what is already gone is no error.
    EXPECT_FALSE(run([&](Waiter& w) { client.remove("/missing.zip", &context, w.status()); }).error);

    // A local file that cannot be read fails before anything is sent.
    Waiter noSource = run([&](Waiter& w) { client.upload(local.filePath("none.zip"), "/none.zip", &context, w.status()); });
    EXPECT_TRUE(noSource.error);
    EXPECT_FALSE(QFileInfo::exists(peer.root() + "/none.zip"));
}

TEST_F(WebDavClientTest, RefusesPathsThatLeaveTheFolder)
{
    Client client(optionsFor(peer));
    QObject context;
    // A file beside the served folder that a "../" would reach.
    const QString outsideName = QFileInfo(peer.root()).fileName() + "-outside.txt";
    // With a served folder /tmp/abc this is /tmp/abc-outside.txt. Both paths in the loop lead
    // there if their dot parts are followed.
    const QString outside = QFileInfo(peer.root()).absolutePath() + "/" + outsideName;
    writeFile(outside, "keep");
    for (const QString& path : {"../" + outsideName, "/Pennova/../../" + outsideName}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(run([&](Waiter& w) { client.remove(path, &context, w.status()); }).error);
        EXPECT_TRUE(run([&](Waiter& w) { client.download(path, local.filePath("x"), &context, w.status()); }).error);
    }
    // The root has no dot parts but is refused as well: removing it would take the whole folder of
    // the address.
    EXPECT_TRUE(run([&](Waiter& w) { client.remove("/", &context, w.status()); }).error);
    EXPECT_EQ(readFile(outside), "keep");
    // The file lies beside the served folder, so the test removes it itself.
    QFile::remove(outside);
}

TEST(WebDavTransferTest, ServerStoppedDuringADownloadLeavesNoFile)
{
    WebDavPeer::Options slow;
    // Slows the transfer so that it is still under way when the progress callback stops the peer.
    slow.bandwidthLimit = "256k";
    WebDavPeer peer(slow);
    const auto started = peer.start();
    ASSERT_TRUE(started.ok()) << started.error().toStdString();
    const QByteArray content = noise(4 * 1024 * 1024);
    writeFile(peer.root() + "/big.zip", content);

    QTemporaryDir local;
    const QString target = local.filePath("Download/big.zip");
    // An older file at the target shows whether a broken download damages what was there before.
    writeFile(target, "the older archive");
    Client client(optionsFor(peer));
    Waiter w;
    // Without a context object nothing ties the callback to a lifetime, so w has to live until the
    // wait ends. Every later report with done above zero calls stop() again.
    client.download("/big.zip", target, nullptr, w.status(), [&](qint64 done, qint64) {
        if (done > 0)
            peer.stop();   // the server goes away with most of the file still to come
    });
    ASSERT_TRUE(w.wait());
    ASSERT_TRUE(w.error);
    // The older file is untouched and nothing else is left in the folder.
    EXPECT_EQ(readFile(target), "the older archive");
    EXPECT_EQ(QDir(local.filePath("Download")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.zip"});
}

TEST(WebDavTransferTest, ServerStoppedDuringAnUploadIsAnError)
{
    WebDavPeer peer;
    const auto started = peer.start();
    ASSERT_TRUE(started.ok()) << started.error().toStdString();
    QTemporaryDir local;
    const QString source = local.filePath("big.zip");
    writeFile(source, noise(8 * 1024 * 1024));

    Client client(optionsFor(peer));
    Waiter w;
    // Stops the server once some bytes are reported as sent, so the failure hits a running upload
    // rather than the connecting.
    client.upload(source, "/big.zip", nullptr, w.status(), [&](qint64 done, qint64) {
        if (done > 0)
            peer.stop();
    });
    ASSERT_TRUE(w.wait());
    ASSERT_TRUE(w.error);
    // Just the start is compared, because the text after it depends on how the connection broke.
    EXPECT_TRUE(w.error->message.startsWith(u"无法连接 WebDAV 服务器"_s)) << w.error->message.toStdString();
}

// Answers no real server gives, from the loopback fake.
TEST(WebDavRobustnessTest, OddAnswersBecomeClearErrors)
{
    HttpFake fake;
    ClientOptions o;
    o.address = fake.url("/dav/");
    o.user = "u";
    o.password = u"密码"_s;
    // Short, so that the silent server at the end of this test is given up quickly. It holds for
    // the two requests before it too.
    o.receiveTimeoutMs = 300;
    o.sendTimeoutMs = 0;
    Client client(o);

    // The password travels as basic authentication, UTF-8.
    fake.enqueue(FakeAnswer(207, "<html>login page</html>"));
    Waiter garbage;
    client.list("/Pennova/backups", nullptr, garbage.listing());
    ASSERT_TRUE(garbage.wait());
    ASSERT_TRUE(garbage.error);
    EXPECT_EQ(garbage.error->message, u"服务器返回的文件列表无法解析"_s);
    ASSERT_EQ(fake.requests().size(), 1);
    EXPECT_EQ(fake.requests()[0].method, "PROPFIND");
    // A folder is requested with a slash at its end, and the address's own /dav/ stays in front.
    EXPECT_EQ(fake.requests()[0].path, "/dav/Pennova/backups/");
    // Depth 1 asks for the folder and its direct children, not for the whole tree.
    EXPECT_EQ(fake.requests()[0].header("Depth"), "1");
    EXPECT_EQ(fake.requests()[0].header("Authorization"), "Basic " + u"u:密码"_s.toUtf8().toBase64());

    // A quota message of the server stays readable in the error.
    fake.enqueue(FakeAnswer(503, "Sorry, the upload rate is exhausted"));
    Waiter quota;
    client.list("/Pennova/backups", nullptr, quota.listing());
    ASSERT_TRUE(quota.wait());
    ASSERT_TRUE(quota.error);
    EXPECT_EQ(quota.error->response.status, 503);
    // The body goes into response while the message names the status alone, so a caller can look
    // for the server's reason itself.
    EXPECT_TRUE(quota.error->response.body.contains("rate is exhausted"));
    EXPECT_EQ(quota.error->message, u"WebDAV 服务器返回错误（HTTP 503）"_s);

    // A server that never answers runs into the receive time-out.
    fake.enqueue(FakeAnswer::hang());
    Waiter silent;
    client.ping(nullptr, silent.status());
    ASSERT_TRUE(silent.wait());
    ASSERT_TRUE(silent.error);
    // The kind lets callers tell a time-out from other errors without reading the translated
    // message.
    EXPECT_EQ(silent.error->kind, Error::Kind::ReceiveTimeout);
    EXPECT_TRUE(silent.error->message.startsWith(u"WebDAV 服务器接收超时"_s)) << silent.error->message.toStdString();
}

TEST(WebDavRobustnessTest, NothingListeningIsAConnectionError)
{
    // Declared outside the block because the fake must be destroyed, and its port closed, before
    // the client tries to connect.
    quint16 port = 0;
    {
        HttpFake closed;   // take a free port and let it go again
        port = closed.port();
    }
    ClientOptions o;
    o.address = QUrl(QStringLiteral("http://127.0.0.1:%1/dav/").arg(port));
    Client client(o);
    Waiter w;
    client.ping(nullptr, w.status());
    ASSERT_TRUE(w.wait());
    ASSERT_TRUE(w.error);
    EXPECT_TRUE(w.error->message.startsWith(u"无法连接 WebDAV 服务器："_s)) << w.error->message.toStdString();
}

TEST(WebDavRobustnessTest, CallbackSkippedWhenItsContextIsGone)
{
    HttpFake fake;
    // The delay keeps the answer back until the context below has been destroyed.
    fake.enqueue(FakeAnswer(201).withDelay(100));
    ClientOptions o;
    o.address = fake.baseUrl();
    Client client(o);
    bool called = false;
    {
        QObject context;
        client.makeFolder("/Pennova", &context, [&](const std::optional<Error>&) { called = true; });
        // Waits until the request has reached the fake, so the context goes away during a running
        // operation and not before it was sent.
        ASSERT_TRUE(fake.waitForRequests(1));
    }
    // The invalid path fails later too, never inside the call.
    bool refused = false;
    // A bad path is reported through the callback like any other failure. Because it comes after
    // the call has returned, callers can finish their own setup first.
    client.remove("../x", nullptr, [&](const std::optional<Error>& e) { refused = e.has_value(); });
    EXPECT_FALSE(refused);
    ASSERT_TRUE(waitUntil([&] { return refused; }));
    EXPECT_FALSE(called);
}
