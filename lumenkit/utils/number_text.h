#pragma once
// Reading numbers from text and writing reals as text, by the rules every lenient reader of the
// library shares (the JSON field converters and the route-argument reader):
// - integers: surrounding white space ignored, optional sign, decimal digits or "0x" and hex
//   digits, nothing else ("12.0", "1e3", "" and "abc" do not parse; values beyond 64 bits do not);
// - reals: surrounding white space ignored, optional sign, then "NaN", "Infinity" or a mantissa
//   (digits with an optional point and digits, or a point and digits) with an optional exponent;
// - the text form of a real is the shortest decimal that reads back as the same value, a whole
//   value keeps ".0", and magnitudes from 1e21 up or below 1e-6 (not zero) use exponent form
//   (1e+21, 1.5e-7).
#include <QString>
#include <optional>

class NumberText {
public:
    static std::optional<qint64> parseInt(const QString& text);
    static std::optional<double> parseDouble(const QString& text);
    static QString formatDouble(double value);
    // The real truncated toward zero; nullopt when it is not finite or beyond 64 bits.
    static std::optional<qint64> truncate(double value);
};
