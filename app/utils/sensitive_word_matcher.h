#pragma once
// Finds sensitive words in a chapter. Every word is literal text, compared code unit by code unit
// (case-sensitive). The scan runs from the start of the text; at each position the first word in
// list order that occurs there is taken (not the longest), matches never overlap, and the scan
// goes on after the end of each match.
//
// The words are put once into a trie whose root is a table over every UTF-16 code unit; each
// node knows the earliest list index among the words below it, so the walk at a position stops
// as soon as no deeper word can come before the one already found. A position costs at most the
// longest word's length in steps, whatever the number of words. After an edit only the stretch
// around it is scanned again (update()).
//
// The other way of matching under the same rule, a QRegularExpression alternation of the escaped
// words, lost the benchmark (bench/sensitive_word_bench.cpp): 5,000 words over 50,000 characters
// took about 1.7 ms to build and scan here against some 360 ms for the JIT-compiled alternation,
// which tries the words one after another at every position. alternation() remains the text form
// of the list that the editor keeps as its pattern.
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

class SensitiveWordMatcher {
public:
    // A match: start and end (exclusive) offsets in the text.
    using Span = std::pair<int, int>;
    using Spans = QList<Span>;
    // `length` code units of the current text from `from` on (fewer at its end).
    using TextReader = std::function<QString(int from, int length)>;

    // What one matcher takes at most: every word's code units together. Far beyond any real list;
    // it bounds the memory a list from outside can make the editor take.
    static constexpr qsizetype kMaxTotalLength = qsizetype(1) << 22;
    static inline const QString kTooLarge = QStringLiteral("敏感词列表过大，无法检测，请精简后再试");

    // The words in list order; empty ones are skipped. Fails (kTooLarge) over kMaxTotalLength.
    static platform::Result<SensitiveWordMatcher> build(const QStringList& words);
    // The words as one pattern: each escaped for regular expressions, joined by "|" in list order.
    static QString alternation(const QStringList& words);

    bool isEmpty() const { return _longest == 0; }
    int longestWord() const { return _longest; }

    // The end of the word taken at `pos`, or -1 when none occurs there.
    int matchAt(QStringView text, int pos) const;
    // Appends the matches that start in [from, limit), scanning from `from`. `text` is a stretch
    // of the whole text that begins `base` code units into it and holds at least
    // [from, limit + longestWord() - 1) where the whole text has it.
    void findIn(QStringView text, int base, int from, int limit, Spans& out) const;
    // Every match in `text`, left to right.
    Spans findAll(QStringView text) const;

    // `matches` were the matches of the text before an edit that replaced `removed` code units at
    // `pos` by `added` ones; makes them those of the text after it, `length` code units long, read
    // through `read`. Only from shortly before the edit to where the scan meets the old matches
    // again is read and scanned; the matches behind that move by the edit.
    void update(Spans& matches, int length, const TextReader& read, int pos, int removed, int added) const;
    // The same with the whole text after the edit at hand.
    void update(Spans& matches, QStringView text, int pos, int removed, int added) const;

private:
    static constexpr int kNone = std::numeric_limits<int>::max();
    struct Node {
        int word = kNone;    // list index of the word ending here
        int deeper = kNone;  // the smallest list index of a word that goes on below
        int firstEdge = 0;
        int edgeCount = 0;
    };
    struct Edge {
        char16_t unit;
        int child;
    };
    int child(const Node& node, char16_t unit) const;

    std::vector<int> _root;  // child of the root per code unit, 0 for none
    std::vector<Node> _nodes;
    std::vector<Edge> _edges;  // each node's edges together, by code unit
    int _longest = 0;
};
