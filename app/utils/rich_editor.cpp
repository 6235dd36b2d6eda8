#include "app/utils/rich_editor.h"

#include <algorithm>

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
    _text = text;
    int dirtyFrom = pos;
    int dirtyTo = pos + added;
    for (int i = 0; i < _styles.size(); ++i)
        rescanRule(i, pos, removed, added, dirtyFrom, dirtyTo);
    rebuildRegions();
    Q_EMIT regionsChanged(dirtyFrom, std::min(dirtyTo, int(_text.size())));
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
    for (const SpanRegion& r : sorted) {
        if (merged.isEmpty() || r.start >= merged.back().end) {
            merged.append(r);
            continue;
        }
        const int lastEnd = merged.back().end;
        if (r.end <= lastEnd)
            continue;
        SpanRegion clipped = r;
        clipped.text = r.text.mid(lastEnd - r.start);
        clipped.start = lastEnd;
        merged.append(clipped);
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
