/*
 * Gives channel messages one recursive value type: a class around a variant whose list and map
 * alternatives hold the class again. The class is only declared before those aliases, because
 * vector and map can be named with an incomplete element type as long as nothing instantiates
 * them. Users reach the content through getIf or by visiting the variant, and the comparison
 * functor takes the second way to order map keys at any depth.
 */
#pragma once
// A value of the standard message codec: null, booleans, 32/64-bit integers, doubles, UTF-8
// strings, typed numeric lists, and nested lists and maps.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::channel {

class EncodableValue;

// Orders values first by kind, then by content; map keys need an order.
struct EncodableLess {
    bool operator()(const EncodableValue& a, const EncodableValue& b) const;
};

using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue, EncodableLess>;

using EncodableVariant = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string,
                                      std::vector<uint8_t>, std::vector<int32_t>, std::vector<int64_t>,
                                      std::vector<double>, EncodableList, EncodableMap, std::vector<float>>;

class EncodableValue {
public:
    EncodableValue() = default;
    // Leaving out EncodableValue itself keeps this template from competing with the copy
    // constructor, which it would otherwise beat for a non-const lvalue.
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, EncodableValue> && std::is_constructible_v<EncodableVariant, T &&>)
    EncodableValue(T&& value) : _value(std::forward<T>(value))
    {
    }
    // A string literal is a string, not a bool.
    EncodableValue(const char* text) : _value(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(_value); }

    // Gives null when another alternative is held and never converts: getIf<int64_t> on a value
    // holding an int32_t is null.
    template <class T>
    const T* getIf() const { return std::get_if<T>(&_value); }

    const EncodableVariant& variant() const { return _value; }

    friend bool operator==(const EncodableValue& a, const EncodableValue& b) { return a._value == b._value; }

private:
    EncodableVariant _value;
};

// Defined after the class because it needs the complete type. Kinds compare by variant index
// alone, so int32_t 5 sorts before int64_t 1, and both can be keys of one map.
inline bool EncodableLess::operator()(const EncodableValue& a, const EncodableValue& b) const
{
    const auto& va = a.variant();
    const auto& vb = b.variant();
    if (va.index() != vb.index())
        return va.index() < vb.index();
    return std::visit(
        [&vb](const auto& left) -> bool {
            using T = std::decay_t<decltype(left)>;
            // The index check above guarantees that b holds the same alternative.
            const T& right = std::get<T>(vb);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                                    EncodableLess{});
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                                    [](const auto& x, const auto& y) {
                                                        // An entry's value counts only when neither key is
                                                        // less: {1: 9} comes before {2: 0}, and {1: 5}
                                                        // before {1: 7}.
                                                        if (EncodableLess{}(x.first, y.first))
                                                            return true;
                                                        if (EncodableLess{}(y.first, x.first))
                                                            return false;
                                                        return EncodableLess{}(x.second, y.second);
                                                    });
            } else {
                return left < right;
            }
        },
        va);
}

} // namespace platform::channel
