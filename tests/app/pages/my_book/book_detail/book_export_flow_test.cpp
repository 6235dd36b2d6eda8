// Exporting a book: format sheet, options dialog, save dialog, the written file and its name.
#include "app/pages/my_book/book_detail/book_export_flow.h"
#include "app/pages/my_book/book_detail/export_options_view.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/form/rv_switcher_item_view.h"
#include "lumenkit/widgets/button/rv_switch_button.h"
#include "support/overlay_fixture.h"
#include "app/utils/epub_test_support.h"
#include "app/utils/export_book_fixture.h"
#include "app/pages/my_book/export_flow_support.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"

#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "platform/archive/zip_archive.h"
#include "platform/state/navigator.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

using export_flow_test::lastToast;
using export_flow_test::read;

// Runs the export in a real window with the save dialog replaced by a fake that returns prepared
// answers. The stored book comes from the base fixture; the fields here hold the window, the flow
// under test and the paths it asked to open.
class BookExportFlowTest : public ExportBookTest {
protected:
    void SetUp() override
    {
        ExportBookTest::SetUp();
        RvMultiClickUtil::reset();
        // The root is static and outlives a test, so it is cleared before the new window is built
        // and set again once the navigator has its page.
        platform::state::Navigator::setRoot(nullptr);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* navigator = new platform::state::Navigator(nullptr, host.get());
        layout->addWidget(navigator);
        navigator->pushPage(new QWidget, u"/BookDetail"_s);
        platform::state::Navigator::setRoot(navigator);
        overlay = new RvOverlayHost(host.get());
        host->resize(1280, 800);
        host->show();
        // Several tests depend on keyboard focus, which needs a window that is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        desktop.install();

        bookId = addLongNight();
        // The book is looked up whenever the flow calls this, not kept from now, so a test that
        // deletes it sees the flow meet a missing book.
        flow = std::make_unique<BookExportFlow>([this] { return book(bookId); });
        // Finished files are noted here instead of being opened in another program.
        flow->openResult = [this](const QString& path) { opened << path; };
    }
    // The flow goes first. The static root is cleared before the host is destroyed, since the
    // navigator sits in the host's layout and is deleted with it; the other order would leave the
    // root dangling for a moment.
    void TearDown() override
    {
        flow.reset();
        platform::state::Navigator::setRoot(nullptr);
        host.reset();
        ExportBookTest::TearDown();
    }

    // Looks only at the topmost route and returns null if there is none or its content is another
    // kind of view.
    template <class View>
    View* top() const
    {
        RvModalRoute* route = overlay->topRoute();
        return route ? qobject_cast<View*>(route->content()) : nullptr;
    }
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // The whole-book flow up to the options dialog of a format, chosen in the format sheet.
    RvCustomDialog* openOptions(int format)
    {
        flow->exportFullBook();
        auto* sheet = top<RvActionListBottomSheet>();
        if (!sheet)
            return nullptr;
        // The format number serves as the row index, so this relies on the sheet listing the
        // formats in the order of their values.
        tap(sheet->rows()[format]);
        return top<RvCustomDialog>();
    }
    QStringList filesInFolder() const { return export_flow_test::entries(folder.path()); }

    std::unique_ptr<QWidget> host;
    RvOverlayHost* overlay = nullptr;
    fakes::FakeDesktop desktop;
    QTemporaryDir folder;
    qint64 bookId = 0;
    std::unique_ptr<BookExportFlow> flow;
    QStringList opened;
};

