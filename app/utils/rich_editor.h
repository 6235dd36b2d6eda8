#pragma once
// The styled regions of the chapter editor's main text: the open marks of the chapter, quoted
// dialogue and the names of highlighted setting cards. Each rule's matches are found over the
// whole text (rules may cross line breaks) when a text or a rule set is loaded. After an edit only
// the changed stretch is searched: from the last match before the edit, but at most one scan
// window back, to where the old matches line up again, but at most one window past the edit;
// beyond that the old matches stand. Within that, a key mostly costs its own paragraph: the
// search starts at the paragraph when no try of the rule before it reaches it (known from the
// previous key in the same paragraph), and stops at the paragraph's end when no try there runs
// past it. The result is exact for every match that starts within a window before the edit; one
// from further back that now reaches into the edit (an unclosed bracket far before it getting its
// closing mark) is left to rescanAll(), which the field runs once typing pauses. So a key costs
// what its paragraph holds, at most what the window holds, whatever the chapter's length.
// The regions are kept sorted and unclipped (the caret logic scans them) and, for drawing, merged
// so that no two overlap: the earlier start wins, and at equal starts the shorter region wins and
// the longer one keeps only its remainder. The regions after an edit are moved lazily: a key
// costs the regions near it, however many the chapter has.
#include "app/utils/chunked_text.h"

#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTextCharFormat>
#include <algorithm>
#include <functional>
#include <optional>

struct PatternStyle {
    QRegularExpression regExp;
    QTextCharFormat style;
    bool allMatches = true;          // false: only the first match
    std::optional<qint64> fuBiId;    // the mark the rule shows
    std::optional<qint64> cardId;    // the setting card the rule shows
};

struct SpanRegion {
    int start = 0;
    int end = 0;  // exclusive
    QString text;
    QTextCharFormat style;
    std::optional<qint64> fuBiId;
    std::optional<qint64> cardId;
};

class RichPatternTextController : public QObject {
    Q_OBJECT
public:
    // Code units searched on either side of an edit (at least a long paragraph).
    static constexpr int kScanWindow = 4096;

    explicit RichPatternTextController(QObject* parent = nullptr) : QObject(parent) {}

    // A smaller window lets tests reach its edges with short texts.
    void setScanWindow(int codeUnits) { _scanWindow = std::max(1, codeUnits); }

    // Replaces every rule and restyles the current text.
    void setPatternStyles(QList<PatternStyle> styles);
    const QList<PatternStyle>& patternStyles() const { return _styles; }

    // A new text as a whole (a chapter loaded): every rule runs over all of it. The controller
    // keeps its own copy.
    void setText(const QString& text);
    // Reads `source` where it lives instead of keeping a copy (nullptr: back to an own copy of the
    // current text): the owner keeps it alive and reports each of its edits through applyEdit, so
    // that a key costs no whole-text copy on either side. Every rule runs over all of it.
    void followText(const ChunkedText* source);
    // The own text after one edit: `removed` code units at `pos` were replaced by `added` ones,
    // giving `changed`.
    void applyChange(const QString& changed, int pos, int removed, int added);
    // The same for a followed text, which already holds the edit.
    void applyEdit(int pos, int removed, int added);
    // Every rule over the whole current text again; reports only what changed.
    void rescanAll();
    // The whole text as one string (built after an edit on first use: not for the key path).
    const QString& text() const { return source().toString(); }

    // Sorted by start, then end; unclipped. Brings every region's offsets up to date first (not
    // for the key path).
    const QList<SpanRegion>& regions() const;
    // Clipped, non-overlapping, left to right: what is drawn. Same cost as regions().
    const QList<SpanRegion>& mergedRegions() const;
    // The drawn regions that overlap [from, to), at their current offsets: what a key needs.
    QList<SpanRegion> mergedBetween(int from, int to) const;
    static QList<SpanRegion> mergeRegions(const QList<SpanRegion>& sorted);

    // Start of the first match of `pattern` (multi-line, "." matching line breaks), or -1.
    int getFuBiSelection(const QString& pattern) const;
    // The card under a collapsed caret (first region in sorted order with start <= caret <= end
    // that names a card), else none.
    std::optional<qint64> getCardOfSelection(int base, int extent) const;
    // Run after every caret or text change: a caret resting in a mark or card region reports it
    // through onRegionTap; anything else closes the bubble pop-up.
    void handleCursorChange(int base, int extent, bool composing);

    std::function<void(int middle, std::optional<qint64> fuBiId, std::optional<qint64> cardId)> onRegionTap;
    std::function<void()> closeBubblePopup;

Q_SIGNALS:
    // The drawn regions changed between these offsets of the current text (end exclusive).
    void regionsChanged(int from, int to);

private:
    using Spans = QList<std::pair<int, int>>;
    Spans scanAll(const PatternStyle& rule) const;
    // Updates one rule's spans after an edit; widens [dirtyFrom, dirtyTo) by what it rescanned.
    void rescanRule(int index, int pos, int removed, int added, int& dirtyFrom, int& dirtyTo);
    void rebuildRegions();
    // Brings the sorted regions up to date after an edit whose rescanned stretch is [from, to).
    void spliceRegions(int pos, int removed, int added, int from, int to);
    // The first region in sorted order that holds `offset` (start <= offset <= end) and is wanted.
    std::optional<SpanRegion> regionAt(int offset, bool (*wanted)(const SpanRegion&)) const;
    // Whether no try of rule `index` at an offset in [from, to) matches or reads past `to`, so a
    // scan may start at `to`. Remembers the answer for the next edit after `to`.
    bool closedBetween(int index, int from, int to);

    // The regions of a list from `index` on lie `delta` code units from where they are stored: an
    // edit moves all regions after it by changing this alone, and the stored offsets between one
    // edit's place and the next one's are brought up to date when the next edit comes.
    struct PendingMove {
        qsizetype index = 0;
        int delta = 0;
    };
    static int moveAt(const PendingMove& move, qsizetype i) { return i >= move.index ? move.delta : 0; }
    // Stores the offsets so that the pending move starts at `at`.
    template <class Item>
    static void settle(QList<Item>& list, PendingMove& move, qsizetype at);
    int regionStart(qsizetype i) const { return _regions[i].start + moveAt(_regionsMove, i); }
    int regionEnd(qsizetype i) const { return _regions[i].end + moveAt(_regionsMove, i); }
    int mergedEnd(qsizetype i) const { return _merged[i].end + moveAt(_mergedMove, i); }

    // A stretch of the text searched on its own, starting `base` code units into the text.
    struct Window {
        QString text;
        int base = 0;
    };
    // [from, end) with a little text before it, for rules that look back.
    Window window(int from, int end) const;
    const ChunkedText& source() const { return _followed ? *_followed : _own; }
    // Rescans every rule over the current text and reports all of it changed.
    void scanText();

    ChunkedText _own;                        // the text, unless one is followed
    const ChunkedText* _followed = nullptr;  // the owner's text, read in place
    QList<PatternStyle> _styles;
    QList<Spans> _matches;  // per rule, left to right
    QList<PendingMove> _matchMoves;  // per rule
    mutable QList<SpanRegion> _regions;
    mutable QList<SpanRegion> _merged;
    mutable PendingMove _regionsMove;
    mutable PendingMove _mergedMove;
    // Per rule, a stretch of the text where closedBetween() held, or {-1, -1}.
    QList<std::pair<int, int>> _closed;
    int _scanWindow = kScanWindow;
    int _longestRegion = 0;  // at least the length of every region
};
