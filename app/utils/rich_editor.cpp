#include "app/utils/rich_editor.h"
#include "app/utils/partition_point.h"

#include <algorithm>
#include <optional>

namespace rich_editor {

// One step of the left-to-right merge; `lastEnd` is the end of the last region taken (none
// before the first). Returns false when the region is dropped; else sets `from` to where its
// taken part starts.
bool mergeStep(const SpanRegion& r, std::optional<int>& lastEnd, int& from)
{
    if (!lastEnd || r.start >= *lastEnd) {
        from = r.start;
    } else if (r.end <= *lastEnd) {
        return false;
    } else {
        from = *lastEnd;
    }
    lastEnd = r.end;
    return true;
}

// Puts `with` in place of `count` items at `at`. When as many come as go, which is what a key
// mostly does, they are moved in place instead of shifting the whole list twice.
void replaceStretch(QList<SpanRegion>& list, qsizetype at, qsizetype count, QList<SpanRegion> with)
{
    if (with.size() != count) {
        list.remove(at, count);
        list.insert(at, with.size(), SpanRegion{});
    }
    std::move(with.begin(), with.end(), list.begin() + at);
}

SpanRegion clippedRegion(const SpanRegion& r, int from)
{
    if (from == r.start)
        return r;
    SpanRegion clipped = r;
    clipped.text = r.text.mid(from - r.start);
    clipped.start = from;
    return clipped;
}

void moveBy(SpanRegion& r, int delta)
{
    r.start += delta;
    r.end += delta;
}

void moveBy(std::pair<int, int>& span, int delta)
{
    span.first += delta;
    span.second += delta;
}

// Text kept before a searched stretch, for what a rule looks back at (a line start, a word
// boundary, a look-behind).
constexpr int kLookBack = 256;

} // namespace rich_editor

void RichPatternTextController::setPatternStyles(QList<PatternStyle> styles)
{
    _styles = std::move(styles);
    scanText();
}

RichPatternTextController::Spans RichPatternTextController::scanAll(const PatternStyle& rule) const
{
    Spans spans;
    if (!rule.regExp.isValid() || rule.regExp.pattern().isEmpty())
        return spans;
    if (!rule.allMatches) {
        const auto m = rule.regExp.match(text());
        if (m.hasMatch() && m.capturedLength() > 0)
            spans.append({int(m.capturedStart()), int(m.capturedEnd())});
        return spans;
    }
    auto it = rule.regExp.globalMatch(text());
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() > 0)
            spans.append({int(m.capturedStart()), int(m.capturedEnd())});
    }
    return spans;
}

void RichPatternTextController::setText(const QString& text)
{
    _followed = nullptr;
    _own.assign(text);
    scanText();
}

void RichPatternTextController::followText(const ChunkedText* source)
{
    if (!source && _followed)
        _own = *_followed;
    else if (source)
        _own = ChunkedText();
    _followed = source;
    scanText();
}

void RichPatternTextController::scanText()
{
    _closed = QList<std::pair<int, int>>(_styles.size(), {-1, -1});
    _matchMoves = QList<PendingMove>(_styles.size());
    _matches.clear();
    for (const PatternStyle& rule : _styles)
        _matches.append(scanAll(rule));
    rebuildRegions();
    Q_EMIT regionsChanged(0, int(source().size()));
}

