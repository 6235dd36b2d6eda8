// The toolbar's actions on the editor controller with a store in a temporary folder: one-key copy,
// find and replace, restoring a version, whole-book replacement (literal text, all or nothing),
// the relation graphs and moving the open chapter to the recycle bin while it has unsaved typing.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/router/route_map.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/state/route.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

// Gives each test a book with one stored chapter of two indented paragraphs, separated by a blank
// line. The chapter is not opened here, so a test can first add versions, other chapters or
// preferences and then call openIt().
class EditChapterToolbarActionsTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        bookId = addBook();
        chapterId = addChapter(bookId, u"第一章"_s, u"　　夜色很深。\n\n　　风很紧。"_s);
    }
    EditChapterController& openIt() { return openChapter(chapterId); }
    // Reads the store at each call, so two calls around an action show what that action added or
    // removed. Right after addHistory the tests take the last row as the one just added.
    QList<WriteChapterHistoryBox> history() { return must(WriteChapterHistoryDao::getAll(chapterId)); }

    qint64 bookId = 0;
    qint64 chapterId = 0;
};

// "带空行" on and off copied the same text from a chapter whose paragraphs are on consecutive lines.
TEST(OneKeyCopyTextTest, BlankLineRunsIndentationAndTitleFollowTheSwitches)
{
    // One case of the copy: the title and text, the three switches in the order in which the
    // function takes them, and the text expected. The function is static and takes all it needs,
    // so the table runs without a store or an editor.
    struct Row {
        const char* what;
        QString title, content;
        bool withTitle, withIndent, withLines;
        QString copied;
    };
    const QString five = u"甲\n\n\n\n\n乙"_s;
    // With blank lines off, the length of a run of breaks decides the result: runs of four and six
    // shrink to one break, runs of five and seven to two, and a single break stays. With blank
    // lines on, a single break is doubled and longer runs are left alone. Removing indentation
    // takes out ideographic spaces in the middle of a line too. A title is followed by one break
    // even when it is empty, so the copy then starts with a line break.
    const std::vector<Row> rows = {
        {"everything kept", u"第一章"_s, u"　　甲\n\n乙"_s, false, true, true, u"　　甲\n\n乙"_s},
        {"with blank lines, paragraphs on consecutive lines get one", {}, u"　　甲\n　　乙\n丙"_s, false, true, true,
         u"　　甲\n\n　　乙\n\n丙"_s},
        {"with blank lines, runs already blank stay", {}, u"甲\n\n\n乙\n丙"_s, false, true, true,
         u"甲\n\n\n乙\n\n丙"_s},
        {"without blank lines, paragraphs on consecutive lines stay", {}, u"甲\n乙"_s, false, true, false,
         u"甲\n乙"_s},
        {"five breaks become two", {}, five, false, true, false, u"甲\n\n乙"_s},
        {"four breaks become one", {}, u"甲\n\n\n\n乙"_s, false, true, false, u"甲\n乙"_s},
        {"six breaks become one", {}, u"甲\n\n\n\n\n\n乙"_s, false, true, false, u"甲\n乙"_s},
        {"seven breaks become two", {}, u"甲\n\n\n\n\n\n\n乙"_s, false, true, false, u"甲\n\n乙"_s},
        {"indentation off removes every ideographic space", {}, u"　　甲　乙\n　　丙"_s, false, false, true,
         u"甲乙\n\n丙"_s},
        {"with the title", u"第一章"_s, u"甲"_s, true, true, true, u"第一章\n甲"_s},
        {"with an empty title", {}, u"甲"_s, true, true, true, u"\n甲"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(EditChapterController::oneKeyCopyText(row.title, row.content, row.withTitle, row.withIndent,
                                                        row.withLines),
                  row.copied);
    }
}

TEST_F(EditChapterToolbarActionsTest, OneKeyCopyPutsTheTextOnTheClipboardAndKeepsTheSwitches)
{
    // Title on and blank lines off are stored before the dialog opens, which has to start from
    // them. The indentation switch is left unset on purpose.
    ASSERT_TRUE(RvSpUtil::setBool(u"last_with_title_copy"_s, true).ok());
    ASSERT_TRUE(RvSpUtil::setBool(u"last_with_empty_lines_copy"_s, false).ok());
    EditChapterController& c = openIt();
    c.runToolbarAction(u"copy"_s);
    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    tap(dialog->rightWell());
    ASSERT_TRUE(waitUntil([&] { return !lastToastText().isEmpty(); }));
    // The break pair between the two paragraphs becomes a single break because blank lines are
    // off, while the indentation stays.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"第一章\n　　夜色很深。\n　　风很紧。"_s);
    EXPECT_EQ(lastToastText(), u"标题+正文已复制到剪切板"_s);
    // Each default passed here is the opposite of the expected value, so a missing key would fail
    // the check. For the indentation switch, which the test never stored, this shows that copying
    // writes down all three.
    EXPECT_TRUE(RvSpUtil::getBool(u"last_with_title_copy"_s, false));
    EXPECT_TRUE(RvSpUtil::getBool(u"last_with_indent_copy"_s, false));
    EXPECT_FALSE(RvSpUtil::getBool(u"last_with_empty_lines_copy"_s, true));
}

TEST_F(EditChapterToolbarActionsTest, FindAndReplaceTwiceKeepsTheSearchTextAndMovesTheFocusToReplace)
{
    EditChapterController& c = openIt();
    QSignalSpy bar(&c, &EditChapterController::searchBarRequested);
    // Text left over from an earlier search, which the first press has to clear.
    c.state.searchText = u"旧的"_s;
    c.findAndReplace();
    EXPECT_TRUE(c.state.isSearching);
    EXPECT_TRUE(c.state.isReplaceShown);
    EXPECT_EQ(c.state.matchIndex, 0);
    EXPECT_TRUE(c.state.searchText.isEmpty()) << "the first press starts a new search";
    ASSERT_EQ(bar.size(), 1);
    EXPECT_FALSE(bar.at(0).at(0).toBool()) << "the search field takes the focus";

    // A new text and an index other than zero stand in for a search under way. If the second press
    // started over, the text would be empty and the index 0.
    c.state.searchText = u"夜"_s;
    c.state.matchIndex = 3;
    c.findAndReplace();
    EXPECT_EQ(c.state.searchText, u"夜"_s);
    EXPECT_EQ(c.state.matchIndex, 3);
    ASSERT_EQ(bar.size(), 2);
    EXPECT_TRUE(bar.at(1).at(0).toBool()) << "the replace field takes the focus";
}

TEST_F(EditChapterToolbarActionsTest, ActionsThatNeedAChapterSayHowToGetOne)
{
    // No chapter is open under this id, so the actions have nothing to work on.
    EditChapterController& c = openChapter(1);
    for (const char* id : {"findAndReplace", "history", "delete", "readChapter"}) {
        SCOPED_TRACE(id);
        c.runToolbarAction(QString::fromLatin1(id));
        EXPECT_EQ(lastToastText(), u"请先打开一个章节"_s);
    }
    // Reformatting also works on an outline, so its message names both kinds of text.
    c.runToolbarAction(u"reformat"_s);
    EXPECT_EQ(lastToastText(), u"请先打开章节或大纲"_s);
    // The findAndReplace call in the loop must stop at its message without opening the search bar.
    EXPECT_FALSE(c.state.isSearching);
}

TEST_F(EditChapterToolbarActionsTest, RestoringAVersionWithAnEmptyTitleKeepsTheTitleAndStoresTheText)
{
    // The version has no title, so the chapter has to keep its own. The 3 at the end is the caret
    // position that the field shows after the restore.
    ASSERT_TRUE(WriteChapterHistoryDao::addHistory(bookId, chapterId, QString(), u"很久以前的稿子"_s, 0, 3).ok());
    const qint64 historyId = history().last().id;
    EditChapterController& c = openIt();
    // This typing is not saved before the restore. It goes in front of the stored text, and the
    // history has to receive the two together.
    field.type(u"新写的"_s);
    // Restores directly, without the confirmation that the history page asks for first.
    c.justRestoreHistory(historyId);
    EXPECT_EQ(c.state.titleText(), u"第一章"_s);
    EXPECT_EQ(field.value, u"很久以前的稿子"_s);
    EXPECT_EQ(field.base, 3);
    EXPECT_EQ(lastToastText(), u"恢复成功！"_s);
    // Stored at once, and the restored version has left the history; the text it replaced is kept.
    EXPECT_EQ(stored(chapterId).content, u"很久以前的稿子"_s);
    EXPECT_FALSE(c.state.isDirty());
    // The contents are gathered after the restore: the restored text must have left the history,
    // and the text it replaced, with its unsaved typing, must have entered it.
    QStringList versions;
    for (const WriteChapterHistoryBox& row : history())
        versions.append(row.content);
    EXPECT_FALSE(versions.contains(u"很久以前的稿子"_s));
    EXPECT_TRUE(versions.contains(u"新写的　　夜色很深。\n\n　　风很紧。"_s));

    // A version whose row is gone is ignored.
    c.justRestoreHistory(historyId);
    // With no row to read, the call leaves the field as the first restore set it.
    EXPECT_EQ(field.value, u"很久以前的稿子"_s);
}

TEST_F(EditChapterToolbarActionsTest, ARestoreTheStoreRefusesKeepsTheVersionInTheHistory)
{
    ASSERT_TRUE(WriteChapterHistoryDao::addHistory(bookId, chapterId, u"旧题"_s, u"旧稿"_s, 0, 0).ok());
    const qint64 historyId = history().last().id;
    EditChapterController& c = openIt();
    // Writes are refused only after the chapter has been opened, so opening it works as usual and
    // the first refused write is the restore's own.
    failWritesTo("WriteChapterBox");
    c.justRestoreHistory(historyId);
    EXPECT_NE(lastToastText(), u"恢复成功！"_s);
    // The version may leave the history only once its text is stored in the chapter. Were the row
    // removed first, a refused write would leave the text in the editor's field alone.
    EXPECT_TRUE(must(WriteChapterHistoryDao::getHistoryById(historyId)).has_value()) << "still there to restore";
    EXPECT_TRUE(c.state.isDirty()) << "the restored text is still to be stored";
    // The field takes the old text although the write failed, and the dirty state keeps it due for
    // a later save.
    EXPECT_EQ(field.value, u"旧稿"_s);
}

TEST_F(EditChapterToolbarActionsTest, WholeBookReplacementReplacesPatternCharactersLiterally)
{
    // As a regular expression the search text ".*[" is not valid, since its bracket never closes.
    // Taken literally it occurs twice here, so "a.*[b.*[c" becomes a！b！c.
    const qint64 second = addChapter(bookId, u"第二章"_s, u"a.*[b.*[c"_s);
    const qint64 third = addChapter(bookId, u"第三章"_s, u"abc"_s);
    EditChapterController& c = openIt();
    QList<WriteChapterBox> records = {stored(second), stored(third)};
    ASSERT_TRUE(c.replaceInBook(records, u".*["_s, u"！"_s).ok());
    EXPECT_EQ(stored(second).content, u"a！b！c"_s);
    // The count is worked out again from the new text: three letters and two marks make 5.
    EXPECT_EQ(stored(second).charCount, 5);
    EXPECT_EQ(stored(third).content, u"abc"_s);
    // The caller's records are updated in place, so the list behind the dialog shows the new text
    // without reading the store again.
    EXPECT_EQ(records[0].content, u"a！b！c"_s);
}

TEST_F(EditChapterToolbarActionsTest, AWholeBookReplacementTheStoreRefusesChangesNoChapter)
{
    const qint64 second = addChapter(bookId, u"第二章"_s, u"夜里"_s);
    const qint64 third = addChapter(bookId, u"第三章"_s, u"夜半"_s);
    EditChapterController& c = openIt();
    QList<WriteChapterBox> records = {stored(chapterId), stored(second), stored(third)};
    const QList<WriteChapterBox> before = records;
    // Only the third chapter is refused, and it stands last in the list. The second chapter could
    // already be written by then, so its old text in the store shows that the replacement is
    // undone as a whole.
    failWritesWhere("WriteChapterBox", "$ROW.name = '第三章'");
    EXPECT_FALSE(c.replaceInBook(records, u"夜"_s, u"晨"_s).ok());
    EXPECT_EQ(lastToastText(), u"替换失败，未修改任何章节，请重试"_s);
    EXPECT_EQ(stored(second).content, u"夜里"_s);
    EXPECT_EQ(stored(third).content, u"夜半"_s);
    EXPECT_EQ(field.value, u"　　夜色很深。\n\n　　风很紧。"_s) << "the open chapter keeps its text too";
    // The caller's copies must not run ahead of the store: after a failure they still hold the
    // texts from before the call.
    EXPECT_EQ(records[0].content, before[0].content);
    EXPECT_EQ(records[1].content, before[1].content);
}

TEST_F(EditChapterToolbarActionsTest, WholeBookReplacementWorksOnTheCurrentTextsAndWritesOnlyChangedChapters)
{
    const qint64 second = addChapter(bookId, u"第二章"_s, u"风声"_s);
    const qint64 third = addChapter(bookId, u"第三章"_s, u"风"_s);
    EditChapterController& c = openIt();
    // The dialog's copies, read at its search; meanwhile one chapter was written again and one lost
    // the word.
    QList<WriteChapterBox> records = {stored(second), stored(third)};
    // Both chapters change in the store after the records were read, which makes the copies in the
    // list out of date. The second gains a second occurrence of the word and the third loses its
    // only one.
    WriteChapterBox later = stored(second);
    later.content = u"后来的风声，风停"_s;
    must(WriteChapterDao::update(&later));
    WriteChapterBox calm = stored(third);
    calm.content = u"无"_s;
    must(WriteChapterDao::update(&calm));
    // Versions are read after those two updates, so the comparisons below count only what the
    // replacement itself writes.
    const qint64 secondVersion = stored(second).version;
    const qint64 thirdVersion = stored(third).version;
    const int stamps = ctx.editStamps;
    ASSERT_TRUE(c.replaceInBook(records, u"风"_s, u"雨"_s).ok());
    EXPECT_EQ(stored(second).content, u"后来的雨声，雨停"_s) << "never the dialog's copy";
    EXPECT_EQ(stored(second).version, secondVersion + 1);
    EXPECT_EQ(stored(third).content, u"无"_s);
    EXPECT_EQ(stored(third).version, thirdVersion) << "an unchanged chapter is not written";
    // Two records were passed and one changed. The stamp is set once for the replacement.
    EXPECT_EQ(ctx.editStamps, stamps + 1) << "one edit stamp";
    EXPECT_EQ(records[0].content, u"后来的雨声，雨停"_s);
}

TEST_F(EditChapterToolbarActionsTest, TheOpenChapterTakesItsReplacementInTheEditor)
{
    EditChapterController& c = openIt();
    // The list holds only the chapter open in the editor. Its new text goes into the field and
    // leaves the chapter dirty, so the store keeps the old text until the editor saves.
    QList<WriteChapterBox> records = {stored(chapterId)};
    ASSERT_TRUE(c.replaceInBook(records, u"风"_s, u"雨"_s).ok());
    EXPECT_EQ(field.value, u"　　夜色很深。\n\n　　雨很紧。"_s);
    EXPECT_EQ(stored(chapterId).content, u"　　夜色很深。\n\n　　风很紧。"_s) << "the editor's own save stores it";
    EXPECT_TRUE(c.state.isDirty());
    EXPECT_EQ(records[0].content, u"　　夜色很深。\n\n　　雨很紧。"_s);
}

TEST_F(EditChapterToolbarActionsTest, TheRelationMapOpensTheListTheOnlyGraphOrAChoice)
{
    // The table stands in for the program's routes with blank widgets under the two names this
    // test can reach. It is local, and the navigator keeps a pointer to it, so the pointer is
    // cleared at the end of the test.
    platform::state::RouteTable routes;
    for (const QString& name : {RouteMap::relationList, RouteMap::personGraph})
        routes.add(name, [] { return new QWidget; });
    navigator->setRouteTable(&routes);
    EditChapterController& c = openIt();
    auto relation = [](qint64 id, const QString& name) {
        RelationBox box;
        box.id = id;
        box.name = name;
        return box;
    };
    // Gives the id of the relation whose graph is on top, or 0 when another page or none is there.
    // The relations below have ids other than 0, so the two cases cannot be confused.
    auto graphShown = [&]() -> qint64 {
        const auto* route = navigator->current();
        if (!route || route->name != RouteMap::personGraph)
            return 0;
        return route->arguments.value(RouteMap::argRelation).value<RelationBox>().id;
    };

    // With no relation in the book there is no graph to open, so the list page opens instead.
    c.state.bookRelations = {};
    c.goRelationMap();
    EXPECT_EQ(navigator->current()->name, RouteMap::relationList);
    // Each case starts again from the route below, otherwise the page opened here would still be
    // on top when the next one is checked.
    navigator->pop();

    c.state.bookRelations = {relation(7, u"主角团"_s)};
    c.goRelationMap();
    EXPECT_EQ(graphShown(), 7) << "one graph opens without a list";
    EXPECT_EQ(top<RvListDialog>(), nullptr);
    navigator->pop();

    c.state.bookRelations = {relation(7, u"主角团"_s), relation(8, u"反派"_s), relation(9, u"宗门"_s)};
    c.goRelationMap();
    auto* list = top<RvListDialog>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows().size(), 3);
    // With several graphs, nothing is opened until a row is chosen.
    EXPECT_EQ(graphShown(), 0);
    // Rows are in the order of the relations, so the second row stands for the relation with id 8.
    tap(list->rows()[1]);
    ASSERT_TRUE(waitUntil([&] { return graphShown() == 8; }));
    // Must come before the local table is destroyed, or the navigator would be left with a
    // dangling pointer.
    navigator->setRouteTable(nullptr);
}

