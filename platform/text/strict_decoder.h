#pragma once
// Strict text decoders: malformed or truncated input is a failure, never replaced by U+FFFD.
// GBK goes through iconv so that imported Chinese text files from older Windows editors decode
// exactly as they were written.
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

namespace platform::text {

// UTF-8; a leading byte-order mark is dropped.
Result<QString> decodeUtf8Strict(const QByteArray& bytes);
// GBK (code page 936); plain ASCII passes unchanged.
Result<QString> decodeGbkStrict(const QByteArray& bytes);

} // namespace platform::text
