#pragma once
#include <QString>

struct AboutState {
    // "v" and the installed version; empty until it is read.
    QString version;
};
