// The controller over the real chapter field: typing is counted from the changed stretch, an
// input-method composition holds the debounced save and is committed when the editor is left.
#include "edit_chapter_fixture.h"

#include "app/pages/my_book/edit_chapter/writer_text_edit_field.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/utils/literal_finder.h"
#include "app/utils/rich_editor.h"
#include "app/utils/write_count_util.h"
#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_text_edit.h"
#include "support/cursor_in_block.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>

#include <QInputMethodEvent>

namespace {

class WriterTextEditFieldTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        id = addChapter(book, u"第1章"_s, u"正文"_s);
        controller = std::make_unique<EditChapterController>(app, AppDataAccessContext::instance(),
                                                             QVariantMap{{u"chapterId"_s, id}});
        edit = new WriterTextEdit(controller->formatter(), host.get());
        edit->setPatternController(&controller->contentPatterns());
        real = std::make_unique<WriterTextEditField>(edit, &controller->undoHistory());
        controller->attachContentField(real.get());
        controller->closeRoute = [this] { ++routeCloses; };
        controller->start();
        edit->show();
        settle();
        QTextCursor c = edit->textCursor();
        c.setPosition(2);
        edit->setTextCursor(c);
    }
    void TearDown() override
    {
        if (controller)
            controller->dispose();
        controller.reset();
        real.reset();
        EditChapterTest::TearDown();
    }
    // The page's layout: 10 px between lines, a title row of 48 px, a field 300 px wide.
    void useEditorLayout()
    {
        auto* layout = new WriterDocumentLayout(edit->document());
        edit->document()->setDocumentLayout(layout);
        layout->setLineSpacing(10);
        layout->setTitleHeight(48);
        edit->resize(300, 400);
    }
    void compose(const QString& preedit)
    {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(edit, &event);
    }
    qint64 book = 0;
    qint64 id = 0;
    WriterTextEdit* edit = nullptr;
    std::unique_ptr<WriterTextEditField> real;
};

TEST_F(WriterTextEditFieldTest, TypingIsCountedAndMarksTheChapterDirty)
{
    QTest::keyClicks(edit, u"ab"_s);
    EXPECT_EQ(edit->toPlainText(), u"正文ab"_s);
    EXPECT_EQ(controller->state.contentText().text(), u"正文ab"_s);
    EXPECT_EQ(controller->liveCharCount(), 4);
    EXPECT_TRUE(controller->state.isDirty());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(controller->liveCharCount(), 3);
}

TEST_F(WriterTextEditFieldTest, AComposingFieldHoldsTheDebouncedSaveAndLeavingCommitsIt)
{
    QTest::keyClicks(edit, u"a"_s);
    compose(u"ni"_s);
    ASSERT_TRUE(real->isComposing());
    fire(controller->contentSaveTimer());
    EXPECT_EQ(stored(id).content, u"正文"_s);

    controller->onBackPress();
    EXPECT_FALSE(real->isComposing());
    EXPECT_EQ(stored(id).content, u"正文ani"_s) << "the preedit is kept as typed text";
    EXPECT_EQ(routeCloses, 1);
}

// Typing costs no store write per key: today's counts go in with the next save that the store
// takes, and wait for the one after when the store refuses.
TEST_F(WriterTextEditFieldTest, TodaysCountsGoInWithTheNextStoredSave)
{
    const auto todayChars = [] { return must(WriteDayRecordDao::getTodayBox()).writeCharCount; };
    const qint64 before = todayChars();
    failWritesWhere("WriteChapterBox", "$ROW.content = '正文abc'");
    QTest::keyClicks(edit, u"abc"_s);
    EXPECT_EQ(todayChars(), before) << "nothing written per key";
    fire(controller->contentSaveTimer());
    ASSERT_TRUE(controller->state.isDirty()) << "the store refused this text";
    EXPECT_EQ(todayChars(), before) << "a refused save keeps the counts";

    QTest::keyClicks(edit, u"d"_s);
    fire(controller->contentSaveTimer());
    EXPECT_FALSE(controller->state.isDirty());
    EXPECT_EQ(todayChars(), before + 4);
}

