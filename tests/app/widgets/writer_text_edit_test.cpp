// The chapter text field driven offscreen: keys, input-method commits, paste, undo and the menu.
#include "app/widgets/writer_text_edit.h"

#include "app/config/app_settings.h"
#include "app/utils/rich_editor.h"
#include "app/widgets/vn_writer_formatter.h"
#include "app/widgets/writer_desktop_text_selection_toolbar.h"
#include "app/widgets/writer_document_layout.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// Serves as both the formatter's environment and its day record: dayRecord() returns the object
// itself, so what the formatter reports as added or deleted ends up in two totals the tests read
// directly.
class CountingEnv : public WriterFormatterEnv, public DayRecordSink {
public:
    // The one replacement rule: three full stops in a row become an ellipsis of two characters.
    // TypedKeysGoThroughTheTypingRules depends on it.
    QList<AutoReplaceRule> rules{{QStringLiteral("。。。"), QStringLiteral("……"), 2}};
    // Net totals, additions minus deletions, so a test compares them with what should be left
    // counted, not with the number of calls.
    qint64 dayChars = 0;
    qint64 dayWords = 0;
    QList<AutoReplaceRule> replaceRules() const override { return rules; }
    bool autoSpitChapter() override { return false; }
    DayRecordSink& dayRecord() override { return *this; }
    void sendCharQty(qint64) override {}
    // The flag is ignored here and in deleteCharCount, so both kinds of report land in the same
    // totals.
    void addCharCount(qint64 c, qint64 w, bool) override
    {
        dayChars += c;
        dayWords += w;
    }
    void deleteCharCount(qint64 c, qint64 w, bool) override
    {
        dayChars -= c;
        dayWords -= w;
    }
    void readAloud(const QString&) override {}
};

// QTest::keyClicks maps ASCII only; a Chinese keyboard layout delivers other characters as key
// events that carry their text.
void typeChars(QWidget* w, const QString& text)
{
    // One event for each UTF-16 unit, so the typing rules see the text a character at a time, as
    // from a keyboard. A character outside the basic plane would arrive as two halves; the texts
    // typed here have none.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Runs a real formatter and field over the counting environment. The members are built before
// SetUp, so the field and settings exist before RvGlobal::init, and they are destroyed only after
// TearDown has reset it.
class WriterTextEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
        // The fixture only raises these two flags. The paste and cut tests expect them lowered
        // again afterwards, which is left to the code under test.
        edit.onBeforePaste = [this] { state.isPasting = true; };
        edit.onBeforeCut = [this] { state.isCutting = true; };
        edit.show();
        edit.setFocus();
    }
    void TearDown() override { RvGlobal::reset(); }

    // Gives the text with a bar where the caret is. A paragraph break takes one position in the
    // document and one character in the plain text, so the caret's position can be used as a
    // string index.
    QString caretText() const
    {
        const QString t = edit.toPlainText();
        const int c = edit.textCursor().position();
        return t.left(c) + QLatin1Char('|') + t.mid(c);
    }

    // The order of declaration matters: the formatter is constructed from state, settings and env,
    // and the field from the formatter, so each must come after what it is given.
    QTemporaryDir folder;
    WriterTypingState state;
    AppSettings settings;
    CountingEnv env;
    VnWriterFormatter formatter{state, settings, env};
    WriterTextEdit edit{formatter};
};

TEST_F(WriterTextEditTest, TypedKeysGoThroughTheTypingRules)
{
    typeChars(&edit, QStringLiteral("他说，"));
    // Return turns the comma before the caret into a full stop and indents the new paragraph with
    // two ideographic spaces. The count further down includes neither the break nor the indent.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(caretText(), QStringLiteral("他说。\n\u3000\u3000|"));
    // The opening bracket brings its closing one along, with the caret left between them; both
    // count as typed characters.
    typeChars(&edit, QStringLiteral("（"));
    EXPECT_EQ(caretText(), QStringLiteral("他说。\n\u3000\u3000（|）"));
    typeChars(&edit, QStringLiteral("。。。"));
    EXPECT_EQ(caretText(), QStringLiteral("他说。\n\u3000\u3000（……|）"));
    // 他 说 ， then the pair, then 。 。 taken back for the ellipsis
    EXPECT_EQ(env.dayChars, 3 + 2 + 2);
    // Only 他 and 说 count as words; punctuation adds to the characters alone.
    EXPECT_EQ(env.dayWords, 2);
}

