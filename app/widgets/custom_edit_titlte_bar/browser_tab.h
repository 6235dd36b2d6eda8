#pragma once
// One open book of the editor's strip of book tabs: the book's id and its name when the tab was
// made (a later rename of the book does not reach an open tab).
#include <QString>
#include <QtGlobal>

struct BrowserTab {
    qint64 id = 0;
    QString name;
    bool operator==(const BrowserTab&) const = default;
};
