#pragma once
// The dark room's values for the whole run, reset at every start: whether the room holds the
// window, the Tarro food the server last reported (in grams; 0 until an answer came), and the
// window that was in front when the room opened, which is brought back while it holds.
#include <QtGlobal>

struct DarkRoomState {
    bool isBlackHouse = false;
    qint64 cachedTarroFood = 0;
    quintptr blackHouseWindow = 0;
};