// The key and the bracket added for it must form one undo step; otherwise the first undo would
// leave half of the pair behind, and the count would not return from 2 to 0.
TEST_F(WriterTextEditTest, OneUndoRevertsAKeyAndItsCorrection)
{
    MyUndoHistoryController undo;
    edit.setUndoController(&undo);
    typeChars(&edit, QStringLiteral("（"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("（）"));
    EXPECT_TRUE(undo.value().canUndo);
    undo.undo();
    EXPECT_EQ(edit.toPlainText(), QString()) << "the pair goes back in one step";
    EXPECT_EQ(env.dayChars, 0);
    EXPECT_TRUE(undo.value().canRedo);
}

TEST_F(WriterTextEditTest, UndoStepsFollowTheRhythm)
{
    qint64 now = 0;
    // The test moves this clock by hand, so where one undo step ends and the next begins follows
    // from the times below and not from how fast the machine runs.
    edit.setUndoClock([&now] { return now; });
    MyUndoHistoryController undo;
    edit.setUndoController(&undo);
    for (qint64 t : {0, 200, 400}) {
        now = t;
        typeChars(&edit, QStringLiteral("字"));
    }
    // Only 200 ms after the last key but 600 ms after the first, and the undos below show that a
    // new step opens here. The gap between two keys is therefore not what keeps a step open.
    now = 600;
    typeChars(&edit, QStringLiteral("（"));
    now = 700;
    // Removes the opening bracket only and leaves its partner, so the count is 3 + 2 - 1 = 4.
    QTest::keyClick(&edit, Qt::Key_Backspace);  // joins the step opened at 600
    ASSERT_EQ(caretText(), QStringLiteral("字字字|）"));
    EXPECT_EQ(env.dayChars, 4);

    // Reverts the whole second step, a net gain of one character, so the count goes from 4 to 3.
    undo.undo();
    EXPECT_EQ(caretText(), QStringLiteral("字字字|")) << "the pair and the backspace go back together";
    EXPECT_EQ(env.dayChars, 3) << "undo is counted like any other change";
    undo.undo();
    EXPECT_EQ(edit.toPlainText(), QString()) << "three keys within 500 ms are one step";
    EXPECT_EQ(env.dayChars, 0);
    EXPECT_FALSE(undo.value().canUndo);

    // Redoes the first step only. The step with the pair is still waiting to be redone, which
    // gives the next key something to drop.
    undo.redo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("字字字"));
    EXPECT_EQ(env.dayChars, 3);
    // Only 200 ms after the last step was opened at 600, yet the key must not join the redone
    // text, or the undo below would take 字字字 away with it.
    now = 800;
    typeChars(&edit, QStringLiteral("甲"));
    EXPECT_FALSE(undo.value().canRedo) << "typing after undo drops the redo steps";
    undo.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("字字字")) << "a key after a redo opens its own step";
}

TEST_F(WriterTextEditTest, UndoAndRedoAreCounted)
{
    MyUndoHistoryController undo;
    edit.setUndoController(&undo);
    typeChars(&edit, QStringLiteral("你好"));
    EXPECT_EQ(env.dayChars, 2);
    // These keys run on the real clock, so whether they make one step or two is left open; the
    // loops go on until no step is left in that direction.
    while (undo.value().canUndo)
        undo.undo();
    EXPECT_EQ(edit.toPlainText(), QString());
    EXPECT_EQ(env.dayChars, 0) << "undo is counted as a deletion";
    // The typing state keeps a count of its own beside the day record, and it has to follow the
    // undo as well.
    EXPECT_EQ(state.curTimeTextQty(), 0);
    while (undo.value().canRedo)
        undo.redo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("你好"));
    EXPECT_EQ(env.dayChars, 2) << "redo counts the text again";
    undo.clear();
    EXPECT_FALSE(undo.value().canUndo);
    EXPECT_FALSE(undo.value().canRedo);
}

