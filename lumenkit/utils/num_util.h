#pragma once
#include <QtGlobal>

class NumberUtil {
public:
    // A uniformly drawn integer with min <= result < max; max must be greater than min.
    static qint64 randomInt(qint64 min, qint64 max);
};
