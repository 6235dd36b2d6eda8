#pragma once
// The chapter history page's plain state: the chapter's saved versions, newest first, each with
// its label ("版本1" the oldest), the text they are compared with, the version shown on the right
// and whether the right pane shows the difference.
#include "app/database/tables/write_chapter_history_box.h"

#include <QList>
#include <QString>
#include <optional>

struct ChapterHistoryVersion {
    WriteChapterHistoryBox box; // read without its text and preview
    QString label; // "版本" + its number counted from the oldest; given at every read
};

struct ChapterHistoryState {
    QList<ChapterHistoryVersion> versions; // newest first
    QString curText;                       // the chapter's current content
    std::optional<qint64> selectedId;      // the version on the right
    QString selectedText; // its text, read when it is chosen
    qint64 chapterId = 0;
    bool compare = false;

    // The selected version, or nullptr.
    const ChapterHistoryVersion* selected() const;
    int selectedRow() const;
};
