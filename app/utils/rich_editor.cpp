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
    if (delta != 0) {
        for (qsizetype j = last; j < _regions.size(); ++j) {
            _regions[j].start += delta;
            _regions[j].end += delta;
        }
    }
    _regions.remove(first, last - first);
    _regions.insert(first, middle.size(), SpanRegion{});
    std::move(middle.begin(), middle.end(), _regions.begin() + first);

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
    const qsizetype middleEnd = first + middle.size();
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
    _merged.remove(keptHead, oldSize - keptTail - keptHead);
    _merged.insert(keptHead, mergedMiddle.size(), SpanRegion{});
    std::move(mergedMiddle.begin(), mergedMiddle.end(), _merged.begin() + keptHead);
}

void RichPatternTextController::rescanRule(int index, int pos, int removed, int added,
                                           int& dirtyFrom, int& dirtyTo)
{
    const PatternStyle& rule = _styles[index];
    Spans& old = _matches[index];
    const int delta = added - removed;

    if (!rule.allMatches) {
        // A first match that ends before the edit stays the first match.
        if (!old.isEmpty() && old.front().second < pos)
            return;
        const Spans fresh = scanAll(rule);
        for (const auto& s : old) {
            const int start = s.first >= pos + removed ? s.first + delta : std::min(s.first, pos);
            dirtyFrom = std::min(dirtyFrom, start);
            dirtyTo = std::max(dirtyTo, s.second + delta);
        }
        for (const auto& s : fresh) {
            dirtyFrom = std::min(dirtyFrom, s.first);
            dirtyTo = std::max(dirtyTo, s.second);
        }
        old = fresh;
        return;
    }

    // Matches that end before the edit are kept; the left-to-right scan resumes after the last of
    // them and runs until it finds a match that the old text had too (shifted by the edit), from
    // where on the old matches hold again.
    Spans result;
    int keep = 0;
    while (keep < old.size() && old[keep].second < pos)
        result.append(old[keep++]);
    const int scanFrom = result.isEmpty() ? 0 : result.back().second;
    Spans tail;  // old matches after the edit, shifted into the new text
    for (int j = keep; j < old.size(); ++j) {
        if (old[j].first >= pos + removed)
            tail.append({old[j].first + delta, old[j].second + delta});
        else
            dirtyTo = std::max(dirtyTo, std::max(old[j].second + delta, pos + added));
    }
    dirtyFrom = std::min(dirtyFrom, scanFrom);

    int tailIndex = 0;
    auto it = rule.regExp.globalMatch(_text, scanFrom);
    bool synced = false;
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() == 0)
            continue;
        const std::pair<int, int> span{int(m.capturedStart()), int(m.capturedEnd())};
        while (tailIndex < tail.size() && tail[tailIndex].first < span.first) {
            dirtyTo = std::max(dirtyTo, tail[tailIndex].second);
            ++tailIndex;
        }
        if (span.first >= pos + added && tailIndex < tail.size() && tail[tailIndex] == span) {
            synced = true;
            break;
        }
        result.append(span);
        dirtyTo = std::max(dirtyTo, span.second);
    }
    if (synced) {
        for (int j = tailIndex; j < tail.size(); ++j)
            result.append(tail[j]);
    } else {
        for (int j = tailIndex; j < tail.size(); ++j)
            dirtyTo = std::max(dirtyTo, tail[j].second);
    }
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

std::optional<qint64> RichPatternTextController::getCardOfSelection(int base, int extent) const
{
    if (base != extent || base < 0)
        return std::nullopt;
    for (const SpanRegion& r : _regions) {
        if (r.start > base)
            break;
        if (base <= r.end && r.cardId)
            return r.cardId;
    }
    return std::nullopt;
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
    for (const SpanRegion& r : _regions) {
        if (r.start > base)
            break;
        if (base <= r.end && (r.fuBiId || r.cardId)) {
            if (onRegionTap)
                onRegionTap((r.start + r.end) / 2, r.fuBiId, r.cardId);
            return;
        }
    }
    close();
}