// Several stretches replaced at once: applied last to first on the offsets of the text as it was,
// reported once over the stretch they span, one step for undo, and not typing.
TEST_F(WriterTextEditFieldTest, StretchesReplacedAtOnceAreOneUndoStepAndOneReportAndNotTyping)
{
    controller->setText(u"甲乙甲丙甲\n甲丁"_s, false, std::nullopt, 0);
    QTest::keyClicks(edit, u"x"_s);
    const QString before = edit->toPlainText();
    const qint64 typedBefore = app.typing.curTimeCharQty();
    QSignalSpy reports(edit, &WriterTextEdit::textEdited);

    real->replaceRanges({{3, 4, u"A"_s}, {5, 6, u"BB"_s}, {7, 8, QString()}}, 99);
    EXPECT_EQ(edit->toPlainText(), u"x甲乙A丙BB\n丁"_s);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports[0][0].toInt(), 3) << "from the first stretch";
    EXPECT_EQ(reports[0][1].toString(), u"甲丙甲\n甲"_s) << "to the last one";
    EXPECT_EQ(reports[0][2].toString(), u"A丙BB\n"_s);
    EXPECT_EQ(real->selectionBase(), edit->toPlainText().size()) << "the caret clamped";
    EXPECT_EQ(app.typing.curTimeCharQty(), typedBefore) << "not counted as typing";
    EXPECT_EQ(controller->liveCharCount(), WriteTextCountUtil::charCount(edit->toPlainText()))
        << "the live count follows the text";
    EXPECT_TRUE(controller->state.isDirty());

    controller->undo();
    EXPECT_EQ(edit->toPlainText(), before) << "one step brings every stretch back, and only them";
    EXPECT_EQ(app.typing.curTimeCharQty(), typedBefore) << "undoing a replacement is no typing either";
}

// Replace all on the real field: stored after the save delay like typing, and one Ctrl+Z brings
// every occurrence back, found again.
TEST_F(WriterTextEditFieldTest, ReplaceAllIsSavedAfterTheDelayAndOneUndoBringsItBack)
{
    const QString text = u"他说，他笑了。\n他走了。"_s;
    controller->setText(text, false, std::nullopt, 0);
    fire(controller->contentSaveTimer());
    controller->findAndReplace();
    controller->searchFor(u"他"_s);
    ASSERT_EQ(controller->state.searchMatches.size(), 3);

    controller->replaceAll(QString());
    EXPECT_EQ(edit->toPlainText(), u"说，笑了。\n走了。"_s);
    EXPECT_TRUE(controller->state.searchMatches.isEmpty());
    EXPECT_TRUE(controller->contentSaveTimer()->isActive());
    EXPECT_EQ(stored(id).content, text);
    fire(controller->contentSaveTimer());
    EXPECT_EQ(stored(id).content, u"说，笑了。\n走了。"_s);

    const qint64 typed = app.typing.curTimeCharQty();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), text);
    EXPECT_EQ(controller->state.searchMatches, (TextMatches{{0, 1}, {3, 4}, {8, 9}}));
    controller->redo();
    EXPECT_EQ(edit->toPlainText(), u"说，笑了。\n走了。"_s);
    EXPECT_EQ(app.typing.curTimeCharQty(), typed) << "undoing or redoing a replacement is no typing either";
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_NE(app.typing.curTimeCharQty(), typed) << "a deletion after it counts again";
}

