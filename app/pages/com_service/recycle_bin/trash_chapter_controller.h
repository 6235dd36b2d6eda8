#pragma once
// The read-only view of a trashed chapter or outline item (route "/TrashChapter"): copies the whole
// text, restores the record into a chosen book (and volume), after which the view gives way to
// the book's detail page, or deletes it for good and closes. An unknown id shows
// "章节不存在或已被删除" and leaves the view empty, without its menu.
#include "app/pages/com_service/recycle_bin/chapter_trash_restore.h"
#include "app/pages/com_service/recycle_bin/trash_chapter_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <functional>

class TrashChapterController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kCopied = QStringLiteral("正文已复制到剪切板");
    static inline const QString kDeleted = QStringLiteral("已永久删除～");

    explicit TrashChapterController(qint64 chapterId, QObject* parent = nullptr);

    TrashChapterState state;
    // Closes the view, then runs `then` (the page installs it; the list of the bin reloads as the
    // view closes).
    std::function<void(std::function<void()> then)> closePage;

    bool isGang() const { return state.chapter && state.chapter->isGang; }
    void oneKeyCopy();
    // The pickers, then restoreChosen.
    void restore();
    // The confirmation, then deleteConfirmed.
    void deleteForever();
    void restoreChosen(const chapter_trash::Target& target);
    void deleteConfirmed();

protected:
    void onInit() override;

private:
    void initData();
    void close(std::function<void()> then = {});

    qint64 _chapterId;
};
