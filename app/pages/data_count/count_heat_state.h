#pragma once
// The heat-map tab's maximum: the characters of a day from which it gets the top level.
#include <QtGlobal>

struct CountHeatState {
    qint64 maxQty = 8000;
};
