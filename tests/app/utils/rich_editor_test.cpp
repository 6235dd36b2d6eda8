// Pattern regions: finding, merging, the caret logic, and the incremental update after an edit.
#include "app/utils/rich_editor.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr auto kMultiLine = QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;

QTextCharFormat colour(QRgb rgb)
{
    QTextCharFormat f;
    f.setForeground(QColor::fromRgba(rgb));
    return f;
}

PatternStyle dialogueRule()
{
    return {QRegularExpression(QStringLiteral("“.*?”|\".*?\"|\\[.*?\\]|\\{.*?\\}|【.*?】|「.*?」"), kMultiLine),
            colour(0xFF0000FF), true, std::nullopt, std::nullopt};
}

PatternStyle cardRule(const QString& name, qint64 id)
{
    return {QRegularExpression(QRegularExpression::escape(name), QRegularExpression::MultilineOption),
            colour(0xFF00FF00), true, std::nullopt, id};
}

PatternStyle markRule(const QString& pattern, qint64 id)
{
    return {QRegularExpression(pattern, kMultiLine), colour(0xFFFF0000), false, id, std::nullopt};
}

QStringList mergedTexts(const RichPatternTextController& c)
{
    QStringList out;
    for (const SpanRegion& r : c.mergedRegions())
        out << r.text;
    return out;
}

struct Edit {
    int pos;
    int removed;
    QString inserted;
};

// Up to two characters of `alphabet` replace up to two of `text`, anywhere.
Edit randomEdit(QRandomGenerator& rng, const QString& text, const QString& alphabet)
{
    const int pos = rng.bounded(int(text.size()) + 1);
    const int removed = std::min(int(rng.bounded(3)), int(text.size()) - pos);
    QString inserted;
    for (int n = rng.bounded(3); n > 0; --n)
        inserted += alphabet[rng.bounded(int(alphabet.size()))];
    return {pos, removed, inserted};
}

// Both the sorted and the drawn regions of `c` are those of `full`.
void expectSameRegions(const RichPatternTextController& c, const RichPatternTextController& full)
{
    ASSERT_EQ(c.regions().size(), full.regions().size());
    for (int i = 0; i < full.regions().size(); ++i) {
        ASSERT_EQ(c.regions()[i].start, full.regions()[i].start);
        ASSERT_EQ(c.regions()[i].end, full.regions()[i].end);
        ASSERT_EQ(c.regions()[i].text, full.regions()[i].text);
        ASSERT_EQ(c.regions()[i].cardId, full.regions()[i].cardId);
        ASSERT_EQ(c.regions()[i].fuBiId, full.regions()[i].fuBiId);
    }
    ASSERT_EQ(mergedTexts(c), mergedTexts(full));
    for (int i = 0; i < full.mergedRegions().size(); ++i) {
        ASSERT_EQ(c.mergedRegions()[i].start, full.mergedRegions()[i].start);
        ASSERT_EQ(c.mergedRegions()[i].end, full.mergedRegions()[i].end);
    }
}

