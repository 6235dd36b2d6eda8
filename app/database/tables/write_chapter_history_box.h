#pragma once
// A saved earlier version of a chapter's text (stays on the device, not in backups).
//
// Stored fields come first, in declaration order (also the JSON key order); the property ids
// are in binding(). Create records with designated initializers; a field left out takes the
// default written here. A record read from the store has every stored field set from its row
// (absent: 0, false, "" or null) and its in-memory fields at their initial values.
#include "platform/objectstore/condition.h"
#include <QString>
#include <optional>

struct WriteChapterHistoryBox {
    qint64 id = 0;
    qint64 createTime = 0;
    qint64 bookId = 0;
    qint64 chapterId = 0;
    qint64 charCount = 0;
    qint64 textCount = 0;
    QString title{};
    QString content{};
    QString previewContent{};
    qint64 lastScrollY = 0;
    qint64 lastSelection = 0;

    // In memory only: never stored, never written to JSON.
    std::optional<QString> versionLabel{}; // "版本" and the version's number, set by the history screen

    static const platform::objectstore::EntityBinding<WriteChapterHistoryBox>& binding();
};

// Query properties of WriteChapterHistoryBox: the stored properties that queries name.
struct WriteChapterHistoryBox_ {
    static constexpr platform::objectstore::LongProperty<WriteChapterHistoryBox> createTime{&WriteChapterHistoryBox::createTime};
    static constexpr platform::objectstore::LongProperty<WriteChapterHistoryBox> bookId{&WriteChapterHistoryBox::bookId};
    static constexpr platform::objectstore::LongProperty<WriteChapterHistoryBox> chapterId{&WriteChapterHistoryBox::chapterId};
    static constexpr platform::objectstore::StringProperty<WriteChapterHistoryBox> content{&WriteChapterHistoryBox::content};
    static constexpr platform::objectstore::StringProperty<WriteChapterHistoryBox> previewContent{&WriteChapterHistoryBox::previewContent};
};
