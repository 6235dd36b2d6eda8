/*
 * Translates between encodable values and the bytes of the standard message codec. A value is a
 * type byte followed by its content; strings, lists and maps put a length first, and nested values
 * repeat the same form. The writer appends to a vector and the reader moves a position through a
 * buffer, both counting alignment from the start of their bytes. Writing recurses through write,
 * reading through readValue and readOfType, and a failure at any depth makes the whole decode
 * return no value.
 */
#include "platform/channel/standard_message_codec.h"

#include <cstring>

namespace platform::channel {

namespace standard_codec_detail {

// These numbers are the wire format, shared by write and readOfType. Changing one breaks exchange
// with any peer that uses the old number. A number not listed here is refused on reading.
enum Type : uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kUInt8List = 8,
    kInt32List = 9,
    kInt64List = 10,
    kFloat64List = 11,
    kList = 12,
    kMap = 13,
    kFloat32List = 14,
};

// Nested lists and maps deeper than this are refused rather than risking the stack.
constexpr int kMaxDepth = 64;

template <class T>
void writeTypedList(ByteWriter& out, Type type, const std::vector<T>& items)
{
    out.byte(type);
    out.size(items.size());
    // Padding follows the length, not the type byte. A list of two int64_t at the start of a
    // message has its type at offset 0, its length at 1, six zero bytes, and its items from offset
    // 8.
    out.align(sizeof(T));
    if (!items.empty())
        out.raw(items.data(), items.size() * sizeof(T));
}

template <class T>
std::optional<EncodableValue> readTypedList(ByteReader& in)
{
    size_t n = 0;
    if (!in.size(n) || !in.align(sizeof(T)))
        return std::nullopt;
    // Check the length against what is left before allocating: a hostile size must not
    // reserve gigabytes.
    if (n > in.remaining() / sizeof(T))
        return std::nullopt;
    // The check above divides what is left instead of multiplying n, so n * sizeof(T) cannot
    // overflow here.
    std::vector<T> items(n);
    if (n > 0 && !in.raw(items.data(), n * sizeof(T)))
        return std::nullopt;
    return EncodableValue(std::move(items));
}

// Declared ahead because readOfType and readValue call each other.
std::optional<EncodableValue> readValue(ByteReader& in, int depth);

std::optional<EncodableValue> readOfType(ByteReader& in, uint8_t type, int depth)
{
    switch (type) {
    case kNull:
        return EncodableValue();
    case kTrue:
        return EncodableValue(true);
    case kFalse:
        return EncodableValue(false);
    case kInt32: {
        int32_t v;
        if (!in.raw(&v, sizeof v))
            return std::nullopt;
        return EncodableValue(v);
    }
    case kInt64: {
        int64_t v;
        if (!in.raw(&v, sizeof v))
            return std::nullopt;
        return EncodableValue(v);
    }
    case kFloat64: {
        // Unlike the 64-bit integer above, a double is aligned to 8. At the start of a message,
        // seven padding bytes follow its type byte.
        double v;
        if (!in.align(8) || !in.raw(&v, sizeof v))
            return std::nullopt;
        return EncodableValue(v);
    }
    case kString:
    case kUInt8List: {
        // Bytes need no alignment, so both types share one path and differ only in the value built
        // at the end. The length is checked against what is left before the buffer is allocated.
        size_t n = 0;
        if (!in.size(n) || n > in.remaining())
            return std::nullopt;
        std::string bytes(n, '\0');
        if (n > 0 && !in.raw(bytes.data(), n))
            return std::nullopt;
        if (type == kString)
            return EncodableValue(std::move(bytes));
        return EncodableValue(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    case kInt32List:
        return readTypedList<int32_t>(in);
    case kInt64List:
        return readTypedList<int64_t>(in);
    case kFloat64List:
        return readTypedList<double>(in);
    case kFloat32List:
        return readTypedList<float>(in);
    case kList: {
        size_t n = 0;
        if (!in.size(n))
            return std::nullopt;
        // Nothing is reserved for n, which is only the message's claim. Each item takes at least
        // its type byte, so a count that is too large fails when the input runs out.
        EncodableList items;
        for (size_t i = 0; i < n; ++i) {
            auto item = readValue(in, depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return EncodableValue(std::move(items));
    }
    case kMap: {
        size_t n = 0;
        if (!in.size(n))
            return std::nullopt;
        EncodableMap map;
        for (size_t i = 0; i < n; ++i) {
            // Key and value are read in separate statements because their order in the bytes is
            // fixed.
            auto key = readValue(in, depth + 1);
            if (!key)
                return std::nullopt;
            auto value = readValue(in, depth + 1);
            if (!value)
                return std::nullopt;
            // A repeated key overwrites the earlier value, so the map can end up with fewer than n
            // entries.
            map[std::move(*key)] = std::move(*value);
        }
        return EncodableValue(std::move(map));
    }
    default:
        return std::nullopt;
    }
}

std::optional<EncodableValue> readValue(ByteReader& in, int depth)
{
    // The outermost value has depth 0, so a value may sit inside 64 containers, while one inside
    // 65 is refused.
    if (depth > kMaxDepth)
        return std::nullopt;
    uint8_t type;
    if (!in.byte(type))
        return std::nullopt;
    return readOfType(in, type, depth);
}

} // namespace standard_codec_detail

// Copies bytes as they lie in memory, so numbers are written in the machine's own byte order. The
// reader's raw does the same in reverse.
void ByteWriter::raw(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), p, p + size);
}

void ByteWriter::size(size_t n)
{
    // A first byte below 254 is the length itself, while 254 announces a 16-bit length and 255 a
    // 32-bit one. So 200 takes one byte, and 300 takes three: 254, then 300 as a uint16_t.
    if (n < 254) {
        byte(uint8_t(n));
    } else if (n <= 0xffff) {
        byte(254);
        const uint16_t v = uint16_t(n);
        raw(&v, sizeof v);
    } else {
        byte(255);
        const uint32_t v = uint32_t(n);
        raw(&v, sizeof v);
    }
}

void ByteWriter::align(size_t alignment)
{
    // Counts from the start of the vector, including bytes that were there before this writer. The
    // reader's buffer must begin at the same point or the padding will not match.
    while (_bytes.size() % alignment != 0)
        byte(0);
}

bool ByteReader::byte(uint8_t& b)
{
    if (_pos >= _size)
        return false;
    b = _data[_pos++];
    return true;
}

bool ByteReader::raw(void* target, size_t size)
{
    // Compares with what is left instead of adding size to _pos, which could wrap around. The
    // methods here move _pos only after such a check, so the subtraction does not wrap either.
    if (size > _size - _pos)
        return false;
    std::memcpy(target, _data + _pos, size);
    _pos += size;
    return true;
}

bool ByteReader::size(size_t& n)
{
    uint8_t first;
    if (!byte(first))
        return false;
    // Mirrors ByteWriter::size but does not insist on the shortest form: 254 followed by a 16-bit
    // 5 also reads as 5.
    if (first < 254) {
        n = first;
        return true;
    }
    if (first == 254) {
        uint16_t v;
        if (!raw(&v, sizeof v))
            return false;
        n = v;
        return true;
    }
    uint32_t v;
    if (!raw(&v, sizeof v))
        return false;
    n = v;
    return true;
}

bool ByteReader::align(size_t alignment)
{
    // The outer remainder turns a full step into none: with alignment 8, position 3 needs 5 bytes
    // and position 8 needs 0, not 8. The skipped bytes are not inspected.
    const size_t padding = (alignment - _pos % alignment) % alignment;
    if (padding > _size - _pos)
        return false;
    _pos += padding;
    return true;
}

std::vector<uint8_t> StandardMessageCodec::encode(const EncodableValue& value)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    write(out, value);
    return bytes;
}

std::optional<EncodableValue> StandardMessageCodec::decode(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    auto value = read(in);
    // A message must be exactly one value, so bytes left over after it make the decode fail.
    if (!value || !in.atEnd())
        return std::nullopt;
    return value;
}

void StandardMessageCodec::write(ByteWriter& out, const EncodableValue& value)
{
    using namespace standard_codec_detail;
    // The branch is chosen at compile time by exact type. An alternative added to the variant
    // without a branch here would compile and write nothing, not even a type byte.
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.byte(kNull);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.byte(v ? kTrue : kFalse);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                out.byte(kInt32);
                out.raw(&v, sizeof v);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                out.byte(kInt64);
                // Written without padding, matching the reader, which does not align before a
                // single integer.
                out.raw(&v, sizeof v);
            } else if constexpr (std::is_same_v<T, double>) {
                out.byte(kFloat64);
                out.align(8);
                out.raw(&v, sizeof v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.byte(kString);
                out.size(v.size());
                out.raw(v.data(), v.size());
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                out.byte(kUInt8List);
                out.size(v.size());
                // An empty vector's data() may be null, so raw is skipped. A string's data() is
                // never null and needs no such check.
                if (!v.empty())
                    out.raw(v.data(), v.size());
            } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                writeTypedList(out, kInt32List, v);
            } else if constexpr (std::is_same_v<T, std::vector<int64_t>>) {
                writeTypedList(out, kInt64List, v);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                writeTypedList(out, kFloat64List, v);
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                writeTypedList(out, kFloat32List, v);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.byte(kList);
                out.size(v.size());
                for (const auto& item : v)
                    StandardMessageCodec::write(out, item);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                out.byte(kMap);
                out.size(v.size());
                // Entries go out in key order, so the order in which they were inserted does not
                // affect the bytes.
                for (const auto& [key, item] : v) {
                    StandardMessageCodec::write(out, key);
                    StandardMessageCodec::write(out, item);
                }
            }
        },
        value.variant());
}

std::optional<EncodableValue> StandardMessageCodec::read(ByteReader& in)
{
    // Starts the nesting count at 0 and leaves the reader just after the value, without requiring
    // the end of the buffer. Several values can therefore be read in a row.
    return standard_codec_detail::readValue(in, 0);
}

} // namespace platform::channel
