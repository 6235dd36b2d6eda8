// Word documents from the packaged template.
#include "app/utils/docx_template_util.h"
#include "platform/archive/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The texts of the w:t elements of the main part, paragraph by paragraph (after the placeholder).
QStringList paragraphTexts(const QByteArray& document)
{
    QStringList out;
    QXmlStreamReader xml(document);
    QString current;
    // The text of a paragraph is gathered from its start tag to its end tag, so several runs join
    // into one string and a paragraph without text still yields an empty one.
    bool inParagraph = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == u"w:p") {
            inParagraph = true;
            current.clear();
        } else if (xml.isStartElement() && xml.qualifiedName() == u"w:t") {
            // This moves the reader to the closing w:t, so the loop carries on with whatever
            // follows the text.
            current += xml.readElementText();
        } else if (xml.isEndElement() && xml.qualifiedName() == u"w:p" && inParagraph) {
            out << current;
            inParagraph = false;
        }
    }
    // The loop also ends on malformed XML, which would otherwise look like a document with fewer
    // paragraphs.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

QList<platform::archive::ZipEntry> readDocx(const QString& path)
{
    auto entries = platform::archive::readZip(path);
    EXPECT_TRUE(entries.ok()) << (entries.ok() ? "" : entries.error().toStdString());
    // The check above does not stop the test, so an empty list is returned instead of reading the
    // value of a failed result.
    return entries.ok() ? entries.value() : QList<platform::archive::ZipEntry>();
}

QByteArray mainPart(const QString& path)
{
    for (const auto& e : readDocx(path))
        if (e.name == u"word/document.xml")
            return e.data;
    ADD_FAILURE() << "no main part";
    return {};
}

class DocxTemplateUtilTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so the default name never meets a
    // file left by another one.
    QString out(const QString& name = u"out.docx"_s) { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(DocxTemplateUtilTest, LinesBreakAtEveryKindOfLineEnd)
{
    // A break ends a line rather than separating two: "a\n" is one line and "\n" is one empty
    // line, while empty text has none. CRLF counts as a single break.
    struct Row {
        const char* what;
        QString text;
        QStringList lines;
    } rows[] = {
        {"a, empty line, b", u"a\n\nb"_s, {u"a"_s, QString(), u"b"_s}},
        {"break at the end adds no line", u"a\n"_s, {u"a"_s}},
        {"CRLF and lone CR", u"a\r\nb\rc"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"empty text", QString(), {}},
        {"only a break", u"\n"_s, {QString()}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DocxTemplateUtil::splitLines(row.text), row.lines) << row.what;
}

TEST_F(DocxTemplateUtilTest, ThreeLinesGiveThreeParagraphsTheMiddleOneEmpty)
{
    ASSERT_TRUE(DocxTemplateUtil::generateDocxFromAssets(out(), {{u"multilineText2"_s, u"a\n\nb"_s}}).ok());
    const QByteArray document = mainPart(out());
    // The comparison covers the whole main part, so it also shows that the template adds no
    // paragraphs of its own around the three.
    EXPECT_EQ(paragraphTexts(document), (QStringList{u"a"_s, QString(), u"b"_s}));
    EXPECT_FALSE(document.contains("${multilineText2}"));
    // One paragraph exactly as laid out: 12-point SimSun, the line kept with its spaces.
    EXPECT_EQ(DocxTemplateUtil::paragraphs(u"    x"_s),
              QByteArray("<w:p><w:pPr><w:bidi w:val=\"0\"/><w:rPr>"
                         "<w:rFonts w:hint=\"eastAsia\" w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"宋体\" w:cs=\"宋体\"/>"
                         "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\"/></w:rPr></w:pPr>"
                         "<w:r><w:rPr>"
                         "<w:rFonts w:hint=\"eastAsia\" w:ascii=\"宋体\" w:hAnsi=\"宋体\" w:eastAsia=\"宋体\" w:cs=\"宋体\"/>"
                         "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\"/></w:rPr>"
                         "<w:t xml:space=\"preserve\">    x</w:t></w:r>"
                         "<w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"0\"/></w:p>"));
}

TEST_F(DocxTemplateUtilTest, SpecialCharactersStayReadable)
{
    ASSERT_TRUE(DocxTemplateUtil::generateDocxFromAssets(out(), {{u"multilineText2"_s, u"1 < 2 & 3 > 2\n\"引号\""_s}}).ok());
    // Reading goes through an XML parser, which turns entities back into characters. An unescaped
    // < or & would end in a parse error or different text.
    EXPECT_EQ(paragraphTexts(mainPart(out())), (QStringList{u"1 < 2 & 3 > 2"_s, u"\"引号\""_s}));
}

TEST_F(DocxTemplateUtilTest, EveryPlaceholderIsReplacedAndUnknownOnesStay)
{
    // The key k occurs twice and must be replaced twice; ${other} has no value and stays; the
    // value for absent has no placeholder and changes nothing.
    const QByteArray document = "<w:body>${k}<w:p/>${k}${other}</w:body>";
    const QByteArray replaced = DocxTemplateUtil::replacePlaceholders(document, {{u"k"_s, u"x"_s}, {u"absent"_s, u"y"_s}});
    EXPECT_EQ(replaced.count("<w:t xml:space=\"preserve\">x</w:t>"), 2);
    EXPECT_TRUE(replaced.contains("${other}"));
    EXPECT_FALSE(replaced.contains("${k}"));
}

TEST_F(DocxTemplateUtilTest, OutputHoldsEveryTemplatePartAndNothingElse)
{
    ASSERT_TRUE(DocxTemplateUtil::generateDocxFromAssets(out(), {{u"multilineText2"_s, u"正文"_s}}).ok());
    QStringList names;
    for (const auto& e : readDocx(out())) {
        names << e.name;
        // Directory entries are not expected in the package, just the parts themselves.
        EXPECT_FALSE(e.isDir) << e.name.toStdString();
    }
    EXPECT_TRUE(names.contains(u"[Content_Types].xml"_s));
    EXPECT_TRUE(names.contains(u"_rels/.rels"_s));
    EXPECT_TRUE(names.contains(u"word/document.xml"_s));
    EXPECT_FALSE(names.join(u' ').contains(u"temp_template"_s));
    // Nothing but the document is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{u"out.docx"_s});
}

TEST_F(DocxTemplateUtilTest, FailedWriteLeavesNoFileAndKeepsTheOldOne)
{
    // A target whose folder cannot hold files (a plain file stands where the folder should be).
    QFile blocker(dir.filePath(u"notafolder"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Creating book.docx below a plain file cannot succeed, so this call has to report the
    // failure.
    EXPECT_FALSE(DocxTemplateUtil::generateDocxFromAssets(blocker.fileName() + u"/book.docx"_s,
                                                          {{u"multilineText2"_s, u"正文"_s}})
                     .ok());
    // Hidden entries are listed as well, so a leftover temporary file with a dotted name would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{u"notafolder"_s});

    // A template without a main part: the old document stays as it was.
    QFile old(out());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // This archive is a valid ZIP but has no word/document.xml, so the failure must come from the
    // missing part and not from unreadable bytes.
    platform::archive::ZipWriter bad(dir.filePath(u"bad.docx"_s));
    ASSERT_TRUE(bad.open().ok());
    ASSERT_TRUE(bad.addFile(u"[Content_Types].xml"_s, "<Types/>").ok());
    ASSERT_TRUE(bad.commit().ok());
    QFile badFile(dir.filePath(u"bad.docx"_s));
    ASSERT_TRUE(badFile.open(QIODevice::ReadOnly));
    // The target already exists here. Reading "old" back afterwards shows that the failed call
    // neither emptied nor replaced it.
    EXPECT_FALSE(DocxTemplateUtil::generateDocx(badFile.readAll(), out(), {{u"multilineText2"_s, u"x"_s}}).ok());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(DocxTemplateUtilTest, LibreOfficeConvertsTheDocumentToPdf)
{
    const QString office = QStandardPaths::findExecutable(u"libreoffice"_s);
    // A missing LibreOffice fails the test instead of skipping it.
    ASSERT_FALSE(office.isEmpty()) << "libreoffice is not installed (scripts/setup installs it)";
    const QString text = u"\n\n\n    《长夜》来自：青山\n\n\n===第一卷 第1章 开端===\n\n天亮了。\n    他走了。 <&>\n\n"_s;
    ASSERT_TRUE(DocxTemplateUtil::generateDocxFromAssets(out(u"长夜.docx"_s), {{u"multilineText2"_s, text}}).ok());

    // A profile of its own keeps the run apart from the user's settings and from an office
    // instance that is already open, which could otherwise take over the request.
    QTemporaryDir profile;
    QTemporaryDir converted;
    QProcess process;
    // Error output joins the normal output, so the report printed on a failure holds both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The office suite's certificate store drops files into its working folder: keep them in the profile.
    process.setWorkingDirectory(profile.path());
    process.start(office, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(), u"--headless"_s,
                           u"--norestore"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, converted.path(),
                           out(u"长夜.docx"_s)});
    // The limit is in milliseconds, so the conversion gets five minutes.
    ASSERT_TRUE(process.waitForFinished(300000)) << "libreoffice did not finish";
    const QString report = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitCode(), 0) << report.toStdString();
    // The converter keeps the base name and changes the extension, so 长夜.docx becomes 长夜.pdf in
    // the output folder.
    const QFileInfo pdf(converted.filePath(u"长夜.pdf"_s));
    ASSERT_TRUE(pdf.isFile()) << report.toStdString();
    // The size check rules out an empty or stub file; it says nothing about the layout.
    EXPECT_GT(pdf.size(), 1000);
}

} // namespace