void RichPatternTextController::rescanAll()
{
    const QList<SpanRegion> before = regions();
    _matchMoves = QList<PendingMove>(_styles.size());
    _matches.clear();
    for (const PatternStyle& rule : _styles)
        _matches.append(scanAll(rule));
    rebuildRegions();
    const auto same = [](const SpanRegion& a, const SpanRegion& b) {
        return a.start == b.start && a.end == b.end && a.fuBiId == b.fuBiId && a.cardId == b.cardId;
    };
    qsizetype head = 0;
    const qsizetype common = std::min(before.size(), _regions.size());
    while (head < common && same(before[head], _regions[head]))
        ++head;
    if (head == before.size() && head == _regions.size())
        return;
    qsizetype tail = 0;
    while (tail < common - head
           && same(before[before.size() - 1 - tail], _regions[_regions.size() - 1 - tail]))
        ++tail;
    int from = int(source().size());
    int to = 0;
    for (const QList<SpanRegion>* list : std::initializer_list<const QList<SpanRegion>*>{&before, &_regions}) {
        for (qsizetype i = head; i < list->size() - tail; ++i) {
            from = std::min(from, (*list)[i].start);
            to = std::max(to, (*list)[i].end);
        }
    }
    Q_EMIT regionsChanged(std::min(from, int(source().size())), std::min(to, int(source().size())));
}

void RichPatternTextController::applyChange(const QString& changed, int pos, int removed, int added)
{
    // An own copy takes the same edit in place: holding the caller's string instead would make
    // the caller's next edit copy the whole text.
    if (!_followed) {
        if (_own.size() - removed + added == changed.size() && pos >= 0 && pos + removed <= _own.size())
            _own.replace(pos, removed, QStringView(changed).mid(pos, added));
        else
            _own.assign(changed);
    }
    applyEdit(pos, removed, added);
}

RichPatternTextController::Window RichPatternTextController::window(int from, int end) const
{
    const int base = std::max(0, from - rich_editor::kLookBack);
    return {source().mid(base, end - base), base};
}

void RichPatternTextController::applyEdit(int pos, int removed, int added)
{
    int dirtyFrom = pos;
    int dirtyTo = pos + added;
    // What closedBetween() found holds for the text it read, which an edit after it leaves alone
    // and one before it only moves.
    for (auto& [a, b] : _closed) {
        if (a < 0 || b <= pos)
            continue;
        if (pos + removed <= a) {
            a += added - removed;
            b += added - removed;
        } else {
            a = b = -1;
        }
    }
    for (int i = 0; i < _styles.size(); ++i)
        rescanRule(i, pos, removed, added, dirtyFrom, dirtyTo);
    spliceRegions(pos, removed, added, dirtyFrom, dirtyTo);
    Q_EMIT regionsChanged(dirtyFrom, std::min(dirtyTo, int(source().size())));
}