// Typing while the bar is open moves the boxes with the text and leaves the view where it is.
TEST_F(WriterTextEditFieldTest, TypingMovesTheMatchBoxesWithoutScrolling)
{
    useEditorLayout();
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs << (i == 30 ? u"风吹"_s : QString()) + QString(40, QChar(u'字'));
    controller->setText(paragraphs.join(u'\n'), false, std::nullopt, 0);
    settle();
    controller->findAndReplace();
    controller->searchFor(u"风吹"_s);
    settle();
    auto& state = controller->state;
    ASSERT_EQ(state.wordRects.size(), 1);
    const int scroll = real->scrollY();
    ASSERT_GT(scroll, 0) << "the match was scrolled to";
    const QRectF box = state.wordRects[0].first.rect;

    const int matchStart = state.searchMatches[0].first;
    real->setSelection(matchStart, matchStart);
    QTest::keyClicks(edit, u"x"_s);
    ASSERT_EQ(state.searchMatches[0].first, matchStart + 1) << "the matches follow the key at once";
    settle();
    EXPECT_GT(state.wordRects[0].first.rect.left(), box.left()) << "measured once the layout has taken the key";
    EXPECT_EQ(state.wordRects[0].first.rect.top(), box.top());
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_GT(state.wordRects[0].first.rect.top(), box.top()) << "a line further down";
    EXPECT_EQ(real->scrollY(), scroll) << "the view stays";
}

// The boxes under search matches are measured on the laid-out field: a match that wraps gets a
// box on each of its lines, one line apart, and a match in a later paragraph sits below every
// line of the paragraphs before it.
TEST_F(WriterTextEditFieldTest, AWrappedMatchGetsABoxOnEachOfItsLines)
{
    useEditorLayout();
    const QString paragraph(80, QChar(u'字'));
    controller->setText(paragraph + u'\n' + paragraph, false, std::nullopt, 0);
    settle();
    const QTextBlock first = edit->document()->firstBlock();
    edit->document()->documentLayout()->blockBoundingRect(first);
    const int wrapAt = first.layout()->lineAt(0).textLength();
    const int firstLines = first.layout()->lineCount();
    ASSERT_GT(firstLines, 1) << "the paragraph wraps";

    auto& state = controller->state;
    state.editorWidth = 300;
    state.paddingLeft = 0;
    state.paddingRight = 0;
    state.lineSpacing = 10;
    state.searchMatches = {{wrapAt - 2, wrapAt + 2}, {1, 3}, {81, 83}};
    controller->calculateData(false);
    const double step = real->lineHeight();
    ASSERT_EQ(state.wordRects.size(), 3);

    const WordRect& wrapped = state.wordRects[0];
    ASSERT_TRUE(wrapped.second.has_value());
    EXPECT_EQ(wrapped.first.rect.top(), 0);
    EXPECT_EQ(wrapped.first.rect.right(), 300) << "to the right edge";
    EXPECT_EQ(wrapped.second->rect.top(), step) << "one line below";
    EXPECT_EQ(wrapped.second->rect.left(), 0);
    EXPECT_GT(wrapped.second->rect.right(), 2);
    EXPECT_DOUBLE_EQ(wrapped.first.rect.height(), step - 10) << "one line high, without the spacing";

    EXPECT_FALSE(state.wordRects[1].second.has_value()) << "on one line";
    EXPECT_LT(state.wordRects[1].first.rect.right(), 300);
    EXPECT_EQ(state.wordRects[2].first.rect.top(), firstLines * step) << "below the first paragraph";
}

