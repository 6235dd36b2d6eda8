#include "platform/text/strict_decoder.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace platform::text {

Result<QString> decodeUtf8Strict(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Error{QStringLiteral("文件不是有效的 UTF-8 文本")};
    return text;
}

Result<QString> decodeGbkStrict(const QByteArray& bytes)
{
    const Error malformed{QStringLiteral("文件不是有效的 GBK 文本")};
    if (bytes.isEmpty())
        return QString();
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Error{QStringLiteral("系统不支持 GBK 解码")};
    // GBK is at most two bytes per character and UTF-8 at most three for the BMP, so twice the
    // input size always suffices; the loop still grows the buffer rather than trust that.
    QByteArray out(bytes.size() * 2 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    size_t written = 0;
    bool failed = false;
    while (inLeft > 0) {
        char* dst = out.data() + written;
        size_t outLeft = size_t(out.size()) - written;
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
        written = size_t(dst - out.data());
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
        char* dst = out.data() + written;
        size_t outLeft = size_t(out.size()) - written;
        if (iconv(cd, nullptr, nullptr, &dst, &outLeft) == size_t(-1))
            failed = true;
        written = size_t(dst - out.data());
    }
    iconv_close(cd);
    if (failed)
        return malformed;
    out.truncate(qsizetype(written));
    return QString::fromUtf8(out);
}

} // namespace platform::text