TEST_F(EditChapterToolbarActionsTest, MovingToTheRecycleBinWhileDirtyStoresTheTypingFirst)
{
    const qint64 other = addChapter(bookId, u"第二章"_s, u"另一章"_s);
    // Opening one chapter and then changing to the other leaves two tabs. The delete must then end
    // with no chapter open, although another tab is left to fall back on.
    EditChapterController& c = openChapter(other);
    c.changeChapter(chapterId);
    ASSERT_EQ(c.state.chapterTags.size(), 2);
    // Puts the caret at the end, so the typed text lands after the last paragraph.
    field.base = field.extent = int(field.value.size());
    field.type(u"刚写的"_s);
    // Text still being composed in the input method is not part of the field's value yet. The
    // stored text must end in 刚写的字, so the save before the move has to take it in as well.
    field.preedit = u"字"_s;
    // Confirms that the typing is still waiting for its delayed save, so the text found in the
    // store later was put there by the move.
    ASSERT_TRUE(c.contentSaveTimer()->isActive());

    c.runToolbarAction(u"delete"_s);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(stored(chapterId).content, u"　　夜色很深。\n\n　　风很紧。"_s) << "nothing before confirmation";
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return stored(chapterId).isDelete; }));
    EXPECT_EQ(stored(chapterId).content, u"　　夜色很深。\n\n　　风很紧。刚写的字"_s);
    EXPECT_EQ(lastToastText(), u"已移动到废纸篓～"_s);
    EXPECT_FALSE(c.state.chapter.has_value()) << "no chapter, whatever tab was left";
    // The delayed save must not outlive the chapter it was started for.
    EXPECT_FALSE(c.contentSaveTimer()->isActive());
    EXPECT_EQ(stored(other).content, u"另一章"_s);
}

TEST_F(EditChapterToolbarActionsTest, MovingToTheRecycleBinWhenTheSaveFailsLeavesTheChapterOpen)
{
    EditChapterController& c = openIt();
    field.type(u"刚写的"_s);
    // Set after the typing, so the save that the move makes first is the one that fails.
    failWritesTo("WriteChapterBox");
    c.moveToTrash();
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm->rightWell());
    // Nothing is expected to change, so there is no condition to wait for. The pending events are
    // simply run before the checks.
    settle();
    EXPECT_TRUE(c.state.chapter.has_value());
    EXPECT_TRUE(c.state.isDirty());
    // Without a successful save the chapter must not be marked as deleted, because the typing
    // exists only in the field.
    EXPECT_FALSE(stored(chapterId).isDelete);
}

} // namespace
