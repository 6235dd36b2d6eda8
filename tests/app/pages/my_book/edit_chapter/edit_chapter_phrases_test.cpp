// The editor's short phrases: inserting one at the caret, the book's own list and the global one,
// and the add, edit and delete dialogs. Counting an insertion is the real field's (the page tests).
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QLabel>

namespace {

// Runs the editor controller on a fake field and checks each phrase action in three places: the
// field's text and caret, the controller's lists, and the rows read back through the DAOs. Every
// test starts with a book and one stored chapter that is not open yet, so a test opens a chapter
// before it uses the controller. The dialog tests reach the open dialog through confirmDialog,
// then read the phrases again to see what was stored.
class EditChapterPhrasesTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        chapter = addChapter(book, u"第1章"_s, u"他说话。"_s);
    }
    // Fills the open phrase dialog with a content (caret at `caret`) and a title, and confirms.
    void confirmDialog(const QString& content, int caret, const QString& title)
    {
        auto* dialog = top<VnTwoEditDialog>();
        // A fatal assertion returns from this helper only; the calling test runs on to its own
        // expectations.
        ASSERT_NE(dialog, nullptr);
        // The caret is set along with the text because its position in the content box is what
        // gets stored as the phrase's cursorIndex.
        dialog->firstController()->setValue(RvTextEditingValue::collapsed(content, caret));
        dialog->secondController()->setText(title);
        dialog->confirm();
    }
    QList<FastEditWordsBox> globalPhrases() { return must(FastEditWordsDao::getAllEnabled()); }
    QList<FastEditWordsBoxOfBook> bookPhrases() { return must(FastEditWordsOfBookDao::getAllEnabled(book)); }

    qint64 book = 0;
    qint64 chapter = 0;
};

