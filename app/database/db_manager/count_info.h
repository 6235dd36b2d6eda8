#pragma once
// The chapter totals of the settings tab: live and trashed chapters and outline items, each with
// their summed counts (characters or words, as the user chose to see counts).
#include <QtGlobal>

struct CountInfo {
    qint64 chapterQty = 0;
    qint64 chapterCharQty = 0;
    qint64 gangQty = 0;
    qint64 gangCharQty = 0;
    qint64 deleteChapterQty = 0;
    qint64 deleteChapterCharQty = 0;
    qint64 deleteGangQty = 0;
    qint64 deleteGangCharQty = 0;

    bool operator==(const CountInfo&) const = default;
};