// Only the matches in and near the view have boxes, and they follow edits and the view: after each
// sequence the match list equals the text searched afresh, every match the view shows has its box,
// and each box lies where a field given the final text afresh puts its match.
TEST_F(WriterTextEditFieldTest, MatchBoxesNearTheViewAfterAnEditEqualThoseOfATextLaidOutAfresh)
{
    const QString term = u"风吹"_s;
    QString text;
    for (int i = 0; i < 400; ++i) {
        QString paragraph(1 + (i * 37) % 45, QChar(u'字' + i % 7));
        paragraph.insert((i * 7) % paragraph.size(), term);
        text += paragraph + u'\n';
    }
    const auto atBlock = [&](int block, int offset = 0) { return cursorInBlock(edit->document(), block, offset); };
    const struct {
        const char* name;
        std::function<void()> edit;
    } sequences[] = {
        {"nothing", [] {}},
        {"typing in the view",
         [&] {
             real->setSelection(atBlock(200, 3).position(), atBlock(200, 3).position());
             QInputMethodEvent typed;
             typed.setCommitString(u"字字风吹字"_s);
             QCoreApplication::sendEvent(edit, &typed);
         }},
        {"Enter in the view",
         [&] {
             real->setSelection(atBlock(201, 2).position(), atBlock(201, 2).position());
             QTest::keyClick(edit, Qt::Key_Return);
         }},
        {"Backspace across paragraphs",
         [&] {
             real->setSelection(atBlock(202).position(), atBlock(202).position());
             QTest::keyClick(edit, Qt::Key_Backspace);
             QTest::keyClick(edit, Qt::Key_Backspace);
         }},
        {"a paste of many lines above the view",
         [&] { real->replaceRange(atBlock(20).position(), atBlock(20).position(), u"贴风吹一行\n"_s.repeated(300), 0); }},
        {"an edit below the view", [&] { atBlock(380, 1).insertText(u"风吹\n风吹"_s); }},
        {"a replace-all", [&] { controller->replaceAll(u"风吹风吹"_s); }},
        {"undo of a large paste",
         [&] {
             atBlock(30, 1).insertText(u"长长的一段风吹来的文字\n"_s.repeated(500));
             edit->document()->undo();
         }},
        {"typing, then scrolling past the lines measured after the key",
         [&] {
             real->setSelection(atBlock(200, 3).position(), atBlock(200, 3).position());
             QTest::keyClick(edit, Qt::Key_A);
             settle();
             real->setScrollY(real->scrollY() + 500);
         }},
        {"scrolling far down", [&] { real->setScrollY(real->scrollY() + 6000); }},
        {"scrolling to the top", [&] { real->setScrollY(0); }},
        {"stepping to a far match",
         [&] {
             controller->state.matchIndex = int(controller->state.searchMatches.size()) - 2;
             controller->nextSearchWord();
         }},
    };
    auto& state = controller->state;
    useEditorLayout();
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        controller->setText(text, false, std::nullopt, 0);
        settle();
        controller->findAndReplace();
        controller->searchFor(term);
        settle();
        // The view far from the top, as the author drags the scroll bar.
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum() / 2);
        settle();
        ASSERT_LT(state.wordRects.size(), state.searchMatches.size() / 4) << "far matches are not measured";
        sequence.edit();
        settle();

        const QString now = edit->toPlainText();
        ASSERT_EQ(state.searchMatches, LiteralFinder(term).findAll(now));
        const auto shown = real->textAroundView(0);
        ASSERT_TRUE(shown);
        for (int k = 0; k < state.searchMatches.size(); ++k) {
            const bool inView = state.searchMatches[k].first >= shown->first
                                && state.searchMatches[k].first <= shown->second;
            if (inView) {
                EXPECT_GE(k, state.wordRectsFrom) << "a shown match has its box";
                EXPECT_LT(k, state.wordRectsFrom + state.wordRects.size()) << "a shown match has its box";
            }
        }

        WriterTextEdit fresh(controller->formatter());
        auto* layout = new WriterDocumentLayout(fresh.document());
        fresh.document()->setDocumentLayout(layout);
        layout->setLineSpacing(10);
        layout->setTitleHeight(48);
        fresh.setFont(edit->font());
        fresh.resize(edit->size());
        fresh.setChapterText(now);
        fresh.show();
        settle();
        WriterTextEditField freshField(&fresh, nullptr);
        const double padLeft = state.paddingLeft.value_or(20);
        for (int i = 0; i < state.wordRects.size(); ++i) {
            const auto at = freshField.caretRect(state.searchMatches[state.wordRectsFrom + i].first);
            ASSERT_TRUE(at);
            EXPECT_EQ(state.wordRects[i].first.rect.top(), at->top()) << "box " << i;
            EXPECT_DOUBLE_EQ(state.wordRects[i].first.rect.left(), at->left() + padLeft) << "box " << i;
        }
        controller->cancelSearch();
    }
}