TEST_F(WriterTextEditTest, KeyClicksAndChineseCommitTogether)
{
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    // Composing text is shown but not committed: its five letters appear neither in the document
    // nor in the count of 5 below.
    QInputMethodEvent preedit(QStringLiteral("zhong"), {});
    QApplication::sendEvent(&edit, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中文，"));
    QApplication::sendEvent(&edit, &commit);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(caretText(), QStringLiteral("ab中文。\n\u3000\u3000|"));
    EXPECT_EQ(env.dayChars, 5);  // a b 中 文 ， (the comma turned full stop is not counted again)
    // The letters a and b count as one word each when typed key by key, as do 中 and 文; the comma
    // counts as none.
    EXPECT_EQ(env.dayWords, 4);
}

TEST_F(WriterTextEditTest, InputMethodCommitIsCountedOnce)
{
    QInputMethodEvent preedit(QStringLiteral("nihao"), {});
    QApplication::sendEvent(&edit, &preedit);
    EXPECT_EQ(edit.toPlainText(), QString()) << "preedit text is not part of the document";
    EXPECT_EQ(env.dayChars, 0);

    // The event has an empty preedit string, so sending it ends the composition and inserts the
    // committed text in one go.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(caretText(), QStringLiteral("你好|"));
    EXPECT_EQ(env.dayChars, 2);
    EXPECT_EQ(env.dayWords, 2);
    EXPECT_EQ(state.curTimeCharQty(), 2);
}

TEST_F(WriterTextEditTest, PasteNormalisesWindowsLineEnds)
{
    edit.setChapterText(QStringLiteral("头尾"));
    // textCursor() returns a copy, so moving it does nothing to the field until setTextCursor
    // hands it back.
    QTextCursor c = edit.textCursor();
    c.setPosition(1);
    edit.setTextCursor(c);
    QApplication::clipboard()->setText(QStringLiteral("甲\r\n乙\r\n"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // The six pasted characters become four once each carriage return is gone, so the caret goes
    // from 1 to 5, just before 尾.
    EXPECT_EQ(caretText(), QStringLiteral("头甲\n乙\n|尾"));
    EXPECT_FALSE(state.isPasting);
    EXPECT_EQ(env.dayChars, 0) << "pasted text is not counted while paste counting is off";
}

TEST_F(WriterTextEditTest, DeletionsAndCutsAreCounted)
{
    typeChars(&edit, QStringLiteral("甲乙丙丁"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(env.dayChars, 3);
    edit.selectAll();
    // Typing over a selection is a deletion and an addition: 3 - 3 + 1 = 1.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("x"));
    EXPECT_EQ(env.dayChars, 1) << "the replaced selection is counted as deleted";

    QTest::keyClicks(&edit, QStringLiteral("yz"));
    edit.selectAll();
    // The count stands at 1 + 2 = 3 after y and z, and the cut leaves it there.
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("xyz"));
    EXPECT_EQ(env.dayChars, 3) << "a cut is not counted while paste counting is off";
    EXPECT_FALSE(state.isCutting);
}

TEST_F(WriterTextEditTest, LoadingAChapterIsNotCounted)
{
    edit.setChapterText(QStringLiteral("第一章的全文"));
    EXPECT_EQ(env.dayChars, 0);
    // With loading kept off the undo stack, undo cannot take the field back to what it held before
    // the chapter.
    EXPECT_FALSE(edit.document()->isUndoAvailable());
}

// The field keeps the loaded text without reading a long chapter back (which held a second whole
// copy while it opened); what it keeps must still be the document's text, whatever line ends and
// special spaces the chapter holds, or the next key would be diffed against the wrong text.
TEST_F(WriterTextEditTest, LoadedTextIsTheDocumentsTextWithoutASecondCopy)
{
    // sharedWithCaller marks texts the document gives back unchanged, so the field can hold the
    // caller's string itself. The other rows contain characters that toPlainText() turns into a
    // line feed or a plain space, so there the kept text must differ from the text passed in.
    const struct {
        const char* name;
        QString text;
        bool sharedWithCaller;
    } rows[] = {
        {"plain paragraphs", QStringLiteral("第一段\n第二段"), true},
        {"empty", QString(), true},
        {"windows line ends", QStringLiteral("甲\r\n乙"), false},
        {"lone carriage return", QStringLiteral("甲\r乙"), false},
        {"paragraph and line separators", QStringLiteral("甲\u2029乙\u2028丙"), false},
        {"no-break space", QStringLiteral("甲\u00a0乙"), false},
        {"frame marks", QStringLiteral("甲\ufdd0乙\ufdd1丙"), false},
    };
    // Starts from a chapter that has already been typed in, so the first row also has to replace
    // an older kept text.
    edit.setChapterText(QStringLiteral("上一章"));
    typeChars(&edit, QStringLiteral("字"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The count runs on across the rows, so each row is measured from its own starting value.
        const qint64 counted = env.dayChars;
        edit.setChapterText(row.text);
        EXPECT_EQ(edit.plainText(), edit.toPlainText());
        EXPECT_EQ(env.dayChars, counted);
        // QString shares its data between copies, so equal pointers show that no second copy was
        // made. This has to be checked before the key below changes the text; for an empty string
        // the pointer would tell nothing.
        if (row.sharedWithCaller && !row.text.isEmpty())
            EXPECT_EQ(edit.plainText().constData(), row.text.constData());
        edit.moveCursor(QTextCursor::End);
        // A key typed at the end shows whether the kept text was right: a wrong one would give a
        // wrong difference, and the count would not rise by exactly one.
        typeChars(&edit, QStringLiteral("尾"));
        EXPECT_EQ(edit.plainText(), edit.toPlainText());
        EXPECT_EQ(env.dayChars, counted + 1);
    }
}

TEST_F(WriterTextEditTest, PatternRegionsFollowTheText)
{
    RichPatternTextController patterns;
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    // The match stops at the first closing quote, and the option lets it run across paragraph
    // breaks, which a dot does not match by default.
    patterns.setPatternStyles({{QRegularExpression(QStringLiteral("“.*?”"),
                                                   QRegularExpression::DotMatchesEverythingOption),
                                blue, true, std::nullopt, std::nullopt}});
    edit.setPatternController(&patterns);
    edit.setChapterText(QStringLiteral("他说"));
    edit.moveCursor(QTextCursor::End);
    // The opening quote brings its closing one, and 好 lands between them, so the region is three
    // characters long and starts at 2, after 他说.
    typeChars(&edit, QStringLiteral("“好"));
    ASSERT_EQ(patterns.mergedRegions().size(), 1);
    EXPECT_EQ(patterns.mergedRegions()[0].text, QStringLiteral("“好”"));
    const auto formats = edit.document()->firstBlock().layout()->formats();
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.front().start, 2);
    EXPECT_EQ(formats.front().length, 3);
}

TEST_F(WriterTextEditTest, StylesFollowBlocksThatAnEditSplitsOrJoins)
{
    RichPatternTextController patterns;
    QTextCharFormat green;
    green.setForeground(Qt::green);
    patterns.setPatternStyles({{QRegularExpression(QStringLiteral("张三")), green, true, std::nullopt, 7}});
    edit.setPatternController(&patterns);
    edit.setChapterText(QStringLiteral("甲张三乙张三"));
    // Collects the styled words rather than their offsets, because a split or join moves the
    // offsets, which count from the start of each block, while the words should stay the same.
    const auto styled = [this] {
        QStringList out;
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
            for (const auto& f : b.layout()->formats())
                out << b.text().mid(f.start, f.length);
        return out;
    };
    EXPECT_EQ(styled(), (QStringList{QStringLiteral("张三"), QStringLiteral("张三")}));
    QTextCursor c = edit.textCursor();
    // Position 3 lies between 三 and 乙, so each of the two blocks gets one of the names.
    c.setPosition(3);
    edit.setTextCursor(c);
    QTest::keyClick(&edit, Qt::Key_Return);  // splits the block between the two names
    ASSERT_EQ(edit.document()->blockCount(), 2);
    EXPECT_EQ(styled(), (QStringList{QStringLiteral("张三"), QStringLiteral("张三")}));
    // Goes straight to the document rather than through an undo controller, so the styles must
    // follow a change that no key event announced.
    edit.document()->undo();  // joins them again
    ASSERT_EQ(edit.document()->blockCount(), 1);
    EXPECT_EQ(styled(), (QStringList{QStringLiteral("张三"), QStringLiteral("张三")}));
    edit.setPatternController(nullptr);
    EXPECT_EQ(styled(), QStringList{}) << "without a controller the text is plain";
}

// The controller reads the field's text in place; a controller that outlives its field (the
// editor's controller outlives the page) keeps the last text as its own and can still restyle it.
TEST_F(WriterTextEditTest, PatternControllerKeepsTheTextWhenTheFieldGoes)
{
    // Declared outside the inner scope so that it outlives the field.
    RichPatternTextController patterns;
    QTextCharFormat green;
    green.setForeground(Qt::green);
    const PatternStyle name{QRegularExpression(QStringLiteral("张三")), green, true, std::nullopt, 7};
    patterns.setPatternStyles({name});
    {
        WriterTextEdit field(formatter);
        field.setPatternController(&patterns);
        field.setChapterText(QStringLiteral("甲张三乙"));
        field.show();
        field.setFocus();
        field.moveCursor(QTextCursor::End);
        typeChars(&field, QStringLiteral("张三"));
        EXPECT_EQ(patterns.text(), QStringLiteral("甲张三乙张三"));
    }
    EXPECT_EQ(patterns.text(), QStringLiteral("甲张三乙张三"));
    // Setting the same styles again makes the controller work from its own text, now that there is
    // no field to read.
    patterns.setPatternStyles({name});
    ASSERT_EQ(patterns.mergedRegions().size(), 2);
    // In 甲张三乙张三 the second name begins at index 4.
    EXPECT_EQ(patterns.mergedRegions()[1].start, 4);
}

// What the field reports and holds stays the document's text through every kind of edit on a text
// longer than the pieces it is kept in: typed keys far apart, a deletion, a cut across pieces,
// undo and redo.
TEST_F(WriterTextEditTest, HeldTextFollowsEditsOnALongChapter)
{
    QString text;
    // A paragraph has 11 characters plus the digits of its number, 43,890 in all, so the positions
    // used below lie well inside the text.
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("第%1段，他说了一句话。\n").arg(i);
    edit.setChapterText(text);
    QString reported = text;
    // Rebuilds the text from the signals alone. Each one must name the removed text at its right
    // place, and since undo and redo have to be reported too, the copy can be compared with the
    // document at the end.
    QObject::connect(&edit, &WriterTextEdit::textEdited, [&](int pos, const QString& removed, const QString& added) {
        EXPECT_EQ(reported.mid(pos, removed.size()), removed);
        reported.replace(pos, removed.size(), added);
    });
    const auto at = [this](int pos) {
        QTextCursor c = edit.textCursor();
        c.setPosition(pos);
        edit.setTextCursor(c);
    };
    // The keys jump forward, back and forward again. The last position is the length before
    // typing, and three characters have been added by then, so it falls three short of the end.
    for (int pos : {10, 20000, 9000, int(text.size())}) {
        at(pos);
        typeChars(&edit, QStringLiteral("字"));
    }
    at(30000);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTextCursor c = edit.textCursor();
    c.setPosition(4000);
    // Selects 11,000 characters, which the cut then removes as a single edit.
    c.setPosition(15000, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    edit.cutWithHooks();
    EXPECT_EQ(edit.plainText(), edit.toPlainText());
    edit.document()->undo();
    EXPECT_EQ(edit.textLength(), edit.toPlainText().size());
    // These 20 characters straddle position 4000, where the cut began, so text put back out of
    // place there would show.
    EXPECT_EQ(edit.textMid(3990, 20), edit.toPlainText().mid(3990, 20));
    edit.document()->redo();
    EXPECT_EQ(edit.plainText(), edit.toPlainText());
    EXPECT_EQ(reported, edit.toPlainText());
}

TEST_F(WriterTextEditTest, ContextMenuItems)
{
    const auto labels = [this] {
        // The caller owns the menu, and the actions go with it, so the labels are copied out
        // before it is deleted.
        std::unique_ptr<QMenu> menu(edit.createWriterContextMenu());
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text();
        EXPECT_EQ(menu->width(), 160);
        return out;
    };
    QApplication::clipboard()->clear();
    EXPECT_EQ(labels(), QStringList{}) << "an empty field with an empty clipboard offers nothing";
    QApplication::clipboard()->setText(QStringLiteral("甲"));
    EXPECT_EQ(labels(), QStringList{QStringLiteral("粘贴")});

    edit.setChapterText(QStringLiteral("正文"));
    edit.selectAll();
    // What the extender adds comes after the field's own items.
    edit.contextMenuExtender = [](QMenu* m) { m->addAction(QStringLiteral("新建标记")); };
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("剪切"), QStringLiteral("复制"), QStringLiteral("粘贴"),
                                     QStringLiteral("全选"), QStringLiteral("新建标记")}));
    // The clipboard still holds text and everything is still selected, so it is the read-only
    // state alone that takes cut and paste away.
    edit.setReadOnly(true);
    edit.contextMenuExtender = nullptr;
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("复制"), QStringLiteral("全选")}));
}