TEST(RichPatternTextController, MergingKeepsTheEarlierStartAndTheShorterRegion)
{
    struct Row {
        const char* name;
        QList<PatternStyle> rules;
        const char* text;
        QStringList merged;
    } rows[] = {
        {"card inside a dialogue is covered by the dialogue", {cardRule(QStringLiteral("张三"), 1), dialogueRule()},
         "他说“张三来了”。", {QStringLiteral("“张三来了”")}},
        {"card running into a quote: card whole, quote from its end",
         {dialogueRule(), cardRule(QStringLiteral("张三“"), 1)}, "张三“来”", {QStringLiteral("张三“"), QStringLiteral("来”")}},
        {"equal starts: the shorter first, the longer only from its end",
         {cardRule(QStringLiteral("张三丰"), 1), cardRule(QStringLiteral("张三"), 2)}, "张三丰",
         {QStringLiteral("张三"), QStringLiteral("丰")}},
        {"dialogue across a line break", {dialogueRule()}, "“甲\n乙”", {QStringLiteral("“甲\n乙”")}},
        {"no rules: nothing styled", {}, "“甲”", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RichPatternTextController c;
        c.setText(QString::fromUtf8(row.text));
        c.setPatternStyles(row.rules);
        EXPECT_EQ(mergedTexts(c), row.merged);
    }
}

TEST(RichPatternTextController, CaretFindsCardsAndMarksInTheUnclippedRegions)
{
    RichPatternTextController c;
    c.setPatternStyles({markRule(QStringLiteral("风起"), 7), dialogueRule(), cardRule(QStringLiteral("张三"), 3)});
    c.setText(QStringLiteral("风起了。“张三来了”"));  // mark 0..2, dialogue 4..10, card 5..7

    std::vector<std::tuple<int, std::optional<qint64>, std::optional<qint64>>> taps;
    int closes = 0;
    c.onRegionTap = [&](int mid, auto fuBi, auto card) { taps.emplace_back(mid, fuBi, card); };
    c.closeBubblePopup = [&] { ++closes; };

    c.handleCursorChange(2, 2, false);  // right after the mark: inside
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(std::get<0>(taps[0]), 1);
    EXPECT_EQ(std::get<1>(taps[0]), 7);

    c.handleCursorChange(6, 6, false);  // on the card inside the dialogue
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(std::get<2>(taps[1]), 3);
    EXPECT_EQ(c.getCardOfSelection(6, 6), 3);

    c.handleCursorChange(9, 9, false);  // dialogue only
    c.handleCursorChange(3, 3, false);  // plain text
    c.handleCursorChange(5, 7, false);  // a selection
    c.handleCursorChange(6, 6, true);   // a composition
    EXPECT_EQ(closes, 4);
    EXPECT_EQ(taps.size(), 2u);
    EXPECT_EQ(c.getCardOfSelection(5, 7), std::nullopt);
}

TEST(RichPatternTextController, FuBiSelection)
{
    RichPatternTextController c;
    c.setText(QStringLiteral("甲\n乙丙"));
    EXPECT_EQ(c.getFuBiSelection(QStringLiteral("甲.乙")), 0);
    EXPECT_EQ(c.getFuBiSelection(QStringLiteral("丁")), -1);
    EXPECT_EQ(c.getFuBiSelection(QStringLiteral("(")), -1) << "a broken stored pattern finds nothing";
}

// After any edit, the incremental update gives exactly the regions of a full pass over the new
// text, and reports a range that covers every region that changed.
TEST(RichPatternTextController, IncrementalUpdateMatchesAFullPass)
{
    const QList<PatternStyle> rules{markRule(QStringLiteral("风.起"), 1), dialogueRule(),
                                    cardRule(QStringLiteral("张三"), 2), cardRule(QStringLiteral("李四"), 3)};
    const QString alphabet = QStringLiteral("“”张三李四风起甲\n");
    QRandomGenerator rng(20261214);
    RichPatternTextController incremental;
    incremental.setPatternStyles(rules);
    QString text;
    for (int i = 0; i < 60; ++i)
        text += alphabet[rng.bounded(int(alphabet.size()))];
    incremental.setText(text);

    for (int step = 0; step < 400; ++step) {
        const auto [pos, removed, inserted] = randomEdit(rng, text, alphabet);
        text.replace(pos, removed, inserted);
        incremental.applyChange(text, pos, removed, int(inserted.size()));

        RichPatternTextController full;
        full.setPatternStyles(rules);
        full.setText(text);
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(expectSameRegions(incremental, full));
    }
}

TEST(RichPatternTextController, ReportsTheRangeToRepaint)
{
    RichPatternTextController c;
    c.setPatternStyles({dialogueRule()});
    c.setText(QStringLiteral("甲“乙”丙“丁”"));
    int from = -1, to = -1;
    QObject::connect(&c, &RichPatternTextController::regionsChanged, [&](int f, int t) {
        from = f;
        to = t;
    });
    // an opening quote typed at the start swallows the first dialogue up to its closing mark; the
    // second dialogue is found again where it was and needs no repaint
    const QString text = QStringLiteral("“甲“乙”丙“丁”");
    c.applyChange(text, 0, 0, 1);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);
    EXPECT_EQ(mergedTexts(c), (QStringList{QStringLiteral("“甲“乙”"), QStringLiteral("“丁”")}));
}

