#include "platform/text/strict_decoder.h"

#include <QStringDecoder>
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <thread>
#include <vector>

namespace platform::text {

namespace strict_decoder_cpp {

const QString kNotGbk = QStringLiteral("文件不是有效的 GBK 文本");

iconv_t openGbkToUtf16()
{
    // Straight into UTF-16 in this machine's byte order, the layout of QString's storage.
    return iconv_open(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE", "GBK");
}

// What iconv makes of one short byte sequence on its own: the UTF-16 units, or why it failed
// (EILSEQ malformed, EINVAL incomplete).
struct Piece {
    int error = 0;
    std::vector<char16_t> units;
};

Piece convertAlone(iconv_t cd, const char* bytes, size_t size)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every sequence
    char16_t out[8];
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size;
    char* dst = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    Piece piece;
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == size_t(-1))
        piece.error = errno;
    else if (inLeft != 0)
        piece.error = EILSEQ;
    piece.units.assign(out, reinterpret_cast<char16_t*>(dst));
    return piece;
}

// iconv's GBK as a table, asked of iconv once per byte and per byte pair, so that decoding a
// long text is a lookup per character instead of a pass through iconv's generic converter (a
// third of a whole book's import). GBK is stateless and every character is one or two bytes, so
// decoding by the table gives exactly iconv's text, and fails exactly where iconv fails. Should
// this iconv's GBK not fit that shape, `usable` stays false and iconv decodes as before.
struct GbkTable {
    bool usable = false;
    // For bytes 0x80…0xFF: the character of a byte that stands alone (0: none).
    std::array<char16_t, 128> single{};
    // Whether a byte 0x80…0xFF begins a pair.
    std::array<bool, 128> lead{};
    // For a lead byte and any second byte: the character (0: not a character).
    std::vector<char16_t> pairs = std::vector<char16_t>(128 * 256, 0);
};

GbkTable buildGbkTable()
{
    GbkTable table;
    iconv_t cd = openGbkToUtf16();
    if (cd == reinterpret_cast<iconv_t>(-1))
        return table;
    bool fits = true;
    for (int b = 0; b < 0x80 && fits; ++b) {
        const char byte = char(b);
        const Piece p = convertAlone(cd, &byte, 1);
        fits = p.error == 0 && p.units.size() == 1 && p.units[0] == char16_t(b);
    }
    for (int b = 0x80; b < 0x100 && fits; ++b) {
        const char byte = char(b);
        const Piece alone = convertAlone(cd, &byte, 1);
        if (alone.error == 0) {
            fits = alone.units.size() == 1 && alone.units[0] != 0;
            if (fits)
                table.single[b - 0x80] = alone.units[0];
            continue;
        }
        if (alone.error != EINVAL)
            continue;  // never a character
        table.lead[b - 0x80] = true;
        for (int t = 0; t < 0x100 && fits; ++t) {
            const char pair[2] = {char(b), char(t)};
            const Piece p = convertAlone(cd, pair, 2);
            if (p.error != 0)
                continue;
            // One character of two bytes, in the basic plane; anything else is not the GBK
            // this table can stand for.
            fits = p.units.size() == 1 && p.units[0] != 0 && !QChar::isSurrogate(p.units[0]);
            if (fits)
                table.pairs[(b - 0x80) * 256 + t] = p.units[0];
        }
    }
    iconv_close(cd);
    table.usable = fits;
    return table;
}

const GbkTable& gbkTable()
{
    static const GbkTable table = buildGbkTable();
    return table;
}

// Decodes [begin, end) into dst; the end of what was written, or null where the bytes are not GBK.
char16_t* decodeGbkPart(const GbkTable& table, const uchar* p, const uchar* const end, char16_t* dst)
{
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            *dst++ = b;
            ++p;
            continue;
        }
        if (const char16_t alone = table.single[b - 0x80]) {
            *dst++ = alone;
            ++p;
            continue;
        }
        if (!table.lead[b - 0x80] || p + 1 == end)
            return nullptr;
        const char16_t c = table.pairs[(b - 0x80) * 256 + p[1]];
        if (!c)
            return nullptr;
        *dst++ = c;
        p += 2;
    }
    return dst;
}

// Whether no pair ends in a line feed: then decoding never runs over a line feed, and the text
// after it decodes the same on its own, so the parts of a long text between line feeds can be
// decoded at once.
bool lineFeedEndsNoPair(const GbkTable& table)
{
    for (int lead = 0; lead < 128; ++lead)
        if (table.pairs[lead * 256 + '\n'])
            return false;
    return true;
}

