#pragma once
// One open book of the editor's strip of book tabs: the book's id and its name when the tab was
// made (a later rename of the book does not reach an open tab), and the chapter the editor last
// showed in it.
#include <QString>
#include <QtGlobal>

#include <optional>

struct BrowserTab {
    qint64 id = 0;
    QString name;
    // Set when the author leaves the book for another tab, so that coming back shows the same
    // chapter even when it was only read (the book's stored last chapter changes only on a save).
    // Kept in memory for as long as the tab is open; 0 stands for an empty editor.
    std::optional<qint64> shownChapterId;
    bool operator==(const BrowserTab&) const = default;
};
