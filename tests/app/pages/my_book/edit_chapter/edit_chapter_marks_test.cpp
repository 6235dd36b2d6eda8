// The editor's marks and caret placement over the fake field: the boxes under search matches and
// the attention lines from the field's caret boxes, the mark bubble, jumping to a mark, selecting
// a range and scrolling it into view, and the mark and card dialogs' hooks.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/fu_bi_dao.h"
#include "app/pages/my_book/book_detail/card_saved_notice.h"
#include "app/utils/rich_editor.h"

#include <QSignalSpy>

namespace {

// The fake field lays its text out on a grid: 10 characters of 10 px a line, lines 30 px apart,
// each 24 px high (6 px of spacing below it). Like the real field, it hands a loaded text to the
// highlight regions.
class GridField : public FakeEditChapterField {
public:
    void setTextWithCaret(const QString& text, int caret) override
    {
        FakeEditChapterField::setTextWithCaret(text, caret);
        if (patterns)
            patterns->setText(value);
    }

    static constexpr int kPerLine = 10;
    static constexpr double kCharWidth = 10;
    static constexpr double kStep = 30;
    static constexpr double kHeight = 24;

    std::optional<QRectF> caretRect(int offset) const override
    {
        int line = 0, column = 0;
        for (int i = 0; i < offset && i < value.size(); ++i) {
            if (value[i] == u'\n') {
                ++line;
                column = 0;
                continue;
            }
            if (column == kPerLine) {
                ++line;
                column = 0;
            }
            ++column;
        }
        // A caret at a wrap stands at the start of the next line.
        if (column == kPerLine && offset < value.size() && value[offset] != u'\n') {
            ++line;
            column = 0;
        }
        return QRectF(column * kCharWidth, line * kStep, 2, kHeight);
    }
    double lineHeight() const override { return kStep; }
    // On the screen the text starts at (300, 200); a field not on screen has no boxes there.
    std::optional<QRectF> caretRectOnScreen(int offset) const override
    {
        if (!onScreen)
            return std::nullopt;
        return caretRect(offset)->translated(300, 200);
    }

    RichPatternTextController* patterns = nullptr;
    bool onScreen = true;
};

class EditChapterMarksTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
    }
    EditChapterController& openGrid(const QString& content)
    {
        id = addChapter(book, u"第1章"_s, content);
        controller = std::make_unique<EditChapterController>(app, AppDataAccessContext::instance(),
                                                             QVariantMap{{u"chapterId"_s, id}});
        grid.patterns = &controller->contentPatterns();
        controller->attachContentField(&grid);
        controller->start();
        settle();
        // Pads of 20 on a 140 px editor: boxes end at x = 120; 6 px of spacing below each line.
        controller->state.editorWidth = 140;
        controller->state.paddingLeft = 20;
        controller->state.paddingRight = 20;
        controller->state.lineSpacing = 6;
        return *controller;
    }
    FuBiBox addMark(const QString& passage, const QString& title, const QString& note, qint64 chapter)
    {
        must(FuBiDao::addBiaoJi(passage, note, book, chapter, std::nullopt, title));
        for (const FuBiBox& mark : must(FuBiDao::getAllFuBisByChapterIdTodo(chapter)))
            if (mark.relativeContent == passage)
                return mark;
        ADD_FAILURE() << "mark not stored";
        return {};
    }

    GridField grid;
    qint64 book = 0;
    qint64 id = 0;
};

TEST_F(EditChapterMarksTest, MatchBoxesFollowTheLinesTheMatchStandsOn)
{
    // Three lines of ten, then a short one: "0123456789" "abcdefghij" "ABCDEFGHIJ" "xyz".
    auto& c = openGrid(u"0123456789abcdefghijABCDEFGHIJxyz"_s);
    const auto box = [](double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); };
    struct {
        const char* name;
        std::pair<int, int> match;
        QRectF first;
        std::optional<QRectF> second;
    } rows[] = {
        {"on one line: from its start to its end", {2, 5}, box(40, 0, 70, 24), std::nullopt},
        {"wrapped onto the next line: to the right edge, then from the left to its end", {7, 13},
         box(90, 0, 120, 24), box(20, 30, 50, 54)},
        {"ending where the next line starts: no second box", {7, 10}, box(90, 0, 120, 24), std::nullopt},
        {"over three lines: nothing on the middle line", {8, 22}, box(100, 0, 120, 24), box(20, 60, 40, 84)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        c.state.searchMatches = {row.match};
        c.calculateData(false);
        ASSERT_EQ(c.state.wordRects.size(), 1);
        const WordRect& r = c.state.wordRects.first();
        EXPECT_EQ(r.first.rect, row.first);
        EXPECT_EQ(r.first.radius, 4);
        EXPECT_EQ(r.second.has_value(), row.second.has_value());
        if (r.second && row.second) {
            EXPECT_EQ(r.second->rect, *row.second);
        }
    }

    // With scrolling, the view jumps to the current match's box, else to the first one.
    c.state.searchMatches = {{2, 5}, {31, 33}};
    c.state.matchIndex = 1;
    c.calculateData(true);
    EXPECT_EQ(grid.scroll, 90);
    c.state.matchIndex = 7;
    c.calculateData(true);
    EXPECT_EQ(grid.scroll, 0);
    c.state.searchMatches.clear();
    c.calculateData(true);
    EXPECT_TRUE(c.state.wordRects.isEmpty());
}

