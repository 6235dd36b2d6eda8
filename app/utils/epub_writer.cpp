/*
 * Builds an EPUB 2 book from volumes and chapters: first a list of named entries in memory, then a
 * zip package returned as bytes. writeBook() asks entries() for the list, and entries() settles
 * the cover picture before it has the manifest, the table of contents and the pages generated. One
 * flag chooses between a contents page per volume and a single one for the whole book. The
 * generators agree only by repeating the same ids, file names and conditions, so a page added in
 * one place must be added in the package document and the entry list as well.
 */
#include "app/utils/epub_writer.h"

#include "app/extention/extension.h"
#include "app/utils/write_export_util.h"
#include "app/utils/xml_text_util.h"
#include "lumenkit/utils/str_util.h"
#include "app/utils/tools_clock.h"
#include "platform/archive/zip_archive.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

using platform::Error;
using platform::Result;

namespace epub_writer_detail {

QString esc(const QString& text)
{
    return XmlTextUtil::escapeText(text);
}

QString attr(const QString& text)
{
    return XmlTextUtil::escapeAttribute(text);
}

// The bare number names the page file, as in "12.xhtml", while xmlId() gives "id12" for the same
// record. The introduction, volumes and chapters share one folder, so their numbers must not
// collide within a book.
QString id(qint64 value)
{
    return QString::number(value);
}

// The manifest, spine and navPoint id of a record's page: XML ids may not begin with a digit.
QString xmlId(qint64 value)
{
    return QStringLiteral("id") + QString::number(value);
}

// A volume without a chapter list counts as an empty one, so in volume mode it still gets its page
// and its entry in the table of contents.
QList<WriteChapterBox> chaptersOf(const WriteJuanBox& juan)
{
    return juan.chapters.value_or(QList<WriteChapterBox>());
}

// The href of a packed file name: percent-encoded, so any name is a valid relative URI.
QString hrefName(const QString& name)
{
    // "my cover.png" becomes "my%20cover.png" here, while the package entry keeps the plain name;
    // readers decode the reference to find the file.
    return attr(QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

const QString kPageHead = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"zh-CN\">\n"
    "<head>\n");

// Leaves the body open; the caller must end the page with kPageEnd. The style sheet's path climbs
// one level because the pages lie in OEBPS/Text.
QString pageStart(const QString& styleSheet, const QString& title)
{
    return kPageHead + QStringLiteral("  <link href=\"../Styles/") + styleSheet
           + QStringLiteral("\" rel=\"stylesheet\" type=\"text/css\"/>\n  <title>") + esc(title)
           + QStringLiteral("</title>\n</head>\n<body>\n");
}

const QString kPageEnd = QStringLiteral("</body>\n</html>\n");

// The link has no folder in it because the contents pages lie beside the chapters they point to.
QString tocLink(const WriteChapterBox& chapter)
{
    return QStringLiteral("  <div class=\"kindle-cn-toc-level-1\"><a href=\"") + id(chapter.id)
           + QStringLiteral(".xhtml\">") + esc(chapter.name) + QStringLiteral("</a></div>\n");
}

// A contents page: the heading, then one link per chapter.
QString contentsPage(const QString& title, const QString& heading, const QList<WriteChapterBox>& chapters)
{
    QString out = pageStart(QStringLiteral("style_epub_menu.css"), title);
    out += QStringLiteral("  <h1 class=\"kindle-cn-toc-title\">") + esc(heading) + QStringLiteral("</h1>\n");
    for (const WriteChapterBox& chapter : chapters)
        out += tocLink(chapter);
    return out + kPageEnd;
}

// Escapes only the id: the href goes in as it is, so the caller passes one that is already valid
// in an attribute. It is relative to content.opf, hence "Text/..." without "OEBPS/".
QString manifestItem(const QString& itemId, const QString& href, const QString& mediaType)
{
    return QStringLiteral("    <item id=\"") + attr(itemId) + QStringLiteral("\" href=\"") + href
           + QStringLiteral("\" media-type=\"") + mediaType + QStringLiteral("\"/>\n");
}

QString xhtmlItem(qint64 itemId)
{
    return manifestItem(xmlId(itemId), QStringLiteral("Text/") + id(itemId) + QStringLiteral(".xhtml"),
                        QStringLiteral("application/xhtml+xml"));
}

// The idref must equal an id in the manifest. With `linear` false the page belongs to the book but
// stands outside the main reading order.
QString itemRef(const QString& idref, bool linear = true)
{
    return QStringLiteral("    <itemref idref=\"") + attr(idref) + QStringLiteral("\" linear=\"")
           + (linear ? QStringLiteral("yes") : QStringLiteral("no")) + QStringLiteral("\"/>\n");
}

// `src` and `inner` are inserted unescaped: the first must be a finished reference, the second
// finished navPoint elements or nothing. Nesting a volume's chapters through `inner` is what gives
// the table its second level.
QString navPoint(const QString& navId, int playOrder, const QString& label, const QString& src, const QString& inner)
{
    return QStringLiteral("    <navPoint id=\"") + attr(navId) + QStringLiteral("\" playOrder=\"")
           + QString::number(playOrder) + QStringLiteral("\">\n      <navLabel>\n        <text>") + esc(label)
           + QStringLiteral("</text>\n      </navLabel>\n      <content src=\"") + src
           + QStringLiteral("\"/>\n") + inner + QStringLiteral("    </navPoint>\n");
}

// Looks only at the name, not at the picture file. entries() therefore clears the name when the
// picture cannot be packed, and the generators that ask here then leave the cover out.
bool hasCover(const EpubBook& book)
{
    return book.coverName && !book.coverName->isEmpty();
}

} // namespace epub_writer_detail

// Readers start at this file to find the package document, so the path in it must match the name
// entries() gives content.opf.
QString EpubWriter::createMetaInfo()
{
    using namespace epub_writer_detail;
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
        "  <rootfiles>\n"
        "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
        "  </rootfiles>\n"
        "</container>\n");
}