TEST_F(EditChapterPhrasesTest, AnInsertedPhraseGoesInFrontOfTheSelectionWithTheCaretWhereItSays)
{
    struct Row {
        const char* name;
        int selectionStart, selectionEnd;
        QString phrase;
        // Counted from the start of the phrase, not of the chapter; nullopt stands for the
        // phrase's end.
        std::optional<int> offset;
        QString expected;
        int caret;
    };
    // The expected caret is selectionStart plus the offset clamped to 0..phrase length. With the
    // selection 1 to 3 and offset 2 it is 1 + 2 = 3, and the selected 说话 stays behind the phrase.
    // Offset 9 on a phrase of one character gives 0 + 1 = 1, and -3 gives 0.
    const Row rows[] = {
        {"nominal: brackets with the caret between them, mid-line", 2, 2, u"「」"_s, 1, u"他说「」话。"_s, 3},
        {"nominal: no offset puts the caret after the phrase", 1, 1, u"轻声"_s, std::nullopt, u"他轻声说话。"_s, 3},
        {"nominal: a selection stays and the phrase goes in front of it", 1, 3, u"低声"_s, 2, u"他低声说话。"_s, 3},
        {"robustness: an offset past the phrase is clamped to its end", 0, 0, u"啊"_s, 9, u"啊他说话。"_s, 1},
        {"robustness: a negative offset is clamped to its start", 0, 0, u"啊"_s, -3, u"啊他说话。"_s, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field = FakeEditChapterField();
        // Each row needs a chapter of its own: disposing the controller stores the pending text,
        // so a shared chapter would start the next row with the last phrase in it.
        openChapter(addChapter(book, u"第2章"_s, u"他说话。"_s));
        field.setSelection(row.selectionStart, row.selectionEnd);
        controller->insertText(row.phrase, row.offset);
        EXPECT_EQ(field.value, row.expected);
        // Base and extent both equal the caret, so a range selected before the insertion must have
        // collapsed.
        EXPECT_EQ(field.selectionBase(), row.caret);
        EXPECT_EQ(field.selectionExtent(), row.caret);
        EXPECT_TRUE(field.focused);
        EXPECT_TRUE(controller->state.isDirty());
        EXPECT_TRUE(controller->contentSaveTimer()->isActive()) << "stored 1200 ms later, like typing";
        controller->dispose();
        controller.reset();
    }
}

TEST_F(EditChapterPhrasesTest, TheBooksOwnListReplacesTheGlobalOneWhileItsSwitchIsOn)
{
    // Added before the count is taken, and it guarantees that the global list has a first entry
    // for the tap at the end.
    must(FastEditWordsDao::add(u"省略号"_s, u"……"_s, 2));
    const int globalCount = int(globalPhrases().size());
    openChapter(chapter);
    ASSERT_FALSE(controller->state.isWordBookEnable);

    controller->setWordBookEnable(true);
    EXPECT_TRUE(must(WriteBookDao::getBookById(book))->isWordEnable) << "the switch is stored in the book";
    controller->addFastWord();
    confirmDialog(u"「」"_s, 1, QString());
    ASSERT_EQ(bookPhrases().size(), 1);
    EXPECT_EQ(bookPhrases().first().title, u"「」"_s) << "a phrase added without a title is titled with its content";
    EXPECT_EQ(bookPhrases().first().cursorIndex, 1);
    EXPECT_EQ(globalPhrases().size(), globalCount);
    EXPECT_EQ(top<VnTwoEditDialog>(), nullptr) << "the dialog closed";
    ASSERT_EQ(controller->state.bookPhrases.size(), 1) << "the list in use was reloaded";

    // Alt+1 and the bar use the book's list.
    field.setSelection(0, 0);
    // Positions are zero-based, so 0 is the first phrase. Its stored cursorIndex of 1 puts the
    // caret at 0 + 1, between the brackets.
    controller->onOptionNumberTap(0);
    EXPECT_EQ(field.value, u"「」他说话。"_s);
    EXPECT_EQ(field.selectionBase(), 1);

    controller->setWordBookEnable(false);
    // Back to the start, so that startsWith looks at the phrase inserted now and not at the book's
    // brackets from before.
    field.setSelection(0, 0);
    controller->tapPhrase(0);
    EXPECT_TRUE(field.value.startsWith(globalPhrases().first().value)) << "the global list is in use again";
    // Reloading the lists must not turn the switch on again just because the book still has
    // phrases.
    controller->updateWords();
    EXPECT_EQ(controller->state.bookPhrases.size(), 1) << "the book keeps its phrases";
    EXPECT_FALSE(controller->state.isWordBookEnable);
}

TEST_F(EditChapterPhrasesTest, TheDialogsRefuseAnEmptyContentAndStoreWhatWasEntered)
{
    openChapter(chapter);
    // Later counts are relative to this one, so the test holds whatever phrases the global list
    // starts with.
    const int before = int(globalPhrases().size());

    controller->onOptionNumberTap(EditChapterController::kOptionAddPhrase);
    // The title is filled in, which leaves the empty content as the only reason to refuse.
    confirmDialog(QString(), 0, u"标题"_s);
    EXPECT_EQ(lastToastText(), EditChapterController::kPhraseEmpty);
    EXPECT_NE(top<VnTwoEditDialog>(), nullptr) << "the dialog stays open";
    EXPECT_EQ(globalPhrases().size(), before);
    // Fills the same dialog again, since the refusal left it open.
    confirmDialog(u"“”"_s, 1, u"引号"_s);
    ASSERT_EQ(globalPhrases().size(), before + 1);
    const FastEditWordsBox added = globalPhrases().last();
    EXPECT_EQ(added.title, u"引号"_s);
    EXPECT_EQ(added.value, u"“”"_s);
    EXPECT_EQ(added.cursorIndex, 1);

    // The new phrase is the last of the list, so its position is the size less one; the deletion
    // below finds it the same way.
    controller->editPhrase(int(globalPhrases().size()) - 1);
    auto* dialog = top<VnTwoEditDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->firstController()->text(), u"“”"_s) << "prefilled";
    EXPECT_EQ(dialog->secondController()->text(), u"引号"_s);
    confirmDialog(u"『』"_s, 2, QString());
    const FastEditWordsBox edited = globalPhrases().last();
    // The same id shows that the edit changed the existing row and did not add another.
    EXPECT_EQ(edited.id, added.id);
    EXPECT_EQ(edited.value, u"『』"_s);
    EXPECT_EQ(edited.title, QString()) << "an edit that clears the title leaves it empty";
    EXPECT_EQ(edited.cursorIndex, 2);

    controller->deletePhrase(int(globalPhrases().size()) - 1);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    const auto labels = confirm->findChildren<QLabel*>();
    // The question quotes the title, which the edit above cleared, hence the empty brackets.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == u"确定删除短语【】吗？"_s; }));
    EXPECT_EQ(globalPhrases().size(), before + 1) << "nothing before confirmation";
    tap(confirm->rightWell());
    // Polls the store, so the test does not depend on the deletion being finished when the tap
    // returns.
    ASSERT_TRUE(waitUntil([&] { return globalPhrases().size() == before; }));
    EXPECT_EQ(controller->state.phrases.size(), before);
}

} // namespace
