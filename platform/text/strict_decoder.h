#pragma once
// Strict text decoders: malformed or truncated input is a failure, never replaced by U+FFFD.
// GBK follows iconv so that imported Chinese text files from older Windows editors decode
// exactly as they were written.
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

namespace platform::text {

// UTF-8; a leading byte-order mark is dropped.
Result<QString> decodeUtf8Strict(const QByteArray& bytes);
// GBK (code page 936); plain ASCII passes unchanged. Decoded by a table taken from iconv once,
// giving iconv's text and failing where iconv fails.
Result<QString> decodeGbkStrict(const QByteArray& bytes);
// The same through iconv's converter itself: the reference the table is held to.
Result<QString> decodeGbkStrictByIconv(const QByteArray& bytes);
// Whether this system's iconv GBK fits the table (else decodeGbkStrict uses iconv).
bool gbkDecodesByTable();

} // namespace platform::text
