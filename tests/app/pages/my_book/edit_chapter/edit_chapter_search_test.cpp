// The editor's in-chapter search and replace on the controller with a fake content field: matches
// of the search text taken literally, the trailing "|", stepping with and without matches,
// replacing the current match or all of them (saved after the delay, not typing), closing, and
// matches that follow typing.
#include "edit_chapter_fixture.h"

#include "app/utils/typing_time_tracker.h"
#include "app/utils/write_count_util.h"

namespace {

class EditChapterSearchTest : public EditChapterTest {
protected:
    EditChapterController& openText(const QString& content)
    {
        id = addChapter(addBook(), u"第1章"_s, content);
        EditChapterController& c = openChapter(id);
        c.findAndReplace();
        return c;
    }
    qint64 id = 0;
};

struct SearchCase {
    const char* name;
    QString content;
    QString typed;
    TextMatches expected;
};

TEST_F(EditChapterSearchTest, TheSearchTextIsFoundAsItIsAndATrailingBarIsDropped)
{
    const SearchCase cases[] = {
        {"plain", u"夜色深沉，夜色"_s, u"夜色"_s, {{0, 2}, {5, 7}}},
        {"pattern characters", u"a.b (c)? [d]* e+"_s, u"(c)?"_s, {{4, 8}}},
        {"a dot is a dot", u"abc a.c"_s, u"a.c"_s, {{4, 7}}},
        {"the trailing | is dropped", u"他说|他"_s, u"他|"_s, {{0, 1}, {3, 4}}},
        {"| alone finds nothing", u"a|b"_s, u"|"_s, {}},
        {"case matters", u"Yes yes"_s, u"yes"_s, {{4, 7}}},
    };
    for (const SearchCase& sc : cases) {
        EditChapterController& c = openText(sc.content);
        c.searchFor(sc.typed);
        EXPECT_EQ(c.state.searchMatches, sc.expected) << sc.name;
        controller->dispose();
    }
}

TEST_F(EditChapterSearchTest, NextAndPreviousWrapRoundAndStayPutWithoutMatches)
{
    EditChapterController& c = openText(u"风吹风吹风"_s);
    c.searchFor(u"风"_s);
    ASSERT_EQ(c.state.searchMatches.size(), 3);
    ASSERT_EQ(c.state.matchIndex, 0);
    const int steps[][2] = {{+1, 1}, {+1, 2}, {+1, 0}, {-1, 2}, {-1, 1}, {-1, 0}};
    for (const auto& [direction, expected] : steps) {
        direction > 0 ? c.nextSearchWord() : c.lastSearchWord();
        EXPECT_EQ(c.state.matchIndex, expected);
    }

    c.nextSearchWord();
    c.searchFor(u"月"_s);
    EXPECT_EQ(c.state.matchIndex, 0) << "another text starts at its first match";
    EXPECT_TRUE(c.state.searchMatches.isEmpty());
    EXPECT_TRUE(c.state.wordRects.isEmpty());
    c.nextSearchWord();
    EXPECT_EQ(c.state.matchIndex, 0);
    c.lastSearchWord();
    EXPECT_EQ(c.state.matchIndex, -1);
    c.replaceCurrent(u"日"_s);
    c.replaceAll(u"日"_s);
    EXPECT_EQ(field.value, u"风吹风吹风"_s) << "nothing to replace";
    EXPECT_FALSE(c.state.isDirty());
}

TEST_F(EditChapterSearchTest, ReplacingTheCurrentMatchMakesTheNextOneCurrent)
{
    EditChapterController& c = openText(u"甲乙甲丙甲"_s);
    c.searchFor(u"甲"_s);
    c.nextSearchWord();
    c.replaceCurrent(u"丁丁"_s);
    EXPECT_EQ(field.value, u"甲乙丁丁丙甲"_s);
    EXPECT_EQ(c.state.searchMatches, (TextMatches{{0, 1}, {5, 6}}));
    EXPECT_EQ(c.state.matchIndex, 1) << "the index stays on the next occurrence";
    c.replaceCurrent(QString());
    EXPECT_EQ(field.value, u"甲乙丁丁丙"_s);
    EXPECT_EQ(c.state.matchIndex, 0) << "past the last match is the first";
    EXPECT_EQ(field.rangeEdits, 2);
    EXPECT_TRUE(c.state.isDirty());
}

TEST_F(EditChapterSearchTest, AnEmptySearchFieldReplacesNothingAndSaysSo)
{
    for (const bool all : {false, true}) {
        EditChapterController& c = openText(u"甲乙"_s);
        c.searchFor(QString());
        all ? c.replaceAll(u"丙"_s) : c.replaceCurrent(u"丙"_s);
        ASSERT_TRUE(waitUntil([&] { return !lastToastText().isEmpty(); }));
        EXPECT_EQ(lastToastText(), u"请先输入查找的内容"_s);
        EXPECT_EQ(field.value, u"甲乙"_s);
        controller->dispose();
    }
}

// Replace all with an empty replacement deletes every occurrence as one edit of the author's: the
// chapter is stored 1200 ms later, and neither today's typing nor the typing time counts it.
TEST_F(EditChapterSearchTest, ReplaceAllWithNothingDeletesEveryOccurrenceAndSavesItLater)
{
    EditChapterController& c = openText(u"他说，他笑了，他走了。"_s);
    field.setSelection(9, 9);
    c.searchFor(u"他"_s);
    const qint64 typed = app.typing.curTimeCharQty();
    c.replaceAll(QString());
    EXPECT_EQ(field.value, u"说，笑了，走了。"_s);
    EXPECT_EQ(field.rangeEdits, 1) << "one edit, one undo step";
    EXPECT_EQ(field.selectionBase(), 8) << "the caret stays where it was, within the new text";
    EXPECT_TRUE(c.state.searchMatches.isEmpty()) << "searched again";
    EXPECT_EQ(c.liveCharCount(), WriteTextCountUtil::charCount(field.value));
    EXPECT_EQ(app.typing.curTimeCharQty(), typed);
    EXPECT_FALSE(c.tracker().isTyping()) << "a replacement is no typing time";
    EXPECT_TRUE(c.state.isDirty());
    EXPECT_TRUE(c.contentSaveTimer()->isActive());
    EXPECT_EQ(c.contentSaveTimer()->interval(), 1200);
    EXPECT_EQ(stored(id).content, u"他说，他笑了，他走了。"_s) << "not before the delay";
    fire(c.contentSaveTimer());
    EXPECT_EQ(stored(id).content, u"说，笑了，走了。"_s);
    EXPECT_FALSE(c.state.isDirty());
}

// The matches follow typing: before, inside and after a match, and a match the typing completes.
TEST_F(EditChapterSearchTest, TypingMovesTheMatchesAndFindsNewOnes)
{
    EditChapterController& c = openText(u"风吹过风"_s);
    c.searchFor(u"风吹"_s);
    ASSERT_EQ(c.state.searchMatches, (TextMatches{{0, 2}}));
    field.setSelection(0, 0);
    field.type(u"夜"_s);
    EXPECT_EQ(c.state.searchMatches, (TextMatches{{1, 3}}));
    field.setSelection(int(field.value.size()), int(field.value.size()));
    field.type(u"吹"_s);
    EXPECT_EQ(c.state.searchMatches, (TextMatches{{1, 3}, {4, 6}}));
    field.setSelection(2, 2);
    field.type(u"不"_s);
    EXPECT_EQ(c.state.searchMatches, (TextMatches{{5, 7}})) << "a broken match is gone";
    EXPECT_EQ(field.scroll, 0);
}

TEST_F(EditChapterSearchTest, ClosingForgetsTheSearchAndTypingFindsNothingAfterwards)
{
    EditChapterController& c = openText(u"风吹风"_s);
    c.searchFor(u"风"_s);
    ASSERT_EQ(c.state.searchMatches.size(), 2);
    c.cancelSearch();
    EXPECT_FALSE(c.state.isSearching);
    EXPECT_TRUE(c.state.searchText.isEmpty());
    EXPECT_TRUE(c.state.searchMatches.isEmpty());
    EXPECT_EQ(c.state.matchIndex, -1);
    field.type(u"风"_s);
    EXPECT_TRUE(c.state.searchMatches.isEmpty());
}

// A text put into the field as a whole (sync, typesetting) is searched again.
TEST_F(EditChapterSearchTest, ATextSetAsAWholeIsSearchedAgain)
{
    EditChapterController& c = openText(u"风"_s);
    c.searchFor(u"风"_s);
    c.setText(u"风风风"_s, true);
    EXPECT_EQ(c.state.searchMatches.size(), 3);
}

} // namespace

namespace {

// The search text has the matches for itself; emptied, the standing sensitive-word pattern marks
// the chapter again, and typing moves those marks.
TEST_F(EditChapterSearchTest, AnEmptiedSearchFieldHandsTheMarksBackToTheSensitiveWords)
{
    EditChapterController& c = openText(u"违禁的风，违禁"_s);
    c.checkMinGanWords({u"违禁"_s});
    ASSERT_EQ(c.state.searchMatches, (TextMatches{{0, 2}, {5, 7}}));
    c.searchFor(u"风"_s);
    EXPECT_EQ(c.state.searchMatches, (TextMatches{{3, 4}}));
    c.searchFor(QString());
    EXPECT_EQ(c.state.searchMatches, (TextMatches{{0, 2}, {5, 7}}));
    field.setSelection(0, 0);
    field.type(u"夜"_s);
    EXPECT_EQ(c.state.searchMatches, (TextMatches{{1, 3}, {6, 8}}));
}

} // namespace
