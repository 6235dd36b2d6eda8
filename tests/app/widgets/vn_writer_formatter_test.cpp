// The writer's typing rules and live counting, driven without a widget.
#include "app/widgets/vn_writer_formatter.h"

#include "app/config/app_settings.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Records what the formatter hands to its neighbours.
class RecordingWriterEnv : public WriterFormatterEnv, public DayRecordSink {
public:
    // A test sets rules and splitAnswer as the answers the formatter gets; the other members
    // collect what it reports.
    QList<AutoReplaceRule> rules;
    bool splitAnswer = false;
    int splitCalls = 0;
    std::vector<qint64> roomSends;
    // Net totals, additions minus deletions, so they can drop below 0. The isGang flag of a call
    // picks the pair: day for body text, gang for outline items.
    qint64 dayChars = 0, dayWords = 0, gangChars = 0, gangWords = 0;
    QStringList spoken;

    QList<AutoReplaceRule> replaceRules() const override { return rules; }
    bool autoSpitChapter() override
    {
        // Counting the calls tells an editor that answered no from one that was not asked.
        ++splitCalls;
        return splitAnswer;
    }
    // The object is its own record sink, so a test finds the numbers for the room and for the
    // day's record in one place.
    DayRecordSink& dayRecord() override { return *this; }
    void sendCharQty(qint64 chars) override { roomSends.push_back(chars); }
    void addCharCount(qint64 chars, qint64 words, bool isGang) override
    {
        (isGang ? gangChars : dayChars) += chars;
        (isGang ? gangWords : dayWords) += words;
    }
    void deleteCharCount(qint64 chars, qint64 words, bool isGang) override
    {
        (isGang ? gangChars : dayChars) -= chars;
        (isGang ? gangWords : dayWords) -= words;
    }
    void readAloud(const QString& text) override { spoken << text; }
};

// Puts the formatter together with its typing state, the app settings and the recording
// environment. The formatter is declared last because it is built from the other three, and
// members are constructed in the order of declaration.
class VnWriterFormatterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // RvGlobal belongs to the whole process, while gtest builds a new fixture with a new
        // folder for each test. It is pointed at that folder here and reset in TearDown, so stored
        // settings do not pass from test to test.
        ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
        // The last number is the caret's place counted from the start of the replacement: 2 puts
        // it behind both characters of the ellipsis.
        env.rules = {{QStringLiteral("。。。"), QStringLiteral("……"), 2}};
    }
    void TearDown() override { RvGlobal::reset(); }

    // The typing settings as a fresh run starts with them.
    void resetSettings()
    {
        EXPECT_TRUE(settings.setFormatLines(0).ok());
        EXPECT_TRUE(settings.setAutoFillDoubleChar(true).ok());
        EXPECT_TRUE(settings.setMaoAutoQuote(false).ok());
        EXPECT_TRUE(settings.setEnableAutoChapter(false).ok());
        EXPECT_TRUE(settings.setTtsEnable(false).ok());
    }

    // Types `typed` over the selection of `before` (caret or selection given by base/extent).
    RvTextEditingValue type(const RvTextEditingValue& before, const QString& typed)
    {
        // start() and end() are in text order whichever way the selection was made. The value
        // handed over is what the editor holds right after the key, before the typing rules: the
        // selection is replaced and the caret stands at s plus the typed length.
        const int s = before.selection.start();
        const QString text = before.text.left(s) + typed + before.text.mid(before.selection.end());
        return formatter.formatEditUpdate(before, RvTextEditingValue::collapsed(text, s + int(typed.size())));
    }

    QTemporaryDir folder;
    WriterTypingState state;
    AppSettings settings;
    RecordingWriterEnv env;
    VnWriterFormatter formatter{state, settings, env};
};

// One row of the typing table. The setup runs after the settings have been reset, so it names just
// the settings in which the row differs from a fresh run.
struct TypingCase {
    const char* name;
    std::function<void(AppSettings&)> setup;
    const char* before;  // "|" marks the caret, or "[" and "]" a selection
    const char* typed;
    const char* expected;  // "|" marks the caret
    qint64 charDelta;      // change of the running character counter
    qint64 wordDelta;
};

