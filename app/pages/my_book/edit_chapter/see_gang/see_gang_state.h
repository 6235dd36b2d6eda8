#pragma once
// The outline viewer's plain states: the list (the book, the folder shown with its path from
// "大纲分类", the search word and the rows) and the item page (the item, its count text and the
// editor's look, read once when the page opens).
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/book_detail/entity/book_gang_type.h"
#include "app/pages/my_book/edit_chapter/editor_text_look.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"

#include <QList>
#include <QString>
#include <optional>

struct SeeGangState {
    qint64 folderId = 0; // 0: the book's top level
    qint64 bookId = 0;
    std::optional<QString> bookName;
    TitleBarShowMode mode = TitleBarShowMode::normal;
    QString searchText; // empty: browse by folder
    QList<BookGangType> path{BookGangType::root()};
    QList<WriteChapterBox> entries;

    // The head bar's title: the book's name (nothing without a book) + "的大纲".
    QString title() const { return bookName.value_or(QString()) + QStringLiteral("的大纲"); }
};

struct SeeGangDetailState {
    qint64 countType = 0; // 1: character count
    std::optional<WriteChapterBox> item;
    QString countText = QStringLiteral("0字");
    editor_text_look::PageLook look;
};
