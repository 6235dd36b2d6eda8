#pragma once
// Encodes text as GBK (code page 936) through iconv, for tests and benchmarks that need the files
// older Chinese Windows editors write. Aborts on text that GBK cannot hold.
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>

inline QByteArray toGbk(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "iconv has no GBK\n");
        std::abort();
    }
    QByteArray out(utf8.size() + 16, Qt::Uninitialized);  // GBK never needs more bytes than UTF-8
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == size_t(-1)) {
        std::fprintf(stderr, "text not representable in GBK\n");
        std::abort();
    }
    iconv_close(cd);
    out.truncate(qsizetype(dst - out.data()));
    return out;
}
