#pragma once
// A long text kept in pieces of a few thousand code units, so that replacing a stretch costs the
// piece it falls in rather than moving the rest of the text, and reading a stretch costs its own
// length. A loaded text is not copied: its pieces are stretches of the loaded string, and only a
// piece that changes gets a string of its own. The text as one string is built only when asked
// for after a change, and kept until the next one.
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
    // The first (last) offset of `ch` in [from, to), or -1: reads only the pieces in between.
    qsizetype indexOf(QChar ch, qsizetype from, qsizetype to) const;
    qsizetype lastIndexOf(QChar ch, qsizetype from, qsizetype to) const;

private:
    // A stretch of `store`; a piece that owns all of its store may change it in place.
    struct Piece {
        QString store;
        qsizetype from = 0;
        qsizetype length = 0;
        QStringView view() const { return QStringView(store).mid(from, length); }
    };
    // The piece holding offset `pos` (the last one for the end) and where it starts. Walks from
    // the piece found last: a key reads and changes the text near the previous one.
    std::pair<std::size_t, qsizetype> locate(qsizetype pos) const;
    // indexOf() or, with `last`, lastIndexOf().
    qsizetype find(QChar ch, qsizetype from, qsizetype to, bool last) const;
    // Pieces of the usual size over `store` from `from` on, sharing it.
    void appendPieces(std::vector<Piece>& out, const QString& store, qsizetype from, qsizetype length) const;

    std::vector<Piece> _pieces;
    qsizetype _size = 0;
    mutable std::pair<std::size_t, qsizetype> _located{0, 0};  // a piece and where it starts
    mutable QString _whole;
    mutable bool _wholeValid = true;
};