// The pattern is 《book》(volume)[author] plus extension. A volume without a name drops its round
// brackets, whereas a missing author leaves the square ones empty. Slash, backslash and colon each
// become an underscore, so 上/下 turns into 上_下 and cannot split the path.
TEST_F(BookExportFlowTest, DefaultFileNames)
{
    struct Row {
        const char* what;
        QString name;
        std::optional<QString> author;
        QString juanName;
        bool withJuan;
        QString expected;
    } rows[] = {
        {"whole book", u"长夜"_s, u"青山"_s, QString(), false, u"《长夜》[青山].txt"_s},
        {"one volume", u"长夜"_s, u"青山"_s, u"第一卷"_s, true, u"《长夜》(第一卷)[青山].txt"_s},
        {"volume without name", u"长夜"_s, u"青山"_s, QString(), true, u"《长夜》[青山].txt"_s},
        {"no author: empty brackets", u"长夜"_s, std::nullopt, QString(), false, u"《长夜》[].txt"_s},
        {"slashes never make a folder", u"上/下"_s, u"a\\b"_s, u"卷:一"_s, true, u"《上_下》(卷_一)[a_b].txt"_s},
    };
    for (const Row& row : rows) {
        WriteBookBox b;
        b.name = row.name;
        b.author = row.author;
        // Stays empty for a whole-book row; only withJuan gives it a value, which separates "no
        // volume" from "a volume without a name".
        std::optional<WriteJuanBox> j;
        if (row.withJuan) {
            j = WriteJuanBox{};
            j->name = row.juanName;
        }
        EXPECT_EQ(BookExportFlow::defaultFileName(b, j, u".txt"_s), row.expected) << row.what;
    }
}

// Goes the whole way by mouse, from the sheet over the switches and the save dialog to the written
// bytes.
TEST_F(BookExportFlowTest, TxtChosenInTheSheetWithOptionsWritesTheBook)
{
    const QString path = folder.filePath(u"长夜.txt"_s);
    // Set before the flow starts, because the fake save dialog answers from this list when it is
    // asked.
    desktop.fileDialogs->answers = {path};
    flow->exportFullBook();
    auto* sheet = top<RvActionListBottomSheet>();
    ASSERT_NE(sheet, nullptr);
    QStringList labels;
    for (RvInkWell* row : sheet->rows())
        labels << row->findChild<QLabel*>()->text();
    EXPECT_EQ(labels, (QStringList{u"TXT(.txt)"_s, u"Epub(.epub)"_s, u"Word(.docx)"_s}));
    tap(sheet->rows()[0]);

    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChildren<QLabel*>().size() > 0);
    auto* body = qobject_cast<ExportOptionsView*>(dialog->content());
    ASSERT_NE(body, nullptr);
    const auto equals = RvFormUtil::findEntityByItemId(body->form(), u"item1"_s);
    const auto juanName = RvFormUtil::findEntityByItemId(body->form(), u"item2"_s);
    ASSERT_TRUE(equals && juanName);
    EXPECT_EQ(equals->title, u"章节名前后使用\"===\"拼接"_s);
    EXPECT_EQ(juanName->title, u"章节名前插入分卷名"_s);
    EXPECT_EQ(equals->itemType, ItemType::switcher);
    EXPECT_TRUE(equals->checked && juanName->checked);
    // The form entity keeps a pointer to the widget that shows it, which is how the test gets from
    // an item id to something it can click.
    auto* juanNameRow = qobject_cast<RvSwitcherItemView*>(juanName->widgetState.data());
    ASSERT_NE(juanNameRow, nullptr);
    // Turns off the volume name and leaves the "===" on, so that the two options can be told apart
    // in the output.
    tap(juanNameRow->tapTarget());
    EXPECT_FALSE(juanName->checked);
    tap(dialog->rightWell());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));

    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"导出电子书"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"《长夜》[青山].txt"_s);
    EXPECT_TRUE(desktop.fileDialogs->requests[0].extensions.isEmpty());
    // Compared in full, so blank lines and indents count as well. The heading reads ===第1章 开端===,
    // without 第一卷 in front, as the second switch was turned off.
    EXPECT_EQ(read(path), u"\n\n\n    《长夜》来自：青山\n\n\n简介：\n    少年出山。\n\n\n===第1章 开端===\n\n天亮了。\n    他走了。\n\n"_s.toUtf8());
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(opened, QStringList{path});
}