void RichPatternTextController::spliceRegions(int pos, int removed, int added, int from, int to)
{
    // Every region starting before `from` is untouched by the edit, and every old region that
    // started after the edited stretch and lands at or after `to` is the same match moved by the
    // edit; only the regions in between come from the rules' updated matches.
    const int delta = added - removed;
    const qsizetype count = _regions.size();
    const qsizetype first = partitionPoint(0, count, [&](qsizetype i) { return regionStart(i) < from; });
    const int oldThreshold = std::max(pos + removed, to - delta);
    const qsizetype last = partitionPoint(first, count, [&](qsizetype i) { return regionStart(i) < oldThreshold; });

    // The merged list is split where the regions are: its part merged from the regions before
    // `from` (the head) and its part merged from the regions from `last` on (the tail) stay.
    // Merged entries neither overlap nor go back, so each part is found by the ends: the head's
    // entries end by the largest end among the head's regions, the tail's end after the largest
    // end among the regions before it. Only head regions starting within the longest region's
    // length before `from` can end at or after `from`; for anything merged after the head, an end
    // just before `from` stands for all the others.
    const qsizetype nearFrom
        = partitionPoint(0, first, [&](qsizetype i) { return regionStart(i) < from - _longestRegion; });
    int headEnd = from - 1;
    for (qsizetype j = nearFrom; j < first; ++j)
        headEnd = std::max(headEnd, regionEnd(j));
    int beforeTailEnd = headEnd;
    for (qsizetype j = first; j < last; ++j)
        beforeTailEnd = std::max(beforeTailEnd, regionEnd(j));
    const qsizetype oldSize = _merged.size();
    const qsizetype keptHead = partitionPoint(0, oldSize, [&](qsizetype i) { return mergedEnd(i) <= headEnd; });
    const qsizetype keptTail
        = oldSize - partitionPoint(keptHead, oldSize, [&](qsizetype i) { return mergedEnd(i) <= beforeTailEnd; });
    const bool tailMergedAlone = last == count || beforeTailEnd <= regionStart(last);

    QList<SpanRegion> middle;
    for (int i = 0; i < _styles.size(); ++i) {
        const PatternStyle& rule = _styles[i];
        const Spans& spans = _matches[i];
        const PendingMove& move = _matchMoves[i];
        for (qsizetype j
             = partitionPoint(0, spans.size(), [&](qsizetype k) { return spans[k].first + moveAt(move, k) < from; });
             j < spans.size() && spans[j].first + moveAt(move, j) < to; ++j) {
            const int start = spans[j].first + moveAt(move, j);
            const int end = spans[j].second + moveAt(move, j);
            middle.append({start, end, source().mid(start, end - start), rule.style, rule.fuBiId, rule.cardId});
        }
    }
    std::stable_sort(middle.begin(), middle.end(), [](const SpanRegion& a, const SpanRegion& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    for (const SpanRegion& r : middle)
        _longestRegion = std::max(_longestRegion, r.end - r.start);
    // The regions after the rescanned ones take this edit's move on top of the one they owe.
    settle(_regions, _regionsMove, last);
    const qsizetype middleCount = middle.size();
    rich_editor::replaceStretch(_regions, first, last - first, std::move(middle));
    _regionsMove = {first + middleCount, _regionsMove.delta + delta};

    // The drawn list. Its part merged from the untouched regions stays, its part merged from the
    // moved regions moves: nothing merged before them ends differently than before the edit
    // (every region in between ends by `to`, or is a moved one that ended there before too).
    // Only the part merged from the rescanned regions is merged anew.
    std::optional<int> lastEnd;
    if (keptHead > 0 || first > 0)
        lastEnd = headEnd;
    int from0 = 0;
    QList<SpanRegion> mergedMiddle;
    const qsizetype middleEnd = first + middleCount;
    for (qsizetype j = first; j < middleEnd; ++j) {
        if (rich_editor::mergeStep(_regions[j], lastEnd, from0))
            mergedMiddle.append(rich_editor::clippedRegion(_regions[j], from0));
    }
    // A region reaching into the moved ones, before or after the edit, merges them differently:
    // then the whole list is merged again.
    const bool tailStillAlone = middleEnd == _regions.size() || !lastEnd || *lastEnd <= regionStart(middleEnd);
    if (!tailMergedAlone || !tailStillAlone || oldSize - keptTail < keptHead) {
        settle(_regions, _regionsMove, _regions.size());
        _merged = mergeRegions(_regions);
        _mergedMove = {_merged.size(), 0};
        return;
    }
    settle(_merged, _mergedMove, oldSize - keptTail);
    const qsizetype mergedCount = mergedMiddle.size();
    rich_editor::replaceStretch(_merged, keptHead, oldSize - keptTail - keptHead, std::move(mergedMiddle));
    _mergedMove = {keptHead + mergedCount, _mergedMove.delta + delta};
}

template <class Item>
void RichPatternTextController::settle(QList<Item>& list, PendingMove& move, qsizetype at)
{
    if (move.delta != 0 && at != move.index) {
        Item* items = list.data();  // one check that the list is not shared
        for (qsizetype j = move.index; j < at; ++j)
            rich_editor::moveBy(items[j], move.delta);
        for (qsizetype j = at; j < move.index; ++j)
            rich_editor::moveBy(items[j], -move.delta);
    }
    move.index = at;
    if (at == list.size())
        move.delta = 0;
}

const QList<SpanRegion>& RichPatternTextController::regions() const
{
    settle(_regions, _regionsMove, _regions.size());
    return _regions;
}

const QList<SpanRegion>& RichPatternTextController::mergedRegions() const
{
    settle(_merged, _mergedMove, _merged.size());
    return _merged;
}

QList<SpanRegion> RichPatternTextController::mergedBetween(int from, int to) const
{
    QList<SpanRegion> out;
    for (qsizetype i = partitionPoint(0, _merged.size(), [&](qsizetype j) { return mergedEnd(j) <= from; });
         i < _merged.size(); ++i) {
        const int move = moveAt(_mergedMove, i);
        if (_merged[i].start + move >= to)
            break;
        out.append(_merged[i]);
        out.back().start += move;
        out.back().end += move;
    }
    return out;
}

bool RichPatternTextController::closedBetween(int index, int from, int to)
{
    // What an earlier check found for [a, b) spares reading it again: no try there reached b, so
    // none reaches `to` either, and only the tries from b on are left.
    const auto [a, b] = _closed[index];
    const int checkFrom = a >= 0 && a <= from && from <= b && b <= to ? b : from;
    if (checkFrom < to) {
        // A try that runs into the end of the stretch reports a partial match.
        const Window near = window(checkFrom, to);
        auto it = _styles[index].regExp.globalMatch(near.text, checkFrom - near.base,
                                                    QRegularExpression::PartialPreferFirstMatch);
        if (it.hasNext())
            return false;
    }
    _closed[index] = {checkFrom == from ? from : a, to};
    return true;
}

void RichPatternTextController::rescanRule(int index, int pos, int removed, int added,
                                           int& dirtyFrom, int& dirtyTo)
{
    const PatternStyle& rule = _styles[index];
    Spans& old = _matches[index];
    PendingMove& move = _matchMoves[index];
    // An old match where it stands now: the matches after the previous edit owe its move.
    const auto at = [&](qsizetype j) {
        const int d = moveAt(move, j);
        return std::pair<int, int>{old[j].first + d, old[j].second + d};
    };
    const int delta = added - removed;
    const int size = int(source().size());
    // The searched stretch reaches at most one window from the edit on either side.
    const int low = std::max(0, pos - _scanWindow);
    const int high = int(std::min<qint64>(size, qint64(pos) + added + _scanWindow));
    const auto shifted = [&](const std::pair<int, int>& s) {
        return std::pair<int, int>{s.first + delta, s.second + delta};
    };
    // An old match the edit touched (it ended at or after the edit's start): gone from the text
    // it stood in, so the stretch it covered is repainted.
    const auto dropOld = [&](const std::pair<int, int>& s) {
        dirtyFrom = std::min(dirtyFrom, std::min(s.first, pos));
        dirtyTo = std::max(dirtyTo, std::max(s.second + delta, pos + added));
    };
    const auto takeNew = [&](const std::pair<int, int>& s) {
        dirtyFrom = std::min(dirtyFrom, s.first);
        dirtyTo = std::max(dirtyTo, s.second);
    };

    if (!rule.allMatches) {
        // A first match that ends before the edit stays the first match.
        if (!old.isEmpty() && at(0).second < pos)
            return;
        std::optional<std::pair<int, int>> after;  // the old first match, behind the edit
        int from = low;
        if (!old.isEmpty()) {
            if (at(0).first >= pos + removed) {
                after = shifted(at(0));
            } else {
                from = std::min(from, at(0).first);
                dropOld(at(0));
            }
        }
        // Nothing before the old first match matched; a new first match involves the edit, else
        // the old one (moved) stays first.
        int end = high;
        if (after && after->first < high)
            end = std::max(high, after->second);
        Window near = window(from, end);
        auto m = rule.regExp.match(near.text, from - near.base);
        if (!m.hasMatch() && !after && !old.isEmpty() && end < size) {
            // The edit broke the first match: the next one may stand anywhere behind it.
            near = {text(), 0};
            m = rule.regExp.match(near.text, from);
        }
        Spans fresh;
        if (m.hasMatch() && m.capturedLength() > 0 && (!after || m.capturedStart() + near.base < after->first)) {
            fresh.append({int(m.capturedStart()) + near.base, int(m.capturedEnd()) + near.base});
            takeNew(fresh.front());
            if (after)
                takeNew(*after);
        } else if (after) {
            fresh.append(*after);
        }
        old = fresh;
        move = {};
        return;
    }

    // Matches that end before the edit are kept; the left-to-right scan resumes after the last of
    // them (at most one window before the edit, or where a match the edit touched began) and runs
    // until it finds a match that the old text had too (shifted by the edit), from where on the
    // old matches hold again, or until it is one window past the edit, beyond which the old
    // matches are kept as they stand. Only the scanned stretch of the list is rewritten: a key
    // costs what the window holds, however many matches the chapter has.
    // One rule's matches never overlap, so their ends rise with their starts.
    const int keep = int(partitionPoint(0, old.size(), [&](qsizetype j) { return at(j).second < pos; }));
    int scanFrom = std::max(keep == 0 ? 0 : at(keep - 1).second, low);
    // Every try before the edit's paragraph failed before the edit, and fails still unless it
    // reads into the paragraph: when none does, the scan starts at the paragraph.
    const qsizetype lineBreak = source().lastIndexOf(u'\n', scanFrom, pos);
    if (lineBreak >= 0 && closedBetween(index, scanFrom, int(lineBreak) + 1))
        scanFrom = int(lineBreak) + 1;
    int tailStart = keep;  // first old match after the edit
    for (; tailStart < old.size() && at(tailStart).first < pos + removed; ++tailStart) {
        scanFrom = std::min(scanFrom, at(tailStart).first);
        dropOld(at(tailStart));
    }

    // One way through the text from `scanFrom` to `end`, found anew after the old matches before
    // `tailIndex` and before the old ones that stand again; none when a try ran into `end` while
    // the stretch is read as a part of the text (`partial`).
    struct Scan {
        Spans fresh;
        int tailIndex;
        int from;
        int to;
    };
    const auto scan = [&](int end, bool partial) -> std::optional<Scan> {
        Scan out{{}, tailStart, dirtyFrom, dirtyTo};
        const auto drop = [&](const std::pair<int, int>& s) {
            out.from = std::min(out.from, std::min(s.first, pos));
            out.to = std::max(out.to, std::max(s.second + delta, pos + added));
        };
        const Window near = window(scanFrom, end);
        auto it = rule.regExp.globalMatch(near.text, scanFrom - near.base,
                                          partial ? QRegularExpression::PartialPreferFirstMatch
                                                  : QRegularExpression::NormalMatch);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.hasPartialMatch())
                return std::nullopt;
            if (m.capturedLength() == 0)
                continue;
            const std::pair<int, int> span{int(m.capturedStart()) + near.base, int(m.capturedEnd()) + near.base};
            while (out.tailIndex < old.size() && at(out.tailIndex).first + delta < span.first)
                drop(at(out.tailIndex++));
            if (span.first >= pos + added && out.tailIndex < old.size() && shifted(at(out.tailIndex)) == span)
                return out;
            out.fresh.append(span);
            out.from = std::min(out.from, span.first);
            out.to = std::max(out.to, span.second);
        }
        // Old matches inside the searched stretch that were not found again are gone.
        while (out.tailIndex < old.size() && at(out.tailIndex).first + delta < end)
            drop(at(out.tailIndex++));
        return out;
    };

    // Mostly the scan ends with the edit's paragraph: where no try runs past it and no old match
    // went on across it, the old matches after it hold again.
    std::optional<Scan> done;
    if (const qsizetype paragraphEnd = source().indexOf(u'\n', pos + added, high); paragraphEnd >= 0) {
        int end = int(paragraphEnd) + 1;
        for (int j = keep; j < old.size() && at(j).first + delta < end; ++j)
            end = std::max(end, at(j).second + delta);
        done = scan(end, true);
    }
    if (!done) {
        // The scan never stops inside an old match: it would find a different one there.
        int viewEnd = high;
        for (int j = tailStart; j < old.size() && at(j).first + delta < viewEnd; ++j)
            viewEnd = std::max(viewEnd, at(j).second + delta);
        done = scan(viewEnd, false);
    }
    Spans& fresh = done->fresh;
    const int tailIndex = done->tailIndex;
    dirtyFrom = done->from;
    dirtyTo = done->to;
    // The old matches from `keep` to `tailIndex` give way to the fresh ones; those after them take
    // this edit's move on top of the one they owe.
    settle(old, move, tailIndex);
    const qsizetype freshCount = fresh.size();
    if (freshCount != tailIndex - keep) {
        old.remove(keep, tailIndex - keep);
        old.insert(keep, freshCount, {});
    }
    std::copy(fresh.begin(), fresh.end(), old.begin() + keep);
    move = {keep + freshCount, move.delta + delta};
}