// The extension can be relied on here because packedCover() has already made it agree with the
// picture's bytes. Whatever is neither png nor gif is a JPEG by then.
QString EpubWriter::coverMediaType(const QString& coverName)
{
    using namespace epub_writer_detail;
    const QString suffix = QFileInfo(coverName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (suffix == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    return QStringLiteral("image/jpeg");
}

// Lists every page twice, in the manifest as a file and in the spine as a step in reading order.
// Both passes use the same conditions and the same loop over volumes and chapters, because a spine
// entry whose id is not in the manifest makes the package invalid.
QString EpubWriter::contentOpf(const EpubBook& book, bool epubUseJuan)
{
    using namespace epub_writer_detail;
    // The division turns the clock's microseconds into the milliseconds Qt expects. The clock's
    // own time zone decides which day is written near midnight.
    const QString today = StrUtil::formatDatetimeYMD(
        QDateTime::fromMSecsSinceEpoch(ToolsClock::nowMicros() / 1000, ToolsClock::timeZone()));
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<package version=\"2.0\" unique-identifier=\"uid\" xmlns=\"http://www.idpf.org/2007/opf\">\n"
        "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:opf=\"http://www.idpf.org/2007/opf\">\n");
    // opf:file-as is allowed on creators only.
    out += QStringLiteral("    <dc:title>") + esc(book.name) + QStringLiteral("</dc:title>\n");
    out += QStringLiteral("    <dc:language>zh</dc:language>\n");
    // The package element names this identifier through its id "uid", and createToc() repeats the
    // same book id as dtb:uid; the two values have to match.
    out += QStringLiteral("    <dc:identifier id=\"uid\">") + esc(book.bookId) + QStringLiteral("</dc:identifier>\n");
    out += QStringLiteral("    <dc:creator opf:file-as=\"") + attr(book.author) + QStringLiteral("\">")
           + esc(book.author) + QStringLiteral("</dc:creator>\n");
    out += QStringLiteral("    <dc:date opf:event=\"publication\">") + today + QStringLiteral("</dc:date>\n");
    // The cover meta names an item that exists only with a cover picture.
    if (hasCover(book))
        out += QStringLiteral("    <meta name=\"cover\" content=\"x_cover-image\"/>\n");
    out += QStringLiteral("    <meta name=\"output encoding\" content=\"utf-8\"/>\n");
    out += QStringLiteral("    <meta name=\"primary-writing-mode\" content=\"horizontal-lr\"/>\n");
    out += QStringLiteral("  </metadata>\n  <manifest>\n");

    out += manifestItem(QStringLiteral("x_cover"), QStringLiteral("Text/cover_page.xhtml"),
                        QStringLiteral("application/xhtml+xml"));
    // Volume mode has no overall contents page: each volume's own page, listed in the loop below,
    // takes its place.
    if (!epubUseJuan)
        out += manifestItem(QStringLiteral("menu"), QStringLiteral("Text/menu.xhtml"),
                            QStringLiteral("application/xhtml+xml"));
    if (book.intro)
        out += xhtmlItem(book.intro->id);
    for (const WriteJuanBox& juan : book.juanList) {
        if (epubUseJuan)
            out += xhtmlItem(juan.id);
        for (const WriteChapterBox& chapter : chaptersOf(juan))
            out += xhtmlItem(chapter.id);
    }
    out += manifestItem(QStringLiteral("itemStyle"), QStringLiteral("Styles/style_epub.css"), QStringLiteral("text/css"));
    out += manifestItem(QStringLiteral("itemStyleMenu"), QStringLiteral("Styles/style_epub_menu.css"),
                        QStringLiteral("text/css"));
    // One item for the picture: a file listed twice in the manifest makes the package invalid.
    if (hasCover(book))
        out += manifestItem(QStringLiteral("x_cover-image"), QStringLiteral("Images/") + hrefName(*book.coverName),
                            coverMediaType(*book.coverName));
    out += manifestItem(QStringLiteral("ncx"), QStringLiteral("toc.ncx"), QStringLiteral("application/x-dtbncx+xml"));
    // The toc attribute refers to the manifest item with the id "ncx", added just above.
    out += QStringLiteral("  </manifest>\n  <spine toc=\"ncx\">\n");

    out += itemRef(QStringLiteral("x_cover"), false);
    if (!epubUseJuan)
        out += itemRef(QStringLiteral("menu"));
    if (book.intro)
        out += itemRef(xmlId(book.intro->id));
    for (const WriteJuanBox& juan : book.juanList) {
        if (epubUseJuan)
            out += itemRef(xmlId(juan.id));
        for (const WriteChapterBox& chapter : chaptersOf(juan))
            out += itemRef(xmlId(chapter.id));
    }
    // No tours element: OPF 2.0 allows it only with at least one tour.
    out += QStringLiteral("  </spine>\n  <guide>\n"
                          "    <reference type=\"cover\" title=\"Cover\" href=\"Text/cover_page.xhtml\"/>\n"
                          "  </guide>\n</package>\n");
    return out;
}

// `base` is the number of play orders already used, so with a base of 3 two chapters get 4 and 5.
QString EpubWriter::createChapterNav(const QList<WriteChapterBox>& chapters, int base)
{
    using namespace epub_writer_detail;
    QString out;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const WriteChapterBox& chapter = chapters.at(i);
        out += navPoint(xmlId(chapter.id), base + int(i) + 1, chapter.name,
                        QStringLiteral("Text/") + id(chapter.id) + QStringLiteral(".xhtml"), QString());
    }
    return out;
}

