/*
 * Rounds to two decimals, then trims the tail.
 */
#include "lumenkit/utils/ex/num_ex.h"

QString NumEx::format(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // -0.001 prints as "-0.00", which the trimming leaves as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
