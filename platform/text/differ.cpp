#include "platform/text/differ.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::text {

// The work is done on UTF-32 text so that a character is one unit; the names below are kept out of
// the other files of the unity batch.
namespace differ_impl {

using Str = std::u32string;
using View = std::u32string_view;
using TimePoint = std::chrono::steady_clock::time_point;

struct Edit {
    DiffOperation op;
    Str text;
};
using Edits = std::vector<Edit>;

// A lone surrogate stays the unit it was, so converting back gives the same QString.
Str toCodePoints(const QString& s)
{
    Str out;
    out.reserve(s.size());
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
            out.push_back(QChar::surrogateToUcs4(u, p[i + 1].unicode()));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

QString fromCodePoints(View s)
{
    QString out;
    out.reserve(qsizetype(s.size()));
    for (char32_t c : s) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

Edits toEdits(const DiffList& diffs)
{
    Edits out;
    out.reserve(diffs.size());
    for (const Diff& d : diffs)
        out.push_back({d.operation, toCodePoints(d.text)});
    return out;
}

DiffList fromEdits(const Edits& edits)
{
    DiffList out;
    out.reserve(qsizetype(edits.size()));
    for (const Edit& e : edits)
        out.append({e.op, fromCodePoints(e.text)});
    return out;
}

size_t commonPrefix(View a, View b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

size_t commonSuffix(View a, View b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

// Length of the longest suffix of a that is a prefix of b.
size_t commonOverlap(View a, View b)
{
    if (a.empty() || b.empty())
        return 0;
    if (a.size() > b.size())
        a = a.substr(a.size() - b.size());
    else if (a.size() < b.size())
        b = b.substr(0, a.size());
    const size_t n = a.size();
    if (a == b)
        return n;
    // Look for a single character match first, then grow the candidate as long as it keeps matching.
    size_t best = 0;
    size_t length = 1;
    while (true) {
        const View pattern = a.substr(n - length);
        const size_t found = b.find(pattern);
        if (found == View::npos)
            return best;
        length += found;
        if (found == 0 || a.substr(n - length) == b.substr(0, length)) {
            best = length;
            ++length;
        }
    }
}

bool isJsWhitespace(char32_t c)
{
    switch (c) {
    case U'\t': case U'\n': case 0x0B: case 0x0C: case U'\r': case U' ': case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool isAsciiAlphaNumeric(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool endsWithBlankLine(View s)
{
    // "\n\r?\n" at the end.
    const size_t n = s.size();
    if (n >= 2 && s[n - 1] == U'\n' && s[n - 2] == U'\n')
        return true;
    return n >= 3 && s[n - 1] == U'\n' && s[n - 2] == U'\r' && s[n - 3] == U'\n';
}

bool startsWithBlankLine(View s)
{
    // "^\r?\n\r?\n".
    size_t i = 0;
    if (i < s.size() && s[i] == U'\r')
        ++i;
    if (i >= s.size() || s[i] != U'\n')
        return false;
    ++i;
    if (i < s.size() && s[i] == U'\r')
        ++i;
    return i < s.size() && s[i] == U'\n';
}

// How well the boundary between one and two falls on a natural break: 6 at an edge of the text,
// 5 at a blank line, 4 at a line break, 3 at the end of a sentence, 2 at a space, 1 at other
// non-alphanumeric characters, 0 inside a word.
int semanticScore(View one, View two)
{
    if (one.empty() || two.empty())
        return 6;
    const char32_t c1 = one.back();
    const char32_t c2 = two.front();
    const bool nonAlnum1 = !isAsciiAlphaNumeric(c1);
    const bool nonAlnum2 = !isAsciiAlphaNumeric(c2);
    const bool space1 = nonAlnum1 && isJsWhitespace(c1);
    const bool space2 = nonAlnum2 && isJsWhitespace(c2);
    const bool lineBreak1 = space1 && (c1 == U'\r' || c1 == U'\n');
    const bool lineBreak2 = space2 && (c2 == U'\r' || c2 == U'\n');
    const bool blank1 = lineBreak1 && endsWithBlankLine(one);
    const bool blank2 = lineBreak2 && startsWithBlankLine(two);
    if (blank1 || blank2)
        return 5;
    if (lineBreak1 || lineBreak2)
        return 4;
    if (nonAlnum1 && !space1 && space2)
        return 3;
    if (space1 || space2)
        return 2;
    if (nonAlnum1 || nonAlnum2)
        return 1;
    return 0;
}

class Engine {
public:
    Engine(const Differ::Clock& clock, TimePoint deadline, bool limited)
        : _clock(clock), _deadline(deadline), _limited(limited) {}

    Edits diffMain(View a, View b, bool lineMode) const;

private:
    bool expired() const { return _limited && _clock() > _deadline; }
    Edits compute(View a, View b, bool lineMode) const;
    Edits lineDiff(View a, View b) const;
    Edits bisect(View a, View b) const;
    Edits bisectSplit(View a, View b, size_t x, size_t y) const;

    struct HalfMatch {
        View a1, a2, b1, b2, common;
    };
    bool halfMatch(View a, View b, HalfMatch& out) const;

    const Differ::Clock& _clock;
    TimePoint _deadline;
    bool _limited;
};

void cleanupMergeEdits(Edits& diffs);
void cleanupSemanticEdits(Edits& diffs);

Edits Engine::diffMain(View a, View b, bool lineMode) const
{
    if (a == b) {
        if (a.empty())
            return {};
        return {{DiffOperation::Equal, Str(a)}};
    }
    const size_t prefix = commonPrefix(a, b);
    const View commonStart = a.substr(0, prefix);
    a.remove_prefix(prefix);
    b.remove_prefix(prefix);
    const size_t suffix = commonSuffix(a, b);
    const View commonEnd = a.substr(a.size() - suffix);
    a.remove_suffix(suffix);
    b.remove_suffix(suffix);

    Edits diffs = compute(a, b, lineMode);
    if (!commonStart.empty())
        diffs.insert(diffs.begin(), {DiffOperation::Equal, Str(commonStart)});
    if (!commonEnd.empty())
        diffs.push_back({DiffOperation::Equal, Str(commonEnd)});
    cleanupMergeEdits(diffs);
    return diffs;
}

Edits Engine::compute(View a, View b, bool lineMode) const
{
    if (a.empty())
        return {{DiffOperation::Insert, Str(b)}};
    if (b.empty())
        return {{DiffOperation::Delete, Str(a)}};

    const bool aLonger = a.size() > b.size();
    const View longText = aLonger ? a : b;
    const View shortText = aLonger ? b : a;
    if (const size_t i = longText.find(shortText); i != View::npos) {
        // The shorter text stands inside the longer one.
        const DiffOperation op = aLonger ? DiffOperation::Delete : DiffOperation::Insert;
        Edits diffs;
        if (i > 0)
            diffs.push_back({op, Str(longText.substr(0, i))});
        diffs.push_back({DiffOperation::Equal, Str(shortText)});
        if (i + shortText.size() < longText.size())
            diffs.push_back({op, Str(longText.substr(i + shortText.size()))});
        return diffs;
    }
    if (shortText.size() == 1)
        return {{DiffOperation::Delete, Str(a)}, {DiffOperation::Insert, Str(b)}};

    HalfMatch hm;
    if (halfMatch(a, b, hm)) {
        Edits diffs = diffMain(hm.a1, hm.b1, lineMode);
        diffs.push_back({DiffOperation::Equal, Str(hm.common)});
        Edits tail = diffMain(hm.a2, hm.b2, lineMode);
        diffs.insert(diffs.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
        return diffs;
    }
    if (lineMode && a.size() > 100 && b.size() > 100)
        return lineDiff(a, b);
    return bisect(a, b);
}

// Looks for a common piece at least half as long as the longer text, which splits the problem in
// two. Only used with a deadline, since it may miss the smallest difference.
bool Engine::halfMatch(View a, View b, HalfMatch& out) const
{
    if (!_limited)
        return false;
    const bool aLonger = a.size() > b.size();
    const View longText = aLonger ? a : b;
    const View shortText = aLonger ? b : a;
    if (longText.size() < 4 || shortText.size() * 2 < longText.size())
        return false;

    // Does a quarter-long seed of longText starting at i occur in shortText, and how far does the
    // match grow around it?
    auto tryAt = [&](size_t i, HalfMatch& hm) {
        const View seed = longText.substr(i, longText.size() / 4);
        size_t bestLength = 0;
        for (size_t j = shortText.find(seed); j != View::npos; j = shortText.find(seed, j + 1)) {
            const size_t pre = commonPrefix(longText.substr(i), shortText.substr(j));
            const size_t suf = commonSuffix(longText.substr(0, i), shortText.substr(0, j));
            if (bestLength < pre + suf) {
                bestLength = pre + suf;
                hm.common = shortText.substr(j - suf, suf + pre);
                hm.a1 = longText.substr(0, i - suf);
                hm.a2 = longText.substr(i + pre);
                hm.b1 = shortText.substr(0, j - suf);
                hm.b2 = shortText.substr(j + pre);
            }
        }
        return bestLength * 2 >= longText.size();
    };

    HalfMatch hm1, hm2;
    const bool found1 = tryAt((longText.size() + 3) / 4, hm1);
    const bool found2 = tryAt((longText.size() + 1) / 2, hm2);
    if (!found1 && !found2)
        return false;
    HalfMatch hm = !found2 ? hm1 : !found1 ? hm2 : (hm1.common.size() > hm2.common.size() ? hm1 : hm2);
    if (aLonger) {
        out = hm;
    } else {
        out = {hm.b1, hm.b2, hm.a1, hm.a2, hm.common};
    }
    return true;
}

// Compares whole lines first (each distinct line becomes one token), then refines each block of
// changed lines character by character.
Edits Engine::lineDiff(View a, View b) const
{
    std::vector<View> lines;
    std::unordered_map<View, char32_t> index;
    auto tokenize = [&](View text) {
        Str tokens;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(U'\n', start);
            end = end == View::npos ? text.size() : end + 1;
            const View line = text.substr(start, end - start);
            auto [it, added] = index.try_emplace(line, char32_t(lines.size()));
            if (added)
                lines.push_back(line);
            tokens.push_back(it->second);
            start = end;
        }
        return tokens;
    };
    const Str tokensA = tokenize(a);
    const Str tokensB = tokenize(b);

    Edits diffs = diffMain(tokensA, tokensB, false);
    for (Edit& e : diffs) {
        Str text;
        for (char32_t t : e.text)
            text.append(lines[t]);
        e.text = std::move(text);
    }
    cleanupSemanticEdits(diffs);

    // Re-diff each run of deleted and inserted lines character by character.
    Edits out;
    out.reserve(diffs.size());
    Str deleted, inserted;
    size_t deleteCount = 0, insertCount = 0;
    size_t runStart = 0;
    auto flush = [&] {
        if (deleteCount > 0 && insertCount > 0) {
            out.resize(runStart);
            Edits sub = diffMain(deleted, inserted, false);
            out.insert(out.end(), std::make_move_iterator(sub.begin()), std::make_move_iterator(sub.end()));
        }
        deleted.clear();
        inserted.clear();
        deleteCount = insertCount = 0;
    };
    for (Edit& e : diffs) {
        if (e.op == DiffOperation::Equal) {
            flush();
            out.push_back(std::move(e));
            runStart = out.size();
            continue;
        }
        if (e.op == DiffOperation::Delete) {
            ++deleteCount;
            deleted += e.text;
        } else {
            ++insertCount;
            inserted += e.text;
        }
        out.push_back(std::move(e));
    }
    flush();
    return out;
}

// Myers' middle-snake search from both ends at once; it splits the problem where the two searches
// meet. When the deadline passes first, the pair comes back as one deletion and one insertion.
Edits Engine::bisect(View a, View b) const
{
    const long n = long(a.size());
    const long m = long(b.size());
    const long maxD = (n + m + 1) / 2;
    const long offset = maxD;
    const long width = 2 * maxD + 2;
    std::vector<long> v1(size_t(width), -1);
    std::vector<long> v2(size_t(width), -1);
    v1[size_t(offset + 1)] = 0;
    v2[size_t(offset + 1)] = 0;
    const long delta = n - m;
    // With an odd delta the forward path meets the reverse one; with an even delta the reverse one does.
    const bool front = (delta % 2 != 0);
    long k1start = 0, k1end = 0, k2start = 0, k2end = 0;
    for (long d = 0; d < maxD; ++d) {
        if (expired())
            break;
        for (long k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
            const long k1off = offset + k1;
            long x1 = (k1 == -d || (k1 != d && v1[size_t(k1off - 1)] < v1[size_t(k1off + 1)]))
                ? v1[size_t(k1off + 1)]
                : v1[size_t(k1off - 1)] + 1;
            long y1 = x1 - k1;
            while (x1 < n && y1 < m && a[size_t(x1)] == b[size_t(y1)]) {
                ++x1;
                ++y1;
            }
            v1[size_t(k1off)] = x1;
            if (x1 > n) {
                k1end += 2;   // ran off the right of the graph
            } else if (y1 > m) {
                k1start += 2; // ran off the bottom
            } else if (front) {
                const long k2off = offset + delta - k1;
                if (k2off >= 0 && k2off < width && v2[size_t(k2off)] != -1) {
                    const long x2 = n - v2[size_t(k2off)];
                    if (x1 >= x2)
                        return bisectSplit(a, b, size_t(x1), size_t(y1));
                }
            }
        }
        for (long k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
            const long k2off = offset + k2;
            long x2 = (k2 == -d || (k2 != d && v2[size_t(k2off - 1)] < v2[size_t(k2off + 1)]))
                ? v2[size_t(k2off + 1)]
                : v2[size_t(k2off - 1)] + 1;
            long y2 = x2 - k2;
            while (x2 < n && y2 < m && a[size_t(n - x2 - 1)] == b[size_t(m - y2 - 1)]) {
                ++x2;
                ++y2;
            }
            v2[size_t(k2off)] = x2;
            if (x2 > n) {
                k2end += 2;
            } else if (y2 > m) {
                k2start += 2;
            } else if (!front) {
                const long k1off = offset + delta - k2;
                if (k1off >= 0 && k1off < width && v1[size_t(k1off)] != -1) {
                    const long x1 = v1[size_t(k1off)];
                    const long y1 = offset + x1 - k1off;
                    if (x1 >= n - x2)
                        return bisectSplit(a, b, size_t(x1), size_t(y1));
                }
            }
        }
    }
    return {{DiffOperation::Delete, Str(a)}, {DiffOperation::Insert, Str(b)}};
}

Edits Engine::bisectSplit(View a, View b, size_t x, size_t y) const
{
    Edits diffs = diffMain(a.substr(0, x), b.substr(0, y), false);
    Edits tail = diffMain(a.substr(x), b.substr(y), false);
    diffs.insert(diffs.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    return diffs;
}

// Shifts single edits sideways between equalities: A<ins>BA</ins>C becomes <ins>AB</ins>AC.
bool shiftSingleEdits(Edits& diffs)
{
    bool changed = false;
    size_t i = 1;
    while (i + 1 < diffs.size()) {
        Edit& prev = diffs[i - 1];
        Edit& cur = diffs[i];
        Edit& next = diffs[i + 1];
        if (prev.op == DiffOperation::Equal && next.op == DiffOperation::Equal) {
            if (cur.text.ends_with(prev.text)) {
                cur.text = prev.text + cur.text.substr(0, cur.text.size() - prev.text.size());
                next.text = prev.text + next.text;
                diffs.erase(diffs.begin() + long(i - 1));
                changed = true;
            } else if (cur.text.starts_with(next.text)) {
                prev.text += next.text;
                cur.text = cur.text.substr(next.text.size()) + next.text;
                diffs.erase(diffs.begin() + long(i + 1));
                changed = true;
            }
        }
        ++i;
    }
    return changed;
}

void cleanupMergeEdits(Edits& diffs)
{
    Edits out;
    out.reserve(diffs.size());
    Str deleted, inserted;
    size_t deleteCount = 0, insertCount = 0;
    auto appendEqual = [&out](Str text) {
        if (text.empty())
            return;
        if (!out.empty() && out.back().op == DiffOperation::Equal)
            out.back().text += text;
        else
            out.push_back({DiffOperation::Equal, std::move(text)});
    };
    // Ends a run of edits before an equality (next, possibly empty at the end of the list).
    auto flush = [&](Str& next) {
        if (deleteCount > 0 && insertCount > 0) {
            if (const size_t common = commonPrefix(inserted, deleted); common > 0) {
                appendEqual(inserted.substr(0, common));
                inserted.erase(0, common);
                deleted.erase(0, common);
            }
            if (const size_t common = commonSuffix(inserted, deleted); common > 0) {
                next = inserted.substr(inserted.size() - common) + next;
                inserted.resize(inserted.size() - common);
                deleted.resize(deleted.size() - common);
            }
        }
        if (!deleted.empty())
            out.push_back({DiffOperation::Delete, std::move(deleted)});
        if (!inserted.empty())
            out.push_back({DiffOperation::Insert, std::move(inserted)});
        deleted.clear();
        inserted.clear();
        deleteCount = insertCount = 0;
    };
    for (Edit& e : diffs) {
        switch (e.op) {
        case DiffOperation::Delete:
            ++deleteCount;
            deleted += e.text;
            break;
        case DiffOperation::Insert:
            ++insertCount;
            inserted += e.text;
            break;
        case DiffOperation::Equal:
            flush(e.text);
            appendEqual(std::move(e.text));
            break;
        }
    }
    Str trailing;
    flush(trailing);
    appendEqual(std::move(trailing));
    diffs = std::move(out);

    if (shiftSingleEdits(diffs))
        cleanupMergeEdits(diffs);
}

void dropEmptyEdits(Edits& diffs)
{
    Edits out;
    out.reserve(diffs.size());
    for (Edit& e : diffs) {
        if (e.text.empty())
            continue;
        if (e.op == DiffOperation::Equal && !out.empty() && out.back().op == DiffOperation::Equal)
            out.back().text += e.text;
        else
            out.push_back(std::move(e));
    }
    diffs = std::move(out);
}

// Slides each single edit between two equalities to the position where its edges fall on the best
// natural breaks (blank lines, line ends, sentence ends, spaces), without changing what it says.
void cleanupSemanticLossless(Edits& diffs)
{
    long i = 1;
    while (i + 1 < long(diffs.size())) {
        if (diffs[size_t(i - 1)].op != DiffOperation::Equal || diffs[size_t(i + 1)].op != DiffOperation::Equal) {
            ++i;
            continue;
        }
        // Work on one buffer equality1 + edit + equality2 with the edit as a window in it.
        const Str& eq1 = diffs[size_t(i - 1)].text;
        const Str& edit = diffs[size_t(i)].text;
        const Str& eq2 = diffs[size_t(i + 1)].text;
        const Str all = eq1 + edit + eq2;
        const View whole(all);
        const size_t editLength = edit.size();
        // First shift the edit left as far as its end matches the end of equality1.
        size_t start = eq1.size() - commonSuffix(eq1, edit);
        auto scoreAt = [&](size_t s) {
            return semanticScore(whole.substr(0, s), whole.substr(s, editLength))
                + semanticScore(whole.substr(s, editLength), whole.substr(s + editLength));
        };
        size_t best = start;
        int bestScore = scoreAt(start);
        // Then step right while the edit's first character equals the one after it.
        while (start + editLength < whole.size() && whole[start] == whole[start + editLength]) {
            ++start;
            const int score = scoreAt(start);
            if (score >= bestScore) {
                bestScore = score;
                best = start;
            }
        }
        if (best != eq1.size()) {
            Str newEq1(whole.substr(0, best));
            Str newEdit(whole.substr(best, editLength));
            Str newEq2(whole.substr(best + editLength));
            if (newEq1.empty()) {
                diffs.erase(diffs.begin() + (i - 1));
                --i;
            } else {
                diffs[size_t(i - 1)].text = std::move(newEq1);
            }
            diffs[size_t(i)].text = std::move(newEdit);
            if (newEq2.empty()) {
                diffs.erase(diffs.begin() + (i + 1));
                --i;
            } else {
                diffs[size_t(i + 1)].text = std::move(newEq2);
            }
        }
        ++i;
    }
}

void cleanupSemanticEdits(Edits& diffs)
{
    bool changed = false;
    std::vector<size_t> equalities;   // indexes of the equalities seen, newest last
    const Str* lastEquality = nullptr;
    size_t insertedBefore = 0, deletedBefore = 0, insertedAfter = 0, deletedAfter = 0;
    size_t i = 0;
    while (i < diffs.size()) {
        if (diffs[i].op == DiffOperation::Equal) {
            equalities.push_back(i);
            insertedBefore = insertedAfter;
            deletedBefore = deletedAfter;
            insertedAfter = deletedAfter = 0;
            lastEquality = &diffs[i].text;
            ++i;
            continue;
        }
        if (diffs[i].op == DiffOperation::Insert)
            insertedAfter += diffs[i].text.size();
        else
            deletedAfter += diffs[i].text.size();
        // An equality no longer than the edits on both of its sides is better shown as an edit.
        if (lastEquality && !lastEquality->empty()
            && lastEquality->size() <= std::max(insertedBefore, deletedBefore)
            && lastEquality->size() <= std::max(insertedAfter, deletedAfter)) {
            const size_t at = equalities.back();
            Str text = *lastEquality;
            diffs.insert(diffs.begin() + long(at), {DiffOperation::Delete, text});
            diffs[at + 1].op = DiffOperation::Insert;
            equalities.pop_back();            // the equality just turned into edits
            if (!equalities.empty())
                equalities.pop_back();        // the one before must be weighed again
            insertedBefore = deletedBefore = insertedAfter = deletedAfter = 0;
            lastEquality = nullptr;
            changed = true;
            i = equalities.empty() ? 0 : equalities.back() + 1;
            continue;
        }
        ++i;
    }
    if (changed)
        cleanupMergeEdits(diffs);
    cleanupSemanticLossless(diffs);

    // Where a deletion and an insertion overlap (the end of one is the start of the other), show
    // the overlap as an equality when it is at least half of either.
    i = 1;
    while (i < diffs.size()) {
        if (diffs[i - 1].op == DiffOperation::Delete && diffs[i].op == DiffOperation::Insert) {
            const Str deletion = diffs[i - 1].text;
            const Str insertion = diffs[i].text;
            const size_t overlap1 = commonOverlap(deletion, insertion);
            const size_t overlap2 = commonOverlap(insertion, deletion);
            if (overlap1 >= overlap2) {
                if (overlap1 * 2 >= deletion.size() || overlap1 * 2 >= insertion.size()) {
                    diffs.insert(diffs.begin() + long(i), {DiffOperation::Equal, insertion.substr(0, overlap1)});
                    diffs[i - 1].text = deletion.substr(0, deletion.size() - overlap1);
                    diffs[i + 1].text = insertion.substr(overlap1);
                    ++i;
                }
            } else if (overlap2 * 2 >= deletion.size() || overlap2 * 2 >= insertion.size()) {
                diffs.insert(diffs.begin() + long(i), {DiffOperation::Equal, deletion.substr(0, overlap2)});
                diffs[i - 1] = {DiffOperation::Insert, insertion.substr(0, insertion.size() - overlap2)};
                diffs[i + 1] = {DiffOperation::Delete, deletion.substr(overlap2)};
                ++i;
            }
            ++i;
        }
        ++i;
    }
    // An overlap that covers a whole edit leaves it empty.
    dropEmptyEdits(diffs);
}

void cleanupEfficiencyEdits(Edits& diffs, int editCost)
{
    bool changed = false;
    std::vector<size_t> equalities;
    const Str* lastEquality = nullptr;
    // Whether there is an insertion or deletion before (pre) or after (post) the last equality.
    bool preIns = false, preDel = false, postIns = false, postDel = false;
    size_t i = 0;
    while (i < diffs.size()) {
        if (diffs[i].op == DiffOperation::Equal) {
            if (long(diffs[i].text.size()) < editCost && (postIns || postDel)) {
                equalities.push_back(i);
                preIns = postIns;
                preDel = postDel;
                lastEquality = &diffs[i].text;
            } else {
                equalities.clear();
                lastEquality = nullptr;
            }
            postIns = postDel = false;
            ++i;
            continue;
        }
        if (diffs[i].op == DiffOperation::Delete)
            postDel = true;
        else
            postIns = true;
        // Five kinds of short equality are cheaper shown as edits:
        // <ins>A</ins><del>B</del>XY<ins>C</ins><del>D</del> and, for very short equalities, the
        // four where one of those edits is missing.
        const int sides = int(preIns) + int(preDel) + int(postIns) + int(postDel);
        if (lastEquality && !lastEquality->empty()
            && (sides == 4 || (long(lastEquality->size()) * 2 < editCost && sides == 3))) {
            const size_t at = equalities.back();
            Str text = *lastEquality;
            diffs.insert(diffs.begin() + long(at), {DiffOperation::Delete, text});
            diffs[at + 1].op = DiffOperation::Insert;
            equalities.pop_back();
            lastEquality = nullptr;
            changed = true;
            if (preIns && preDel) {
                // No change can reach further back than this point.
                postIns = postDel = true;
                equalities.clear();
                ++i;
                ++i;   // past the inserted deletion as well
                continue;
            }
            if (!equalities.empty())
                equalities.pop_back();
            postIns = postDel = false;
            i = equalities.empty() ? 0 : equalities.back() + 1;
            continue;
        }
        ++i;
    }
    if (changed)
        cleanupMergeEdits(diffs);
}

QString joinAllBut(const DiffList& diffs, DiffOperation skipped)
{
    QString out;
    for (const Diff& d : diffs)
        if (d.operation != skipped)
            out += d.text;
    return out;
}

} // namespace differ_impl

using namespace differ_impl;

Differ::Differ() : _clock([] { return std::chrono::steady_clock::now(); }) {}

DiffList Differ::diff(const QString& oldText, const QString& newText, bool lineMode) const
{
    const bool limited = _timeLimit.count() > 0;
    const TimePoint deadline = limited ? _clock() + _timeLimit : TimePoint::max();
    const Engine engine(_clock, deadline, limited);
    const Str a = toCodePoints(oldText);
    const Str b = toCodePoints(newText);
    return fromEdits(engine.diffMain(a, b, lineMode));
}

void Differ::cleanupSemantic(DiffList& diffs)
{
    Edits edits = toEdits(diffs);
    cleanupSemanticEdits(edits);
    diffs = fromEdits(edits);
}

void Differ::cleanupEfficiency(DiffList& diffs) const
{
    Edits edits = toEdits(diffs);
    cleanupEfficiencyEdits(edits, _editCost);
    diffs = fromEdits(edits);
}

void Differ::cleanupMerge(DiffList& diffs)
{
    Edits edits = toEdits(diffs);
    cleanupMergeEdits(edits);
    diffs = fromEdits(edits);
}

QString Differ::oldText(const DiffList& diffs)
{
    return joinAllBut(diffs, DiffOperation::Insert);
}

QString Differ::newText(const DiffList& diffs)
{
    return joinAllBut(diffs, DiffOperation::Delete);
}

} // namespace platform::text
