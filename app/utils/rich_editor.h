#pragma once
// The styled regions of the chapter editor's main text: the open marks of the chapter, quoted
// dialogue and the names of highlighted setting cards. Each rule's matches are found over the
// whole text (rules may cross line breaks); after an edit only the stretch from the last match
// before the edit up to where the old matches line up again is searched, which is exact for the
// editor's rules except when an unclosed bracket far before the edit gets its closing mark; the
// field therefore runs rescanAll() once typing pauses. The regions are kept sorted and unclipped (the caret logic scans them) and, for
// drawing, merged so that no two overlap: the earlier start wins, and at equal starts the shorter
// region wins and the longer one keeps only its remainder.
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTextCharFormat>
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
    explicit RichPatternTextController(QObject* parent = nullptr) : QObject(parent) {}

    // Replaces every rule and restyles the current text.
    void setPatternStyles(QList<PatternStyle> styles);
    const QList<PatternStyle>& patternStyles() const { return _styles; }

    // A new text as a whole (a chapter loaded): every rule runs over all of it.
    void setText(const QString& text);
    // The text after one edit: `removed` code units at `pos` were replaced by `added` ones.
    void applyChange(const QString& text, int pos, int removed, int added);
    // Every rule over the whole current text again; reports only what changed.
    void rescanAll();
    const QString& text() const { return _text; }

    // Sorted by start, then end; unclipped.
    const QList<SpanRegion>& regions() const { return _regions; }
    // Clipped, non-overlapping, left to right: what is drawn.
    const QList<SpanRegion>& mergedRegions() const { return _merged; }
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

    QString _text;
    QList<PatternStyle> _styles;
    QList<Spans> _matches;  // per rule, left to right
    QList<SpanRegion> _regions;
    QList<SpanRegion> _merged;
};
