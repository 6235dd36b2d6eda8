#pragma once
// What the global search shows: the word searched, all books or one, the history of searched
// words, the selected category tab and the hits of each category. Chapters and outline items
// arrive in slices; a category counts as complete once its last slice is in.
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/search_record_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "app/database/tables/write_juan_box.h"

#include <QList>
#include <QStringList>
#include <optional>

struct GlobalSearchState {
    enum class Category { Books, Volumes, Chapters, Outline, Timelines, Relations, MindMaps };

    QString searchText;
    // Counts the searches run: the lists of one run grow by slices, another run starts them anew.
    quint64 run = 0;
    qint64 bookId = 0; // 0: every book
    QString bookName;
    QString coverFolder;
    int selectedTab = 0;
    QList<SearchRecordBox> history;
    QList<WriteBookBox> books;
    QList<WriteJuanBox> volumes;
    QList<WriteChapterBox> chapters;
    QList<WriteChapterBox> outlineItems;
    QList<TimeLineBox> timelines;
    QList<RelationBox> relations;
    QList<MindMapBox> mindMaps;
    bool chaptersComplete = true;
    bool outlineComplete = true;

    bool allBooks() const { return bookId == 0; }
    // The tabs of the mode, in order (no books tab for one book).
    QList<Category> categories() const;
    std::optional<Category> categoryAt(int tab) const;
    qsizetype count(Category category) const;
    bool isComplete(Category category) const;
    // "作品 (3)" and the like, one per tab.
    QStringList tagTexts() const;
    QString hint() const;
    void clearHits();

    static QString categoryWord(Category category);
};