// The view scrolls by lines; the chapter keeps its scroll position in pixels: a position on a
// line's top comes back as it was stored, with that line at the top of the view.
TEST_F(WriterTextEditFieldTest, TheScrollPositionInPixelsPutsItsLineAtTheTop)
{
    useEditorLayout();
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs << QString(50, QChar(u'字'));
    controller->setText(paragraphs.join(u'\n'), false, std::nullopt, 0);
    settle();
    const double step = real->lineHeight();
    const int y = int(48 + 25 * step);
    real->setScrollY(y);
    settle();
    EXPECT_EQ(real->scrollY(), y);
    const QTextBlock top = edit->cursorForPosition(QPoint(1, 1)).block();
    const int topLine = top.firstLineNumber();
    EXPECT_LE(topLine, 25);
    EXPECT_GT(topLine + top.lineCount(), 25) << "the stored line is in the block at the top";
}

} // namespace

namespace {

// A match over three lines: a box on its first line to the right edge, one on its last line from
// the left edge, and none on the line between them.
TEST_F(WriterTextEditFieldTest, AMatchOverThreeLinesGetsNoBoxOnItsMiddleLine)
{
    useEditorLayout();
    controller->setText(QString(200, QChar(u'字')), false, std::nullopt, 0);
    settle();
    const QTextBlock first = edit->document()->firstBlock();
    edit->document()->documentLayout()->blockBoundingRect(first);
    ASSERT_GE(first.layout()->lineCount(), 3);
    const int perLine = first.layout()->lineAt(0).textLength();

    auto& state = controller->state;
    state.editorWidth = 300;
    state.paddingLeft = 0;
    state.paddingRight = 0;
    state.lineSpacing = 10;
    state.searchMatches = {{perLine - 2, 2 * perLine + 2}};
    controller->calculateData(false);
    const double step = real->lineHeight();
    ASSERT_EQ(state.wordRects.size(), 1);
    const WordRect& box = state.wordRects[0];
    EXPECT_EQ(box.first.rect.top(), 0);
    EXPECT_EQ(box.first.rect.right(), 300);
    ASSERT_TRUE(box.second.has_value());
    EXPECT_EQ(box.second->rect.top(), 2 * step) << "on the third line, not the second";
    EXPECT_EQ(box.second->rect.left(), 0);
}

// Text put in by sync is shown without becoming unsaved work, also in the real field, whose own
// change signal must not count it as typing; the program's own replacement is stored after the
// delay.
TEST_F(WriterTextEditFieldTest, SetTextFromSyncIsNotUnsavedWorkInTheRealField)
{
    struct Row {
        const char* name;
        bool fromSync;
    };
    for (const Row& row : {Row{"nominal: from sync", true}, Row{"nominal: the program's replacement", false}}) {
        SCOPED_TRACE(row.name);
        const WriteChapterBox before = stored(id);
        const QString text = u"新的文字"_s + QString::number(row.fromSync);
        controller->setText(text, row.fromSync);
        settle();
        EXPECT_EQ(edit->toPlainText(), text);
        EXPECT_EQ(controller->state.isDirty(), !row.fromSync);
        EXPECT_EQ(controller->contentSaveTimer()->isActive(), !row.fromSync);
        fire(controller->contentSaveTimer());
        EXPECT_EQ(stored(id).content, row.fromSync ? before.content : text);
        EXPECT_FALSE(controller->state.isDirty());
    }
}

} // namespace
