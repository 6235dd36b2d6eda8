#include "app/utils/chunked_text.h"

#include <algorithm>

namespace chunked_text {

// Code units per piece: a piece is copied on each change inside it, and the pieces are walked to
// find an offset, so neither may grow large (a 3,000,000-character chapter has about 750).
constexpr qsizetype kPiece = 4096;

} // namespace chunked_text

void ChunkedText::assign(const QString& text)
{
    // Held as given, one piece shared with the caller: a loaded chapter costs no copy until it
    // is first changed.
    _pieces.assign(1, text);
    _size = text.size();
    _whole = text;
    _wholeValid = true;
}

std::pair<std::size_t, qsizetype> ChunkedText::locate(qsizetype pos) const
{
    qsizetype start = 0;
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        const qsizetype end = start + _pieces[i].size();
        if (pos < end || i + 1 == _pieces.size())
            return {i, start};
        start = end;
    }
    return {0, 0};
}

void ChunkedText::splitIfLong(std::size_t index)
{
    const QString piece = _pieces[index];
    if (piece.size() <= 2 * chunked_text::kPiece)
        return;
    std::vector<QString> parts;
    parts.reserve(std::size_t(piece.size() / chunked_text::kPiece + 1));
    for (qsizetype at = 0; at < piece.size(); at += chunked_text::kPiece)
        parts.push_back(piece.mid(at, chunked_text::kPiece));
    _pieces.erase(_pieces.begin() + qsizetype(index));
    _pieces.insert(_pieces.begin() + qsizetype(index), std::make_move_iterator(parts.begin()),
                   std::make_move_iterator(parts.end()));
}

void ChunkedText::replace(qsizetype pos, qsizetype length, QStringView with)
{
    pos = std::clamp<qsizetype>(pos, 0, _size);
    length = std::clamp<qsizetype>(length, 0, _size - pos);
    if (length == 0 && with.isEmpty())
        return;
    if (_pieces.empty())
        _pieces.emplace_back();
    if (_pieces.size() == 1)
        splitIfLong(0);  // a loaded text is cut into pieces at its first change
    _whole = QString();
    _wholeValid = false;
    auto [first, firstStart] = locate(pos);
    if (pos + length <= firstStart + _pieces[first].size()) {
        // Mostly a key: the change stays inside one piece.
        _pieces[first].replace(pos - firstStart, length, with.constData(), with.size());
        _size += with.size() - length;
        splitIfLong(first);
        return;
    }
    auto [last, lastStart] = locate(pos + length);
    QString joined = _pieces[first].left(pos - firstStart);
    joined.append(with);
    joined.append(QStringView(_pieces[last]).mid(pos + length - lastStart));
    _pieces.erase(_pieces.begin() + qsizetype(first) + 1, _pieces.begin() + qsizetype(last) + 1);
    _pieces[first] = std::move(joined);
    _size += with.size() - length;
    splitIfLong(first);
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
    for (; i < _pieces.size() && out.size() < length; start += _pieces[i].size(), ++i) {
        const qsizetype from = std::max<qsizetype>(0, pos - start);
        out.append(QStringView(_pieces[i]).mid(from, std::min(_pieces[i].size() - from, length - out.size())));
    }
    return out;
}

const QString& ChunkedText::toString() const
{
    if (!_wholeValid) {
        _whole.reserve(_size);
        for (const QString& piece : _pieces)
            _whole.append(piece);
        _wholeValid = true;
    }
    return _whole;
}
