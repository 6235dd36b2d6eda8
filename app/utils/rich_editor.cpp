#include "app/utils/rich_editor.h"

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

} // namespace rich_editor

void RichPatternTextController::setPatternStyles(QList<PatternStyle> styles)
{
    _styles = std::move(styles);
    setText(_text);
}

RichPatternTextController::Spans RichPatternTextController::scanAll(const PatternStyle& rule) const
{
    Spans spans;
    if (!rule.regExp.isValid() || rule.regExp.pattern().isEmpty())
        return spans;
    if (!rule.allMatches) {
        const auto m = rule.regExp.match(_text);
        if (m.hasMatch() && m.capturedLength() > 0)
            spans.append({int(m.capturedStart()), int(m.capturedEnd())});
        return spans;
    }
    auto it = rule.regExp.globalMatch(_text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() > 0)
            spans.append({int(m.capturedStart()), int(m.capturedEnd())});
    }
    return spans;
}

void RichPatternTextController::setText(const QString& text)
{
    _text = text;
    _matches.clear();
    for (const PatternStyle& rule : _styles)
        _matches.append(scanAll(rule));
    rebuildRegions();
    Q_EMIT regionsChanged(0, int(_text.size()));
}

void RichPatternTextController::rescanAll()
{
    const QList<SpanRegion> before = _regions;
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
    int from = int(_text.size());
    int to = 0;
    for (const QList<SpanRegion>* list : std::initializer_list<const QList<SpanRegion>*>{&before, &_regions}) {
        for (qsizetype i = head; i < list->size() - tail; ++i) {
            from = std::min(from, (*list)[i].start);
            to = std::max(to, (*list)[i].end);
        }
    }
    Q_EMIT regionsChanged(std::min(from, int(_text.size())), std::min(to, int(_text.size())));
}

void RichPatternTextController::applyChange(const QString& text, int pos, int removed, int added)
{
    // The own copy takes the same edit in place: holding the caller's string instead would make
    // the caller's next edit copy the whole text.
    if (_text.size() - removed + added == text.size() && pos >= 0 && pos + removed <= _text.size())
        _text.replace(pos, removed, text.constData() + pos, added);
    else
        _text = text;
    int dirtyFrom = pos;
    int dirtyTo = pos + added;
    for (int i = 0; i < _styles.size(); ++i)
        rescanRule(i, pos, removed, added, dirtyFrom, dirtyTo);
    spliceRegions(pos, removed, added, dirtyFrom, dirtyTo);
    Q_EMIT regionsChanged(dirtyFrom, std::min(dirtyTo, int(_text.size())));
}