// With a writer's layout, the blocks the field shows keep their glyphs as the block typed in does,
// and let go of them once scrolled out of view; the block typed in keeps them while it is typed in,
// shown or not. What the field draws stays what a fresh field draws.
TEST_F(WriterTextEditTest, BlocksShownKeepTheirGlyphsUntilScrolledAway)
{
    // The document takes ownership of the layout. A caret of zero width keeps its blinking out of
    // the images compared at the end, and repaint() paints at once rather than on a later event.
    const auto withWriterLayout = [](WriterTextEdit& field, const QString& text) {
        field.document()->setDocumentLayout(new WriterDocumentLayout(field.document()));
        field.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        field.setCursorWidth(0);
        field.resize(300, 200);
        field.setPlainText(text);
        field.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&field));
        field.viewport()->repaint();
    };
    QStringList paragraphs;
    for (int i = 0; i < 300; ++i)
        paragraphs << QString(10 + i % 30, QChar(u'字' + i % 5));
    withWriterLayout(edit, paragraphs.join(u'\n'));
    QTextDocument* doc = edit.document();
    const auto keeping = [&] {
        QList<int> blocks;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.layout()->cacheEnabled())
                blocks.append(b.blockNumber());
        return blocks;
    };
    // Works out the visible blocks from caret rectangles, independently of which blocks keep
    // glyphs. A block counts if its last line reaches down to the top edge and its first line
    // starts no lower than the bottom edge, so partly visible ones are included.
    const auto shown = [&] {
        QList<int> blocks;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QTextCursor end(b);
            end.movePosition(QTextCursor::EndOfBlock);
            if (edit.cursorRect(end).bottom() >= 0
                && edit.cursorRect(QTextCursor(b)).top() <= edit.viewport()->height())
                blocks.append(b.blockNumber());
        }
        return blocks;
    };
    // Painting has to happen before keeping() is read, so the repaint is not left to the event
    // loop.
    const auto scrollTo = [&](int value) {
        edit.verticalScrollBar()->setValue(value);
        edit.viewport()->repaint();
    };
    // The blocks that keep their glyphs: those shown, and the block typed in last.
    int typedIn = 0;
    // The block typed in is added only when it is out of view, to avoid listing it twice, and the
    // sort restores the document order in which keeping() lists its blocks.
    const auto expected = [&] {
        QList<int> blocks = shown();
        if (!blocks.contains(typedIn))
            blocks.append(typedIn);
        std::sort(blocks.begin(), blocks.end());
        return blocks;
    };
    const auto typeAtEndOf = [&](int block, const QString& text) {
        QTextCursor at(doc->findBlockByNumber(block));
        at.movePosition(QTextCursor::EndOfBlock);
        edit.setTextCursor(at);
        typeChars(&edit, text);
        typedIn = block;
        edit.viewport()->repaint();
    };

    typeAtEndOf(0, QStringLiteral("甲"));
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(keeping(), shown());
    scrollTo(100);
    // If block 0 were still in view, the next check could not tell a block kept for typing from
    // one kept for being shown.
    ASSERT_FALSE(shown().contains(0));
    EXPECT_EQ(keeping(), expected()) << "the blocks scrolled away let go; the one typed in keeps them";

    typeAtEndOf(shown().at(2), QStringLiteral("丁"));
    scrollTo(200);
    EXPECT_EQ(keeping(), expected()) << "block 0 lets go once another block is typed in";
    typeAtEndOf(shown().at(1), QStringLiteral("戊"));
    EXPECT_EQ(keeping(), shown());

    // Enter and a paste of many lines in view, then scrolled back to the start.
    QTest::keyClick(&edit, Qt::Key_Return);
    // typedIn is not changed by Return or by this insertion, so expected() goes on naming the
    // block that 戊 was typed in, even once the view is back at the start.
    edit.textCursor().insertText(QStringLiteral("贴一段\n").repeated(40));
    edit.viewport()->repaint();
    EXPECT_EQ(keeping(), expected());
    scrollTo(0);
    EXPECT_EQ(keeping(), expected());

    // The second field has its own typing state and formatter, so nothing left from the edits
    // above reaches it. It opens at the top, where the first field was just scrolled to, so the
    // two images show the same part of the text.
    WriterTypingState freshState;
    VnWriterFormatter freshFormatter{freshState, settings, env};
    WriterTextEdit fresh{freshFormatter};
    withWriterLayout(fresh, edit.toPlainText());
    EXPECT_EQ(edit.viewport()->grab().toImage(), fresh.viewport()->grab().toImage());
}

} // namespace
