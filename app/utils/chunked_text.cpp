/*
 * Holds a long text as a list of slices over shared strings and edits it by rebuilding only the
 * slices a change touches. assign() cuts the text, replace() joins the touched slices into one
 * string and cuts that again if it has grown too long, and mid() and find() walk the slices from
 * the one locate() returns. A joined copy serves the readers while it is valid, and replace()
 * throws it away. The const readers write the cached position and the joined copy, so calls from
 * several threads need a lock.
 */
#include "app/utils/chunked_text.h"

#include <algorithm>

namespace chunked_text {

// Code units per piece: a piece is copied on each change inside it, and the pieces are walked to
// find an offset, so neither may grow large (a 3,000,000-character chapter has about 750).
constexpr qsizetype kPiece = 4096;

} // namespace chunked_text

void ChunkedText::appendPieces(std::vector<Piece>& out, const QString& store, qsizetype from,
                               qsizetype length) const
{
    for (qsizetype at = 0; at < length; at += chunked_text::kPiece)
        out.push_back({store, from + at, std::min(chunked_text::kPiece, length - at)});
}

void ChunkedText::assign(const QString& text)
{
    _pieces.clear();
    _pieces.reserve(std::size_t(text.size() / chunked_text::kPiece + 1));
    appendPieces(_pieces, text, 0, text.size());
    _size = text.size();
    _located = {0, 0};
    _whole = text;
    _wholeValid = true;
}

// The forward walk stops at the last piece, so the position just past the text answers that piece
// instead of running off the list. With pieces of 4096, 4096 and 1808 units, 5000 gives piece 1
// starting at 4096, and 10000 gives piece 2 starting at 8192.
std::pair<std::size_t, qsizetype> ChunkedText::locate(qsizetype pos) const
{
    if (_pieces.empty())
        return {0, 0};
    auto [i, start] = _located.first < _pieces.size() ? _located : std::pair<std::size_t, qsizetype>{0, 0};
    while (i > 0 && pos < start)
        start -= _pieces[--i].length;
    while (i + 1 < _pieces.size() && pos >= start + _pieces[i].length)
        start += _pieces[i++].length;
    _located = {i, start};
    return _located;
}

void ChunkedText::replace(qsizetype pos, qsizetype length, QStringView with)
{
    pos = std::clamp<qsizetype>(pos, 0, _size);
    length = std::clamp<qsizetype>(length, 0, _size - pos);
    if (length == 0 && with.isEmpty())
        return;
    // Lets go of the joined string before the edit: after assign() it shares its data with the
    // pieces, and a second owner would make the in-place change below copy that data first. `with`
    // must therefore not be a view of the string toString() returned.
    _whole = QString();
    _wholeValid = false;
    if (_pieces.empty())
        _pieces.emplace_back();
    auto [first, firstStart] = locate(pos);
    // Looks up the last unit removed, not the one after it, so a removal that ends on a piece
    // boundary leaves the next piece alone: 96 units at 4000 end at 4095, still in piece 0. For a
    // pure insertion the maximum falls back to pos.
    auto [last, lastStart] = locate(std::max(pos, pos + length - 1));
    Piece& piece = _pieces[first];
    QString joined;
    if (first == last && piece.from == 0 && piece.length == piece.store.size()) {
        // Mostly a key: a piece that owns its string takes the change in place.
        joined = std::move(piece.store);
        joined.replace(pos - firstStart, length, with.constData(), with.size());
    } else {
        // With two pieces of 4096, replacing 200 units at 4000 by 10 keeps 4000 units of piece 0
        // and 3992 of piece 1. The 8002 units stay under the limit of 8192, so one piece takes the
        // place of both.
        joined.reserve(pos - firstStart + with.size() + lastStart + _pieces[last].length - pos - length);
        joined.append(piece.view().left(pos - firstStart));
        joined.append(with);
        joined.append(_pieces[last].view().mid(pos + length - lastStart));
    }
    _size += with.size() - length;
    std::vector<Piece> fresh;
    if (joined.size() > 2 * chunked_text::kPiece)
        appendPieces(fresh, joined, 0, joined.size());
    else
        fresh.push_back({joined, 0, joined.size()});
    joined = QString();  // the pieces own it alone, so the next change is made in place
    _pieces.erase(_pieces.begin() + qsizetype(first) + 1, _pieces.begin() + qsizetype(last) + 1);
    _pieces[first] = std::move(fresh.front());
    _pieces.insert(_pieces.begin() + qsizetype(first) + 1, std::make_move_iterator(fresh.begin() + 1),
                   std::make_move_iterator(fresh.end()));
    // The pieces before the changed one are as they were.
    _located = {first, firstStart};
}

QString ChunkedText::mid(qsizetype pos, qsizetype length) const
{
    pos = std::clamp<qsizetype>(pos, 0, _size);
    length = std::clamp<qsizetype>(length, 0, _size - pos);
    if (_wholeValid)
        return _whole.mid(pos, length);
    QString out;
    out.reserve(length);
    if (length == 0)
        return out;
    auto [i, start] = locate(pos);
    for (; i < _pieces.size() && out.size() < length; start += _pieces[i].length, ++i) {
        const qsizetype from = std::max<qsizetype>(0, pos - start);
        out.append(_pieces[i].view().mid(from, std::min(_pieces[i].length - from, length - out.size())));
    }
    return out;
}

const QString& ChunkedText::toString() const
{
    if (!_wholeValid) {
        _whole.reserve(_size);
        for (const Piece& piece : _pieces)
            _whole.append(piece.view());
        _wholeValid = true;
    }
    return _whole;
}

qsizetype ChunkedText::indexOf(QChar ch, qsizetype from, qsizetype to) const
{
    return find(ch, from, to, false);
}

qsizetype ChunkedText::lastIndexOf(QChar ch, qsizetype from, qsizetype to) const
{
    return find(ch, from, to, true);
}

qsizetype ChunkedText::find(QChar ch, qsizetype from, qsizetype to, bool last) const
{
    from = std::clamp<qsizetype>(from, 0, _size);
    to = std::clamp<qsizetype>(to, from, _size);
    // The empty text ends here too, so the loop below has a piece to index.
    if (from == to)
        return -1;
    const auto in = [&](QStringView stretch, qsizetype offset) -> qsizetype {
        const qsizetype at = last ? stretch.lastIndexOf(ch) : stretch.indexOf(ch);
        return at < 0 ? -1 : offset + at;
    };
    if (_wholeValid)
        return in(QStringView(_whole).mid(from, to - from), from);
    // Piece by piece from the end the search starts at, up to the other bound.
    auto [i, start] = locate(last ? to - 1 : from);
    for (;;) {
        const qsizetype begin = std::max(from, start);
        const qsizetype end = std::min(to, start + _pieces[i].length);
        if (const qsizetype at = in(_pieces[i].view().mid(begin - start, end - begin), begin); at >= 0)
            return at;
        if (last) {
            if (i == 0 || start <= from)
                return -1;
            start -= _pieces[--i].length;
        } else {
            start += _pieces[i++].length;
            if (i == _pieces.size() || start >= to)
                return -1;
        }
    }
}