Result<QString> decodeGbkByTable(const GbkTable& table, const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);  // never more characters than bytes
    char16_t* const dst = reinterpret_cast<char16_t*>(out.data());
    const auto* const src = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    // A whole book: its parts between line feeds on several threads, each writing from the place
    // of its first byte (a part makes no more units than bytes), then moved together. Decoding on
    // one thread took a tenth of a book's import.
    constexpr qsizetype kPartBytes = 2 * 1024 * 1024;
    const qsizetype cores = std::min<qsizetype>(4, std::max(1u, std::thread::hardware_concurrency()));
    const qsizetype parts = std::clamp<qsizetype>(size / kPartBytes, 1, cores);
    std::vector<qsizetype> starts{0};
    if (parts > 1 && lineFeedEndsNoPair(table)) {
        for (qsizetype i = 1; i < parts; ++i) {
            const qsizetype from = std::max(starts.back(), size * i / parts);
            const void* lf = std::memchr(src + from, '\n', size_t(size - from));
            if (!lf)
                break;
            starts.push_back(static_cast<const uchar*>(lf) - src + 1);
        }
    }
    starts.push_back(size);
    const size_t count = starts.size() - 1;
    std::vector<char16_t*> ends(count);
    const auto decodePart = [&](size_t i) {
        ends[i] = decodeGbkPart(table, src + starts[i], src + starts[i + 1], dst + starts[i]);
    };
    std::vector<std::thread> threads;
    for (size_t i = 1; i < count; ++i)
        threads.emplace_back(decodePart, i);
    decodePart(0);
    for (std::thread& t : threads)
        t.join();
    char16_t* written = dst;
    for (size_t i = 0; i < count; ++i) {
        if (!ends[i])
            return Error{kNotGbk};
        const qsizetype units = ends[i] - (dst + starts[i]);
        if (written != dst + starts[i])
            std::memmove(written, dst + starts[i], size_t(units) * sizeof(char16_t));
        written += units;
    }
    out.truncate(written - dst);
    return out;
}

Result<QString> decodeGbkByIconv(const QByteArray& bytes)
{
    iconv_t cd = openGbkToUtf16();
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Error{QStringLiteral("系统不支持 GBK 解码")};
    // Every GBK character (one or two bytes) is one UTF-16 unit, so as many units as input bytes
    // always suffice; the loop still grows the buffer rather than trust that.
    QString out(bytes.size() + 8, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    size_t written = 0;  // in bytes
    bool failed = false;
    const auto outBytes = [&out] { return size_t(out.size()) * sizeof(char16_t); };
    const auto outAt = [&out](size_t offset) { return reinterpret_cast<char*>(out.data()) + offset; };
    while (inLeft > 0) {
        char* dst = outAt(written);
        size_t outLeft = outBytes() - written;
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
        written = size_t(dst - outAt(0));
        if (rc != size_t(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        failed = true;  // EILSEQ (malformed) or EINVAL (truncated at the end)
        break;
    }
    // Flush any shift state (none for GBK, but the call is cheap and correct).
    if (!failed) {
        char* dst = outAt(written);
        size_t outLeft = outBytes() - written;
        if (iconv(cd, nullptr, nullptr, &dst, &outLeft) == size_t(-1))
            failed = true;
        written = size_t(dst - outAt(0));
    }
    iconv_close(cd);
    if (failed)
        return Error{kNotGbk};
    out.truncate(qsizetype(written / sizeof(char16_t)));
    return out;
}

} // namespace strict_decoder_cpp

using namespace strict_decoder_cpp;

Result<QString> decodeUtf8Strict(const QByteArray& bytes)
{
    // The check stops at the first bad sequence, so text in another encoding is turned away
    // without decoding all of it first.
    if (!bytes.isValidUtf8())
        return Error{QStringLiteral("文件不是有效的 UTF-8 文本")};
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Error{QStringLiteral("文件不是有效的 UTF-8 文本")};
    return text;
}

Result<QString> decodeGbkStrict(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (const GbkTable& table = gbkTable(); table.usable)
        return decodeGbkByTable(table, bytes);
    return decodeGbkByIconv(bytes);
}

Result<QString> decodeGbkStrictByIconv(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    return decodeGbkByIconv(bytes);
}

bool gbkDecodesByTable()
{
    return gbkTable().usable;
}

} // namespace platform::text
