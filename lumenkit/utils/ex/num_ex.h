#pragma once
#include <QString>

class NumEx {
public:
    // The pattern "#0.##": at least one integer digit, no grouping, at most two fraction digits,
    // trailing zeros and point dropped: 3 → "3", 2.5 → "2.5", 1.256 → "1.26", 0.004 → "0".
    static QString format(double value);
};
