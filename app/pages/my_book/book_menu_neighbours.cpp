// The chapter tree's neighbours in the running program: the registered book detail page, the
// new-chapter dialog, the book-and-volume picker, the sort pages and the order preference.
#include "app/pages/my_book/book_menu_neighbours.h"

#include "app/pages/my_book/add_chapter_dialog.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/choose_book_juan_dialog.h"
#include "app/router/route_map.h"
#include "app/utils/write_sp_util.h"
#include "platform/state/registry.h"

namespace book_menu_neighbours_detail {

// Calls to the detail page do nothing while none is registered, so the tree may make them without
// checking first. The dialogs and sort pages need no detail page.
class ProgramNeighbours : public BookMenuNeighbours {
public:
    explicit ProgramNeighbours(platform::state::Registry& registry) : _registry(registry) {}

    std::optional<qint64> bookDetailBookId() override
    {
        BookDetailController* page = detail();
        // Nullopt means only that no page is registered. The page's id passes unchecked, and
        // comparing it with the tree's own book is left to the caller.
        return page ? std::optional<qint64>(page->state.bookId) : std::nullopt;
    }
    // Each call finds the page again: it may have closed since the tree asked for it.
    void bookDetailAddChapter(std::optional<qint64> juanId, std::function<void(qint64)> callback) override
    {
        // Without a page the callback is dropped and never runs, so a caller that depends on it
        // has to ask bookDetailBookId first.
        if (BookDetailController* page = detail())
            page->addChapter(std::move(callback), juanId);
    }
    void bookDetailAddJuan() override
    {
        if (BookDetailController* page = detail())
            page->addJuan();
    }
    void bookDetailSetBatchMode(bool on) override
    {
        if (BookDetailController* page = detail())
            page->setBatchMode(on);
    }
    void bookDetailGetBookDetail() override
    {
        if (BookDetailController* page = detail())
            page->getBookDetail();
    }
    void bookDetailExportJuan(const WriteJuanBox& juan) override
    {
        if (BookDetailController* page = detail())
            page->exportSingleJuanTxtBook(juan);
    }

    void showAddChapterDialog(const QString& title, const QList<WriteJuanBox>& juans, qint64 juanId,
                              std::function<void(const QString&, std::optional<qint64>)> onConfirm) override
    {
        // Stays empty when juanId matches no listed volume: with volumes 4 and 9, a juanId of 9
        // preselects the second and 0 preselects none.
        std::optional<WriteJuanBox> preselected;
        for (const WriteJuanBox& juan : juans) {
            if (juan.id == juanId)
                preselected = juan;
        }
        // The tree shows the drop-down even while the book hides its volumes, and nothing runs on
        // dismissal: the default options.
        AddChapterDialog::show(
            title, juans,
            [onConfirm = std::move(onConfirm)](const std::optional<WriteJuanBox>& juan, const QString& name) {
                // The dialog answers with volume, then name; the tree expects title, then volume
                // id. No chosen volume goes on as nullopt, not as id 0.
                if (onConfirm)
                    onConfirm(name, juan ? std::optional<qint64>(juan->id) : std::nullopt);
            },
            preselected);
    }
    void chooseBookJuan(const QString& title, const QList<WriteBookBox>& books, qint64 bookId, qint64 juanId,
                        std::function<void(qint64, qint64)> onChoose) override
    {
        ChooseBookJuanDialog::show(
            title, books,
            [onChoose = std::move(onChoose)](const WriteBookBox& book, const WriteJuanBox& juan) {
                // Only the two ids go on, so the receiver keeps no hold on the picker's records.
                if (onChoose)
                    onChoose(book.id, juan.id);
            },
            bookId, juanId);
    }

    void goChapterSortPage(qint64 juanId, std::function<void()> onReturn) override
    {
        RouteMap::goChapterSortPage(juanId, std::move(onReturn));
    }
    void goJuanSortPage(qint64 bookId, std::function<void()> onReturn) override
    {
        RouteMap::goJuanSortPage(bookId, std::move(onReturn));
    }
    // The status goes back unread; reporting a failed write is up to the caller.
    platform::Status setBookOrderDesc(bool desc) override { return WriteSpUtil::setBookOrderDesc(desc); }

private:
    BookDetailController* detail() const { return _registry.findOrNull<BookDetailController>(); }

    // Held by reference: the registry has to outlive every shared pointer to this object.
    platform::state::Registry& _registry;
};

} // namespace book_menu_neighbours_detail

std::shared_ptr<BookMenuNeighbours> BookMenuNeighbours::ofProgram()
{
    return ofProgram(platform::state::Registry::instance());
}

std::shared_ptr<BookMenuNeighbours> BookMenuNeighbours::ofProgram(platform::state::Registry& registry)
{
    // Each call makes a separate object; what two objects for one registry share is that registry.
    return std::make_shared<book_menu_neighbours_detail::ProgramNeighbours>(registry);
}