void RichPatternTextController::rebuildRegions()
{
    _regions.clear();
    for (int i = 0; i < _styles.size(); ++i) {
        const PatternStyle& rule = _styles[i];
        for (const auto& s : _matches[i])
            _regions.append({s.first, s.second, text().mid(s.first, s.second - s.first), rule.style,
                             rule.fuBiId, rule.cardId});
    }
    std::stable_sort(_regions.begin(), _regions.end(), [](const SpanRegion& a, const SpanRegion& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    _longestRegion = 0;
    for (const SpanRegion& r : _regions)
        _longestRegion = std::max(_longestRegion, r.end - r.start);
    _merged = mergeRegions(_regions);
    _regionsMove = {_regions.size(), 0};
    _mergedMove = {_merged.size(), 0};
}


QList<SpanRegion> RichPatternTextController::mergeRegions(const QList<SpanRegion>& sorted)
{
    QList<SpanRegion> merged;
    merged.reserve(sorted.size());
    std::optional<int> lastEnd;
    int from = 0;
    for (const SpanRegion& r : sorted) {
        if (rich_editor::mergeStep(r, lastEnd, from))
            merged.append(rich_editor::clippedRegion(r, from));
    }
    return merged;
}

int RichPatternTextController::getFuBiSelection(const QString& pattern) const
{
    const QRegularExpression re(pattern, QRegularExpression::MultilineOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    if (!re.isValid())
        return -1;
    const auto m = re.match(text());
    return m.hasMatch() ? int(m.capturedStart()) : -1;
}

std::optional<SpanRegion> RichPatternTextController::regionAt(int offset,
                                                             bool (*wanted)(const SpanRegion&)) const
{
    // Regions are sorted by start; none longer than the longest can reach the offset from
    // further back, so only the few before it are looked at, in sorted order.
    for (qsizetype i
         = partitionPoint(0, _regions.size(), [&](qsizetype j) { return regionStart(j) < offset - _longestRegion; });
         i < _regions.size() && regionStart(i) <= offset; ++i) {
        if (offset <= regionEnd(i) && wanted(_regions[i])) {
            SpanRegion r = _regions[i];
            r.start = regionStart(i);
            r.end = regionEnd(i);
            return r;
        }
    }
    return std::nullopt;
}

std::optional<qint64> RichPatternTextController::getCardOfSelection(int base, int extent) const
{
    if (base != extent || base < 0)
        return std::nullopt;
    const auto r = regionAt(base, [](const SpanRegion& region) { return region.cardId.has_value(); });
    return r ? r->cardId : std::nullopt;
}

void RichPatternTextController::handleCursorChange(int base, int extent, bool composing)
{
    if (base < 0)
        return;
    const auto close = [this] {
        if (closeBubblePopup)
            closeBubblePopup();
    };
    if (composing || base != extent) {
        close();
        return;
    }
    if (const auto r = regionAt(base, [](const SpanRegion& region) {
            return region.fuBiId.has_value() || region.cardId.has_value();
        })) {
        if (onRegionTap)
            onRegionTap((r->start + r->end) / 2, r->fuBiId, r->cardId);
        return;
    }
    close();
}
