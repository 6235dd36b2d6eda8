// Exporting the open chapter: the format sheet, the offered file name, writing and cancelling.
#include "app/pages/my_book/edit_chapter/chapter_export_flow.h"
#include "support/fake_data_access_context.h"
#include "app/pages/my_book/export_flow_support.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"

#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using export_flow_test::lastToast;
using export_flow_test::read;

// Runs the export with a faked desktop, so file dialogs are answered by the test. The flow gets
// its chapter through three functions that read hasChapter, title and content when called, which
// lets a test change these members after SetUp. openResult and openLongPicture are replaced by
// recorders: opened holds the written paths, and longPictures holds title and content joined by a
// bar.
class ChapterExportFlowTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        RvMultiClickUtil::reset();
        desktop.install();
        ctx.setLocal(QDate(2025, 3, 5), QTime(14, 7, 9));
        flow = std::make_unique<ChapterExportFlow>(ChapterExportFlow::Source{
            [this] { return hasChapter; }, [this] { return title; }, [this] { return content; }});
        flow->openResult = [this](const QString& path) { opened << path; };
        flow->openLongPicture = [this](const QString& t, const QString& c) { longPictures << t + u"|"_s + c; };
    }

    QStringList filesInFolder() const { return export_flow_test::entries(folder.path()); }

    FakeDataAccessContext ctx;
    fakes::FakeDesktop desktop;
    QTemporaryDir folder;
    std::unique_ptr<ChapterExportFlow> flow;
    bool hasChapter = true;
    QString title = u"第一章"_s;
    // Each paragraph starts with two ideographic spaces and an empty line lies between them, so a
    // text export that trimmed or joined lines would be noticed.
    QString content = u"\u3000\u3000天亮了。\n\n\u3000\u3000他走了。"_s;
    QStringList opened, longPictures;
};

TEST_F(ChapterExportFlowTest, OfferedFileNameIsTheTitleAndTheLocalTime)
{
    // A name is the title, an underscore, the local time and the extension, with month 3 padded to
    // 03月 and second 9 to 09秒. An empty title leaves the underscore in front, and the slash in 上/下
    // comes out as an underscore too.
    struct Row {
        const char* what;
        QString title;
        QString extension;
        QString expected;
    } rows[] = {
        {"nominal", u"第一章"_s, u".txt"_s, u"第一章_2025年03月05日14时07分09秒.txt"_s},
        {"empty title begins with _", QString(), u".pdf"_s, u"_2025年03月05日14时07分09秒.pdf"_s},
        {"a slash in the title stays in the name", u"上/下"_s, u".docx"_s, u"上_下_2025年03月05日14时07分09秒.docx"_s},
    };
    const QDateTime local(QDate(2025, 3, 5), QTime(14, 7, 9), FakeDataAccessContext::zone());
    for (const Row& row : rows)
        EXPECT_EQ(ChapterExportFlow::exportFileName(row.title, local, row.extension), row.expected) << row.what;

    // The flow reads the application clock: 23:05:01 on the last day of the year.
    ctx.setLocal(QDate(2024, 12, 31), QTime(23, 5, 1));
    flow->saveToTxt();
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].kind, u"save"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"导出章节"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"第一章_2024年12月31日23时05分01秒.txt"_s);
}

TEST_F(ChapterExportFlowTest, TxtHoldsTitleTwoBreaksAndTheContentAsTyped)
{
    const QString path = folder.filePath(u"out.txt"_s);
    desktop.fileDialogs->answers = {path};
    flow->saveToTxt();
    // The comparison covers every byte, so the file is plain UTF-8 without a byte order mark, and
    // the ideographic spaces stay.
    EXPECT_EQ(read(path), (title + u"\n\n"_s + content).toUtf8());
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(opened, QStringList{path});

    // An empty chapter: the title and two line breaks; an existing file is replaced.
    content.clear();
    // The same path again: the new text is shorter, so any rest of the old file would show in the
    // comparison.
    desktop.fileDialogs->answers = {path};
    flow->saveToTxt();
    EXPECT_EQ(read(path), QByteArray("第一章\n\n"));
}