QString EpubWriter::createToc(const EpubBook& book, bool epubUseJuan)
{
    using namespace epub_writer_detail;
    QString out = QStringLiteral(
        "<?xml version='1.0' encoding='utf-8'?>\n"
        "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\"zh\">\n"
        "  <head>\n");
    out += QStringLiteral("    <meta name=\"dtb:uid\" content=\"") + attr(book.bookId) + QStringLiteral("\"/>\n");
    out += QStringLiteral("    <meta name=\"dtb:depth\" content=\"2\"/>\n"
                          "    <meta name=\"dtb:generator\" content=\"mobiunpack.py\"/>\n"
                          "    <meta name=\"dtb:totalPageCount\" content=\"0\"/>\n"
                          "    <meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n"
                          "  </head>\n  <docTitle>\n    <text>");
    out += esc(book.name) + QStringLiteral("</text>\n  </docTitle>\n  <navMap>\n");

    // Play orders count the entries in reading order from 1 without gaps, as readers require:
    // the introduction first, then each volume (volume mode) and its chapters.
    int counter = epubUseJuan ? 1 : 0;
    if (book.intro) {
        // The introduction is an ordinary chapter entry with a base of 0, which gives it play
        // order 1 in both modes.
        out += createChapterNav({*book.intro}, 0);
        ++counter;
    }
    // In volume mode the counter holds the next free number, otherwise the last one used. Take an
    // introduction and volumes of two chapters and one. Volume mode numbers the introduction 1,
    // the first volume 2, its chapters 3 and 4, the second volume 5 and its chapter 6. Without
    // volumes the chapters get 2, 3 and 4.
    for (const WriteJuanBox& juan : book.juanList) {
        const QList<WriteChapterBox> chapters = chaptersOf(juan);
        if (epubUseJuan) {
            QString inner = createChapterNav(chapters, counter);
            // Only indents the nested entries by two more spaces; the line after it does the same
            // for the first one, which has no line break before it.
            inner.replace(QStringLiteral("\n    "), QStringLiteral("\n      "));
            inner.prepend(QStringLiteral("  "));
            out += navPoint(xmlId(juan.id), counter, juan.name, QStringLiteral("Text/") + id(juan.id) + QStringLiteral(".xhtml"),
                            inner);
            // The extra one is the volume's own entry: starting at 2 with two chapters, the next
            // volume begins at 5.
            counter += int(chapters.size()) + 1;
        } else {
            out += createChapterNav(chapters, counter);
            counter += int(chapters.size());
        }
    }
    out += QStringLiteral("  </navMap>\n</ncx>\n");
    return out;
}

