#pragma once
// A binary search over positions rather than a container's elements.
#include <QtGlobal>

// The first index in [lo, hi) for which `before` is false, where it holds for a prefix of them.
template <class Before>
qsizetype partitionPoint(qsizetype lo, qsizetype hi, Before before)
{
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
