#pragma once
// The standard message codec: a compact, little-endian binary form of EncodableValue. Sizes take
// one byte below 254, else a marker byte and 2 or 4 bytes; numeric lists and doubles are aligned
// to their element size within the message.
#include "platform/channel/encodable_value.h"

#include <cstddef>
#include <optional>

namespace platform::channel {

class ByteWriter;
class ByteReader;

class StandardMessageCodec {
public:
    static std::vector<uint8_t> encode(const EncodableValue& value);
    // No value when the bytes are not one complete, well-formed value.
    static std::optional<EncodableValue> decode(const uint8_t* data, size_t size);

    // Building blocks for the method codec, which writes several values one after another.
    static void write(ByteWriter& out, const EncodableValue& value);
    static std::optional<EncodableValue> read(ByteReader& in);
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& bytes) : _bytes(bytes) {}
    void byte(uint8_t b) { _bytes.push_back(b); }
    void raw(const void* data, size_t size);
    void size(size_t n);
    void align(size_t alignment);

private:
    std::vector<uint8_t>& _bytes;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool byte(uint8_t& b);
    bool raw(void* target, size_t size);
    bool size(size_t& n);
    bool align(size_t alignment);
    bool atEnd() const { return _pos == _size; }
    size_t remaining() const { return _size - _pos; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

} // namespace platform::channel
