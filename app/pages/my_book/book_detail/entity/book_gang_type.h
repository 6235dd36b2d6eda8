#pragma once
// One entry of an outline folder path: the folder's id (0 for the book's top level, "大纲分类") and
// its name. The outline tab, its sort and move pages and the outline viewer walk such paths with
// crumb_path.
#include <QString>

struct BookGangType {
    qint64 id = 0;
    QString name;

    static BookGangType root() { return {0, QStringLiteral("大纲分类")}; }
    friend bool operator==(const BookGangType&, const BookGangType&) = default;
};
