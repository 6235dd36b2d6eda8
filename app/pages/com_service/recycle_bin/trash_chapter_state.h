#pragma once
// The read-only view of a trashed chapter or outline item: the record (none when it is no longer
// stored), its count text and the editor's look (colours of the current mode, font size, spacing,
// paddings, alignment, ruled lines), read once when the view opens.
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/edit_chapter/editor_text_look.h"

#include <QString>
#include <optional>

struct TrashChapterState {
    qint64 countType = 1; // 1: characters with punctuation, else plain text
    std::optional<WriteChapterBox> chapter;
    QString countText = QStringLiteral("0字");
    editor_text_look::PageLook look;
};