TEST_F(EditChapterMarksTest, AttentionLinesFollowTheCaretsParagraphAfterTheCaretSettles)
{
    // Paragraph one fills lines 1–2, paragraph two lines 3–5.
    auto& c = openGrid(u"0123456789abc\n0123456789abcdefghijAB"_s);
    c.state.attentionMode = true;
    grid.setSelection(3, 3);
    c.calculateData(false);
    EXPECT_EQ(c.state.attentionStartLine, 1);
    EXPECT_EQ(c.state.attentionEndLine, 2);

    // Within the paragraph the lines stay; in the next one they change once the 80 ms pass.
    grid.setSelection(12, 12);
    EXPECT_EQ(c.state.attentionStartLine, 1);
    grid.setSelection(30, 30);
    EXPECT_EQ(c.state.attentionStartLine, 1) << "not before the caret settles";
    ASSERT_TRUE(waitUntil([&] { return c.state.attentionStartLine == 3; }));
    EXPECT_EQ(c.state.attentionEndLine, 5);

    // One line only with the attention line on.
    c.state.attentionLine = true;
    c.calculateData(false);
    EXPECT_EQ(c.state.attentionStartLine, 4);
    EXPECT_EQ(c.state.attentionEndLine, 4);
}

TEST_F(EditChapterMarksTest, SetCursorSelectionClampsFocusesAndCentresTheSelection)
{
    auto& c = openGrid(u"0123456789abcdefghijABCDEFGHIJxyz"_s);
    c.state.viewportHeight = 60;
    c.state.titleHeight = 48;
    c.state.toolsEnable = false;
    grid.focused = false;

    c.setCursorSelection(500);
    EXPECT_EQ(grid.base, 33);
    EXPECT_EQ(grid.extent, 33);
    EXPECT_TRUE(grid.focused);

    c.setCursorSelection(12, 25);
    EXPECT_EQ(grid.base, 12);
    EXPECT_EQ(grid.extent, 25);
    settle();
    // The middle (offset 18) is on line 2 (top 30): 30 + 48 − 60 / 2 + 24 / 2.
    EXPECT_EQ(grid.scroll, 60);
}

TEST_F(EditChapterMarksTest, LocatingAMarkOpensItsChapterAndSelectsItsText)
{
    auto& c = openGrid(u"开头"_s);
    const qint64 other = addChapter(book, u"第2章"_s, u"前文\n风起云涌之时"_s);
    const FuBiBox mark = addMark(u"风起云涌"_s, u"伏笔"_s, QString(), other);

    c.locationFuBi(mark);
    ASSERT_TRUE(c.state.chapter.has_value());
    EXPECT_EQ(c.state.chapter->id, other);
    EXPECT_EQ(grid.value, u"前文\n风起云涌之时"_s);
    EXPECT_EQ(grid.base, 3);
    EXPECT_EQ(grid.extent, 3);

    // Its text was changed since: the caret stays and the author is told.
    grid.setSelection(0, 0);
    grid.value = u"前文\n改了"_s;
    c.contentPatterns().setText(grid.value);
    c.locationFuBi(mark);
    EXPECT_EQ(grid.base, 0);
    EXPECT_EQ(lastToastText(), EditChapterController::kMarkTextGone);
}

