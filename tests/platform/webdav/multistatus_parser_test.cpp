/*
 * Feeds hand-written WebDAV multistatus answers to MultistatusParser::parse and checks the entries
 * that come out. Two helpers build the XML, and two constants name the same folder as the client
 * and as the server see it. The cases cover ordinary entries, an empty folder, names that must be
 * dropped and bodies that are no multistatus at all.
 */
#include "platform/webdav/multistatus_parser.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace platform::webdav;
using namespace Qt::StringLiterals;

namespace {

// Binds D to the DAV: namespace and x to a foreign one, so a sample can include a property the
// parser does not know.
QByteArray multistatus(const QByteArray& responses)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><D:multistatus xmlns:D="DAV:" xmlns:x="urn:other">)" + responses
        + "</D:multistatus>";
}

// The parts are pasted in without any escaping, so a caller must pass an href that is already
// percent-encoded and props that are valid XML.
QByteArray response(const QByteArray& href, const QByteArray& props, const QByteArray& status = "HTTP/1.1 200 OK")
{
    return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop>" + props + "</D:prop><D:status>" + status
        + "</D:status></D:propstat></D:response>";
}

// Entry paths are built on this form, without the address's /dav, while the hrefs are matched
// against folderUrlPath.
const QString folder = "/Pennova/backups";
const QString folderUrlPath = "/dav/Pennova/backups/";

} // namespace

TEST(WebDavMultistatusTest, ReadsFilesAndFoldersWithoutTheFolderItself)
{
    const QByteArray xml = multistatus(
        response("/dav/Pennova/backups/", "<D:resourcetype><D:collection/></D:resourcetype>")
        + response("/dav/Pennova/backups/2024_03_05_14_07_09.zip",
                   "<D:resourcetype/><D:getcontentlength>1536</D:getcontentlength>"
                   "<D:getlastmodified>Tue, 05 Mar 2024 06:07:09 GMT</D:getlastmodified>"
                   "<D:creationdate>2024-03-05T06:07:08Z</D:creationdate><x:unknown>1</x:unknown>")
        + response("/dav/Pennova/backups/old/", "<D:resourcetype><D:collection/></D:resourcetype>")
        // A full URL, a percent-encoded Chinese name, and a missing property in a 404 propstat.
        + "<D:response><D:href>http://127.0.0.1:8080/dav/Pennova/backups/%E5%A4%87%E4%BB%BD%201.zip</D:href>"
          "<D:propstat><D:prop><D:getcontentlength>7</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
          "<D:propstat><D:prop><D:creationdate/><D:getcontentlength>99</D:getcontentlength></D:prop>"
          "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response>");
    const auto files = MultistatusParser::parse(xml, folder, folderUrlPath);
    ASSERT_TRUE(files.ok()) << files.error().toStdString();
    // Four responses give three entries, because the first one is the folder itself.
    ASSERT_EQ(files->size(), 3);

    const FileInfo& zip = files->at(0);
    EXPECT_EQ(zip.name, "2024_03_05_14_07_09.zip");
    EXPECT_EQ(zip.path, "/Pennova/backups/2024_03_05_14_07_09.zip");
    EXPECT_EQ(zip.size, 1536);
    EXPECT_FALSE(zip.isDir);
    // The two times differ by one second, so mixing up the modified and created properties would
    // show.
    EXPECT_EQ(zip.modified, QDateTime(QDate(2024, 3, 5), QTime(6, 7, 9), QTimeZone::utc()));
    EXPECT_EQ(zip.created, QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8), QTimeZone::utc()));

    EXPECT_EQ(files->at(1).name, "old");
    EXPECT_TRUE(files->at(1).isDir);
    // A folder sent without a length gets size 0, not an error.
    EXPECT_EQ(files->at(1).size, 0);

    // The href is a full URL; the parser takes its last part and decodes it, so %20 becomes a
    // space.
    EXPECT_EQ(files->at(2).name, u"备份 1.zip"_s);
    EXPECT_EQ(files->at(2).path, u"/Pennova/backups/备份 1.zip"_s);
    // 7 comes from the propstat with status 200. The 99 stands under a 404 and must not replace
    // it.
    EXPECT_EQ(files->at(2).size, 7);
    EXPECT_FALSE(files->at(2).created.isValid());
    EXPECT_FALSE(files->at(2).modified.isValid());
}

TEST(WebDavMultistatusTest, EmptyFolderHasNoEntries)
{
    // This href lacks the final slash that folderUrlPath has, and must still be recognised as the
    // folder itself.
    const auto files = MultistatusParser::parse(
        multistatus(response("/dav/Pennova/backups", "<D:resourcetype><D:collection/></D:resourcetype>")), folder, folderUrlPath);
    ASSERT_TRUE(files.ok());
    EXPECT_TRUE(files->isEmpty());
}

// Names become local and remote paths in the callers: anything that could leave the folder goes.
TEST(WebDavMultistatusTest, EntriesWithUnusableNamesAreLeftOut)
{
    // %2F and %5C turn into a slash and a backslash once decoded, so names have to be judged after
    // decoding: the first becomes ../../evil.zip.
    const QByteArray xml = multistatus(
        response("/dav/Pennova/backups/..%2F..%2Fevil.zip", "")
        + response("/dav/Pennova/backups/a%5Cb.zip", "")
        + response("/dav/Pennova/backups/..", "")
        + response("/dav/Pennova/backups/.", "")
        + response("", "")
        + response("/dav/Pennova/backups/good.zip", "<D:getcontentlength>-5</D:getcontentlength>"));
    const auto files = MultistatusParser::parse(xml, folder, folderUrlPath);
    ASSERT_TRUE(files.ok());
    ASSERT_EQ(files->size(), 1);
    EXPECT_EQ(files->at(0).name, "good.zip");
    // A negative length does not cost the file its place in the list; its size becomes 0.
    EXPECT_EQ(files->at(0).size, 0);
}

TEST(WebDavMultistatusTest, NonsenseIsAnError)
{
    // The HTML page is well-formed XML with the wrong root, and the next body has the right root
    // name in the wrong namespace. The last is cut after 120 characters, inside the closing href
    // tag, so a broken answer gives an error rather than a partial list.
    for (const QByteArray& body : {QByteArray(), QByteArray("not xml at all"), QByteArray("<html><body>Login</body></html>"),
                                  QByteArray(R"(<multistatus xmlns="urn:not-dav"/>)"),
                                  multistatus(response("/dav/x", "<D:getcontentlength>1")).left(120)}) {
        SCOPED_TRACE(body.toStdString());
        const auto files = MultistatusParser::parse(body, folder, folderUrlPath);
        ASSERT_FALSE(files.ok());
        EXPECT_EQ(files.error(), u"服务器返回的文件列表无法解析"_s);
    }
}
