// The sensitive-word check: 5,000 words over a 50,000-character chapter, built and scanned by the
// two ways of matching under the check's rule (leftmost, and at one position the first word in
// list order): the trie of SensitiveWordMatcher and a QRegularExpression alternation of the
// escaped words (JIT-compiled; the engine tries alternatives in order, which is the same rule).
// Both must find the same matches; each prints its build and scan time with the sizes.
//
// Then the refresh after one typed character in the editor page with the check's marks standing,
// against the same key without marks: the page as the program opens it, 1280 × 800 off screen.
#include "chapter_page.h"
#include "editor_page_window.h"

#include "app/pages/my_book/edit_chapter/chapter_content_edit.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_writing_column.h"
#include "app/utils/sensitive_word_matcher.h"
#include "lumenkit/page/rv_page_builder.h"

#include <QTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWords = 5000;
constexpr int kChapterChars = 50000;
// Occurrences of list words put into the chapter.
constexpr int kPlanted = 300;

using Spans = SensitiveWordMatcher::Spans;

// 5,000 distinct words of 2 to 5 characters: mostly Chinese from the common range (some of them
// starting with the chapter's own characters, so that many positions begin a word), some Latin
// with punctuation.
QStringList benchWords()
{
    const QString chapterChars = bench_chapter::chapterText(200);
    const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyz.*|+?()");
    QRandomGenerator rng(5000);
    const auto common = [&] { return QChar(char16_t(0x4E00 + rng.bounded(0x51A5))); };
    QStringList words;
    QSet<QString> seen;
    while (words.size() < kWords) {
        const int kind = rng.bounded(10);
        QString word;
        if (kind == 0) {
            for (int n = 2 + rng.bounded(4); n > 0; --n)
                word += latin[rng.bounded(int(latin.size()))];
        } else {
            const QChar first = kind < 4 ? chapterChars[rng.bounded(int(chapterChars.size()))] : common();
            if (first.isSpace())
                continue;
            word += first;
            for (int n = 1 + rng.bounded(4); n > 0; --n)
                word += common();
        }
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}

// The bench chapter with kPlanted words of the list written over it at spread positions.
QString benchText(const QStringList& words)
{
    QString text = bench_chapter::chapterText(kChapterChars);
    QRandomGenerator rng(50000);
    for (int i = 0; i < kPlanted; ++i) {
        const QString& word = words[rng.bounded(int(words.size()))];
        const int at = rng.bounded(int(text.size() - word.size()));
        text.replace(at, word.size(), word);
    }
    return text;
}

const QStringList& words()
{
    static const QStringList list = benchWords();
    return list;
}
const QString& text()
{
    static const QString chapter = benchText(words());
    return chapter;
}

// The other way: one alternation of the escaped words.
struct RegexMatcher {
    explicit RegexMatcher(const QStringList& list) : pattern(SensitiveWordMatcher::alternation(list))
    {
        pattern.optimize();
    }
    Spans findAll(const QString& in) const
    {
        Spans spans;
        for (auto it = pattern.globalMatch(in); it.hasNext();) {
            const auto m = it.next();
            spans.append({int(m.capturedStart()), int(m.capturedEnd())});
        }
        return spans;
    }
    QRegularExpression pattern;
};

SensitiveWordMatcher buildTrie()
{
    auto built = SensitiveWordMatcher::build(words());
    if (!built.ok()) {
        std::fprintf(stderr, "the trie was not built: %s\n", qPrintable(built.error()));
        std::abort();
    }
    return std::move(built).value();
}

// Both ways find the same matches, or the figures compare nothing.
bool sameMatches(benchmark::State& st)
{
    const Spans byTrie = buildTrie().findAll(text());
    const RegexMatcher regex(words());
    if (!regex.pattern.isValid()) {
        st.SkipWithError(qPrintable(QStringLiteral("the alternation is not valid: ") + regex.pattern.errorString()));
        return false;
    }
    const Spans byRegex = regex.findAll(text());
    if (byTrie != byRegex) {
        st.SkipWithError(qPrintable(QStringLiteral("the trie found %1 matches, the alternation %2")
                                        .arg(byTrie.size())
                                        .arg(byRegex.size())));
        return false;
    }
    return true;
}

void counters(benchmark::State& st, qsizetype matches)
{
    st.counters["words"] = kWords;
    st.counters["chapter_chars"] = double(text().size());
    st.counters["matches"] = double(matches);
}

void BM_TrieBuildAndScan(benchmark::State& st)
{
    if (!sameMatches(st))
        return;
    qsizetype found = 0;
    for (auto _ : st) {
        const SensitiveWordMatcher trie = buildTrie();
        found = trie.findAll(text()).size();
        benchmark::DoNotOptimize(found);
    }
    counters(st, found);
}

void BM_RegexBuildAndScan(benchmark::State& st)
{
    if (!sameMatches(st))
        return;
    qsizetype found = 0;
    for (auto _ : st) {
        // A new pattern each time: the engine compiles (and JIT-compiles) on the first match.
        const RegexMatcher regex(words());
        found = regex.findAll(text()).size();
        benchmark::DoNotOptimize(found);
    }
    counters(st, found);
}

void BM_TrieBuild(benchmark::State& st)
{
    for (auto _ : st) {
        SensitiveWordMatcher trie = buildTrie();
        benchmark::DoNotOptimize(trie);
    }
    counters(st, 0);
}

void BM_TrieScan(benchmark::State& st)
{
    const SensitiveWordMatcher trie = buildTrie();
    qsizetype found = 0;
    for (auto _ : st) {
        found = trie.findAll(text()).size();
        benchmark::DoNotOptimize(found);
    }
    counters(st, found);
}

void BM_RegexScan(benchmark::State& st)
{
    const RegexMatcher regex(words());
    regex.findAll(QStringLiteral("x"));  // compiled before the clock runs
    qsizetype found = 0;
    for (auto _ : st) {
        found = regex.findAll(text()).size();
        benchmark::DoNotOptimize(found);
    }
    counters(st, found);
}

// The marks' own share of a key: one character typed in the middle of the chapter, the matches
// brought up to date by scanning only around it (the text read piece by piece, as from the field).
void BM_FollowOneKey(benchmark::State& st)
{
    const SensitiveWordMatcher trie = buildTrie();
    QString chapter = text();
    Spans matches = trie.findAll(chapter);
    const int at = kChapterChars / 2;
    const SensitiveWordMatcher::TextReader read = [&](int from, int length) { return chapter.mid(from, length); };
    for (auto _ : st) {
        chapter.insert(at, QChar(u'字'));
        trie.update(matches, int(chapter.size()), read, at, 0, 1);
        benchmark::DoNotOptimize(matches);
    }
    counters(st, matches.size());
}

// One typed character in the middle of the chapter, with everything it causes on the UI thread
// (formatter, counts, the marks' refresh, the page's rebuild with the boxes under the marks) done.
void typeWithMarks(benchmark::State& st, bool marks)
{
    BenchStore store;
    PageWindow window;
    const qint64 id = addBenchChapter(text());
    EditChapterPage* page = window.openEditor(id);
    if (!page) {
        st.SkipWithError("the route did not push the editor page");
        return;
    }
    auto* builder = page->findChild<RvPageBuilderBase*>();
    EditChapterController* controller = page->controller();
    ChapterContentEdit* field = page->writingColumn()->contentEdit();
    if (marks) {
        QList<std::optional<QString>> list;
        for (const QString& word : words())
            list.append(word);
        controller->checkMinGanWords(list);
        if (controller->state.searchMatches.isEmpty()) {
            st.SkipWithError("the check marked nothing");
            return;
        }
    }
    QTextCursor caret = field->textCursor();
    caret.setPosition(kChapterChars / 2);
    field->setTextCursor(caret);
    while (builder->rebuildPending())
        QCoreApplication::processEvents();
    for (auto _ : st) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("字"));
        QApplication::sendEvent(field, &press);
        while (builder->rebuildPending())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The save that the keys started is no part of a key.
    controller->contentSaveTimer()->stop();
    st.counters["chapter_chars"] = double(field->plainText().size());
    st.counters["marks"] = double(controller->state.searchMatches.size());
    st.counters["boxes"] = double(controller->state.wordRects.size());
    st.SetLabel(marks ? "5,000 words marked, 1280x800" : "no marks, 1280x800");
}

void BM_TypeOneCharacterWithMarks(benchmark::State& st) { typeWithMarks(st, true); }
void BM_TypeOneCharacterWithoutMarks(benchmark::State& st) { typeWithMarks(st, false); }

BENCHMARK(BM_TrieBuildAndScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexBuildAndScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrieBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrieScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowOneKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeOneCharacterWithMarks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeOneCharacterWithoutMarks)->Unit(benchmark::kMicrosecond);

} // namespace