TEST_F(EditChapterMarksTest, MarkBubble)
{
    auto& c = openGrid(u"他说风起云涌，又说天光。"_s);
    const FuBiBox noted = addMark(u"风起云涌"_s, u"伏笔"_s, u"第三卷回收"_s, id);
    const FuBiBox bare = addMark(u"天光"_s, QString(), QString(), id);
    c.updateBiaoJi();
    QSignalSpy shown(&c, &EditChapterController::markBubbleRequested);
    QSignalSpy closed(&c, &EditChapterController::closeBubbleRequested);

    // The bubble points at the middle of the caret's top, 10 px above it, on the screen.
    struct {
        const char* name;
        int caret;
        QPoint anchor;
        QString text;
    } rows[] = {
        {"title and note on two lines", 4, {341, 190}, u"伏笔\n第三卷回收"_s},
        {"neither: the edit hint, the caret on the second line", 10, {301, 220}, EditChapterController::kEditMark},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        shown.clear();
        grid.setSelection(row.caret, row.caret);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first().at(0).toPoint(), row.anchor);
        EXPECT_EQ(shown.first().at(1).toString(), row.text);
    }
    // A field that is not on the screen has nowhere to show it.
    grid.setSelection(0, 0);
    grid.onScreen = false;
    shown.clear();
    grid.setSelection(4, 4);
    EXPECT_TRUE(shown.isEmpty());
    grid.onScreen = true;

    // A selection closes the bubble; a mark deleted meanwhile says so and shows nothing.
    closed.clear();
    grid.setSelection(0, 3);
    EXPECT_EQ(closed.size(), 1);
    must(FuBiDao::deleteFuBi(noted.id));
    shown.clear();
    grid.setSelection(4, 4);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(lastToastText(), EditChapterController::kMarkGone);

    // Deleting a mark from the editor drops its highlight and tells the marks tab.
    int refreshed = 0;
    c.storyPlanning.refreshMarks = [&] { ++refreshed; };
    c.deleteBiaoJi(bare);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(must(FuBiDao::getFuBiById(bare.id)).has_value());
    for (const SpanRegion& r : c.contentPatterns().regions())
        EXPECT_FALSE(r.fuBiId.has_value()) << r.text.toStdString();
}

TEST_F(EditChapterMarksTest, MarkAndCardDialogsRefreshTheirTabsAndTheHighlights)
{
    auto& c = openGrid(u"他说风起云涌。"_s);
    int marksRefreshed = 0;
    c.storyPlanning.refreshMarks = [&] { ++marksRefreshed; };
    QString dialogText;
    qint64 dialogBook = 0, dialogChapter = 0;
    c.storyPlanning.addBiaoJiDialog = [&](const QString& text, qint64 bookId, qint64 chapterId,
                                          std::function<void()> stored) {
        dialogText = text;
        dialogBook = bookId;
        dialogChapter = chapterId;
        must(FuBiDao::addBiaoJi(text, QString(), bookId, chapterId, std::nullopt, QString()));
        stored();
    };
    grid.setSelection(6, 2);
    c.addBiaoJi(u"风起云涌"_s);
    EXPECT_EQ(grid.base, 2) << "the selection collapses to its start";
    EXPECT_EQ(grid.extent, 2);
    EXPECT_EQ(dialogText, u"风起云涌"_s);
    EXPECT_EQ(dialogBook, book);
    EXPECT_EQ(dialogChapter, id);
    EXPECT_EQ(marksRefreshed, 1);
    bool marked = false;
    for (const SpanRegion& r : c.contentPatterns().regions())
        marked = marked || (r.fuBiId && r.text == u"风起云涌"_s);
    EXPECT_TRUE(marked) << "the new mark is highlighted at once";

    // The edit dialog's delete action deletes through the editor.
    const FuBiBox mark = must(FuBiDao::getAllFuBisByChapterIdTodo(id)).first();
    c.storyPlanning.editBiaoJiDialog = [](const FuBiBox&, std::function<void()>, std::function<void()> deleteMark) {
        deleteMark();
    };
    c.editBiaoJi(mark);
    EXPECT_FALSE(must(FuBiDao::getFuBiById(mark.id)).has_value());
    EXPECT_EQ(marksRefreshed, 2);

    // A card stored by the form, wherever it was opened, is highlighted at once.
    must(CardDao::addCard(std::nullopt, std::nullopt, book, std::nullopt, 0xFF2196F3, 1, std::nullopt, u"云涌"_s,
                          std::nullopt, 0));
    const auto cardShown = [&c] {
        for (const SpanRegion& r : c.contentPatterns().regions())
            if (r.cardId && r.text == u"云涌"_s)
                return true;
        return false;
    };
    EXPECT_FALSE(cardShown());
    c.storyPlanning.editCardDialog = [](const CardBox&) { CardSavedNotice::instance().announce(); };
    c.editCard(CardBox{});
    EXPECT_TRUE(cardShown());
}

} // namespace
