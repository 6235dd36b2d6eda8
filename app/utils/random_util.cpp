/*
 * Wraps Qt's global generator, whose bound is exclusive: n = 1 gives 0.
 */
#include "app/utils/random_util.h"

#include <QRandomGenerator>

int RandomUtil::randomInt(int n)
{
    Q_ASSERT(n >= 1);
    return int(QRandomGenerator::global()->bounded(n));
}
