#pragma once
// One release of the desktop program as the update log lists it: the heading ("V 2.1.0 (2026年1月18日)")
// and the notes, one change a line.
#include <QString>

struct UpdateLogData {
    QString title;
    QString content;
};
