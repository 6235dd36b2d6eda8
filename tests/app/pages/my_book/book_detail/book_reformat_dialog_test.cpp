// Whole-book typesetting: the form's rows and where they start, the options read by item id, and
// what confirming, Enter, cancelling and Esc do to the book.
#include "app/pages/my_book/book_detail/book_reformat_dialog.h"

#include "app/config/app_settings.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_switch_button.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/form/rv_form_label.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "lumenkit/widgets/form/rv_select_item_view.h"
#include "lumenkit/widgets/form/rv_switcher_item_view.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Runs the typesetting dialog against a preference store in a temporary folder, a test database
// and an overlay that holds the open dialogs. Values written through WriteSpUtil and AppSettings
// become form rows, readOptions turns the rows back into WriteFormatUtil options, and confirming
// applies those options to the stored chapters. The helpers start from the top dialog and find
// rows by item id, so they return null instead of failing when nothing fits. RvGlobal has to be
// initialised before a preference is written or read, so SetUp does it ahead of the test body.
class BookReformatDialogTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        // A failed ASSERT leaves SetUp at once and the test body is then skipped, so the store is
        // not initialised on an invalid path.
        ASSERT_TRUE(prefsFolder.isValid());
        ASSERT_TRUE(RvGlobal::init(prefsFolder.path()).ok());
    }
    void TearDown() override
    {
        // The store is let go before the base fixture comes down, and before prefsFolder,
        // destroyed with the fixture object, deletes the directory it points into.
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Gives the raw bytes of the store file, or an empty array when it cannot be opened. Two
    // failed reads would compare equal, so a caller comparing before and after must first check
    // that the earlier result is not empty.
    QByteArray preferencesFile() const
    {
        QFile file(prefsFolder.filePath(RvGlobal::storeFileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The form of the open dialog.
    const RvFormEntities* shownForm() const
    {
        // Null passes through each step: no dialog on top, or a dialog whose content is another
        // widget, ends in a null form. The pointer leads into the open dialog, so do not keep it
        // after the dialog closes.
        auto* dialog = top<RvCustomDialog>();
        auto* body = dialog ? qobject_cast<BookReformatDialog*>(dialog->content()) : nullptr;
        return body ? &body->form() : nullptr;
    }
    // Goes from the item id to the form entity and on to the widget recorded in its widgetState.
    // The result is null when no form is open, the id is unknown, no widget is recorded or the
    // widget is not a View.
    template <class View>
    View* rowView(const char* itemId) const
    {
        const RvFormEntities* form = shownForm();
        const auto entity = form ? RvFormUtil::findEntityByItemId(*form, QString::fromLatin1(itemId)) : nullptr;
        return entity ? qobject_cast<View*>(entity->widgetState.data()) : nullptr;
    }

    QTemporaryDir prefsFolder;
    AppSettings settings;
};

TEST(BookReformatDialogText, BlankLinesRowTextFollowsTheValue)
{
    // Both negative values share the "left alone" text, 0 has a wording of its own, and a positive
    // count is put into the sentence, as 4 in "段落间空 4 行".
    const std::pair<int, QString> cases[] = {
        {-3, u"段落间不处理空行"_s}, {-1, u"段落间不处理空行"_s}, {0, u"段落间无空行"_s},
        {1, u"段落间空 1 行"_s},     {4, u"段落间空 4 行"_s},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(BookReformatDialog::blankLinesRowText(value), text) << value;
    // The picker's six choices, and the row text after each pick, agree with the opening text.
    for (const auto& [value, label] : BookReformatDialog::blankLineChoices())
        EXPECT_EQ(u"段落间"_s + label, BookReformatDialog::blankLinesRowText(value)) << value;
}

TEST_F(BookReformatDialogTest, RowsStartFromThePreferencesAndTheHeldBlankLines)
{
    struct Case {
        const char* what;
        std::optional<bool> indent, removeSpace, chEnSpace; // none: the preference was never set
        qint64 lines;
        bool shownIndent, shownRemoveSpace, shownChEnSpace;
        QString shownLines;
    };
    // The order matters: the store lives through the whole loop, so the case that expects defaults
    // must run before the others write their preferences.
    const Case cases[] = {
        {"nothing stored: the preferences' defaults", {}, {}, {}, 0, true, false, true, u"段落间无空行"_s},
        {"each preference turned the other way", false, true, false, 2, false, true, false, u"段落间空 2 行"_s},
        {"blank lines left alone", true, false, true, -1, true, false, true, u"段落间不处理空行"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional writes nothing, so the read meets a missing key and not a stored value
        // that happens to equal the default.
        if (c.indent)
            ASSERT_TRUE(WriteSpUtil::setFormatIndent(*c.indent).ok());
        if (c.removeSpace)
            ASSERT_TRUE(WriteSpUtil::setAutoRemoveSpace(*c.removeSpace).ok());
        if (c.chEnSpace)
            ASSERT_TRUE(WriteSpUtil::setAutoChEnSpace(*c.chEnSpace).ok());
        // Unlike the three switches, the line count is written in each round, also in the one
        // called "nothing stored".
        ASSERT_TRUE(settings.setFormatLines(c.lines).ok());

        const RvFormEntities form = BookReformatDialog::buildForm(settings);
        struct Row {
            QString itemId;
            ItemType kind;
            QString title;
            bool checked;
        };
        // Rows are listed in display order, which is not the order of their ids: item4 comes
        // before item3.
        const Row rows[] = {
            {u"item1"_s, ItemType::select, u"段落间空行"_s, false},
            {u"item2"_s, ItemType::switcher, u"段首缩进 2 格"_s, c.shownIndent},
            {u"item4"_s, ItemType::switcher, u"删除所有空格"_s, c.shownRemoveSpace},
            {u"item3"_s, ItemType::switcher, u"中英文之间插入空格"_s, c.shownChEnSpace},
        };
        ASSERT_EQ(form.size(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(rows[i].itemId.toStdString());
            EXPECT_EQ(form[i]->itemId, rows[i].itemId);
            EXPECT_EQ(form[i]->itemType, rows[i].kind);
            EXPECT_EQ(form[i]->title, rows[i].title);
            EXPECT_EQ(form[i]->checked, rows[i].checked);
        }
        EXPECT_EQ(form[0]->valueForShow, c.shownLines);
        // The row submits its count as decimal text, such as "-1", which readOptions has to parse.
        EXPECT_EQ(form[0]->valueForSubmit, QVariant(QString::number(c.lines)));
        // The fallback 3 differs from the counts 0, 2 and -1 of the cases, so a match shows that
        // the value came from the row.
        const WriteFormatUtil::Options read = BookReformatDialog::readOptions(form, 3);
        EXPECT_EQ(read.emptyLines, c.lines);
        EXPECT_EQ(read.indent, c.shownIndent);
        EXPECT_EQ(read.removeSpace, c.shownRemoveSpace);
        EXPECT_EQ(read.chEnSpace, c.shownChEnSpace);
    }
}

TEST_F(BookReformatDialogTest, PicksAndSwitchesInTheDialogAreReadButNotStored)
{
    // Both values differ from the defaults (indent on, 0 blank lines), so falling back to defaults
    // at the second opening would be noticed.
    ASSERT_TRUE(WriteSpUtil::setFormatIndent(false).ok());
    ASSERT_TRUE(settings.setFormatLines(2).ok());
    const QByteArray storedBefore = preferencesFile();
    ASSERT_FALSE(storedBefore.isEmpty());

    // Book id 0 is enough here, because the dialog is only cancelled and no chapter is typeset.
    BookReformatDialog::show(0, settings);
    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* select = rowView<RvSelectItemView>("item1");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->valueLabel()->fullText(), u"段落间空 2 行"_s);
    saveScreenshot(host.get(), u"book_reformat_dialog"_s);

    // Row 1 opens the six choices; "不处理空行" closes the list and the row shows it at once.
    tap(select->tapTarget());
    auto* list = top<RvListDialog>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 6);
    tap(list->rows()[0]);
    // The list may close only after the tap returns. Waiting for the same dialog pointer also
    // shows that select still belongs to the form on top.
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() == dialog; }));
    EXPECT_EQ(select->valueLabel()->fullText(), u"段落间不处理空行"_s);

    // A tap on the switch itself toggles its row.
    auto* indent = rowView<RvSwitcherItemView>("item2");
    ASSERT_NE(indent, nullptr);
    tap(indent->switchButton());
    EXPECT_TRUE(indent->switchButton()->isChecked());

    // The fallback passed is 2 and the result is -1, so the picked row was read. The untouched
    // switches keep their defaults: removing spaces off, spaces between scripts on.
    const WriteFormatUtil::Options chosen = BookReformatDialog::readOptions(*shownForm(), 2);
    EXPECT_EQ(chosen.emptyLines, -1);
    EXPECT_TRUE(chosen.indent);
    EXPECT_FALSE(chosen.removeSpace);
    EXPECT_TRUE(chosen.chEnSpace);

    tap(dialog->leftWell());
    EXPECT_EQ(overlay->topRoute(), nullptr);
    EXPECT_EQ(preferencesFile(), storedBefore) << "the dialog's choices are not stored";
    // The bytes on disk would not show a change held only in memory, so the getters are asked as
    // well.
    EXPECT_FALSE(WriteSpUtil::isFormatIndent());
    EXPECT_EQ(settings.formatLines(), 2);

    // The next opening starts from the preferences again.
    BookReformatDialog::show(0, settings);
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(RvFormUtil::findEntityByItemId(*shownForm(), u"item1"_s)->valueForShow, u"段落间空 2 行"_s);
    EXPECT_FALSE(RvFormUtil::findEntityByItemId(*shownForm(), u"item2"_s)->checked);
}

TEST_F(BookReformatDialogTest, OptionsAreReadByItemIdWithTheirDefaults)
{
    // Builds a bare row: checked keeps its default and valueForSubmit stays empty unless a case
    // sets it.
    auto row = [](const char* id, ItemType kind) {
        return std::make_shared<RvFormEntity>(
            RvFormEntity{.title = u"x"_s, .itemType = kind, .itemId = QString::fromLatin1(id)});
    };
    auto unparsable = row("item1", ItemType::select);
    unparsable->valueForSubmit = u"两"_s;
    auto four = row("item1", ItemType::select);
    four->valueForSubmit = u"4"_s;
    auto indentOn = row("item2", ItemType::switcher);
    indentOn->checked = true;
    struct Case {
        const char* what;
        RvFormEntities form;
        int emptyLines;
        bool indent, removeSpace, chEnSpace;
    };
    // A missing switch row gives the default, while a present row gives its own state: indent is
    // true with no rows and false with a bare item2. The line count has three outcomes: no value
    // gives 0, "两" does not parse and gives the held 3, and "4" gives 4.
    const Case cases[] = {
        {"no rows: the defaults, no value counts as 0", {}, 0, true, false, true},
        {"a value that does not parse: the held count", {unparsable}, 3, true, false, true},
        {"rows present and off", {row("item1", ItemType::select), row("item2", ItemType::switcher),
                                  row("item4", ItemType::switcher), row("item3", ItemType::switcher)},
         0, false, false, false},
        {"rows in another order are found by id", {row("item3", ItemType::switcher), indentOn, four}, 4, true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WriteFormatUtil::Options o = BookReformatDialog::readOptions(c.form, 3);
        EXPECT_EQ(o.emptyLines, c.emptyLines);
        EXPECT_EQ(o.indent, c.indent);
        EXPECT_EQ(o.removeSpace, c.removeSpace);
        EXPECT_EQ(o.chEnSpace, c.chEnSpace);
    }
}

TEST_F(BookReformatDialogTest, ConfirmOrEnterTypesetsTheBookCancelEscOrOutsideLeaveIt)
{
    const qint64 bookId = must(WriteBookDao::importBook(u"书"_s, 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, u"卷"_s));
    // One text shows three options at work. With 0 blank lines the empty line goes, the indent
    // puts two full-width spaces before each paragraph, and a space is set between 甲 and abc.
    const QString raw = u"甲abc\n\n乙"_s;
    ASSERT_TRUE(settings.setFormatLines(0).ok());

    struct Case {
        const char* what;
        std::function<void(RvCustomDialog*)> act;
        bool typesets;
    };
    // Sends the key to whatever has the focus, so these cases also need the dialog to take the
    // focus when it opens. A failed ASSERT leaves only the inner lambda; the checks after act
    // still run.
    auto key = [](Qt::Key k) {
        return [k](RvCustomDialog*) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, k);
        };
    };
    const Case cases[] = {
        {"确认", [](RvCustomDialog* d) { tap(d->rightWell()); }, true},
        {"Enter", key(Qt::Key_Return), true},
        {"Enter on the keypad", key(Qt::Key_Enter), true},
        {"Enter while a switch row has the focus",
         [this](RvCustomDialog*) {
             auto* row = rowView<RvSwitcherItemView>("item3");
             ASSERT_NE(row, nullptr);
             // The expected text has the space between 甲 and abc, so Return on this row must
             // confirm without first switching item3 off.
             row->setFocus();
             QTest::keyClick(row, Qt::Key_Return);
         },
         true},
        {"取消", [](RvCustomDialog* d) { tap(d->leftWell()); }, false},
        {"Esc", key(Qt::Key_Escape), false},
        {"a click outside", [this](RvCustomDialog*) { clickAt(QPoint(5, 5)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round adds an untouched chapter under a new id, so typesetting done in an earlier
        // round cannot pass for this one's result.
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, u"第1章"_s, raw));
        // Successful rounds all show the same text, so a new toast can be told from the previous
        // one only by its pointer.
        const auto toastBefore = RvToast::lastToast();

        BookReformatDialog::show(bookId, settings);
        auto* dialog = top<RvCustomDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->width(), 500);
        c.act(dialog);

        EXPECT_EQ(overlay->topRoute(), nullptr) << "the dialog closes";
        // Nothing waits here: the dialog has to be closed and the chapter written by the time act
        // returns.
        EXPECT_EQ(must(WriteChapterDao::getChapterById(id))->content, c.typesets ? u"　　甲 abc\n　　乙"_s : raw);
        const auto toast = RvToast::lastToast();
        if (c.typesets) {
            ASSERT_TRUE(toast && toast != toastBefore && toast->entry());
            EXPECT_EQ(toast->entry()->text(), u"全书排版完成"_s);
        } else {
            EXPECT_EQ(toast, toastBefore) << "nothing is said";
        }
    }
}

} // namespace
