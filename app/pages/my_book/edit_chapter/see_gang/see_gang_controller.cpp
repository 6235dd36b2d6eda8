/*
 * Fills the state of a list page and an item page from the book and chapter tables. In the list, a
 * change of folder or search text first goes into the state and then through onRefresh(), which
 * chooses its query from that state. The item page reads its data once at the start.
 */
#include "app/pages/my_book/edit_chapter/see_gang/see_gang_controller.h"

#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/crumb_path.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

SeeGangController::SeeGangController(qint64 bookId, QObject* parent) : RvPageController(parent)
{
    state.bookId = bookId;
}

void SeeGangController::onInit()
{
    onRefresh();
}

void SeeGangController::onRefresh()
{
    auto book = WriteBookDao::getBookById(state.bookId);
    // A failed read and an absent book both leave the name empty, without a message.
    state.bookName = book.ok() && book.value() ? std::optional<QString>(book.value()->name) : std::nullopt;
    // A search covers the book without regard to the open folder; folderId is kept, so clearing
    // the text returns to that folder.
    auto entries = state.searchText.isEmpty() ? WriteChapterDao::getAllGang(state.bookId, state.folderId)
                                              : WriteChapterDao::getAllGangSearch(state.bookId, state.searchText);
    // On a failed read the previous entries stay in the list beneath the message.
    if (entries.ok())
        state.entries = std::move(entries).value();
    else
        RvToast::showNormal(entries.error());
    update();
}

void SeeGangController::onChapterTap(const WriteChapterBox& entry)
{
    if (entry.isType) {
        addType(entry.name, entry.id);
        return;
    }
    QPointer<SeeGangController> self(this);
    RouteMap::goSeeGangDetailPage(entry.id, [self] {
        if (self)
            self->onRefresh();
    });
}

void SeeGangController::addType(const QString& name, qint64 id)
{
    crumb_path::enter(state.path, state.folderId, BookGangType{id, name});
    onRefresh();
}

void SeeGangController::onChangeType(int crumbIndex)
{
    // The list is read again only when goTo() reports true.
    if (crumb_path::goTo(state.path, state.folderId, crumbIndex))
        onRefresh();
}

void SeeGangController::startSearch()
{
    // Only the title bar changes here; the search text is the same, so no query is needed.
    state.mode = TitleBarShowMode::search;
    update();
}

void SeeGangController::search(const QString& text)
{
    state.searchText = text;
    onRefresh();
}

void SeeGangController::cancelSearch()
{
    // The mode is set first because the update() at the end of the refresh that search() starts
    // publishes it too. The empty text brings back the folder listing.
    state.mode = TitleBarShowMode::normal;
    search(QString());
}

SeeGangDetailController::SeeGangDetailController(qint64 chapterId, QObject* parent)
    : RvPageController(parent), _chapterId(chapterId)
{
}

void SeeGangDetailController::onInit()
{
    state.countType = WriteSpUtil::getTextCountShowType();
    // countType must be set before this call, which picks the count to show by it.
    initData();
    state.look = editor_text_look::PageLook::fromPreferences(ThemeUtils::isDarkMode());
    update();
}

void SeeGangDetailController::initData()
{
    auto read = WriteChapterDao::getChapterById(_chapterId);
    // item and countText stay as they were; onInit() still loads the look and updates the page.
    if (!read.ok() || !read.value()) {
        RvToast::showNormal(kMissing);
        return;
    }
    state.item = std::move(read).value();
    // Type 1 shows charCount, any other value textCount: a charCount of 1200 under type 1 gives
    // "1200字".
    state.countText = QString::number(state.countType == 1 ? state.item->charCount : state.item->textCount) +
                      QStringLiteral("字");
}
