#pragma once
// What the chapter tree's controller asks of its neighbours: the book detail page's controller
// while one is registered, the book library's new-chapter dialog and book-and-volume picker, the
// sort pages and the stored order preference. The program's set reaches the real ones, the book
// detail page's controller through the registry it is given; tests pass their own set.
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform::state {
class Registry;
}

class BookMenuNeighbours {
public:
    virtual ~BookMenuNeighbours() = default;

    // ---- The book detail page, while its controller is registered ------------------------------
    // The book it shows; none while no detail page is open. The editor's tree may show another
    // book than the page below it: only a page of the tree's own book takes the tree's add flows.
    virtual std::optional<qint64> bookDetailBookId() = 0;
    // Its own new-chapter flow (the volume preselected when given); the callback gets the new id.
    virtual void bookDetailAddChapter(std::optional<qint64> juanId, std::function<void(qint64)> callback) = 0;
    virtual void bookDetailAddJuan() = 0;
    // Mirrors the tree's batch mode (it only redraws its page).
    virtual void bookDetailSetBatchMode(bool on) = 0;
    // Reloads the book's header.
    virtual void bookDetailGetBookDetail() = 0;
    // Its export of one volume of its book (the format sheet first).
    virtual void bookDetailExportJuan(const WriteJuanBox& juan) = 0;

    // ---- Dialogs and pages ---------------------------------------------------------------------
    // The new-chapter dialog with the suggested title, the volumes and the preselected one, the
    // volume drop-down always shown; confirmed with the title and the chosen volume (none chosen:
    // nullopt). Dismissing it does nothing.
    virtual void showAddChapterDialog(const QString& title, const QList<WriteJuanBox>& juans, qint64 juanId,
                                      std::function<void(const QString&, std::optional<qint64>)> onConfirm) = 0;
    // The book-and-volume picker with the books that have volumes and the preselected ones.
    virtual void chooseBookJuan(const QString& title, const QList<WriteBookBox>& books, qint64 bookId, qint64 juanId,
                                std::function<void(qint64 bookId, qint64 juanId)> onChoose) = 0;
    virtual void goChapterSortPage(qint64 juanId, std::function<void()> onReturn) = 0;
    virtual void goJuanSortPage(qint64 bookId, std::function<void()> onReturn) = 0;

    // ---- Preferences ---------------------------------------------------------------------------
    // Stores the tree's display order for all books (and stamps the settings-change time).
    virtual platform::Status setBookOrderDesc(bool desc) = 0;

    // The program's neighbours; the book detail page's controller is looked up in `registry` at
    // each call, so a page opened or closed meanwhile is followed.
    static std::shared_ptr<BookMenuNeighbours> ofProgram();
    static std::shared_ptr<BookMenuNeighbours> ofProgram(platform::state::Registry& registry);
};
