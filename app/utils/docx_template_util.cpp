/*
 * Fills a Word package by replacing byte sequences in its main part and copying the other files
 * over as they are. The template is read into memory and checked before the output is opened. Each
 * value is then split into lines, escaped and wrapped in paragraph markup, and the entries are
 * written in the template's order up to the final commit. Every failure leaves through fail(),
 * which logs the reason and returns it.
 */
#include "app/utils/docx_template_util.h"

#include "app/utils/xml_text_util.h"
#include "platform/archive/zip_archive.h"

#include <QDebug>
#include <QFile>

using platform::Error;
using platform::Status;

namespace docx_template_util_detail {

// One paragraph of 12-point SimSun; the line stands between the two halves. Spaces in the line
// are kept (xml:space), so the exported paragraph indentation survives in word processors.
const QByteArray kParagraphHead = QByteArrayLiteral(
    "<w:p><w:pPr><w:bidi w:val=\"0\"/><w:rPr>"
    "<w:rFonts w:hint=\"eastAsia\" w:ascii=\"\xE5\xAE\x8B\xE4\xBD\x93\" w:hAnsi=\"\xE5\xAE\x8B\xE4\xBD\x93\" "
    "w:eastAsia=\"\xE5\xAE\x8B\xE4\xBD\x93\" w:cs=\"\xE5\xAE\x8B\xE4\xBD\x93\"/>"
    "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\"/></w:rPr></w:pPr>"
    "<w:r><w:rPr>"
    "<w:rFonts w:hint=\"eastAsia\" w:ascii=\"\xE5\xAE\x8B\xE4\xBD\x93\" w:hAnsi=\"\xE5\xAE\x8B\xE4\xBD\x93\" "
    "w:eastAsia=\"\xE5\xAE\x8B\xE4\xBD\x93\" w:cs=\"\xE5\xAE\x8B\xE4\xBD\x93\"/>"
    "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:rPr>"
    "<w:t xml:space=\"preserve\">");
// The document part is tens of megabytes of repeated paragraph markup for a long book: the fastest
// deflate level packs that nearly as small as the default and in a fraction of the time.
constexpr int kDocumentDeflateLevel = 1;

// Closes the text, run and paragraph elements that kParagraphHead opens, so the nesting of the two
// halves must be changed together.
const QByteArray kParagraphTail = QByteArrayLiteral(
    "</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"0\"/></w:p>");

Status fail(const QString& why)
{
    qDebug().noquote() << QStringLiteral("Error: ") + why;
    return Error{why};
}

} // namespace docx_template_util_detail

// Each break closes the line before it, and only a remainder after the last break adds another.
// "a\r\nb\n" gives "a" and "b": the first break moves the start to 3, the last one to 5, which is
// the length. "a\n\nb" keeps its empty line in the middle.
QStringList DocxTemplateUtil::splitLines(const QString& text)
{
    using namespace docx_template_util_detail;
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray DocxTemplateUtil::paragraphs(const QString& text)
{
    using namespace docx_template_util_detail;
    const QStringList lines = splitLines(text);
    QByteArray out;
    // An estimate that avoids regrowing the array for a long book: a UTF-16 unit takes at most
    // three bytes in UTF-8. Escaping can lengthen the text beyond that, and the array then grows
    // by itself.
    out.reserve((kParagraphHead.size() + kParagraphTail.size()) * lines.size() + text.size() * 3);
    for (const QString& line : lines) {
        out += kParagraphHead;
        out += XmlTextUtil::escapeText(line).toUtf8();
        out += kParagraphTail;
    }
    return out;
}

// What goes in is whole paragraph elements, so a placeholder must stand in the template where a
// paragraph may stand, not inside one, and its bytes must not be broken up by markup. A text of
// two lines gives two paragraphs, and the empty text just removes the placeholder. Later keys are
// also searched for in what earlier ones inserted.
QByteArray DocxTemplateUtil::replacePlaceholders(QByteArray document, const Values& values)
{
    using namespace docx_template_util_detail;
    for (const auto& [key, text] : values) {
        const QByteArray placeholder = QByteArrayLiteral("${") + key.toUtf8() + '}';
        if (document.contains(placeholder))
            document.replace(placeholder, paragraphs(text));
    }
    return document;
}

Status DocxTemplateUtil::generateDocx(const QByteArray& templateBytes, const QString& outputPath, const Values& values)
{
    using namespace docx_template_util_detail;
    auto entries = platform::archive::readZipBytes(templateBytes);
    if (!entries.ok())
        return fail(entries.error());
    bool hasMainPart = false;
    // Checked before the writer is opened, so a package without the main part fails without
    // touching the output.
    for (const auto& entry : entries.value())
        hasMainPart = hasMainPart || (!entry.isDir && entry.name == kMainPart);
    if (!hasMainPart)
        return fail(QStringLiteral("模板缺少 %1").arg(kMainPart));

    // libzip writes beside the output and renames at commit: no half document under that name.
    platform::archive::ZipWriter zip(outputPath);
    if (auto s = zip.open(); !s.ok())
        return fail(s.error());
    zip.setCompressionLevel(kDocumentDeflateLevel);
    for (const auto& entry : entries.value()) {
        // Folder entries can be left out because each file's name carries its full path.
        if (entry.isDir)
            continue;
        const QByteArray data = entry.name == kMainPart ? replacePlaceholders(entry.data, values) : entry.data;
        if (auto s = zip.addFile(entry.name, data); !s.ok())
            return fail(s.error());
    }
    if (auto s = zip.commit(); !s.ok())
        return fail(s.error());
    return Status::success();
}

Status DocxTemplateUtil::generateDocxFromAssets(const QString& outputPath, const Values& values)
{
    using namespace docx_template_util_detail;
    QFile asset(kTemplateAsset);
    if (!asset.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取文档模板"));
    return generateDocx(asset.readAll(), outputPath, values);
}
