#pragma once
// The pet page's rules, free of any window or request: the texts of the level (with the stage
// name the pond's stages give) and experience rows, how a level answer becomes the page's state (sign-in state, defaults
// of absent values, the experience percentage), when a level answer deserves the congratulation,
// and how the typed feeding amount is read.
#include "app/pages/com_service/name_helper/entity/tarro_level_result.h"
#include "app/pages/com_service/tarro/my_tarro_state.h"

#include <QString>

class TarroLevelRules {
public:
    static constexpr qint64 kMaxLevel = 100;
    // Pellets dropped per gram fed.
    static constexpr qint64 kPelletsPerGram = 3;

    // level + " / 100 (" + stage name + ")".
    static QString levelText(qint64 level);
    // experience + " / " + experienceTotal.
    static QString experienceText(const MyTarroState& state);

    // Whether the user may sign in now: the last sign-in time (absent counts as now, so as signed
    // in today) is 0, or falls on another local day than nowMs.
    static bool canSign(std::optional<qint64> signGetTime, qint64 nowMs);
    // The state a level answer gives (loaded set): absent level 1, food 0, experience and its
    // total 1; the percentage 0 when the total is below 1.
    static MyTarroState stateFrom(const TarroLevelResult& answer, qint64 nowMs);
    // Only a rise of exactly one level over the cached one is congratulated.
    static bool isLevelUp(qint64 cachedLevel, qint64 newLevel);
    static QString levelUpText(qint64 level);

    // The grams to feed for the typed text: its whole number, or 1 when it is none.
    static qint64 feedAmount(const QString& text);
    // The pellets a feeding of qty grams drops (the pond keeps a bounded number of them).
    static int pelletsFor(qint64 qty);
};
