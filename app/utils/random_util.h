#pragma once
#include <QtGlobal>

class RandomUtil {
public:
    // A whole number from 0 to n - 1 (n at least 1), from the system's random source.
    static int randomInt(int n);
};
