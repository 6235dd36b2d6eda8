#include "app/utils/literal_finder.h"

#include <algorithm>

TextMatches TextMatcher::findAll(QStringView text) const
{
    TextMatches out;
    findIn(text, 0, 0, int(text.size()), out);
    return out;
}

LiteralFinder::LiteralFinder(const QString& typed) : _typed(typed), _term(termOf(typed)) {}

QString LiteralFinder::termOf(const QString& typed)
{
    return typed.endsWith(u'|') ? typed.chopped(1) : typed;
}

void LiteralFinder::findIn(QStringView text, int base, int from, int limit, TextMatches& out) const
{
    if (_term.isEmpty())
        return;
    const int length = int(_term.size());
    // Case-sensitive and literal: brackets, "?", "*", "+" and "." are themselves.
    for (qsizetype at = std::max(0, from - base); at <= text.size() - length;) {
        const qsizetype found = text.indexOf(_term, at, Qt::CaseSensitive);
        if (found < 0 || base + found >= limit)
            return;
        out.append({int(base + found), int(base + found) + length});
        at = found + length;
    }
}

namespace literal_finder {

// Searches [from, limit) of the new text, appending to `out`; where the search goes on afterwards.
int scan(const TextMatcher& matcher, const std::function<QString(int, int)>& mid, int from, int limit,
         TextMatches& out)
{
    if (from >= limit)
        return from;
    const qsizetype before = out.size();
    const QString window = mid(from, limit - from + std::max(0, matcher.longest() - 1));
    matcher.findIn(window, from, from, limit, out);
    return out.size() > before ? std::max(limit, out.last().second) : limit;
}

} // namespace literal_finder

using namespace literal_finder;

TextMatches followEdit(const TextMatcher& matcher, TextMatches old, int pos, int removed, int added,
                       const std::function<QString(int, int)>& mid)
{
    const int delta = added - removed;
    // The matches are ordered and do not overlap, so their ends are ordered too.
    const auto byEnd = [](const TextMatch& m, int offset) { return m.second <= offset; };
    const qsizetype kept = std::lower_bound(old.cbegin(), old.cend(), pos, byEnd) - old.cbegin();
    // No match of the old text started between the last kept match and one match length before
    // the edit (it would have been kept), and that text is unchanged.
    const int resume = kept == 0 ? 0 : old.at(kept - 1).second;
    TextMatches found;
    int at = scan(matcher, mid, std::max({resume, pos - matcher.longest() + 1, 0}), pos + added, found);
    for (;;) {
        // Past the edit the texts agree. Where no old match spans the point the search goes on
        // from, the old search went on from there too: the rest is the old matches, moved.
        const int oldAt = at - delta;
        const qsizetype rest = std::lower_bound(old.cbegin(), old.cend(), oldAt, byEnd) - old.cbegin();
        if (rest == old.size() || old.at(rest).first >= oldAt) {
            // Edited where they stand: a key in a chapter of thousands of matches moves them
            // instead of copying them all into a new list.
            TextMatch* m = old.data();
            for (qsizetype k = rest; k < old.size(); ++k)
                m[k] = {m[k].first + delta, m[k].second + delta};
            const qsizetype replaced = rest - kept;
            const qsizetype common = std::min(replaced, found.size());
            std::copy_n(found.cbegin(), common, old.begin() + kept);
            if (replaced > common)
                old.remove(kept + common, replaced - common);
            else if (found.size() > common)
                old.insert(kept + common, found.size() - common, TextMatch{});
            std::copy(found.cbegin() + common, found.cend(), old.begin() + kept + common);
            return old;
        }
        at = scan(matcher, mid, at, old.at(rest).second + delta, found);
    }
}
