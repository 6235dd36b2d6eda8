#include "platform/text/strict_decoder.h"

#include <QStringDecoder>
#include <QSysInfo>
#include <cerrno>
#include <iconv.h>

namespace platform::text {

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
    // Straight into the string's UTF-16 storage, in this machine's byte order.
    iconv_t cd = iconv_open(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE", "GBK");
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
        return Error{QStringLiteral("文件不是有效的 GBK 文本")};
    out.truncate(qsizetype(written / sizeof(char16_t)));
    return out;
}

} // namespace platform::text