// Builds a value from a marked text, which must hold either the caret mark or both brackets. The
// opening bracket is removed before the closing one is looked up, so both positions count in the
// unmarked text: 甲[乙丙]丁 gives 1, and then 3 in 甲乙丙]丁.
RvTextEditingValue parseValue(const char* marked)
{
    QString text = QString::fromUtf8(marked);
    const int caret = int(text.indexOf(QLatin1Char('|')));
    if (caret >= 0) {
        text.remove(caret, 1);
        return RvTextEditingValue::collapsed(text, caret);
    }
    const int open = int(text.indexOf(QLatin1Char('[')));
    text.remove(open, 1);
    const int close = int(text.indexOf(QLatin1Char(']')));
    text.remove(close, 1);
    return RvTextEditingValue::selected(text, open, close);
}

// The reverse of parseValue, so that a failed check prints the caret in the text. A selection is
// written from start to end, which hides the direction it was made in.
QString showValue(const RvTextEditingValue& v)
{
    if (v.selection.isCollapsed())
        return v.text.left(v.selection.baseOffset) + QLatin1Char('|') + v.text.mid(v.selection.baseOffset);
    return v.text.left(v.selection.start()) + QLatin1Char('[') + v.selectedText() + QLatin1Char(']')
        + v.text.mid(v.selection.end());
}

void lines(AppSettings& settings, int n) { EXPECT_TRUE(settings.setFormatLines(n).ok()); }

TEST_F(VnWriterFormatterTest, TypingRules)
{
    const auto none = [](AppSettings&) {};
    // The two numbers are the net change of the running counters. What Enter adds is not counted,
    // and neither are spaces or line breaks: "abc 中文" gives 5 and 5. A completed pair is two
    // characters but no words. The pair typed over 甲[乙丙] therefore adds 2 characters and removes
    // 2, which makes 0, while the words fall by 2. The auto-replace row takes off the two full
    // stops already there and adds the two characters of the ellipsis, again 0.
    const TypingCase cases[] = {
        {"auto-replace: the third full stop becomes an ellipsis, caret after it", none,
         "他走了。。|", "。", "他走了……|", 0, 0},
        {"Enter after a comma: full stop, one blank line, indent, nothing counted",
         [](AppSettings& s) { lines(s, 1); }, "他说，|", "\n", "他说。\n\n\u3000\u3000|", 0, 0},
        {"Enter after an ideograph adds a full stop", none, "他来了|", "\n", "他来了。\n\u3000\u3000|", 0, 0},
        {"Enter after a full stop adds none", none, "他来了。|", "\n", "他来了。\n\u3000\u3000|", 0, 0},
        {"Enter after a closing quote adds none", none, "“好”|", "\n", "“好”\n\u3000\u3000|", 0, 0},
        {"Enter at the very start adds no full stop", none, "|他", "\n", "\n\u3000\u3000|他", 0, 0},
        {"Enter before a closing quote steps over it", none, "“好|”", "\n", "“好”|", 0, 0},
        {"Enter before a closing bracket steps over it", none, "（好|）", "\n", "（好）|", 0, 0},
        {"Enter before a closing title mark steps over it", none, "《书|》", "\n", "《书》|", 0, 0},
        {"formatLines -1 inserts a single break", [](AppSettings& s) { lines(s, -1); }, "甲。|", "\n",
         "甲。\n\u3000\u3000|", 0, 0},
        {"formatLines 3 inserts three blank lines", [](AppSettings& s) { lines(s, 3); }, "甲。|", "\n",
         "甲。\n\n\n\n\u3000\u3000|", 0, 0},
        {"opening bracket is paired", none, "甲|", "（", "甲（|）", 2, 0},
        {"opening quote is paired", none, "|", "“", "“|”", 2, 0},
        {"closing quote typed alone gets its opening mark", none, "|", "”", "“|”", 2, 0},
        {"ASCII apostrophe is paired", none, "|", "'", "'|'", 2, 0},
        {"pair completion off: the mark goes in alone",
         [](AppSettings& s) { EXPECT_TRUE(s.setAutoFillDoubleChar(false).ok()); }, "|", "（", "（|", 1, 0},
        {"colon quotes", [](AppSettings& s) { EXPECT_TRUE(s.setMaoAutoQuote(true).ok()); }, "他说|", "：", "他说：“|”", 3, 0},
        {"colon without colon quotes is plain typing", none, "他说|", "：", "他说：|", 1, 0},
        {"Windows line ends in pasted text become \\n, caret after the paste", none, "甲|乙", "一\r\n二\r\n",
         "甲一\n二\n|乙", 2, 2},
        {"plain typing is counted", none, "|", "abc 中文", "abc 中文|", 5, 5},
        {"a key typed over a backward selection replaces it", none, "甲[乙丙]丁", "x", "甲x|丁", -1, -1},
        {"Enter over a selection breaks the line where the selection was", none, "甲[乙]", "\n",
         "甲。\n\u3000\u3000|", -1, -1},
        {"Enter over a longer selection still follows the Enter rules", none, "甲[乙丙丁]", "\n",
         "甲。\n\u3000\u3000|", -3, -3},
        {"a pair typed over a selection", none, "甲[乙丙]", "（", "甲（|）", 0, -2},
    };
    for (const TypingCase& row : cases) {
        SCOPED_TRACE(row.name);
        // All rows share one fixture, so a setting switched by the row before would still hold,
        // and the counters would run on; both are put back before the row's own setup.
        resetSettings();
        state.curTimeCharQty.set(0);
        state.curTimeTextQty.set(0);
        row.setup(settings);
        const RvTextEditingValue result = type(parseValue(row.before), QString::fromUtf8(row.typed));
        EXPECT_EQ(showValue(result), QString::fromUtf8(row.expected));
        EXPECT_EQ(state.curTimeCharQty(), row.charDelta);
        EXPECT_EQ(state.curTimeTextQty(), row.wordDelta);
    }
}