// The page is made even without a picture, with an empty block in the body, because the manifest,
// the spine and the guide refer to it in any case.
QString EpubWriter::createCoverPage(const EpubBook& book)
{
    using namespace epub_writer_detail;
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"zh\">\n<head>\n  <title>");
    out += esc(book.name);
    out += QStringLiteral("</title>\n  <style type=\"text/css\">\n"
                          "    svg {padding: 0pt; margin:0pt}\n"
                          "    body { text-align: center; padding:0pt; margin: 0pt; }\n"
                          "  </style>\n</head>\n<body>\n  <div>");
    if (hasCover(book)) {
        // The picture is fitted into an 800 by 800 square without distortion, and the square is
        // scaled to the screen. A picture of 600 by 1200 is drawn 400 by 800 units large.
        out += QStringLiteral(
                   "\n    <svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "height=\"100%\" width=\"100%\" preserveAspectRatio=\"xMidYMid meet\" version=\"1.1\" "
                   "viewBox=\"0 0 800 800\">\n      <image height=\"800\" width=\"800\" xlink:href=\"../Images/")
               + hrefName(*book.coverName) + QStringLiteral("\"/>\n    </svg>\n  ");
    }
    out += QStringLiteral("</div>\n</body>\n</html>\n");
    return out;
}

// Chapters of all volumes run on in one list, without volume headings. The introduction is not
// among them; readers reach it through the spine and the table of contents.
QString EpubWriter::createFullMenuPage(const EpubBook& book)
{
    using namespace epub_writer_detail;
    QList<WriteChapterBox> chapters;
    for (const WriteJuanBox& juan : book.juanList)
        chapters += chaptersOf(juan);
    return contentsPage(book.name, QStringLiteral("目录"), chapters);
}

QString EpubWriter::createJuanPage(const WriteJuanBox& juan)
{
    using namespace epub_writer_detail;
    return contentsPage(juan.name, juan.name, chaptersOf(juan));
}

// Every line of the trimmed content becomes a paragraph of its own. Lines of length zero are
// skipped, so blank lines in the text do not leave empty paragraphs in the book.
QString EpubWriter::createChapterPage(const WriteChapterBox& chapter)
{
    using namespace epub_writer_detail;
    QString out = pageStart(QStringLiteral("style_epub.css"), chapter.name);
    out += QStringLiteral("  <h1>") + esc(chapter.name) + QStringLiteral("</h1>\n");
    const QString body = StringExt::trimUnicode(WriteExportUtil::plainIndent(chapter.content));
    for (const QString& piece : body.split(QLatin1Char('\n'))) {
        if (!piece.isEmpty())
            out += QStringLiteral("  <p>") + esc(piece) + QStringLiteral("</p>\n");
    }
    return out + kPageEnd;
}

