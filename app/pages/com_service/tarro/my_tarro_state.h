#pragma once
// What the pet page shows: the pet's level, experience and food as the server last reported them,
// and whether the user may still sign in today. Plain values, owned by the page's controller.
#include <QtGlobal>

struct MyTarroState {
    bool canSign = false;        // not signed in today
    qint64 level = 1;            // the server's tarroAge
    qint64 food = 0;             // grams in stock
    qint64 experienceTotal = 1;  // needed for the current level
    qint64 experience = 0;       // gathered in the current level
    bool loaded = false;         // a level answer has arrived at least once
    double percent = 0;          // experience × 100 / experienceTotal

    bool operator==(const MyTarroState&) const = default;
};
