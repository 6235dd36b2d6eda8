#include "app/utils/sensitive_word_matcher.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace sensitive_word_matcher {

// Each node's edges are looked through one by one up to this many, else by halves.
constexpr int kLinearEdges = 8;

// The text after an edit, read piece by piece as far as the scan needs it.
class Window {
public:
    Window(const SensitiveWordMatcher::TextReader& read, int length, int from)
        : _read(read), _length(length), _start(from) {}
    // At least up to `end` (or the text's end) is held.
    void reach(int end)
    {
        end = std::min(end, _length);
        const int held = _start + int(_text.size());
        if (end <= held)
            return;
        // Doubling keeps a long scan linear in what it reads.
        const int want = std::max(end - held, std::max(int(_text.size()), 256));
        _text += _read(held, std::min(want, _length - held));
    }
    QStringView view() const { return _text; }
    int start() const { return _start; }

private:
    const SensitiveWordMatcher::TextReader& _read;
    int _length;
    int _start;
    QString _text;
};

} // namespace sensitive_word_matcher

using namespace sensitive_word_matcher;

platform::Result<SensitiveWordMatcher> SensitiveWordMatcher::build(const QStringList& words)
{
    qsizetype total = 0;
    for (const QString& word : words)
        total += word.size();
    if (total > kMaxTotalLength)
        return platform::Result<SensitiveWordMatcher>::failure(kTooLarge);

    // The words sorted by their code units (list order among equal ones): the words under any
    // node of the trie are then one run of this order, those ending at the node first.
    std::vector<int> order;
    order.reserve(words.size());
    for (int i = 0; i < words.size(); ++i)
        if (!words[i].isEmpty())
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return QStringView(words[a]) < QStringView(words[b]); });

    SensitiveWordMatcher m;
    m._root.assign(0x10000, 0);
    m._nodes.emplace_back();
    // Runs still to be put under their node: words order[lo, hi) share their first `depth` units.
    struct Run {
        int node, lo, hi, depth;
    };
    std::vector<Run> runs{{0, 0, int(order.size()), 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        int i = run.lo;
        for (; i < run.hi && words[order[i]].size() == run.depth; ++i)
            m._nodes[run.node].word = std::min(m._nodes[run.node].word, order[i]);
        const int firstEdge = int(m._edges.size());
        while (i < run.hi) {
            const char16_t unit = words[order[i]][run.depth].unicode();
            int j = i + 1;
            while (j < run.hi && words[order[j]][run.depth].unicode() == unit)
                ++j;
            const int child = int(m._nodes.size());
            m._nodes.emplace_back();
            m._edges.push_back({unit, child});
            if (run.node == 0)
                m._root[unit] = child;
            runs.push_back({child, i, j, run.depth + 1});
            i = j;
        }
        m._nodes[run.node].firstEdge = firstEdge;
        m._nodes[run.node].edgeCount = int(m._edges.size()) - firstEdge;
    }
    // A child always comes after its parent, so going backwards sees every child before its parent.
    for (auto node = m._nodes.rbegin(); node != m._nodes.rend(); ++node) {
        for (int e = node->firstEdge; e < node->firstEdge + node->edgeCount; ++e) {
            const Node& c = m._nodes[size_t(m._edges[size_t(e)].child)];
            node->deeper = std::min({node->deeper, c.word, c.deeper});
        }
    }
    for (int i : order)
        m._longest = std::max(m._longest, int(words[i].size()));
    return m;
}

QString SensitiveWordMatcher::alternation(const QStringList& words)
{
    QStringList escaped;
    escaped.reserve(words.size());
    for (const QString& word : words)
        escaped.append(QRegularExpression::escape(word));
    return escaped.join(QLatin1Char('|'));
}

int SensitiveWordMatcher::child(const Node& node, char16_t unit) const
{
    const Edge* first = _edges.data() + node.firstEdge;
    const Edge* last = first + node.edgeCount;
    if (node.edgeCount <= kLinearEdges) {
        for (const Edge* e = first; e != last; ++e)
            if (e->unit == unit)
                return e->child;
        return 0;
    }
    const Edge* e = std::lower_bound(first, last, unit, [](const Edge& edge, char16_t u) { return edge.unit < u; });
    return e != last && e->unit == unit ? e->child : 0;
}

