#pragma once
// A long text kept in pieces of a few thousand code units, so that replacing a stretch costs the
// piece it falls in rather than moving the rest of the text, and reading a stretch costs its own
// length. A loaded text is held as given until its first change; after a change the text as one
// string is built only when asked for, and kept until the next change.
#include <QString>
#include <QStringView>
#include <vector>

class ChunkedText {
public:
    ChunkedText() = default;
    explicit ChunkedText(const QString& text) { assign(text); }

    // The whole text at once; `text` also serves as the whole string until the next change.
    void assign(const QString& text);
    // Puts `with` in place of the `length` code units at `pos` (both clamped to the text).
    void replace(qsizetype pos, qsizetype length, QStringView with);

    qsizetype size() const { return _size; }
    bool isEmpty() const { return _size == 0; }
    // The code units in [pos, pos + length), clamped to the text.
    QString mid(qsizetype pos, qsizetype length) const;
    // The whole text as one string: built on first use after a change.
    const QString& toString() const;

private:
    // The piece holding offset `pos` (the last one for the end) and where it starts.
    std::pair<std::size_t, qsizetype> locate(qsizetype pos) const;
    // Cuts piece `index` into pieces of the usual size when it is longer than two.
    void splitIfLong(std::size_t index);

    std::vector<QString> _pieces;
    qsizetype _size = 0;
    mutable QString _whole;
    mutable bool _wholeValid = true;
};
