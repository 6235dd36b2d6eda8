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
    _whole = text;
    _wholeValid = true;
}

std::pair<std::size_t, qsizetype> ChunkedText::locate(qsizetype pos) const
{
    qsizetype start = 0;
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        const qsizetype end = start + _pieces[i].length;
        if (pos < end || i + 1 == _pieces.size())
            return {i, start};
        start = end;
    }
    return {0, 0};
}

void ChunkedText::replace(qsizetype pos, qsizetype length, QStringView with)
{
    pos = std::clamp<qsizetype>(pos, 0, _size);
    length = std::clamp<qsizetype>(length, 0, _size - pos);
    if (length == 0 && with.isEmpty())
        return;
    _whole = QString();
    _wholeValid = false;
    if (_pieces.empty())
        _pieces.emplace_back();
    auto [first, firstStart] = locate(pos);
    auto [last, lastStart] = locate(std::max(pos, pos + length - 1));
    Piece& piece = _pieces[first];
    QString joined;
    if (first == last && piece.from == 0 && piece.length == piece.store.size()) {
        // Mostly a key: a piece that owns its string takes the change in place.
        joined = std::move(piece.store);
        joined.replace(pos - firstStart, length, with.constData(), with.size());
    } else {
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
