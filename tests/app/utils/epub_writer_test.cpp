// The EPUB publication: its pages, contents, package document and container.
#include "app/utils/epub_writer.h"
#include "epub_test_support.h"
#include "platform/archive/zip_archive.h"
#include "support/fake_data_access_context.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace epub_test;

namespace {

QStringList entryNames(const QList<EpubEntry>& entries)
{
    // The order of the entries is kept, since tests compare it with the expected order and with
    // the order in the finished archive.
    QStringList names;
    for (const EpubEntry& e : entries)
        names << e.name;
    return names;
}

QString entryText(const QList<EpubEntry>& entries, const QString& name)
{
    for (const EpubEntry& e : entries)
        if (e.name == name)
            return QString::fromUtf8(e.data);
    // The failure has to be recorded here: the empty text returned would satisfy a check that
    // something is absent.
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {};
}

class EpubWriterTest : public ::testing::Test {
protected:
    // A picture file in the temporary folder, in the given format.
    QString picture(const QString& name, const char* format)
    {
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        // The format is passed explicitly and wins over the file name's extension, which lets a
        // test store PNG content under a .jpg name.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    QTemporaryDir dir;
    FakeDataAccessContext ctx; // the clock of the publication date: 2025-03-07
};

TEST_F(EpubWriterTest, FlatModeListsEveryChapterOnOneContentsPage)
{
    const EpubBook book = twoVolumes();
    const QList<EpubEntry> entries = EpubWriter::entries(book, false);
    // The comparison is exact, order included: mimetype comes first, folders have entries of their
    // own ending in a slash, and the volumes 100 and 200 get no pages. Images/ is present even
    // without a cover.
    EXPECT_EQ(entryNames(entries),
              (QStringList{"mimetype", "META-INF/", "META-INF/container.xml", "OEBPS/", "OEBPS/toc.ncx",
                           "OEBPS/content.opf", "OEBPS/Text/", "OEBPS/Text/cover_page.xhtml", "OEBPS/Text/menu.xhtml",
                           "OEBPS/Text/101.xhtml", "OEBPS/Text/102.xhtml", "OEBPS/Text/201.xhtml",
                           "OEBPS/Text/202.xhtml", "OEBPS/Text/203.xhtml", "OEBPS/Styles/",
                           "OEBPS/Styles/style_epub.css", "OEBPS/Styles/style_epub_menu.css", "OEBPS/Images/"}));
    const QString menu = entryText(entries, u"OEBPS/Text/menu.xhtml"_s);
    // Two chapters of the first volume and three of the second make five entries on the same
    // level.
    EXPECT_EQ(menu.count(u"class=\"kindle-cn-toc-level-1\""_s), 5);
    EXPECT_TRUE(menu.contains(u"<a href=\"203.xhtml\">第5章</a>"_s));
    // Play orders count from 1 without gaps (readers and epubcheck reject a first value of 2).
    EXPECT_EQ(playOrders(EpubWriter::createToc(book, false)),
              (QList<QPair<QString, int>>{{"id101", 1}, {"id102", 2}, {"id201", 3}, {"id202", 4}, {"id203", 5}}));
    // The reading order includes the cover and the menu, although neither has a navPoint in the
    // contents above.
    EXPECT_EQ(itemRefs(EpubWriter::contentOpf(book, false)),
              (QStringList{"x_cover", "menu", "id101", "id102", "id201", "id202", "id203"}));
}

TEST_F(EpubWriterTest, VolumeModeNestsChaptersUnderTheirVolumePages)
{
    const EpubBook book = twoVolumes();
    const QList<EpubEntry> entries = EpubWriter::entries(book, true);
    const QStringList names = entryNames(entries);
    EXPECT_FALSE(names.contains(u"OEBPS/Text/menu.xhtml"_s));
    EXPECT_TRUE(names.contains(u"OEBPS/Text/100.xhtml"_s));
    // Each volume page must stand directly in reading position, ahead of its own chapters and
    // behind those of the volume before it.
    EXPECT_LT(names.indexOf(u"OEBPS/Text/100.xhtml"_s), names.indexOf(u"OEBPS/Text/101.xhtml"_s));
    EXPECT_LT(names.indexOf(u"OEBPS/Text/102.xhtml"_s), names.indexOf(u"OEBPS/Text/200.xhtml"_s));

    const QString ncx = EpubWriter::createToc(book, true);
    // Volumes and chapters share one running count, so two volume pages and five chapters give 1
    // to 7, with volume 200 taking 4 after chapter 102.
    EXPECT_EQ(playOrders(ncx), (QList<QPair<QString, int>>{{"id100", 1}, {"id101", 2}, {"id102", 3}, {"id200", 4},
                                                           {"id201", 5}, {"id202", 6}, {"id203", 7}}));
    // Chapters stand inside their volume's navPoint.
    const qsizetype volumeEnd = ncx.indexOf(u"</navPoint>\n    </navPoint>"_s);
    EXPECT_LT(ncx.indexOf(u"id=\"id102\""_s), volumeEnd);
    EXPECT_GT(ncx.indexOf(u"id=\"id200\""_s), volumeEnd);

    const QString opf = EpubWriter::contentOpf(book, true);
    // The volume pages take over the menu's task, so the package must not name a menu page that
    // the archive lacks.
    EXPECT_FALSE(opf.contains(u"\"menu\""_s));
    EXPECT_EQ(itemRefs(opf), (QStringList{"x_cover", "id100", "id101", "id102", "id200", "id201", "id202", "id203"}));
    // The address is relative to the package document, which itself lies in OEBPS, so the folder
    // name is not repeated.
    EXPECT_TRUE(opf.contains(u"<item id=\"id100\" href=\"Text/100.xhtml\" media-type=\"application/xhtml+xml\"/>"_s));
    EXPECT_TRUE(entryText(entries, u"OEBPS/Text/200.xhtml"_s).contains(u"<h1 class=\"kindle-cn-toc-title\">第二卷</h1>"_s));
}

TEST_F(EpubWriterTest, IntroductionFollowsTheMenuOrTheCoverWithoutSharingAPlayOrder)
{
    EpubBook book = twoVolumes();
    // The introduction is set apart from the volume list, so its place in the contents and the
    // reading order has to be arranged separately in both modes.
    book.intro = intro(999);

    const QString flat = EpubWriter::createToc(book, false);
    // The introduction takes play order 1 and moves the five chapters from 1 to 5 up to 2 to 6.
    EXPECT_EQ(playOrders(flat), (QList<QPair<QString, int>>{
                                    {"id999", 1}, {"id101", 2}, {"id102", 3}, {"id201", 4}, {"id202", 5}, {"id203", 6}}));
    EXPECT_EQ(itemRefs(EpubWriter::contentOpf(book, false)).mid(0, 3), (QStringList{"x_cover", "menu", "id999"}));

    // In volume mode the volumes follow the introduction: reading order, no play order twice.
    const QString nested = EpubWriter::createToc(book, true);
    EXPECT_EQ(playOrders(nested), (QList<QPair<QString, int>>{{"id999", 1}, {"id100", 2}, {"id101", 3}, {"id102", 4},
                                                              {"id200", 5}, {"id201", 6}, {"id202", 7}, {"id203", 8}}));
    EXPECT_EQ(itemRefs(EpubWriter::contentOpf(book, true)).mid(0, 3), (QStringList{"x_cover", "id999", "id100"}));

    const QString page = EpubWriter::createChapterPage(*book.intro);
    // The two ideographic spaces at the start of the introduction are gone, as in the first
    // paragraph of a chapter.
    EXPECT_TRUE(page.contains(u"<h1>作品简介</h1>\n  <p>少年出山。</p>\n"_s));
    // The menu page lists chapters without the introduction, even though the introduction has its
    // own navPoint.
    EXPECT_FALSE(EpubWriter::createFullMenuPage(book).contains(u"999.xhtml"_s));
}

TEST_F(EpubWriterTest, ChapterPageHasTheXhtmlFrameAndOneParagraphPerLine)
{
    // The sample has an indent before both lines, a blank line between them and a break at the
    // end. The blank line and the final break yield no paragraph; the first line loses its indent,
    // while the second shows spaces in place of its two ideographic ones.
    const WriteChapterBox c = chapter(7, u"第1章 开端"_s, u"\u3000\u3000天亮了。\n\n\u3000\u3000他走了。\n"_s);
    EXPECT_EQ(EpubWriter::createChapterPage(c),
              u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
              u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
              u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"zh-CN\">\n"
              u"<head>\n"
              u"  <link href=\"../Styles/style_epub.css\" rel=\"stylesheet\" type=\"text/css\"/>\n"
              u"  <title>第1章 开端</title>\n"
              u"</head>\n"
              u"<body>\n"
              u"  <h1>第1章 开端</h1>\n"
              u"  <p>天亮了。</p>\n"
              u"  <p>    他走了。</p>\n"
              u"</body>\n"
              u"</html>\n"_s);
    // A line made up of ideographic spaces alone counts as blank, so the heading is followed
    // directly by the end of the body.
    const QString empty = EpubWriter::createChapterPage(chapter(8, u"空"_s, u"\u3000\u3000\n"_s));
    EXPECT_TRUE(empty.contains(u"<h1>空</h1>\n</body>"_s));
    EXPECT_FALSE(empty.contains(u"<p>"_s));
}

TEST_F(EpubWriterTest, SpecialCharactersAreEscapedEverywhereTheNameAppears)
{
    EpubBook book = twoVolumes();
    // Quotes are used because they need escaping inside an attribute but not in element text; the
    // ampersand needs it in both.
    book.name = u"书\"名\""_s;
    book.author = u"\"青\"&山"_s;
    (*book.juanList[0].chapters)[0].name = u"A&B <1>"_s;
    // The same escaped form is expected in the page title, the heading, both kinds of contents
    // page and the toc, which are built by separate methods.
    const QString escaped = u"A&amp;B &lt;1&gt;"_s;
    const WriteChapterBox& c = book.juanList[0].chapters->at(0);
    const QString page = EpubWriter::createChapterPage(c);
    EXPECT_TRUE(page.contains(u"<title>"_s + escaped + u"</title>"_s));
    EXPECT_TRUE(page.contains(u"<h1>"_s + escaped + u"</h1>"_s));
    EXPECT_TRUE(EpubWriter::createFullMenuPage(book).contains(u">"_s + escaped + u"</a>"_s));
    EXPECT_TRUE(EpubWriter::createJuanPage(book.juanList[0]).contains(u">"_s + escaped + u"</a>"_s));
    EXPECT_TRUE(EpubWriter::createToc(book, true).contains(u"<text>"_s + escaped + u"</text>"_s));
    const QString opf = EpubWriter::contentOpf(book, true);
    EXPECT_TRUE(opf.contains(u"<dc:title>书\"名\"</dc:title>"_s));
    // The author appears twice in one element: the attribute must carry &quot; so that it is not
    // cut short, while the text keeps plain quotes.
    EXPECT_TRUE(opf.contains(u"<dc:creator opf:file-as=\"&quot;青&quot;&amp;山\">\"青\"&amp;山</dc:creator>"_s));
    // A control character pasted into a chapter is left out, so the page stays well-formed.
    EXPECT_TRUE(EpubWriter::createChapterPage(chapter(9, u"x"_s, u"a\u0001b"_s)).contains(u"<p>ab</p>"_s));
}

TEST_F(EpubWriterTest, PackageMetadataAndManifestWithoutCover)
{
    const EpubBook book = twoVolumes();
    const QString opf = EpubWriter::contentOpf(book, true);
    EXPECT_TRUE(opf.startsWith(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<package version=\"2.0\" unique-identifier=\"uid\""_s));
    // The id matches the unique-identifier named by the package element, which is how the book's
    // identifier is found.
    EXPECT_TRUE(opf.contains(u"<dc:identifier id=\"uid\">1700000000000000</dc:identifier>"_s));
    // The date comes from the fixture's fixed clock, so the expected text does not depend on the
    // day of the run.
    EXPECT_TRUE(opf.contains(u"<dc:date opf:event=\"publication\">2025-03-07</dc:date>"_s));
    EXPECT_TRUE(opf.contains(u"<dc:language>zh</dc:language>"_s));
    EXPECT_FALSE(opf.contains(u"image/"_s));
    EXPECT_FALSE(opf.contains(u"x_cover-image"_s)); // no picture: no cover meta naming a missing item
    EXPECT_LT(opf.indexOf(u"id=\"itemStyleMenu\""_s), opf.indexOf(u"id=\"ncx\""_s));
    EXPECT_TRUE(opf.contains(u"<reference type=\"cover\" title=\"Cover\" href=\"Text/cover_page.xhtml\"/>"_s));
    // Without a picture the cover page is still made, with an empty block where the image would
    // be.
    EXPECT_TRUE(EpubWriter::createCoverPage(book).contains(u"<div></div>"_s));
    EXPECT_TRUE(EpubWriter::createToc(book, true).startsWith(u"<?xml version='1.0' encoding='utf-8'?>\n"_s));
}

TEST_F(EpubWriterTest, CoverIsListedOnceWithTheMediaTypeOfItsContent)
{
    // The packed name and media type follow the bytes, not the given name: c3.jpg holding PNG
    // becomes c3.png with image/png. BMP is not a core image type of EPUB 2, so it is expected as
    // PNG.
    struct Row {
        const char* what;
        QString fileName;
        const char* format;
        QString packedName;
        QString mediaType;
    } rows[] = {
        {"JPEG as it is", u"c1.jpg"_s, "JPG", u"c1.jpg"_s, u"image/jpeg"_s},
        {"PNG declared as PNG", u"c2.png"_s, "PNG", u"c2.png"_s, u"image/png"_s},
        {"PNG content under a .jpg name", u"c3.jpg"_s, "PNG", u"c3.png"_s, u"image/png"_s},
        {"BMP converted to PNG", u"c4.bmp"_s, "BMP", u"c4.png"_s, u"image/png"_s},
    };
    for (const Row& row : rows) {
        EpubBook book = twoVolumes();
        book.coverPath = picture(row.fileName, row.format);
        book.coverName = row.fileName;
        const QList<EpubEntry> entries = EpubWriter::entries(book, true);
        const QString opf = entryText(entries, u"OEBPS/content.opf"_s);
        // One occurrence means a single manifest item for the picture; listing the same file twice
        // would make the package invalid.
        EXPECT_EQ(opf.count(u"Images/"_s), 1) << row.what;
        EXPECT_TRUE(opf.contains(u"<item id=\"x_cover-image\" href=\"Images/"_s + row.packedName + u"\" media-type=\""_s
                                 + row.mediaType + u"\"/>"_s))
            << row.what;
        // The meta element refers to the manifest item by its id, so the two must carry the same
        // name.
        EXPECT_TRUE(opf.contains(u"<meta name=\"cover\" content=\"x_cover-image\"/>"_s)) << row.what;
        EXPECT_TRUE(entryNames(entries).contains(u"OEBPS/Images/"_s + row.packedName)) << row.what;
        // The cover page lies in Text/, so its link has to climb one level before entering
        // Images/.
        EXPECT_TRUE(entryText(entries, u"OEBPS/Text/cover_page.xhtml"_s)
                        .contains(u"xlink:href=\"../Images/"_s + row.packedName + u"\""_s))
            << row.what;
    }
    // A file that is no picture is left out like a missing one.
    EpubBook broken = twoVolumes();
    // The name and path look like a proper cover here, so leaving it out has to depend on the
    // content.
    QFile junk(dir.filePath(u"junk.jpg"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    broken.coverPath = junk.fileName();
    broken.coverName = u"junk.jpg"_s;
    EXPECT_FALSE(entryText(EpubWriter::entries(broken, true), u"OEBPS/content.opf"_s).contains(u"image/"_s));
}

TEST_F(EpubWriterTest, FileStartsWithTheStoredMimetypeEntry)
{
    const auto written = EpubWriter::writeBook(twoVolumes(), false);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    const QByteArray bytes = written.value();
    // Stopping on short output keeps the fixed offsets below within the array.
    ASSERT_GT(bytes.size(), 100);
    EXPECT_EQ(bytes.left(4), QByteArray("PK\x03\x04", 4));
    // Two-byte numbers in a ZIP header are stored low byte first, hence the second byte is shifted
    // by 8 before the two are joined.
    EXPECT_EQ(quint8(bytes[8]) | quint8(bytes[9]) << 8, 0);   // stored, no compression
    EXPECT_EQ(quint8(bytes[26]) | quint8(bytes[27]) << 8, 8); // name length
    // The name starts at byte 30 and is 8 long, so with no extra field the content begins at 38.
    // EPUB relies on that fixed place to let the file type be recognised without unpacking; an
    // extra field would push it back.
    EXPECT_EQ(quint8(bytes[28]) | quint8(bytes[29]) << 8, 0); // no extra field
    EXPECT_EQ(bytes.mid(30, 8), QByteArray("mimetype"));
    EXPECT_EQ(bytes.mid(38, 20), QByteArray("application/epub+zip"));

    const auto read = platform::archive::readZipBytes(bytes);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    QStringList names;
    for (const auto& e : read.value())
        names << e.name;
    // Reading the archive back must give the same names in the same order, folder entries
    // included.
    EXPECT_EQ(names, entryNames(EpubWriter::entries(twoVolumes(), false)));
}

TEST_F(EpubWriterTest, EpubcheckAcceptsThePublicationInBothModes)
{
    // epubcheck takes tens of seconds a run: two publications cover both modes, the
    // introduction, both cover kinds, no cover and a book without author.
    struct Row {
        const char* what;
        bool useJuan;
        bool withIntro;
        const char* coverFormat; // null: no cover
        QString author;
    } rows[] = {
        {"volume mode with introduction and JPEG cover", true, true, "JPG", u"青山"_s},
        {"flat mode with PNG cover, no author", false, false, "PNG", QString()},
    };
    int n = 0;
    for (const Row& row : rows) {
        // Both books also carry a chapter name with markup characters and a chapter without text,
        // so the checker sees those cases in both modes.
        EpubBook book = twoVolumes();
        book.author = row.author;
        (*book.juanList[0].chapters)[0].name = u"A&B <1>"_s;
        (*book.juanList[0].chapters)[1].content = QString();
        if (row.withIntro)
            book.intro = intro(999);
        // The format also gives the extension: "JPG" leads to cover.jpg, so name and content agree
        // here.
        if (row.coverFormat) {
            const QString name = u"cover."_s + QString::fromLatin1(row.coverFormat).toLower();
            book.coverPath = picture(name, row.coverFormat);
            book.coverName = name;
        }
        const auto bytes = EpubWriter::writeBook(book, row.useJuan);
        ASSERT_TRUE(bytes.ok()) << row.what;
        const QString path = dir.filePath(u"book%1.epub"_s.arg(++n));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.value());
        // Closing writes out what is still buffered; the checker is a separate process and would
        // otherwise read an incomplete file.
        file.close();
        // An empty result means the checker accepted the file; a missing tool or a timeout comes
        // back as text and so fails the test as well.
        const QString failure = epubcheckFailure(path);
        EXPECT_TRUE(failure.isEmpty()) << row.what << "\n" << failure.toStdString();
    }
}

} // namespace
