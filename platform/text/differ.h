#pragma once
// Character difference of two texts: Myers' bisection with a deadline, sped up by common prefix and
// suffix trimming, the half-match shortcut and a line-level first pass, followed on request by the
// semantic cleanup (edits that read as words and sentences) or the efficiency cleanup (edits that
// are cheap to show, weighed by an edit cost).
//
// The texts are compared by Unicode code point, so a character outside the basic plane is never cut
// in half. When the deadline passes, whatever has not been refined yet comes back as whole
// deletions and insertions: the result gets coarser, never slower, and it is always a correct
// difference (the deletions and equalities spell the old text, the insertions and equalities the
// new one).
// Memory: a fixed multiple of the two texts' summed length (the bisection's two vectors of offsets).
#include <QList>
#include <QString>
#include <chrono>
#include <functional>

namespace platform::text {

enum class DiffOperation { Delete, Insert, Equal };

struct Diff {
    DiffOperation operation;
    QString text;
    bool operator==(const Diff&) const = default;
};

using DiffList = QList<Diff>;

class Differ {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    Differ();

    // How long one diff() may refine; zero or less means no limit. Default: 1 s.
    void setTimeLimit(std::chrono::milliseconds limit) { _timeLimit = limit; }
    std::chrono::milliseconds timeLimit() const { return _timeLimit; }
    // Cost of an empty edit operation in characters, used by the efficiency cleanup. Default: 4.
    void setEditCost(int cost) { _editCost = cost; }
    int editCost() const { return _editCost; }
    // The clock the deadline is read from (steady clock by default); tests inject their own.
    void setClock(Clock clock) { _clock = std::move(clock); }

    // Old text to new text. lineMode first compares whole lines of long texts and then refines the
    // changed lines, which is much faster on long texts and rarely less precise.
    DiffList diff(const QString& oldText, const QString& newText, bool lineMode = true) const;

    // Merges edits separated by short equalities into larger edits that a reader follows more easily.
    static void cleanupSemantic(DiffList& diffs);
    // Merges edits separated by equalities shorter than the edit cost allows.
    void cleanupEfficiency(DiffList& diffs) const;
    // Joins neighbours of the same kind and factors common text out of adjacent edits.
    static void cleanupMerge(DiffList& diffs);

    static QString oldText(const DiffList& diffs);
    static QString newText(const DiffList& diffs);

private:
    std::chrono::milliseconds _timeLimit{1000};
    int _editCost = 4;
    Clock _clock;
};

} // namespace platform::text
