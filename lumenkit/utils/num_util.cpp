/*
 * Draws from Qt's global generator.
 */
#include "lumenkit/utils/num_util.h"

#include <QRandomGenerator>

qint64 NumberUtil::randomInt(qint64 min, qint64 max)
{
    Q_ASSERT_X(max > min, "NumberUtil::randomInt", "empty range");
    // Where the assertion is compiled out, an empty range yields min.
    if (max <= min)
        return min;
    return QRandomGenerator::global()->bounded(min, max);
}