// EPUB has a single switch for the volume level in its contents; TXT and Word share the same two.
// Leaving with Esc must end the flow before a save dialog is asked for.
TEST_F(BookExportFlowTest, EachFormatAsksItsOwnSwitchesAndEscEndsTheFlow)
{
    struct Row {
        QString itemId;
        QString title;
    };
    struct Case {
        int format;
        QString title;
        QList<Row> rows;
    };
    const Case cases[] = {
        {BookExportFlow::Txt,
         u"合并导出电子书(txt)"_s,
         {{u"item1"_s, u"章节名前后使用\"===\"拼接"_s}, {u"item2"_s, u"章节名前插入分卷名"_s}}},
        {BookExportFlow::Epub, u"合并导出电子书(epub)"_s, {{u"item1"_s, u"带分卷目录导出"_s}}},
        {BookExportFlow::Docx,
         u"合并导出电子书(word)"_s,
         {{u"item1"_s, u"章节名前后使用\"===\"拼接"_s}, {u"item2"_s, u"章节名前插入分卷名"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        auto* dialog = openOptions(c.format);
        ASSERT_NE(dialog, nullptr);
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(c.title));
        auto* body = qobject_cast<ExportOptionsView*>(dialog->content());
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->form().size(), c.rows.size());
        for (int i = 0; i < c.rows.size(); ++i) {
            // Compared by position, so the order of the switches is fixed along with their ids and
            // titles.
            const auto& entity = body->form()[i];
            EXPECT_EQ(entity->itemId, c.rows[i].itemId);
            EXPECT_EQ(entity->title, c.rows[i].title);
            EXPECT_EQ(entity->itemType, ItemType::switcher);
            auto* row = qobject_cast<RvSwitcherItemView*>(entity->widgetState.data());
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->switchButton()->isChecked()) << "every option starts on";
        }
        if (c.format == BookExportFlow::Txt)
            saveScreenshot(host.get(), u"export_options_txt"_s);

        // The key goes to whichever widget has the focus, as it would for a user, so this also
        // shows that the dialog took the focus when it opened.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(overlay->topRoute(), nullptr);
    }
    EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty()) << "Esc exports nothing";
    EXPECT_EQ(overlay->loading(), nullptr);
}

// The opposite choice to the mouse test: "===" off and the volume name on, giving the heading 第一卷
// 第1章 开端.
TEST_F(BookExportFlowTest, KeyboardAloneSwitchesAnOptionOffAndExports)
{
    const QString path = folder.filePath(u"长夜.txt"_s);
    desktop.fileDialogs->answers = {path};
    ASSERT_NE(openOptions(BookExportFlow::Txt), nullptr);

    // Tab reaches the first switch row, Space turns "===" off, Enter confirms.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* row = qobject_cast<RvSwitcherItemView*>(QApplication::focusWidget());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->entity()->itemId, u"item1"_s);
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_FALSE(row->switchButton()->isChecked());
    // Return is pressed on the switch row itself, so the row must let it through to the dialog as
    // a confirmation.
    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));
    EXPECT_TRUE(read(path).contains(u"\n\n\n第一卷 第1章 开端\n\n"_s.toUtf8()));
    EXPECT_FALSE(read(path).contains("==="));
}

TEST_F(BookExportFlowTest, EpubOfOneVolumePassesEpubcheck)
{
    const qint64 second = addJuan(bookId, u"第二卷"_s);
    // The title contains & and angle brackets, which have to be escaped in XML for the EPUB to
    // pass the check below.
    addChapter(bookId, second, u"第2章 A&B <1>"_s, u"\u3000\u3000又一天。"_s);
    const QString path = folder.filePath(u"book.epub"_s);
    desktop.fileDialogs->answers = {path};
    bool done = false;
    BookExportFlow::Options options;
    // Naming a volume limits the export to it and also puts its name into the proposed file name.
    options.juanBox = juan(bookId, second);
    flow->exportBook(BookExportFlow::Epub, options, [&] { done = true; });
    // Read straight after the call without waiting: the completion callback has run by the time
    // exportBook returns.
    EXPECT_TRUE(done);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"《长夜》(第二卷)[青山].epub"_s);
    const QByteArray bytes = read(path);
    ASSERT_FALSE(bytes.isEmpty());
    const QString failure = epub_test::epubcheckFailure(path);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();

    // That volume only, titled with the book's name, with the introduction.
    const auto entries = platform::archive::readZipBytes(bytes);
    ASSERT_TRUE(entries.ok());
    QString opf;
    for (const auto& e : entries.value())
        if (e.name == u"OEBPS/content.opf")
            opf = QString::fromUtf8(e.data);
    EXPECT_TRUE(opf.contains(u">长夜</dc:title>"_s));
    EXPECT_EQ(epub_test::itemRefs(opf).size(), 4); // cover, introduction, volume, its chapter
    // The chapter of the first volume must not appear in the package list.
    EXPECT_FALSE(opf.contains(u"第1章"_s));
}

