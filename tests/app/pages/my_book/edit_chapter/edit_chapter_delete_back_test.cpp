// Deleting back to punctuation (Alt+Backspace) over the fake field: where the cut lands, and that
// a deletion is one undoable edit that marks the chapter unsaved and is stored like typing.
#include "edit_chapter_fixture.h"

namespace {

using EditChapterDeleteBackTest = EditChapterTest;

// Each row stores a chapter, opens it, places the caret and deletes once. The cut starts just
// after the nearest punctuation, symbol or line break before the caret: with the comma at index 2
// and the caret at 7, four characters go and the caret lands at 3. When such a character is
// directly before the caret, nothing is removed.
TEST_F(EditChapterDeleteBackTest, DeletesBackToThePreviousPunctuationOrLineBreak)
{
    const qint64 book = addBook();
    struct {
        const char* name;
        QString text;
        int caret;
        QString expected;
        int expectedCaret;
    } rows[] = {
        {"after a clause: back to the comma", u"他说，今天下雨"_s, 7, u"他说，"_s, 3},
        {"right after the comma: nothing", u"他说，今天下雨"_s, 3, u"他说，今天下雨"_s, 3},
        {"right after a line break: nothing", u"第一段\n第二段"_s, 4, u"第一段\n第二段"_s, 4},
        {"at the start: nothing", u"他说，今天下雨"_s, 0, u"他说，今天下雨"_s, 0},
        {"no punctuation in the paragraph: back to its start", u"上一段。\n今天下雨"_s, 9, u"上一段。\n"_s, 5},
        {"no punctuation at all: back to the start of the text", u"今天下雨了"_s, 3, u"雨了"_s, 0},
        {"a symbol counts as punctuation", u"价格+五元"_s, 5, u"价格+"_s, 3},
        {"inside a clause: only what is before the caret", u"他说，今天下雨"_s, 5, u"他说，下雨"_s, 3},
        {"an empty text: nothing", QString(), 0, QString(), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const qint64 id = addChapter(book, u"第1章"_s, row.text);
        auto& c = openChapter(id);
        field.setTextWithCaret(row.text, row.caret);
        // Read after the text is set, so only steps added by the deletion count.
        const int steps = field.undoSteps;
        c.deleteToBiaoDian();
        EXPECT_EQ(field.value, row.expected);
        EXPECT_EQ(field.base, row.expectedCaret);
        // Rows that delete nothing must also leave the chapter clean, the save timer idle and the
        // undo count as it was.
        const bool changed = row.expected != row.text;
        EXPECT_EQ(c.state.isDirty(), changed);
        EXPECT_EQ(c.contentSaveTimer()->isActive(), changed);
        EXPECT_EQ(field.undoSteps, steps + (changed ? 1 : 0)) << "one edit, not a reloaded text";
        // Each row ends its own controller, so no pending save or dirty state reaches the next
        // one.
        controller->dispose();
        controller.reset();
    }
}

} // namespace