TEST(RichPatternTextController, FullPassMendsAFarUnclosedBracket)
{
    RichPatternTextController c;
    c.setPatternStyles({dialogueRule()});
    c.setText(QStringLiteral("[甲“乙”丙"));
    QString text = QStringLiteral("[甲“乙”丙]");
    c.applyChange(text, 6, 0, 1);
    int from = -1, to = -1;
    QObject::connect(&c, &RichPatternTextController::regionsChanged, [&](int f, int t) {
        from = f;
        to = t;
    });
    c.rescanAll();
    EXPECT_EQ(mergedTexts(c), QStringList{text});
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 7);
    from = -1;
    c.rescanAll();
    EXPECT_EQ(from, -1) << "nothing changed, nothing to repaint";
}

// A key costs what the scan window around it holds: with a window of four, each edit below gives
// the regions of a full pass and repaints only what changed, however far the text runs on either
// side; only an unclosed mark further back than the window that gets its closing mark is left
// to the full pass after typing pauses.
TEST(RichPatternTextController, AnEditSearchesOnlyAWindowAroundItself)
{
    struct {
        const char* name;
        QList<PatternStyle> rules;
        QString before;
        int pos;
        int removed;
        QString added;
        std::pair<int, int> repaint;
    } rows[] = {
        {"no match anywhere: only the typed character is repainted", {dialogueRule()},
         u"甲乙丙丁戊己庚辛壬癸子丑"_s, 6, 0, u"寅"_s, {6, 7}},
        {"a dialogue beyond the window is kept where the edit moves it", {dialogueRule()},
         u"甲乙丙丁戊己庚辛“壬癸”"_s, 1, 0, u"子"_s, {1, 2}},
        {"a dialogue that runs past the window's end is found whole", {dialogueRule()},
         u"甲乙“丙丁戊己庚辛”壬"_s, 0, 0, u"子"_s, {0, 1}},
        {"a typed quote opens a dialogue up to the next closing mark", {dialogueRule()},
         u"甲乙丙丁戊己庚辛壬癸”子"_s, 8, 0, u"“"_s, {8, 12}},
        {"deleting a closing mark ends the dialogue", {dialogueRule()},
         u"甲乙丙丁戊己“庚辛”壬癸子丑"_s, 9, 1, QString(), {6, 9}},
        {"a mark's first match far behind the edit only moves", {markRule(u"风起"_s, 1)},
         u"甲乙丙丁戊己庚辛壬癸风起"_s, 0, 0, u"子"_s, {0, 1}},
        {"the mark's text typed before its first match becomes the first match", {markRule(u"风起"_s, 1)},
         u"甲乙丙风丁戊己庚辛壬癸风起"_s, 4, 0, u"起"_s, {3, 14}},
        {"breaking the mark's text finds its next occurrence, however far", {markRule(u"风起"_s, 1)},
         u"风起甲乙丙丁戊己庚辛壬癸风起"_s, 1, 1, QString(), {0, 13}},
        {"card names beside the edit, none further", {cardRule(u"张三"_s, 2)},
         u"张三甲乙丙丁戊己庚辛张"_s, 11, 0, u"三"_s, {10, 12}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RichPatternTextController c;
        c.setScanWindow(4);
        c.setPatternStyles(row.rules);
        c.setText(row.before);
        std::pair<int, int> repaint{-1, -1};
        QObject::connect(&c, &RichPatternTextController::regionsChanged, [&](int f, int t) { repaint = {f, t}; });
        QString text = row.before;
        text.replace(row.pos, row.removed, row.added);
        c.applyChange(text, row.pos, row.removed, int(row.added.size()));

        RichPatternTextController full;
        full.setPatternStyles(row.rules);
        full.setText(text);
        EXPECT_EQ(mergedTexts(c), mergedTexts(full));
        ASSERT_EQ(c.regions().size(), full.regions().size());
        for (int i = 0; i < full.regions().size(); ++i)
            EXPECT_EQ(c.regions()[i].start, full.regions()[i].start);
        EXPECT_EQ(repaint, row.repaint);
    }

    RichPatternTextController far;
    far.setScanWindow(4);
    far.setPatternStyles({dialogueRule()});
    far.setText(u"“甲乙丙丁戊己庚"_s);
    const QString closed = u"“甲乙丙丁戊己庚”"_s;
    far.applyChange(closed, 8, 0, 1);
    EXPECT_TRUE(far.regions().isEmpty()) << "the opening quote lies beyond the window";
    far.rescanAll();
    EXPECT_EQ(mergedTexts(far), QStringList{closed});
}

// A key mostly reads its own paragraph: what the previous keys found before it is reused, the scan
// ends with the paragraph, and the regions after it move without being rewritten. Each sequence of
// edits below, in a chapter of many paragraphs, gives after every edit the regions of a full pass
// over the same text, for an own text and for a followed one (in pieces, with the edits far from
// the first piece).
TEST(RichPatternTextController, EditsInAParagraphGiveTheRegionsOfAFullPass)
{
    struct Step {
        QString find;  // the edit's place: before this text in the first story; "^" the start, "" the end
        int removed;
        QString added;
    };
    const QString story = u"甲说：“你来了。”\n乙“嗯”了一声，没有回答。\n丙想：走吧\n丁“笑了”一声，张三也笑了。\n"_s;
    struct {
        const char* name;
        QList<Step> steps;
    } rows[] = {
        {"typing inside a dialogue", {{u"来了"_s, 0, u"终于"_s}, {u"来了"_s, 0, u"又"_s}, {u"你"_s, 1, QString()}}},
        {"a typed opening quote reaches the next closing mark, lines away",
         {{u"没有"_s, 0, u"“"_s}, {u"回答"_s, 0, u"字"_s}, {u"“没有"_s, 1, QString()}}},
        {"a typed closing quote ends a dialogue opened lines before",
         {{u"丙想"_s, 0, u"“"_s}, {u"走吧"_s, 0, u"快"_s}, {u"\n丁"_s, 0, u"”"_s}, {u"快"_s, 0, u"快"_s}}},
        {"deleting a quote lets the dialogue run on to the next closing mark",
         {{u"”\n乙"_s, 1, QString()}, {u"乙"_s, 0, u"字"_s}, {u"乙"_s, 0, u"”"_s}}},
        {"typing in a paragraph after opening a quote above it",
         {{u"丙想"_s, 0, u"字"_s}, {u"丙想"_s, 0, u"字"_s}, {u"没有"_s, 0, u"“"_s}, {u"丙想"_s, 0, u"”"_s},
          {u"丙想"_s, 0, u"字"_s}}},
        {"a bracket opened above the typing paragraph, with no closing mark anywhere, closes in it",
         {{u"丙想"_s, 0, u"字"_s}, {u"丙想"_s, 0, u"字"_s}, {u"一声"_s, 0, u"【"_s}, {u"丙想"_s, 0, u"】"_s},
          {u"丙想"_s, 0, u"字"_s}, {u"【一"_s, 1, QString()}, {u"丙想"_s, 0, u"字"_s}}},
        {"enter splits a dialogue's paragraph, backspace joins it again",
         {{u"来了"_s, 0, u"\n"_s}, {u"来了"_s, 0, u"字"_s}, {u"\n字来了"_s, 1, QString()}}},
        {"multi-line text with quotes pasted and removed",
         {{u"没有"_s, 0, u"“甲\n乙”丙“丁\n戊"_s}, {u"回答"_s, 0, u"”"_s}, {u"“甲\n乙”丙“丁\n戊"_s, 11, QString()}}},
        {"a card name typed and broken across a line end",
         {{u"\n乙"_s, 0, u"张"_s}, {u"\n乙"_s, 0, u"三"_s}, {u"三\n乙"_s, 2, QString()}}},
        {"edits at the start and at the end of the text",
         {{u"^"_s, 0, u"张"_s}, {u"^"_s, 0, u"三"_s}, {u"^"_s, 1, QString()}, {QString(), 0, u"\n“尾"_s},
          {QString(), 0, u"”"_s}, {QString(), 0, u"张三"_s}}},
    };
    const QList<PatternStyle> rules{dialogueRule(), cardRule(u"张三"_s, 2), markRule(u"想.走"_s, 1)};
    const QString padding = QStringLiteral("甲乙丙丁戊己庚辛。\n").repeated(1500);
    for (const auto& row : rows) {
        for (const bool followed : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (followed ? ", followed" : ", own text"));
            QString text = padding + story + story + padding.left(3000);
            ChunkedText pieces(text);
            RichPatternTextController c;
            c.setPatternStyles(rules);
            if (followed)
                c.followText(&pieces);
            else
                c.setText(text);
            for (int i = 0; i < int(row.steps.size()); ++i) {
                const Step& step = row.steps[i];
                const qsizetype found = step.find.isEmpty() ? text.size()
                    : step.find == u"^"_s                    ? 0
                                                             : text.indexOf(step.find, padding.size());
                ASSERT_GE(found, 0) << step.find.toStdString();
                const int pos = int(found);
                text.replace(pos, step.removed, step.added);
                if (followed) {
                    pieces.replace(pos, step.removed, step.added);
                    c.applyEdit(pos, step.removed, int(step.added.size()));
                } else {
                    c.applyChange(text, pos, step.removed, int(step.added.size()));
                }
                RichPatternTextController full;
                full.setPatternStyles(rules);
                full.setText(text);
                SCOPED_TRACE(i);
                // What a key draws, read without bringing every region's offsets up to date (which
                // regions() does, so it is asked only after the last edit).
                const QList<SpanRegion> drawn = c.mergedBetween(0, int(text.size()));
                ASSERT_EQ(drawn.size(), full.mergedRegions().size());
                for (int j = 0; j < drawn.size(); ++j) {
                    ASSERT_EQ(drawn[j].start, full.mergedRegions()[j].start) << j;
                    ASSERT_EQ(drawn[j].end, full.mergedRegions()[j].end) << j;
                    ASSERT_EQ(drawn[j].text, full.mergedRegions()[j].text) << j;
                }
                if (i + 1 == row.steps.size()) {
                    ASSERT_NO_FATAL_FAILURE(expectSameRegions(c, full));
                }
            }
        }
    }
}

