/*
 * Checks both ways of starting a download against the loopback server: downloadSync, which hands
 * over the path or nothing, and download, which reports a failure flag and the path. The tests
 * compare the reported outcome with what is on disk: success leaves the file at its path, failure
 * leaves no new file and keeps an older one. Most go through fetch, whose await throws when no
 * callback arrives, so a lost answer fails the test.
 */
#include "drive_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DownloaderTest : public DriveFixture {
protected:
    // An empty expectedSize means that no particular size is demanded. Progress is gathered only
    // when the caller passes a list.
    std::optional<QString> fetch(const QString& path, const QString& urlPath, std::optional<qint64> expectedSize = {},
                                 QList<QPair<qint64, qint64>>* progress = nullptr)
    {
        return await<std::optional<QString>>([&](auto done) {
            Downloader::downloadSync(
                [progress](qint64 received, qint64 total) {
                    if (progress)
                        progress->append({received, total});
                },
                path, fake.url(urlPath), nullptr, done, expectedSize);
        });
    }
    static QByteArray read(const QString& path)
    {
        // A missing file and an empty one both read as an empty array, so the tests compare
        // against contents that are not empty.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Hidden files are included so that a leftover with a leading dot would be noticed too.
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    // gtest builds a new fixture object for each test, so each one starts with its own empty
    // folder, removed with the object.
    QTemporaryDir dir;
};

TEST_F(DownloaderTest, WholeTransferLandsAtThePathInNewFoldersAndReplacesAnOlderFile)
{
    const QByteArray body(200000, 'x');
    fake.on("GET", QStringLiteral("/f.zip"), {200, body});
    // Neither a nor b exists yet; the download has to create both.
    const QString path = dir.filePath(QStringLiteral("a/b/f.zip"));
    QList<QPair<qint64, qint64>> progress;
    EXPECT_EQ(fetch(path, QStringLiteral("f.zip"), body.size(), &progress), path);
    EXPECT_EQ(read(path), body);
    EXPECT_EQ(filesIn(dir.filePath(QStringLiteral("a/b"))), QStringList{QStringLiteral("f.zip")}) << "no .part left";
    ASSERT_FALSE(progress.isEmpty());
    // The last report must be complete: 200000 of 200000 bytes.
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>{body.size(), body.size()}));

    // The new body has 5 bytes against 200000 before, so an overwrite without truncation would
    // show in the comparison.
    fake.on("GET", QStringLiteral("/f.zip"), {200, "newer"});
    EXPECT_EQ(fetch(path, QStringLiteral("f.zip")), path);
    EXPECT_EQ(read(path), QByteArray("newer"));
}

TEST_F(DownloaderTest, FailedTransfersLeaveNothingAndKeepAnOlderFile)
{
    struct Case {
        const char* name;
        FakeAnswer answer;
        std::optional<qint64> expectedSize;
    };
    // The cut transfer ends after 1000 of 5000 bytes, and "short" has 5 bytes where 6 are
    // expected. Statuses 206 and 204 are refused although they belong to the success range.
    const Case cases[] = {
        {"error status", {404, "missing"}, std::nullopt},
        {"connection cut mid-body", FakeAnswer(200, QByteArray(5000, 'c')).closeAfter(1000), std::nullopt},
        {"another size than listed", {200, "short"}, 6},
        {"partial content", {206, "part"}, std::nullopt},
        {"no content", {204}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps one case's leftovers out of the next one's check.
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/f.zip");
        const QString older = folder + QStringLiteral("/g.zip");
        fake.on("GET", QStringLiteral("/f.zip"), c.answer);
        EXPECT_EQ(fetch(path, QStringLiteral("f.zip"), c.expectedSize), std::nullopt);
        EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(u',').toStdString();

        // A failure never touches a file already at the path.
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
        // Closing writes the contents out before the download starts on the same path.
        file.close();
        fake.on("GET", QStringLiteral("/g.zip"), c.answer);
        EXPECT_EQ(fetch(older, QStringLiteral("g.zip"), c.expectedSize), std::nullopt);
        EXPECT_EQ(read(older), QByteArray("kept"));
    }
}

TEST_F(DownloaderTest, AnswerWithoutLengthReportsAnUnknownTotal)
{
    fake.on("GET", QStringLiteral("/f"), FakeAnswer(200, QByteArray(3000, 'n')).withoutLength());
    QList<QPair<qint64, qint64>> progress;
    const QString path = dir.filePath(QStringLiteral("f"));
    EXPECT_EQ(fetch(path, QStringLiteral("f"), std::nullopt, &progress), path);
    ASSERT_FALSE(progress.isEmpty());
    // With no length announced the total is -1, while the received count still reaches 3000.
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>{3000, -1}));
}

TEST_F(DownloaderTest, SilentTransferIsGivenUp)
{
    // The server goes quiet after 100 of 5000 bytes, so only this limit ends the transfer. The
    // fixture's TearDown puts the normal limit back.
    Downloader::client().options().receiveTimeoutMs = 300;
    fake.on("GET", QStringLiteral("/f"), FakeAnswer(200, QByteArray(5000, 's')).stallAfter(100));
    EXPECT_EQ(fetch(dir.filePath(QStringLiteral("f")), QStringLiteral("f")), std::nullopt);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(DownloaderTest, StartedDownloadReportsItsOutcomeOnce)
{
    fake.on("GET", QStringLiteral("/ok"), {200, "setup"});
    fake.on("GET", QStringLiteral("/bad"), {500});
    struct Case {
        QString urlPath;
        bool failed;
    };
    for (const Case& c : {Case{QStringLiteral("ok"), false}, Case{QStringLiteral("bad"), true}}) {
        const QString path = dir.filePath(c.urlPath + QStringLiteral(".exe"));
        int calls = 0;
        std::optional<bool> failed;
        QString reported;
        Downloader::download(
            [&](bool f, const QString& p) {
                ++calls;
                failed = f;
                reported = p;
            },
            {}, path, fake.url(c.urlPath));
        ASSERT_TRUE(waitFor([&] { return failed.has_value(); }));
        // Gives a second, queued callback the chance to run before the calls are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(*failed, c.failed) << c.urlPath.toStdString();
        // The path is reported for a failure as well, when no file exists there; downloadSync
        // hands over nothing in that case.
        EXPECT_EQ(reported, path);
        EXPECT_EQ(QFile::exists(path), !c.failed);
    }
}

} // namespace
