/*
 * Turns a pellet into one line of text, its colour as upper-case #AARRGGBB.
 */
#include "app/pages/com_service/tarro/tarro_food.h"

using namespace Qt::StringLiterals;

QString TarroFood::toString() const
{
    return u"TarroFood{x: "_s + QString::number(x) + u", y: "_s + QString::number(y) + u", color: "_s
           + color.name(QColor::HexArgb).toUpper() + u"}"_s;
}