// A change that brings a line break and also alters the text after the caret (a paste, an
// input method) once came back as the old text with the caret one further: beyond the text, or
// with the pasted text lost. It now keeps the new text, formatted as an Enter.
TEST_F(VnWriterFormatterTest, EnterStepOverNeverDropsTextChangedAfterTheCaret)
{
    // The new value is written out in full here because type() cannot make it: that helper leaves
    // the text after the caret as it was, and these rows depend on that text changing too.
    struct Row {
        const char* name;
        const char* before;
        const char* after;  // "|" marks the new caret
        const char* expected;
    } rows[] = {
        {"a break and a closing quote into an empty field", "|", "\n|”", "\n\u3000\u3000|”"},
        {"a break and a closing bracket that replaced the quote", "甲|”", "甲\n|）乙",
         "甲。\n\u3000\u3000|）乙"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetSettings();
        // Stepping over a closing mark fits only if the text behind the caret is the same as
        // before. In the second row ” has become ）乙, so the Enter rules apply instead: 甲 gets its
        // full stop, a break and the indent follow, and ）乙 stays behind the caret.
        const RvTextEditingValue result = formatter.formatEditUpdate(parseValue(row.before), parseValue(row.after));
        EXPECT_EQ(showValue(result), QString::fromUtf8(row.expected));
        EXPECT_LE(result.selection.end(), result.text.size());
    }
}

TEST_F(VnWriterFormatterTest, BackwardSelectionIsReplacedWholeWhicheverDirection)
{
    // base after extent: the selection was made leftwards
    const RvTextEditingValue before = RvTextEditingValue::selected(QStringLiteral("甲乙丙丁"), 3, 1);
    // Here start() is 1 and end() is 3, so 乙丙 goes, x takes its place and the caret lands at 1 + 1
    // = 2. Using base and extent as they stand would cut the text at the wrong ends.
    const RvTextEditingValue result = type(before, QStringLiteral("x"));
    EXPECT_EQ(result.text, QStringLiteral("甲x丁"));
    EXPECT_EQ(result.selection.baseOffset, 2);
}

TEST_F(VnWriterFormatterTest, AutoReplaceCountsOnlyTheChange)
{
    RvTextEditingValue v = RvTextEditingValue::collapsed({}, 0);
    // Each result is the starting value of the next key, as in an editor, so the rule meets the
    // three full stops as they build up one by one.
    for (int i = 0; i < 3; ++i)
        v = type(v, QStringLiteral("。"));
    EXPECT_EQ(v.text, QStringLiteral("……"));
    EXPECT_EQ(v.selection.baseOffset, 2);
    // two full stops typed and taken back again, the two-character ellipsis added; the third
    // full stop itself is never counted
    EXPECT_EQ(env.dayChars, 2 - 2 + 2);
    EXPECT_EQ(state.curTimeCharQty(), 2);
}

TEST_F(VnWriterFormatterTest, AutoReplaceSkipsIdentityRulesAndFiresOnPaste)
{
    // The first rule would replace ab with itself. It has to be passed over and not end the
    // search, or the second rule for the same text would never get its turn.
    env.rules = {{QStringLiteral("ab"), QStringLiteral("ab"), 0}, {QStringLiteral("ab"), QStringLiteral("XY"), 1}};
    state.isPasting = true;
    const RvTextEditingValue v = type(RvTextEditingValue::collapsed(QStringLiteral("z"), 1), QStringLiteral("ab"));
    // The match starts at 1, behind z, and the rule's caret offset is 1, so the caret stands at 2,
    // between X and Y.
    EXPECT_EQ(showValue(v), QStringLiteral("zX|Y"));
    // The paste mark is used up even when the change ends in a replacement.
    EXPECT_FALSE(state.isPasting);
}

TEST_F(VnWriterFormatterTest, CompositionIsCountedOnceWhenCommitted)
{
    const RvTextEditingValue start = RvTextEditingValue::collapsed(QStringLiteral("甲"), 1);
    RvTextEditingValue composing = RvTextEditingValue::collapsed(QStringLiteral("甲ni"), 3);
    // The range 1..3 marks the letters an input method is still working on. While it is set, the
    // value must come back untouched, since rewriting the text would disturb the composition, and
    // nothing is counted yet.
    composing.composing.start = 1;
    composing.composing.end = 3;
    EXPECT_EQ(formatter.formatEditUpdate(start, composing), composing);
    RvTextEditingValue more = composing;
    more.text = QStringLiteral("甲nihao");
    // Caret and composing end move together to 6: 甲 and the five letters of nihao.
    more.selection.baseOffset = more.selection.extentOffset = more.composing.end = 6;
    EXPECT_EQ(formatter.formatEditUpdate(composing, more), more);
    EXPECT_EQ(env.dayChars, 0);

    // Without a composing range the text is final. The count is taken against 甲, the text before
    // the composition began: two characters more. Compared with the last intermediate text, five
    // letters would go and two characters come, giving -3.
    const RvTextEditingValue committed = RvTextEditingValue::collapsed(QStringLiteral("甲你好"), 3);
    EXPECT_EQ(formatter.formatEditUpdate(more, committed), committed);
    EXPECT_EQ(env.dayChars, 2);
    EXPECT_EQ(env.dayWords, 2);
    EXPECT_EQ(env.roomSends, std::vector<qint64>{2});
    // The remembered text must be dropped after the commit, or the next composition would be
    // counted from an outdated start.
    EXPECT_FALSE(state.valueBeforeComposing.has_value());
}

TEST_F(VnWriterFormatterTest, PasteAndCutCounting)
{
    // paste counting off: the room never sees pasted text, today's record neither
    state.isPasting = true;
    type(RvTextEditingValue::collapsed({}, 0), QStringLiteral("你好"));
    EXPECT_TRUE(env.roomSends.empty());
    EXPECT_EQ(env.dayChars, 0);
    EXPECT_FALSE(state.isPasting) << "a paste marks exactly one change";

    // paste counting on: counted, still not sent to the room
    state.copyCountEnable = true;
    state.isPasting = true;
    // The mark had to be set again for this paste because the one before used it up.
    type(RvTextEditingValue::collapsed({}, 0), QStringLiteral("你好"));
    EXPECT_TRUE(env.roomSends.empty());
    EXPECT_EQ(env.dayChars, 2);

    // a paste over a selection counts the selection as deleted
    state.copyCountEnable = false;
    state.isPasting = true;
    type(RvTextEditingValue::selected(QStringLiteral("甲乙"), 0, 2), QStringLiteral("丙"));
    // The record stood at 2. The pasted 丙 is not counted, but the two selected characters it
    // replaced are taken off: 2 - 2 = 0.
    EXPECT_EQ(env.dayChars, 0);

    // a cut with counting off leaves the record alone
    env.roomSends.clear();
    state.isCutting = true;
    // copyCountEnable is still false from the step before. Without the cutting mark the same
    // change would be an ordinary deletion and take 2 off the record.
    formatter.formatEditUpdate(RvTextEditingValue::selected(QStringLiteral("甲乙丙"), 0, 2),
                               RvTextEditingValue::collapsed(QStringLiteral("丙"), 0));
    EXPECT_EQ(env.dayChars, 0);
    EXPECT_TRUE(env.roomSends.empty());
    EXPECT_FALSE(state.isCutting);
}

TEST_F(VnWriterFormatterTest, DeletionCounting)
{
    // Backspace: sent to the room as minus the removed characters
    formatter.formatEditUpdate(RvTextEditingValue::collapsed(QStringLiteral("甲乙"), 2),
                               RvTextEditingValue::collapsed(QStringLiteral("甲"), 1));
    EXPECT_EQ(env.roomSends, std::vector<qint64>{-1});
    EXPECT_EQ(env.dayChars, -1);

    // deleting a selection is not sent to the room
    env.roomSends.clear();
    formatter.formatEditUpdate(RvTextEditingValue::selected(QStringLiteral("甲乙丙"), 0, 2),
                               RvTextEditingValue::collapsed(QStringLiteral("丙"), 0));
    EXPECT_TRUE(env.roomSends.empty());
    // 1 for the Backspace and 2 for the selection, so the record is at -3 although the room heard
    // of the first alone.
    EXPECT_EQ(env.dayChars, -3);

    // deletion counting off: the record stays, the running counters drop below 0
    ASSERT_TRUE(WriteSpUtil::setDeleteCountEnable(false).ok());
    formatter.formatEditUpdate(RvTextEditingValue::collapsed(QStringLiteral("甲乙"), 2),
                               RvTextEditingValue::collapsed(QStringLiteral("甲"), 1));
    EXPECT_EQ(env.dayChars, -3);
    // The switch guards the day's record and not the running counter: 1 + 2 + 1 characters removed
    // make -4 here, while the record stays at -3.
    EXPECT_EQ(state.curTimeCharQty(), -4);
}

TEST_F(VnWriterFormatterTest, OutlineItemsCountIntoTheOutlineCounters)
{
    state.isEditingGang = true;
    ASSERT_TRUE(WriteSpUtil::setDeleteCountEnable(false).ok());
    type(RvTextEditingValue::collapsed({}, 0), QStringLiteral("大纲"));
    formatter.formatEditUpdate(RvTextEditingValue::collapsed(QStringLiteral("大纲"), 2),
                               RvTextEditingValue::collapsed(QStringLiteral("大"), 1));
    // Two typed and one deleted leave 1. The deletion is taken off although deletion counting is
    // off, so that switch does not reach the outline counters.
    EXPECT_EQ(env.gangChars, 1);
    EXPECT_EQ(env.gangWords, 1);
    EXPECT_EQ(env.dayChars, 0);
    // Outline items also leave the running counter alone, which otherwise moves with each counted
    // change.
    EXPECT_EQ(state.curTimeCharQty(), 0);
}

TEST_F(VnWriterFormatterTest, LargePiecesReachTheRecordButNotTheRoom)
{
    // Tests both sides of the limit: a piece of 100 characters is kept from the room, one of 99 is
    // still sent. The day's record has no such limit.
    type(RvTextEditingValue::collapsed({}, 0), QString(100, QLatin1Char('a')));
    EXPECT_TRUE(env.roomSends.empty());
    EXPECT_EQ(env.dayChars, 100);
    type(RvTextEditingValue::collapsed({}, 0), QString(99, QLatin1Char('a')));
    EXPECT_EQ(env.roomSends, std::vector<qint64>{99});
}

TEST_F(VnWriterFormatterTest, ReadAloudOnlyShortPlainTyping)
{
    ASSERT_TRUE(settings.setTtsEnable(true).ok());
    // Colon quotes must be on for the colon below to be completed to a pair; otherwise it would be
    // plain typing and be read aloud.
    ASSERT_TRUE(settings.setMaoAutoQuote(true).ok());
    // 19 characters are still read and 20 are not, so these two lines fix the limit.
    type(RvTextEditingValue::collapsed({}, 0), QString(19, QChar(0x4e00)));
    type(RvTextEditingValue::collapsed({}, 0), QString(20, QChar(0x4e00)));
    // This change and the three after it are short enough, but the formatter turns them into
    // something else: Enter, colon quotes, a pair and an auto-replacement. None of these may be
    // spoken.
    type(RvTextEditingValue::collapsed(QStringLiteral("甲"), 1), QStringLiteral("\n"));
    type(RvTextEditingValue::collapsed({}, 0), QStringLiteral("："));
    type(RvTextEditingValue::collapsed({}, 0), QStringLiteral("（"));
    type(RvTextEditingValue::collapsed(QStringLiteral("。。"), 2), QStringLiteral("。"));
    EXPECT_EQ(env.spoken, QStringList{QString(19, QChar(0x4e00))});
}

TEST_F(VnWriterFormatterTest, AutoChapterSplitAddsTheFullStopOnly)
{
    ASSERT_TRUE(settings.setEnableAutoChapter(true).ok());
    // A yes means that the editor has taken care of the new chapter, so the formatter adds the
    // missing full stop but no break and no indent.
    env.splitAnswer = true;
    const RvTextEditingValue v = type(RvTextEditingValue::collapsed(QStringLiteral("他走了"), 3), QStringLiteral("\n"));
    EXPECT_EQ(showValue(v), QStringLiteral("他走了。|"));
    // The added full stop is counted here, unlike the one a normal Enter puts in.
    EXPECT_EQ(env.dayChars, 1);
    EXPECT_EQ(env.splitCalls, 1);

    // splitAnswer is still true and the text would again need a full stop, so it is the setting
    // alone that keeps the second call from happening.
    ASSERT_TRUE(settings.setEnableAutoChapter(false).ok());
    type(RvTextEditingValue::collapsed(QStringLiteral("他"), 1), QStringLiteral("\n"));
    EXPECT_EQ(env.splitCalls, 1) << "the editor is not asked while auto split is off";
}

TEST_F(VnWriterFormatterTest, UndoAndRedoAreCountedLikeAnyChange)
{
    // The arguments are the old text and then the new one. Taking 你好 away gives -2 and bringing it
    // back gives +2, so an undo followed by a redo leaves the totals where they were. The typing
    // rules play no part: the call only counts.
    formatter.countChange(QStringLiteral("你好"), {});
    EXPECT_EQ(env.dayChars, -2);
    formatter.countChange({}, QStringLiteral("你好"));
    EXPECT_EQ(env.dayChars, 0);
    EXPECT_EQ(state.curTimeTextQty(), 0);
}

} // namespace
