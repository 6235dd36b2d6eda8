#pragma once
// Reads a fuzzer's bytes as a sequence of small choices and texts, so that one input drives a
// whole scenario. Reading past the end gives zeros and empty texts: every input is a valid one.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    bool empty() const { return _pos >= _size; }
    uint8_t byte() { return _pos < _size ? _data[_pos++] : 0; }
    // A number in [0, n).
    int below(int n) { return n <= 0 ? 0 : int(quint32(byte() | (byte() << 8)) % quint32(n)); }
    bool flag() { return byte() & 1; }
    quint64 u64()
    {
        quint64 v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | byte();
        return v;
    }
    // Up to `max` bytes, the length given by the input.
    QByteArray bytes(int max)
    {
        const int n = std::min<int>(below(max + 1), int(_size - std::min(_pos, _size)));
        QByteArray out(reinterpret_cast<const char*>(_data + _pos), n);
        _pos += size_t(n);
        return out;
    }
    // UTF-16 text from raw code units (lone surrogates included).
    QString utf16(int maxUnits)
    {
        const QByteArray raw = bytes(maxUnits * 2);
        return QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
    }
    QByteArray rest()
    {
        QByteArray out(reinterpret_cast<const char*>(_data + std::min(_pos, _size)), int(_size - std::min(_pos, _size)));
        _pos = _size;
        return out;
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

// A broken property: says which and stops the run as a crash would, so the input is kept.
[[noreturn]] inline void fuzzFailure(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "property broken: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

#define FUZZ_CHECK(condition, detail) \
    do { \
        if (!(condition)) \
            fuzzFailure(#condition, detail); \
    } while (false)

// A new temporary folder in memory where the system has one: the targets that write files sync
// them, which on a disk would slow every run down to a few a second.
inline QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/pennova-fuzz-XXXXXX");
}
