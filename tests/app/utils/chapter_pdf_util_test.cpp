// The PDF form of a chapter, checked with poppler's tools: the Kai font embedded, the text there.
#include "app/utils/chapter_pdf_util.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Loads the Kai font before each test; if that fails, the fatal assertion in SetUp keeps the test
// body from running. Each test gets its own temporary directory, which is removed along with the
// fixture.
class ChapterPdfUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto loaded = ChapterPdfUtil::loadKaiFont();
        ASSERT_TRUE(loaded.ok()) << "fonts-arphic-ukai is not installed (scripts/setup installs it)";
        font = loaded.value();
    }

    // Writes the document and runs a poppler tool on it; its standard output.
    QString poppler(const QString& tool, const QByteArray& pdf, QStringList arguments = {})
    {
        const QString program = QStandardPaths::findExecutable(tool);
        EXPECT_FALSE(program.isEmpty()) << tool.toStdString() << " is missing (poppler-utils, scripts/setup)";
        // The same file name serves every call, so a later call overwrites the earlier PDF; the
        // tool has finished by then.
        const QString path = dir.filePath(u"chapter.pdf"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        // The path follows the options, and for pdftotext the output name must come after it.
        // Without the "-" the text would go to a file beside the PDF and the returned string would
        // be empty.
        arguments << path;
        if (tool == u"pdftotext")
            arguments << u"-"_s; // to standard output
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Reads the count after the six characters of "Pages:". Without such a line it gives -1, which
    // fails the page checks in these tests.
    int pages(const QByteArray& pdf)
    {
        const QString info = poppler(u"pdfinfo"_s, pdf);
        for (const QString& line : info.split(u'\n'))
            if (line.startsWith(u"Pages:"_s))
                return line.mid(6).trimmed().toInt();
        return -1;
    }

    QByteArray font;
    QTemporaryDir dir;
};

TEST_F(ChapterPdfUtilTest, ChineseChapterRendersWithTheKaiFontEmbedded)
{
    const auto pdf = ChapterPdfUtil::build(u"第一章 开端"_s, u"\u3000\u3000天亮了。\n\n\u3000\u3000他走了，没有回头。"_s, font);
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    ASSERT_TRUE(pdf.value().startsWith("%PDF-"));

    // pdffonts: name, type, encoding, emb, sub, uni, object, id.
    const QStringList fonts = poppler(u"pdffonts"_s, pdf.value()).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // The two lines cut off above are the column titles and the dashes, so an empty list means the
    // PDF names no font at all.
    ASSERT_FALSE(fonts.isEmpty());
    bool kaiEmbedded = false;
    for (const QString& line : fonts) {
        // Columns are counted from the end because a type such as "CID TrueType" splits in two.
        // For "X CID TrueType Identity-H yes yes yes 8 0" there are 9 columns, and 9 - 5 = 4 is
        // the emb one. The size check keeps the index from going negative.
        const QStringList columns = line.simplified().split(u' ');
        const bool embedded = columns.size() >= 5 && columns[columns.size() - 5] == u"yes";
        EXPECT_TRUE(embedded) << line.toStdString();
        kaiEmbedded = kaiEmbedded || (embedded && line.contains(u"UKai"_s, Qt::CaseInsensitive));
    }
    EXPECT_TRUE(kaiEmbedded) << fonts.join(u'\n').toStdString();

    const QString text = poppler(u"pdftotext"_s, pdf.value(), {u"-enc"_s, u"UTF-8"_s, u"-layout"_s});
    EXPECT_TRUE(text.contains(u"第一章 开端"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"天亮了。"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"他走了，没有回头。"_s)) << text.toStdString();
    EXPECT_EQ(pages(pdf.value()), 1);
}

TEST_F(ChapterPdfUtilTest, LongChapterFlowsOntoFurtherA4Pages)
{
    QStringList lines;
    // Each paragraph has 120 characters plus its 4 or 5 character label, so it needs about four
    // lines and the chapter about 160.
    for (int i = 0; i < 40; ++i)
        lines << u"第%1段"_s.arg(i) + QString(120, u'字');
    const auto pdf = ChapterPdfUtil::build(u"长章"_s, lines.join(u'\n'), font);
    ASSERT_TRUE(pdf.ok());
    // About 4 lines of 33 characters per paragraph, 40 paragraphs: several pages.
    EXPECT_GE(pages(pdf.value()), 4);
    const QString info = poppler(u"pdfinfo"_s, pdf.value());
    EXPECT_TRUE(info.contains(u"595 x 842 pts (A4)"_s)) << info.toStdString();
    const QString text = poppler(u"pdftotext"_s, pdf.value(), {u"-enc"_s, u"UTF-8"_s});
    // The loop ends at 39, so finding this label shows that the last paragraph was not cut off at
    // a page end.
    EXPECT_TRUE(text.contains(u"第39段"_s));
}

// A null text is valid input: the title still makes a page, and the result is not an error.
TEST_F(ChapterPdfUtilTest, EmptyChapterGivesTheTitleOnOnePage)
{
    const auto pdf = ChapterPdfUtil::build(u"空章"_s, QString(), font);
    ASSERT_TRUE(pdf.ok());
    EXPECT_EQ(pages(pdf.value()), 1);
    EXPECT_TRUE(poppler(u"pdftotext"_s, pdf.value(), {u"-enc"_s, u"UTF-8"_s}).contains(u"空章"_s));
}

// Unusable font data has to come back as a failed result, which callers can test with ok().
TEST_F(ChapterPdfUtilTest, BytesThatAreNoFontAreRefused)
{
    EXPECT_FALSE(ChapterPdfUtil::build(u"x"_s, u"y"_s, QByteArray("no font")).ok());
}

} // namespace
