#pragma once
// What the writing-room page keeps of its own: the head bar's mode and the search text.
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QString>

struct PinZiHomeState {
    TitleBarShowMode titleBarShowMode = TitleBarShowMode::normal;
    QString searchText;
};
