/*
 * Turns a chapter's title and text into the bytes of a PDF held in memory. The build step
 * registers the given font, sets up the page and passes the title and then each content line to a
 * flow object, which wraps the text, paints it and starts new pages. The flow's vertical position
 * carries over from one paragraph to the next. Loading the font is a separate step for the caller,
 * who passes the bytes in.
 */
#include "app/utils/chapter_pdf_util.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTextLayout>

using platform::Error;
using platform::Result;

namespace chapter_pdf_util_detail {

constexpr int kResolution = 720; // device units per inch: ten per point, for exact glyph positions
constexpr double kUnitsPerPoint = kResolution / 72.0;

// The family of the font bytes, registered once per distinct font for the whole process.
Result<QString> familyOf(const QByteArray& font)
{
    static QHash<QByteArray, QString> registered;
    // The key is a hash and the length, so the table does not hold on to the font bytes
    // themselves.
    const QByteArray key = QByteArray::number(qHashBits(font.constData(), size_t(font.size()))) + ':'
                           + QByteArray::number(font.size());
    if (auto it = registered.constFind(key); it != registered.constEnd())
        return *it;
    // Qt returns -1 for bytes it cannot read as a font; the family list then stays empty and the
    // error below is returned.
    const int id = QFontDatabase::addApplicationFontFromData(font);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return Error{QStringLiteral("字体加载失败")};
    registered.insert(key, families.first());
    return families.first();
}

class Flow {
public:
    // The page size is read once here, so the writer's resolution and page layout must be set
    // before a Flow is made.
    Flow(QPdfWriter& writer, QPainter& painter)
        : _writer(writer), _painter(painter), _width(writer.width()), _height(writer.height())
    {
    }

    // Lays the text out at the column width and paints it line by line, moving to a new page
    // when a line does not fit the rest of this one.
    void paragraph(const QString& text, const QFont& font, Qt::Alignment alignment, double spaceBefore,
                   double lineSpacing, double spaceAfter)
    {
        _y += spaceBefore * kUnitsPerPoint;
        // Passing the writer makes the layout measure the font at the PDF's resolution and not the
        // screen's; otherwise line breaks and heights would not match the page units.
        QTextLayout layout(text, font, &_writer);
        QTextOption option(alignment);
        // A run with no break point, such as a long link, is split instead of running past the
        // right margin.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        QList<QTextLine> lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the next createLine, which begins where this line's
            // text ends. An empty text still yields one line, so a blank row keeps its height.
            line.setLineWidth(_width);
            lines.append(line);
        }
        layout.endLayout();
        const double spacing = lineSpacing * kUnitsPerPoint;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QTextLine& line = lines[i];
            // The test for _y > 0 keeps a line taller than the page from leaving an empty page
            // before it.
            if (_y > 0 && _y + line.height() > _height)
                newPage();
            // The lines are not stacked by the layout; each stays at the origin and _y alone
            // places it, which is what lets a paragraph go on at the top of a new page.
            line.setPosition(QPointF(0, 0));
            line.draw(&_painter, QPointF(0, _y));
            // Spacing goes only between lines: at 4 points, or 40 units, a paragraph of three
            // lines gets two gaps, 80 units.
            _y += line.height() + (i + 1 < lines.size() ? spacing : 0);
        }
        // This may push _y past the page bottom; the next line then opens a new page and the
        // leftover space is dropped.
        _y += spaceAfter * kUnitsPerPoint;
    }

private:
    void newPage()
    {
        _writer.newPage();
        _y = 0;
    }

    QPdfWriter& _writer;
    QPainter& _painter;
    double _width;
    double _height;
    double _y = 0;
};

} // namespace chapter_pdf_util_detail

QStringList ChapterPdfUtil::kaiFontCandidates()
{
    using namespace chapter_pdf_util_detail;
    QStringList paths{QStringLiteral("/usr/share/fonts/truetype/arphic/ukai.ttc")};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::FontsLocation))
        paths << folder + QStringLiteral("/ukai.ttc") << folder + QStringLiteral("/truetype/arphic/ukai.ttc");
    return paths;
}

Result<QByteArray> ChapterPdfUtil::loadKaiFont()
{
    using namespace chapter_pdf_util_detail;
    // The first file that opens wins. Its content is not checked here; familyOf reports bytes that
    // are no usable font.
    for (const QString& path : kaiFontCandidates()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return Error{QStringLiteral("找不到楷体字体")};
}

Result<QByteArray> ChapterPdfUtil::build(const QString& title, const QString& content, const QByteArray& font)
{
    using namespace chapter_pdf_util_detail;
    auto family = familyOf(font);
    if (!family.ok())
        return Error{family.error()};

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        // A4 is about 595 by 842 points, so the margins leave about 531 by 778, or 5310 by 7780
        // units, for the flow.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Pennova"));
        QPainter painter;
        if (!painter.begin(&writer))
            return Error{QStringLiteral("无法生成PDF文件")};
        painter.setPen(Qt::black);

        QFont titleFont(family.value());
        titleFont.setPointSizeF(kTitleSize);
        QFont bodyFont(family.value());
        bodyFont.setPointSizeF(kBodySize);

        Flow flow(writer, painter);
        flow.paragraph(title, titleFont, Qt::AlignLeft, kTitleSpace, 0, kTitleSpace);
        // Splitting keeps empty parts, so blank lines in the content show up as blank rows.
        for (const QString& line : content.split(QLatin1Char('\n')))
            flow.paragraph(line, bodyFont, Qt::AlignJustify, 0, kLineSpacing, kParagraphSpace);
        // Ended by hand so that a failure can be returned; the PDF in the buffer is complete only
        // after this.
        if (!painter.end())
            return Error{QStringLiteral("无法生成PDF文件")};
    }
    return bytes;
}