int SensitiveWordMatcher::matchAt(QStringView text, int pos) const
{
    if (_longest == 0 || pos < 0 || pos >= text.size())
        return -1;
    int node = _root[text[pos].unicode()];
    int best = kNone;
    int bestEnd = -1;
    for (int k = pos + 1; node != 0; ++k) {
        const Node& n = _nodes[size_t(node)];
        if (n.word < best) {
            best = n.word;
            bestEnd = k;
        }
        // No word further down comes before the one found.
        if (n.deeper >= best || k >= text.size())
            break;
        node = child(n, text[k].unicode());
    }
    return bestEnd;
}

void SensitiveWordMatcher::findIn(QStringView text, int base, int from, int limit, Spans& out) const
{
    if (_longest == 0)
        return;
    limit = std::min(limit, base + int(text.size()));
    for (int p = std::max(from, base); p < limit;) {
        // Most positions start no word: one table look-up.
        if (_root[text[p - base].unicode()] == 0) {
            ++p;
            continue;
        }
        const int end = matchAt(text, p - base);
        if (end > 0) {
            out.append({p, base + end});
            p = base + end;
        } else {
            ++p;
        }
    }
}

SensitiveWordMatcher::Spans SensitiveWordMatcher::findAll(QStringView text) const
{
    Spans spans;
    findIn(text, 0, 0, int(text.size()), spans);
    return spans;
}

void SensitiveWordMatcher::update(Spans& matches, int length, const TextReader& read, int pos, int removed,
                                  int added) const
{
    if (_longest == 0) {
        matches.clear();
        return;
    }
    const int delta = added - removed;
    // The scan's choice at a position reads at most the longest word's length from there, so it
    // is the same as before the edit wherever that stretch ends before the edit. Those matches are
    // kept, and the positions between the last of them and the first one whose stretch reaches the
    // edit were passed over before and still are.
    const int unchangedBefore = pos - _longest + 1;
    const int keep = int(std::lower_bound(matches.begin(), matches.end(), unchangedBefore,
                                          [](const Span& s, int at) { return s.first < at; })
                         - matches.begin());
    int q = std::max({keep > 0 ? matches[keep - 1].second : 0, unchangedBefore, 0});

    // From the first position behind the edit that the scan before it also stopped at (none of
    // the old matches held it inside), both scans read the same text the same way: the old
    // matches from there on stand, moved by the edit.
    Window window(read, length, q);
    Spans fresh;
    int tail = keep;
    bool met = false;
    while (q < length) {
        if (q >= pos + added) {
            const int old = q - delta;
            while (tail < matches.size() && matches[tail].first < old)
                ++tail;
            if (tail == 0 || matches[tail - 1].second <= old) {
                met = true;
                break;
            }
        }
        window.reach(q + _longest);
        const int end = matchAt(window.view(), q - window.start());
        if (end > 0) {
            fresh.append({q, end + window.start()});
            q = end + window.start();
        } else {
            ++q;
        }
    }
    if (!met)
        tail = int(matches.size());

    // The old matches from `keep` to `tail` give way to the fresh ones; those after them move.
    matches.remove(keep, tail - keep);
    matches.insert(keep, fresh.size(), Span{});
    std::copy(fresh.begin(), fresh.end(), matches.begin() + keep);
    if (delta != 0) {
        Span* spans = matches.data();
        for (qsizetype j = keep + fresh.size(); j < matches.size(); ++j) {
            spans[j].first += delta;
            spans[j].second += delta;
        }
    }
}

void SensitiveWordMatcher::update(Spans& matches, QStringView text, int pos, int removed, int added) const
{
    const TextReader read = [text](int from, int length) { return text.mid(from, length).toString(); };
    update(matches, int(text.size()), read, pos, removed, added);
}
