/*
 * Loads the rows of the recent-edits page and leads from a row to the editor or the book's detail
 * page. The loads all end in search(), which stores its text before it queries, so a refresh, such
 * as the one on the way back from a pushed page, repeats the search last asked for.
 */
#include "app/pages/recent_edit/recent_edit_controller.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/router/route_map.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>

using namespace Qt::StringLiterals;

RecentEditController::RecentEditController(QObject* parent) : RvPageController(parent) {}

void RecentEditController::onInit()
{
    search(QString());
}

void RecentEditController::onClose()
{
    stopRotate();
    RvPageController::onClose();
}

void RecentEditController::search(const QString& text)
{
    state.searchText = text;
    auto rows = WriteChapterDao::getRecentEdit(text);
    // A failed query leaves the rows shown before in place and reports the error; the text is
    // already stored, so the next refresh tries it again.
    if (rows.ok())
        state.recentList = std::move(rows).value();
    else
        RvToast::showNormal(rows.error());
    update();
}

void RecentEditController::onRefresh()
{
    search(state.searchText);
}

void RecentEditController::startSearch()
{
    state.showMode = TitleBarShowMode::search;
    update();
}

void RecentEditController::cancelSearch()
{
    state.showMode = TitleBarShowMode::normal;
    search(QString());
}

void RecentEditController::openRow(const WriteChapterBox& row)
{
    // The controller can be destroyed while the pushed page is open; the guarded pointer is then
    // null and the return does nothing.
    QPointer<RecentEditController> self(this);
    RouteMap::goEditChapterPage(
        row.id,
        [self] {
            if (self)
                self->onRefresh();
        },
        std::nullopt, state.searchText);
}

void RecentEditController::openBookDetail(const WriteChapterBox& row)
{
    QPointer<RecentEditController> self(this);
    RouteMap::goBookDetailPage(row.bookId, [self] {
        if (self)
            self->onRefresh();
    });
}

QString RecentEditController::pathText(const WriteChapterBox& row)
{
    // A row whose book or volume record is gone comes without its name; the place stays empty.
    QString path = u"《"_s + row.bookName.value_or(QString()) + u"》/ "_s;
    if (!row.isGang)
        path += row.juanName.value_or(QString()) + u" /"_s;
    return path + u' ' + row.name;
}
