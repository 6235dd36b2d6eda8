#pragma once
// Finding a text in a chapter: a literal, case-sensitive search whose matches run left to right
// without overlapping, and how a list of matches follows an edit by searching again only the
// stretch that the edit can have changed, so that a key costs that stretch, not the chapter.
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <utility>

// Start and end (exclusive) offsets of one match in the text.
using TextMatch = std::pair<int, int>;
using TextMatches = QList<TextMatch>;

// What a list of matches is found with. From a starting point the next match is the leftmost one
// at or after it, and the search goes on from that match's end, so no two matches overlap. The
// match that starts at a position depends only on the text from there on, at most longest() code
// units of it.
class TextMatcher {
public:
    virtual ~TextMatcher() = default;
    virtual int longest() const = 0;
    // Appends the matches that start in [from, limit), searching from `from`. `text` is a stretch
    // of the whole text that begins `base` code units into it and holds at least
    // [from, limit + longest() - 1) where the whole text has it.
    virtual void findIn(QStringView text, int base, int from, int limit, TextMatches& out) const = 0;

    // Every match of the whole text.
    TextMatches findAll(QStringView text) const;
};

class LiteralFinder final : public TextMatcher {
public:
    // `typed`: the search text as the author typed it (see term()).
    explicit LiteralFinder(const QString& typed = QString());

    // What a typed search text looks for: the text without its last character when that is "|".
    // A text empty after that finds nothing.
    static QString termOf(const QString& typed);
    const QString& typed() const { return _typed; }
    const QString& term() const { return _term; }
    bool findsNothing() const { return _term.isEmpty(); }

    int longest() const override { return int(_term.size()); }
    void findIn(QStringView text, int base, int from, int limit, TextMatches& out) const override;

private:
    QString _typed;
    QString _term;
};

// The matches after one edit of the text: `removed` code units at `pos` were replaced by `added`
// ones. `old` are the matches before the edit, in order; `mid(pos, length)` reads the text after
// the edit (clamped to it). Matches that end before the edit stay; the edited stretch is searched
// again from one match length before it, and on past it until the search lines up with an old
// match again; from there on the old matches stand, moved by the edit.
TextMatches followEdit(const TextMatcher& matcher, TextMatches old, int pos, int removed, int added,
                       const std::function<QString(int pos, int length)>& mid);
