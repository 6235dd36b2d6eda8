#pragma once
// What the settings tab shows besides the preferences it reads as it builds: the night mode, the
// version, the totals of the author's work, the storage folder and the global text scale.
#include <QString>
#include <QtGlobal>
#include <optional>

struct FunctionSettingState {
    int nightMode = 0;      // 0 follow the system, 1 always dark, 2 always light
    QString version;        // "v" + the version name
    qint64 bookCount = 0;   // books, categories left out
    qint64 chapterCount = 0; // chapters not in the recycle bin, outline items left out
    qint64 wordCount = 0;   // their summed counts by the counting rule
    std::optional<QString> storageFolder; // ends with a separator
    int scalePercent = 100;
};