// The field's own text read in place: over a long text (many pieces, searched stretches far from
// its start), edits reported after the fact give the regions of a full pass, also for rules that
// look back before the searched stretch (a line start, a look-behind); and the controller keeps
// the text as its own once the field lets go of it.
TEST(RichPatternTextController, AFollowedTextGivesTheRegionsOfAFullPass)
{
    const QList<PatternStyle> rules{
        dialogueRule(), cardRule(u"张三"_s, 2),
        {QRegularExpression(u"^风"_s, QRegularExpression::MultilineOption), colour(0xFF00FFFF), true, std::nullopt, 4},
        {QRegularExpression(u"(?<=甲)乙"_s), colour(0xFFFFFF00), true, std::nullopt, 5}};
    const QString alphabet = u"“”张三风甲乙丙\n"_s;
    QRandomGenerator rng(20261215);
    QString expected;
    for (int i = 0; i < 10000; ++i)
        expected += alphabet[rng.bounded(int(alphabet.size()))];
    auto text = std::make_unique<ChunkedText>(expected);
    RichPatternTextController c;
    c.setScanWindow(300);  // far past any unclosed quote of this alphabet, well short of the text
    c.setPatternStyles(rules);
    c.followText(text.get());

    for (int step = 0; step < 200; ++step) {
        const auto [pos, removed, inserted] = randomEdit(rng, expected, alphabet);
        expected.replace(pos, removed, inserted);
        text->replace(pos, removed, inserted);
        c.applyEdit(pos, removed, int(inserted.size()));
        if (step % 20 != 0)
            continue;
        RichPatternTextController full;
        full.setPatternStyles(rules);
        full.setText(expected);
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(expectSameRegions(c, full));
    }
    c.followText(nullptr);
    text.reset();
    EXPECT_EQ(c.text(), expected);
    c.setPatternStyles(rules);
    RichPatternTextController full;
    full.setPatternStyles(rules);
    full.setText(expected);
    EXPECT_EQ(mergedTexts(c), mergedTexts(full));
}

} // namespace
