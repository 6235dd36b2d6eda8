/*
 * Checks how RemotePath turns a server address and a remote path into a URL. A table of cases runs
 * through resolve(), with the expected URL in encoded form. The second test covers the paths that
 * must be refused, then split() and normalize() on their own.
 */
#include "platform/webdav/remote_path.h"

#include <gtest/gtest.h>

using namespace platform::webdav;
using namespace Qt::StringLiterals;

// Absolute and relative remote paths land in the same folder under an address with a path.
TEST(WebDavRemotePathTest, AbsoluteAndRelativePathsLandInTheSameFolder)
{
    // The folder flag decides whether the URL ends in a slash, whatever the remote path ends in.
    // The name is used in failure traces.
    const struct {
        const char* name;
        QString address;
        QString remote;
        bool folder;
        QString expected;
    } cases[] = {
        {"absolute folder under /dav/", "https://dav.example.com/dav/", "/Pennova/backups", true,
         "https://dav.example.com/dav/Pennova/backups/"},
        {"relative folder under /dav/", "https://dav.example.com/dav/", "Pennova/backups", true,
         "https://dav.example.com/dav/Pennova/backups/"},
        {"address without trailing slash", "https://dav.example.com/dav", "/Pennova/backups", true,
         "https://dav.example.com/dav/Pennova/backups/"},
        {"absolute file", "https://dav.example.com/dav/", "/Pennova/backups/2024_03_05_14_07_09.zip", false,
         "https://dav.example.com/dav/Pennova/backups/2024_03_05_14_07_09.zip"},
        {"relative file", "https://dav.example.com/dav/", "Pennova/backups/2024_03_05_14_07_09.zip", false,
         "https://dav.example.com/dav/Pennova/backups/2024_03_05_14_07_09.zip"},
        {"address at the server root", "http://127.0.0.1:8080", "Pennova", true, "http://127.0.0.1:8080/Pennova/"},
        {"root folder itself", "https://dav.example.com/dav/", "/", true, "https://dav.example.com/dav/"},
        {"empty parts dropped", "https://dav.example.com/dav/", "//Pennova//backups/", true,
         "https://dav.example.com/dav/Pennova/backups/"},
        {"names are percent-encoded", "https://dav.example.com/dav/", u"/书稿/第 1 卷#?.zip"_s, false,
         "https://dav.example.com/dav/%E4%B9%A6%E7%A8%BF/%E7%AC%AC%201%20%E5%8D%B7%23%3F.zip"},
        {"query and fragment of the address dropped", "https://dav.example.com/dav/?x=1#top", "a", false,
         "https://dav.example.com/dav/a"},
        {"encoded address path kept", "https://dav.example.com/my%20dav/", "a", false,
         "https://dav.example.com/my%20dav/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = RemotePath::resolve(QUrl(c.address), c.remote, c.folder);
        // Ends the test at the first path that does not resolve, since url holds no value to
        // compare then.
        ASSERT_TRUE(url.ok()) << url.error().toStdString();
        // The encoded form is compared because the default one shows some characters decoded,
        // which would hide whether # and ? became %23 and %3F.
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), c.expected);
    }
}

TEST(WebDavRemotePathTest, DotPartsAreRefused)
{
    // Dot parts are refused even where they would stay inside the folder, as in a/./b, so no path
    // has to be worked out first.
    for (const QString remote : {"..", "/Pennova/../..", "a/./b", "../etc/passwd", "Pennova/backups/.."}) {
        SCOPED_TRACE(remote.toStdString());
        // split() and resolve() are both checked, because callers can use either one directly.
        EXPECT_FALSE(RemotePath::split(remote).ok());
        EXPECT_FALSE(RemotePath::resolve(QUrl("https://dav.example.com/dav/"), remote, false).ok());
    }
    // Dots inside a name are ordinary.
    EXPECT_EQ(RemotePath::split("/a/..b/c.").value(), (QStringList{"a", "..b", "c."}));
    // split() drops the empty parts, and normalize() joins the rest with a leading slash and none
    // at the end.
    EXPECT_EQ(RemotePath::normalize(RemotePath::split("Pennova//backups/").value()), "/Pennova/backups");
    // No parts at all means the root, so the result is a slash and not an empty string.
    EXPECT_EQ(RemotePath::normalize({}), "/");
}