// Goes by the picture's first bytes rather than its name, since a wrong extension would lead
// coverMediaType() to declare the wrong type. Without a path, a name, a readable file or a
// decodable picture there is no cover, and the book is made without one.
std::optional<EpubWriter::Cover> EpubWriter::packedCover(const EpubBook& book)
{
    using namespace epub_writer_detail;
    if (!book.coverPath || !hasCover(book))
        return std::nullopt;
    QFile file(*book.coverPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const QString base = QFileInfo(*book.coverName).completeBaseName();
    // The original name when its extension tells the content's kind, else one that does.
    const auto named = [&](const QStringList& suffixes, const QString& extension) {
        // The comparison ignores case, so "A.JPEG" with JPEG data keeps its name. "front.v2.webp"
        // with JPEG data becomes "front.v2.jpg", because the base name loses only the last
        // extension.
        return suffixes.contains(QFileInfo(*book.coverName).suffix().toLower()) ? *book.coverName
                                                                                 : base + QLatin1Char('.') + extension;
    };
    if (data.startsWith("\xFF\xD8\xFF"))
        return Cover{named({"jpg", "jpeg"}, QStringLiteral("jpg")), data};
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return Cover{named({"png"}, QStringLiteral("png")), data};
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return Cover{named({"gif"}, QStringLiteral("gif")), data};
    // Any other format Qt can decode is converted to PNG, as the manifest declares only JPEG, PNG
    // and GIF pictures.
    const QImage image = QImage::fromData(data);
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return Cover{base + QStringLiteral(".png"), png};
}

// Returns the package's content in the order it is written. The EPUB container format wants
// "mimetype" as the first entry, so nothing may be put before it.
QList<EpubEntry> EpubWriter::entries(const EpubBook& input, bool epubUseJuan)
{
    using namespace epub_writer_detail;
    // The cover as it will be packed decides the manifest's picture item.
    EpubBook book = input;
    const std::optional<Cover> cover = packedCover(input);
    if (cover) {
        book.coverName = cover->name;
    } else {
        // Clearing the name keeps the package document and the cover page from referring to a
        // picture that is not packed.
        book.coverPath.reset();
        book.coverName.reset();
    }

    QList<EpubEntry> out;
    const auto file = [&out](const QString& name, const QString& text) { out.append({name, text.toUtf8()}); };
    out.append({QStringLiteral("mimetype"), kMimetype.toUtf8()});
    out.append({QStringLiteral("META-INF/"), {}});
    file(QStringLiteral("META-INF/container.xml"), createMetaInfo());
    out.append({QStringLiteral("OEBPS/"), {}});
    file(QStringLiteral("OEBPS/toc.ncx"), createToc(book, epubUseJuan));
    file(QStringLiteral("OEBPS/content.opf"), contentOpf(book, epubUseJuan));
    out.append({QStringLiteral("OEBPS/Text/"), {}});
    file(QStringLiteral("OEBPS/Text/cover_page.xhtml"), createCoverPage(book));
    // These conditions mirror those in contentOpf(): a page written here but not listed there, or
    // the reverse, makes the package inconsistent.
    if (!epubUseJuan)
        file(QStringLiteral("OEBPS/Text/menu.xhtml"), createFullMenuPage(book));
    if (book.intro)
        file(QStringLiteral("OEBPS/Text/") + id(book.intro->id) + QStringLiteral(".xhtml"), createChapterPage(*book.intro));
    for (const WriteJuanBox& juan : book.juanList) {
        if (epubUseJuan)
            file(QStringLiteral("OEBPS/Text/") + id(juan.id) + QStringLiteral(".xhtml"), createJuanPage(juan));
        for (const WriteChapterBox& chapter : chaptersOf(juan))
            file(QStringLiteral("OEBPS/Text/") + id(chapter.id) + QStringLiteral(".xhtml"), createChapterPage(chapter));
    }
    out.append({QStringLiteral("OEBPS/Styles/"), {}});
    // Without the packaged style sheets the book still reads, only plainer.
    QFile style(QStringLiteral(":/assets/styles/style_epub.css"));
    QFile menuStyle(QStringLiteral(":/assets/styles/style_epub_menu.css"));
    // The two style sheets go in together or not at all: if either cannot be opened, neither is
    // added.
    if (style.open(QIODevice::ReadOnly) && menuStyle.open(QIODevice::ReadOnly)) {
        out.append({QStringLiteral("OEBPS/Styles/style_epub.css"), style.readAll()});
        out.append({QStringLiteral("OEBPS/Styles/style_epub_menu.css"), menuStyle.readAll()});
    }
    out.append({QStringLiteral("OEBPS/Images/"), {}});
    // Takes the name packedCover() settled on, the same one the manifest and the cover page refer
    // to.
    if (cover)
        out.append({QStringLiteral("OEBPS/Images/") + cover->name, cover->data});
    return out;
}

// Packs into a file in a temporary folder, because the zip writer works on a path, and then reads
// that file back. The folder object is declared before the writer and so is destroyed after it,
// which removes the file on success and on every early return.
Result<QByteArray> EpubWriter::writeBook(const EpubBook& book, bool epubUseJuan)
{
    using namespace epub_writer_detail;
    const QList<EpubEntry> list = entries(book, epubUseJuan);
    QTemporaryDir work;
    if (!work.isValid())
        return Error{QStringLiteral("无法创建临时文件夹")};
    const QString path = work.filePath(QStringLiteral("book.epub"));
    platform::archive::ZipWriter zip(path);
    if (auto s = zip.open(); !s.ok())
        return Error{s.error()};
    for (const EpubEntry& entry : list) {
        // Only "mimetype" is stored: readers look for its text at a fixed offset.
        const platform::Status added = entry.isDir() ? zip.addDirectory(entry.name)
                                                     : zip.addFile(entry.name, entry.data, entry.name != QLatin1String("mimetype"));
        if (!added.ok())
            return Error{added.error()};
    }
    // The package is complete under its path only after the commit, so reading it back has to wait
    // until then.
    if (auto s = zip.commit(); !s.ok())
        return Error{s.error()};
    QFile packed(path);
    if (!packed.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("无法读取电子书文件")};
    return packed.readAll();
}