TEST_F(ChapterExportFlowTest, CancelledDialogWritesNothing)
{
    // Keeps the dialog open until answer() is called, which gives the test a moment to look at the
    // overlay in between. Answering with nullopt stands for cancelling.
    desktop.fileDialogs->holdAnswers = true;
    flow->saveToWord();
    ASSERT_TRUE(desktop.fileDialogs->isOpen());
    EXPECT_NE(overlay->loading(), nullptr); // the overlay stays up while the dialog is open
    desktop.fileDialogs->answer(std::nullopt);
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(lastToast(), u"已取消导出"_s);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ChapterExportFlowTest, UnwritableTargetLeavesNothingAndSaysSo)
{
    // A plain file stands where the target path needs a folder, so creating file/chapter.txt fails
    // on the file system itself and not by a permission, which some accounts could bypass.
    QFile blocker(folder.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = blocker.fileName() + u"/chapter.txt"_s;

    desktop.fileDialogs->answers = {target};
    flow->saveToTxt();
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(lastToast(), u"导出失败，请重试"_s);

    // Word shows nothing further on failure, but the overlay closes.
    RvToast::showNormal(u"之前"_s);
    desktop.fileDialogs->answers = {blocker.fileName() + u"/chapter.docx"_s};
    flow->saveToWord();
    EXPECT_EQ(overlay->loading(), nullptr);
    // The toast shown just before serves as a marker: still being the last one proves that the
    // Word export added none.
    EXPECT_EQ(lastToast(), u"之前"_s);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(filesInFolder(), QStringList{u"file"_s});
}

TEST_F(ChapterExportFlowTest, WordAndPdfWriteTheirDocuments)
{
    const QString docx = folder.filePath(u"c.docx"_s);
    const QString pdf = folder.filePath(u"c.pdf"_s);
    // Answers are used in order, so the Word export gets the first path and the PDF export the
    // second.
    desktop.fileDialogs->answers = {docx, pdf};
    flow->saveToWord();
    flow->saveToPdf();
    // A .docx file is a ZIP archive and so begins with the ZIP signature; a PDF begins with its
    // own header. The contents beyond that are not compared.
    EXPECT_TRUE(read(docx).startsWith("PK\x03\x04"));
    EXPECT_TRUE(read(pdf).startsWith("%PDF-"));
    EXPECT_EQ(opened, (QStringList{docx, pdf}));
    EXPECT_EQ(desktop.fileDialogs->requests[1].fileName, u"第一章_2025年03月05日14时07分09秒.pdf"_s);
}

TEST_F(ChapterExportFlowTest, SheetNeedsAnOpenChapterAndOffersFourFormats)
{
    hasChapter = false;
    flow->exportToFile();
    EXPECT_EQ(lastToast(), u"请先打开一个章节"_s);
    EXPECT_EQ(overlay->topRoute(), nullptr);

    hasChapter = true;
    flow->exportToFile();
    RvModalRoute* route = overlay->topRoute();
    ASSERT_NE(route, nullptr);
    auto* sheet = qobject_cast<RvActionListBottomSheet*>(route->content());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->titleLabel(), nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), u"导出为"_s);
    QStringList labels;
    for (RvInkWell* row : sheet->rows())
        labels << row->findChild<QLabel*>()->text();
    EXPECT_EQ(labels, (QStringList{u"TXT(.txt)"_s, u"PDF(.pdf)"_s, u"Word(.docx)"_s, u"长图(.png)"_s}));
    // The fourth row is the long picture, which is handed to openLongPicture and leaves no loading
    // overlay.
    QTest::mouseClick(sheet->rows()[3], Qt::LeftButton, {}, sheet->rows()[3]->rect().center());
    EXPECT_EQ(longPictures, QStringList{title + u"|"_s + content});
    EXPECT_EQ(overlay->loading(), nullptr);
}

} // namespace
