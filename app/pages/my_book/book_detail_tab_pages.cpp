#include "app/pages/my_book/book_detail_tab_pages.h"

#include "app/pages/com_service/mind_map/mindmap_list_page.h"
#include "app/pages/com_service/notes/notes_page.h"
#include "app/pages/com_service/person_graph/relation_list_page.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/book_gang_page.h"
#include "app/pages/my_book/book_detail/card_page.h"
#include "app/pages/my_book/book_detail/fu_bi_page.h"
#include "app/pages/my_book/book_detail/planning_tabs.h"
#include "app/pages/my_book/book_detail/timeline_page.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_menu_page.h"
#include "platform/state/registry.h"

#include <array>

using namespace Qt::StringLiterals;

namespace book_detail_tab_pages_detail {

// The chapter tree in its detail presentation: it reloads when the detail page changed what it
// shows (a new chapter or volume, hidden volumes, the order) and leaves batch mode with it.
QWidget* chapterTree(AppContext& app, qint64 bookId)
{
    BookMenuHost host;
    host.bookId = bookId;
    host.settings = &app.settings;
    auto* page = new BookMenuPage(host);
    if (auto* detail = platform::state::Registry::instance().findOrNull<BookDetailController>()) {
        QObject::connect(detail, &BookDetailController::treeRefreshRequested, page, &BookMenuPage::reload);
        QObject::connect(detail, &BookDetailController::batchModeEnded, page, [page] {
            if (page->controller())
                page->controller()->setBatchMode(false);
        });
    }
    return page;
}

// The mind-map list of the book, as a side panel without a colour of its own.
QWidget* mindMaps(AppContext&, qint64 bookId)
{
    MindmapListPage::Options options;
    options.side = true;
    options.bookId = bookId;
    return new MindmapListPage(options);
}

// The notes of the book, as a side panel without a colour of its own.
QWidget* notes(AppContext&, qint64 bookId)
{
    return new NotesPage(true, bookId);
}

// The outline: the detail page's new-item and new-folder actions go to its controller.
QWidget* outline(AppContext& app, qint64 bookId)
{
    auto* page = static_cast<BookGangPage*>(planning_tabs::detailTab<BookGangPage>()(app, bookId));
    if (auto* detail = platform::state::Registry::instance().findOrNull<BookDetailController>()) {
        QObject::connect(detail, &BookDetailController::addGangChapterRequested, page,
                         [page](const BookDetailController::IdCallback& callback) {
                             if (page->controller())
                                 page->controller()->addGang(callback);
                         });
        QObject::connect(detail, &BookDetailController::addGangTypeRequested, page, [page] {
            if (page->controller())
                page->controller()->addGangType();
        });
    }
    return page;
}

const std::array<BookDetailTabPages::Factory, 8>& factories()
{
    static const std::array<BookDetailTabPages::Factory, 8> table = {
        BookDetailTabPages::Factory{chapterTree},
        BookDetailTabPages::Factory{outline},
        BookDetailTabPages::Factory{planning_tabs::detailTab<CardPage>()},
        BookDetailTabPages::Factory{planning_tabs::detailTab<TimelinePage>()},
        BookDetailTabPages::Factory{mindMaps},
        BookDetailTabPages::Factory{planning_tabs::detailTab<RelationListPage>()},
        BookDetailTabPages::Factory{planning_tabs::detailTab<FuBiPage>()},
        BookDetailTabPages::Factory{notes},
    };
    return table;
}

} // namespace book_detail_tab_pages_detail

const QList<QString>& BookDetailTabPages::titles()
{
    static const QList<QString> list{u"目录"_s, u"大纲"_s, u"卡片"_s, u"时间轴"_s, u"导图"_s, u"关系图"_s, u"标记"_s, u"灵感"_s};
    return list;
}

bool BookDetailTabPages::hasPage(int index)
{
    const auto& table = book_detail_tab_pages_detail::factories();
    return index >= 0 && index < int(table.size()) && bool(table[size_t(index)]);
}

QWidget* BookDetailTabPages::build(int index, AppContext& context, qint64 bookId)
{
    return hasPage(index) ? book_detail_tab_pages_detail::factories()[size_t(index)](context, bookId) : nullptr;
}