void RichPatternTextController::spliceRegions(int pos, int removed, int added, int from, int to)
{
    // Every region starting before `from` is untouched by the edit, and every old region that
    // started after the edited stretch and lands at or after `to` is the same match moved by the
    // edit; only the regions in between come from the rules' updated matches.
    const int delta = added - removed;
    const auto startsBefore = [](const SpanRegion& r, int offset) { return r.start < offset; };
    const qsizetype first = std::lower_bound(_regions.begin(), _regions.end(), from, startsBefore) - _regions.begin();
    const int oldThreshold = std::max(pos + removed, to - delta);
    const qsizetype last = std::lower_bound(_regions.begin() + first, _regions.end(), oldThreshold, startsBefore)
        - _regions.begin();

    QList<SpanRegion> middle;
    for (int i = 0; i < _styles.size(); ++i) {
        const PatternStyle& rule = _styles[i];
        const Spans& spans = _matches[i];
        auto it = std::lower_bound(spans.begin(), spans.end(), from,
                                   [](const std::pair<int, int>& s, int offset) { return s.first < offset; });
        for (; it != spans.end() && it->first < to; ++it)
            middle.append({it->first, it->second, _text.mid(it->first, it->second - it->first), rule.style,
                           rule.fuBiId, rule.cardId});
    }
    std::stable_sort(middle.begin(), middle.end(), [](const SpanRegion& a, const SpanRegion& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    for (const SpanRegion& r : middle)
        _longestRegion = std::max(_longestRegion, r.end - r.start);
    if (delta != 0) {
        for (qsizetype j = last; j < _regions.size(); ++j) {
            _regions[j].start += delta;
            _regions[j].end += delta;
        }
    }
    const qsizetype middleCount = middle.size();
    rich_editor::replaceStretch(_regions, first, last - first, std::move(middle));

    // The drawn list. Its part merged from the untouched regions stays, its part merged from the
    // moved regions moves: nothing merged before them ends differently than before the edit
    // (every region in between ends by `to`, or is a moved one that ended there before too).
    // Only the part merged from the rescanned regions is merged anew.
    std::optional<int> lastEnd;
    int from0 = 0;
    qsizetype keptHead = 0;
    for (qsizetype j = 0; j < first; ++j)
        keptHead += rich_editor::mergeStep(_regions[j], lastEnd, from0) ? 1 : 0;
    QList<SpanRegion> mergedMiddle;
    const qsizetype middleEnd = first + middleCount;
    for (qsizetype j = first; j < middleEnd; ++j) {
        if (rich_editor::mergeStep(_regions[j], lastEnd, from0))
            mergedMiddle.append(rich_editor::clippedRegion(_regions[j], from0));
    }
    qsizetype keptTail = 0;
    for (qsizetype j = middleEnd; j < _regions.size(); ++j)
        keptTail += rich_editor::mergeStep(_regions[j], lastEnd, from0) ? 1 : 0;
    const qsizetype oldSize = _merged.size();
    if (oldSize - keptTail < keptHead) {  // cannot happen while the reasoning above holds
        _merged = mergeRegions(_regions);
        return;
    }
    if (delta != 0) {
        for (qsizetype j = oldSize - keptTail; j < oldSize; ++j) {
            _merged[j].start += delta;
            _merged[j].end += delta;
        }
    }
    rich_editor::replaceStretch(_merged, keptHead, oldSize - keptTail - keptHead, std::move(mergedMiddle));
}

void RichPatternTextController::rescanRule(int index, int pos, int removed, int added,
                                           int& dirtyFrom, int& dirtyTo)
{
    const PatternStyle& rule = _styles[index];
    Spans& old = _matches[index];
    const int delta = added - removed;
    const int size = int(_text.size());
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
        if (!old.isEmpty() && old.front().second < pos)
            return;
        std::optional<std::pair<int, int>> after;  // the old first match, behind the edit
        int from = low;
        if (!old.isEmpty()) {
            if (old.front().first >= pos + removed) {
                after = shifted(old.front());
            } else {
                from = std::min(from, old.front().first);
                dropOld(old.front());
            }
        }
        // Nothing before the old first match matched; a new first match involves the edit, else
        // the old one (moved) stays first.
        int end = high;
        if (after && after->first < high)
            end = std::max(high, after->second);
        auto m = rule.regExp.match(QStringView(_text).left(end), from);
        if (!m.hasMatch() && !after && !old.isEmpty() && end < size) {
            // The edit broke the first match: the next one may stand anywhere behind it.
            m = rule.regExp.match(_text, from);
        }
        Spans fresh;
        if (m.hasMatch() && m.capturedLength() > 0 && (!after || m.capturedStart() < after->first)) {
            fresh.append({int(m.capturedStart()), int(m.capturedEnd())});
            takeNew(fresh.front());
            if (after)
                takeNew(*after);
        } else if (after) {
            fresh.append(*after);
        }
        old = fresh;
        return;
    }

    // Matches that end before the edit are kept; the left-to-right scan resumes after the last of
    // them (at most one window before the edit, or where a match the edit touched began) and runs
    // until it finds a match that the old text had too (shifted by the edit), from where on the
    // old matches hold again, or until it is one window past the edit, beyond which the old
    // matches are kept as they stand.
    Spans result;
    int keep = 0;
    while (keep < old.size() && old[keep].second < pos)
        result.append(old[keep++]);
    int scanFrom = std::max(result.isEmpty() ? 0 : result.back().second, low);
    int tailStart = keep;  // first old match after the edit
    for (; tailStart < old.size() && old[tailStart].first < pos + removed; ++tailStart) {
        scanFrom = std::min(scanFrom, old[tailStart].first);
        dropOld(old[tailStart]);
    }
    // The scan never stops inside an old match: it would find a different one there.
    int viewEnd = high;
    for (int j = tailStart; j < old.size() && old[j].first + delta < viewEnd; ++j)
        viewEnd = std::max(viewEnd, old[j].second + delta);

    int tailIndex = tailStart;
    auto it = rule.regExp.globalMatch(QStringView(_text).left(viewEnd), scanFrom);
    bool synced = false;
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() == 0)
            continue;
        const std::pair<int, int> span{int(m.capturedStart()), int(m.capturedEnd())};
        while (tailIndex < old.size() && old[tailIndex].first + delta < span.first)
            dropOld(old[tailIndex++]);
        if (span.first >= pos + added && tailIndex < old.size() && shifted(old[tailIndex]) == span) {
            synced = true;
            break;
        }
        result.append(span);
        takeNew(span);
    }
    if (!synced) {
        // Old matches inside the searched stretch that were not found again are gone.
        while (tailIndex < old.size() && old[tailIndex].first + delta < viewEnd)
            dropOld(old[tailIndex++]);
    }
    result.reserve(result.size() + old.size() - tailIndex);
    for (int j = tailIndex; j < old.size(); ++j)
        result.append(shifted(old[j]));
    old = std::move(result);
}

