#pragma once
// One page of a paged chapter: its text (line breaks included) and where it stands in the chapter
// text, counted in characters after every "\r\n" has become "\n". Pages are contiguous: a page
// starts where the one before ends.
#include <QList>
#include <QString>

struct PageInfo {
    QString text;
    int start = 0;
    // start + the length of the text.
    int end = 0;

    bool operator==(const PageInfo&) const = default;
};

using PageInfos = QList<PageInfo>;