// Calls the export with default options and no options dialog. The heading ===第一卷 第1章 开端=== shows
// that both switches are on by default.
TEST_F(BookExportFlowTest, WordDocumentOfTheWholeBook)
{
    const QString path = folder.filePath(u"book.docx"_s);
    desktop.fileDialogs->answers = {path};
    flow->exportBook(BookExportFlow::Docx, {});
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"《长夜》[青山].docx"_s);
    const auto entries = platform::archive::readZip(path);
    ASSERT_TRUE(entries.ok());
    QByteArray document;
    for (const auto& e : entries.value())
        if (e.name == u"word/document.xml")
            document = e.data;
    EXPECT_TRUE(document.contains("===第一卷 第1章 开端==="));
    EXPECT_EQ(opened, QStringList{path});
}

// Cancelling and failing differ only in the toast. In both cases the completion callback runs, the
// loading overlay closes, nothing is opened and the folder is unchanged.
TEST_F(BookExportFlowTest, CancelOrFailureWritesNothingAndClosesTheOverlay)
{
    struct Row {
        const char* what;
        int format;
        bool cancel;
        QString toast;
    } rows[] = {
        {"TXT cancelled", BookExportFlow::Txt, true, u"已取消导出"_s},
        {"EPUB cancelled", BookExportFlow::Epub, true, u"已取消导出"_s},
        {"DOCX cancelled", BookExportFlow::Docx, true, u"已取消导出"_s},
        {"TXT into a folder that is a file", BookExportFlow::Txt, false, u"导出失败，请重试"_s},
        {"EPUB into a folder that is a file", BookExportFlow::Epub, false, u"导出失败，请重试"_s},
        {"DOCX into a folder that is a file", BookExportFlow::Docx, false, u"导出失败，请重试"_s},
    };
    // An ordinary file is used as if it were a folder: a path below it, file/out, cannot be
    // created, which forces a write error.
    QFile blocker(folder.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const Row& row : rows) {
        // An empty optional is the fake's way of saying that the user closed the save dialog
        // without a choice.
        desktop.fileDialogs->answers = {row.cancel ? std::nullopt : std::optional<QString>(blocker.fileName() + u"/out"_s)};
        bool done = false;
        flow->exportBook(row.format, {}, [&] { done = true; });
        EXPECT_TRUE(done) << row.what;
        EXPECT_EQ(overlay->loading(), nullptr) << row.what;
        EXPECT_EQ(lastToast(), row.toast) << row.what;
        // Just the blocking file is there, so no half-written export was left behind.
        EXPECT_EQ(filesInFolder(), QStringList{u"file"_s}) << row.what;
    }
    EXPECT_TRUE(opened.isEmpty());
}

// The book is read before a place to save is asked for, so a deleted one ends in the failure toast
// and the user never picks a file in vain.
TEST_F(BookExportFlowTest, BookNoLongerStoredFailsBeforeTheDialog)
{
    must(WriteBookDao::deleteBook(bookId));
    for (int format : {BookExportFlow::Txt, BookExportFlow::Epub, BookExportFlow::Docx}) {
        flow->exportBook(format, {});
        EXPECT_EQ(lastToast(), u"导出失败，请重试"_s) << format;
        EXPECT_EQ(overlay->loading(), nullptr) << format;
    }
    EXPECT_TRUE(desktop.fileDialogs->requests.isEmpty());
}

} // namespace
