// The chapter tree's neighbours in the running program.
#include "app/pages/my_book/book_menu_neighbours.h"

#include "app/router/route_map.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"

using namespace Qt::StringLiterals;

namespace book_menu_neighbours_detail {

class ProgramNeighbours : public BookMenuNeighbours {
public:
    // The book detail page's controller is not part of the program yet: the tree runs its own flows.
    bool hasBookDetail() override { return false; }
    void bookDetailAddChapter(std::optional<qint64>, std::function<void(qint64)>) override {}
    void bookDetailAddJuan() override {}
    void bookDetailSetBatchMode(bool) override {}
    void bookDetailGetBookDetail() override {}

    // Until the book library's new-chapter dialog is part of the program: the title alone, into
    // the preselected volume.
    void showAddChapterDialog(const QString& title, const QList<WriteJuanBox>&, qint64 juanId,
                              std::function<void(const QString&, std::optional<qint64>)> onConfirm) override
    {
        RvInputDialogOptions options;
        options.defValue = title;
        RvDialog::showInputDialog(
            u"新建章"_s, [onConfirm, juanId](const QString& text) { onConfirm(text, juanId); }, options);
    }
    // Until the book library's book-and-volume picker is part of the program, nothing is offered.
    void chooseBookJuan(const QString&, const QList<WriteBookBox>&, qint64, qint64,
                        std::function<void(qint64, qint64)>) override
    {
    }

    void goChapterSortPage(qint64 juanId, std::function<void()> onReturn) override
    {
        RouteMap::goChapterSortPage(juanId, std::move(onReturn));
    }
    void goJuanSortPage(qint64 bookId, std::function<void()> onReturn) override
    {
        RouteMap::goJuanSortPage(bookId, std::move(onReturn));
    }
    platform::Status setBookOrderDesc(bool desc) override { return WriteSpUtil::setBookOrderDesc(desc); }
};

} // namespace book_menu_neighbours_detail

std::shared_ptr<BookMenuNeighbours> BookMenuNeighbours::ofProgram()
{
    return std::make_shared<book_menu_neighbours_detail::ProgramNeighbours>();
}
