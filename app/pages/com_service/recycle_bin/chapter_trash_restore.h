#pragma once
// Bringing a trashed chapter or outline item back, shared by the bin's lists and the read-only
// view: the target is always chosen (a book, and for a chapter a volume of it), never the former
// book or volume, so a book or volume deleted meanwhile is no obstacle.
//
// The store side reads the row as stored now (a list may hold an old copy) and moves it, with its
// history versions, in one transaction: a failure leaves the row in the bin with its history where
// it was.
#include "platform/core/result.h"

#include <QString>
#include <functional>
#include <optional>

namespace chapter_trash {

inline const QString kMissing = QStringLiteral("章节不存在或已被删除");
inline const QString kRestored = QStringLiteral("恢复成功！");
inline const QString kFailed = QStringLiteral("操作失败，请重试");

struct Target {
    qint64 bookId = 0;
    std::optional<qint64> juanId; // chapters only; outline items keep theirs
};

// "恢复到分卷" for a chapter, "恢复到作品" for an outline item.
QString restoreText(bool isGang);

// Opens the book chooser and, for a chapter, the chosen book's volume chooser; `chosen` runs only
// when both were answered (backing out of either ends the restore with nothing changed).
void chooseTarget(bool isGang, std::function<void(const Target&)> chosen);

// Puts the row at the top level of the target (pid 0) out of the bin, name and sortIndex kept,
// saved as the author's edit (version, device, update time, edit stamp), and re-points its history
// versions to the target book. kMissing when the row is no longer stored.
platform::Status restore(qint64 id, const Target& target);

} // namespace chapter_trash