void RichPatternTextController::rebuildRegions()
{
    _regions.clear();
    for (int i = 0; i < _styles.size(); ++i) {
        const PatternStyle& rule = _styles[i];
        for (const auto& s : _matches[i])
            _regions.append({s.first, s.second, _text.mid(s.first, s.second - s.first), rule.style,
                             rule.fuBiId, rule.cardId});
    }
    std::stable_sort(_regions.begin(), _regions.end(), [](const SpanRegion& a, const SpanRegion& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    _longestRegion = 0;
    for (const SpanRegion& r : _regions)
        _longestRegion = std::max(_longestRegion, r.end - r.start);
    _merged = mergeRegions(_regions);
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
    const auto m = re.match(_text);
    return m.hasMatch() ? int(m.capturedStart()) : -1;
}

const SpanRegion* RichPatternTextController::regionAt(int offset, bool (*wanted)(const SpanRegion&)) const
{
    // Regions are sorted by start; none longer than the longest can reach the offset from
    // further back, so only the few before it are looked at, in sorted order.
    const auto startsBefore = [](const SpanRegion& r, int at) { return r.start < at; };
    const auto begin = std::lower_bound(_regions.begin(), _regions.end(), offset - _longestRegion, startsBefore);
    for (auto it = begin; it != _regions.end() && it->start <= offset; ++it) {
        if (offset <= it->end && wanted(*it))
            return &*it;
    }
    return nullptr;
}

std::optional<qint64> RichPatternTextController::getCardOfSelection(int base, int extent) const
{
    if (base != extent || base < 0)
        return std::nullopt;
    const SpanRegion* r = regionAt(base, [](const SpanRegion& region) { return region.cardId.has_value(); });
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
    if (const SpanRegion* r = regionAt(base, [](const SpanRegion& region) {
            return region.fuBiId.has_value() || region.cardId.has_value();
        })) {
        if (onRegionTap)
            onRegionTap((r->start + r->end) / 2, r->fuBiId, r->cardId);
        return;
    }
    close();
}
