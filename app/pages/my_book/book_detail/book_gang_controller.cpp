/*
 * Holds the rows of one outline folder in state.list and keeps them in step with the chapter
 * store. Creating, renaming and deleting write to the store first and then replace the whole list
 * through onRefresh; swap works the other way round, showing the new order before it is written.
 * Notices from the store come in through followStore, which patches listed rows in place or asks
 * for one delayed reload. The list model reads state.list directly, so a change to the list has to
 * be announced with the matching signal. Dialog and page callbacks hold a QPointer, because they
 * can run after the controller is gone.
 */
#include "app/pages/my_book/book_detail/book_gang_controller.h"

#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/crumb_path.h"
#include "app/pages/my_book/list_numbering.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/collection_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "platform/state/registry.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Status;

namespace book_gang_controller_detail {

QString formatTime(qint64 ms)
{
    return StrUtil::formatDatetimeYMDHm(QDateTime::fromMSecsSinceEpoch(ms));
}

// Lets one title serve both kinds of row: 删除大纲 for an item becomes 删除大纲分类 for a folder.
QString folderSuffix(const WriteChapterBox& row) { return row.isType ? u"分类"_s : QString(); }

} // namespace book_gang_controller_detail

BookGangController::BookGangController(PanesLookup panes, QObject* parent)
    : RvPageController(parent), _panes(std::move(panes))
{
    // The lookup is kept rather than its result: letGoOfPanes calls it each time, so an editor
    // opened or closed later is still seen correctly.
    if (!_panes)
        _panes = &OpenChapterPanes::ofOpenEditor;
    connect(&ChapterChangeNotifier::instance(), &ChapterChangeNotifier::chaptersChanged, this,
            &BookGangController::followStore);
}

bool BookGangController::setBookId(qint64 id)
{
    // The same book again keeps the path, so a tab that sets its book anew does not throw the user
    // out of the folder entered.
    if (id == bookId)
        return false;
    bookId = id;
    // Path and typeId have to name the same folder, 0 being the top level. Nothing is loaded here:
    // the list stays empty until an onRefresh follows.
    state.path = {BookGangType::root()};
    state.typeId = 0;
    state.list.clear();
    Q_EMIT rowsReordered();
    return true;
}

// Callers only need to return when this gives true, as the toast and the reload are done here.
// onRefresh reports its own read error without coming back to this method, so a store that keeps
// failing cannot start a loop.
bool BookGangController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    onRefresh();
    return true;
}

// ---- Loading -------------------------------------------------------------------------------------

void BookGangController::onRefresh()
{
    if (bookId == 0)
        return;
    auto rows = WriteChapterDao::getAllGang(bookId, state.typeId, WriteChapterDao::Text::Without);
    // A failed read keeps the rows shown before and does not raise _loads, so a reload waiting in
    // reloadSoon still gets its try.
    if (!rows.ok()) {
        RvToast::showNormal(rows.error());
        return;
    }
    // The list is replaced as a whole, so references and pointers to its former rows end here.
    state.list = std::move(rows).value();
    // Counted after the read: what the read itself stored (a repaired book id) asks no reload.
    ++_loads;
    Q_EMIT rowsLoaded();
    update();
}

void BookGangController::reloadSoon()
{
    // Several notices in one turn of the event loop share a single reload: the flag stays set
    // until the timer runs.
    if (_reloadAsked)
        return;
    _reloadAsked = true;
    // Remembers which load the notice found. If _loads is 5 now and createGang then refreshes by
    // itself, the timer finds 6 and leaves the list alone; if it still finds 5, it loads.
    const quint64 asked = _loads;
    QTimer::singleShot(0, this, [this, asked] {
        _reloadAsked = false;
        // A load since the notice already shows the store.
        if (_loads == asked)
            onRefresh();
    });
}

// Sorts each stored row into one of three cases: not listed, listed but no longer belonging here,
// or listed with new values. The first can and the second does ask for a reload; only the third is
// patched in place. The positions gathered first stay right throughout, since the list is neither
// grown nor shortened here.
void BookGangController::followStore(const ChapterChanges& changes)
{
    if (bookId == 0)
        return;
    QHash<qint64, int> listed;
    QSet<qint64> folders;
    for (int i = 0; i < state.list.size(); ++i) {
        listed.insert(state.list[i].id, i);
        if (state.list[i].isType)
            folders.insert(state.list[i].id);
    }
    bool reload = false;
    QList<int> changed;
    for (const WriteChapterBox& row : changes.stored) {
        if (!row.isGang)
            continue;
        const auto at = listed.constFind(row.id);
        // At the top level pid is 0 whatever the book, so bookId has to match as well; inside a
        // folder the pid alone decides. A row whose pid is a listed folder asks for a reload even
        // when it is deleted, because that folder's shown count may have changed.
        if (at == listed.constEnd()) {
            // A row new in this folder, or one that joined or left a listed folder (its count).
            const bool here = row.pid == state.typeId && (state.typeId != 0 || row.bookId == bookId);
            reload = reload || (!row.isDelete && here) || folders.contains(row.pid);
            continue;
        }
        WriteChapterBox& shown = state.list[*at];
        // A row that was deleted, moved or given to another book is not taken out here, as that
        // would shift the positions in listed. The reload drops it.
        if (row.isDelete || row.pid != shown.pid || row.bookId != bookId) {
            reload = true;
            continue;
        }
        // A drop's new places change nothing a row shows: those rows are not drawn again.
        const bool redraw = shown.name != row.name
                            || (!row.isType && (shown.charCount != row.charCount || shown.textCount != row.textCount));
        // Only these fields are taken over; the others, childCount among them, stay as loaded.
        // They are copied even when nothing is redrawn, so that sortIndex and version do not fall
        // behind the store.
        shown.name = row.name;
        shown.sortIndex = row.sortIndex;
        shown.version = row.version;
        shown.updateTime = row.updateTime;
        if (!row.isType) {
            shown.charCount = row.charCount;
            shown.textCount = row.textCount;
        }
        if (redraw)
            changed.append(*at);
    }
    for (qint64 id : changes.removed)
        reload = reload || listed.contains(id);
    // A reload resets the model and draws the patched rows too, so rowsChanged is needed only
    // without one.
    if (reload) {
        reloadSoon();
    } else if (!changed.isEmpty()) {
        Q_EMIT rowsChanged(changed);
        update();
    }
}

void BookGangController::addType(const QString& name, qint64 id)
{
    // The folder is entered before onRefresh, which loads whatever state.typeId names. The name
    // may also belong to a row of the list that onRefresh replaces, so it is used first.
    crumb_path::enter(state.path, state.typeId, BookGangType{id, name});
    onRefresh();
}

void BookGangController::onChangeType(int crumbIndex)
{
    if (crumb_path::goTo(state.path, state.typeId, crumbIndex))
        onRefresh();
}

// ---- New rows ------------------------------------------------------------------------------------

void BookGangController::addGang(IdCallback onAdded)
{
    RvInputDialogOptions options;
    options.placeHolder = u"请输入大纲名"_s;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyName); };
    QPointer<BookGangController> self(this);
    RvDialog::showInputDialog(
        u"新建大纲"_s,
        [self, onAdded](const QString& name) {
            if (!self)
                return;
            // createGang gives 0 when the store refused the row, and onAdded still runs then, so a
            // callback has to be ready for an id of 0.
            const qint64 id = self->createGang(name, false);
            if (onAdded)
                onAdded(id);
        },
        options);
}

void BookGangController::addGangType()
{
    RvInputDialogOptions options;
    options.placeHolder = u"请输入分类名称"_s;
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyName); };
    QPointer<BookGangController> self(this);
    RvDialog::showInputDialog(
        u"新建大纲分类"_s,
        [self](const QString& name) {
            if (self)
                self->createGang(name, true);
        },
        options);
}

qint64 BookGangController::createGang(const QString& name, bool isType)
{
    // The id is made here and not by the store, so it can be returned without reading the new row
    // back.
    const qint64 id = Tools::nanoTime();
    if (failed(WriteChapterDao::addChapter(bookId, -1, id, state.typeId, true, isType, name, QString())))
        return 0;
    onRefresh();
    return id;
}

// ---- Rename, order, details ----------------------------------------------------------------------

void BookGangController::rename(const WriteChapterBox& row)
{
    RvInputDialogOptions options;
    options.placeHolder = u"请输入名称"_s;
    options.defValue = row.name;
    QPointer<BookGangController> self(this);
    // Copied now, because row may refer into state.list, which a reload can replace while the
    // dialog is open.
    const qint64 id = row.id;
    RvDialog::showInputDialog(
        u"重命大纲"_s + book_gang_controller_detail::folderSuffix(row),
        [self, id](const QString& name) {
            if (self)
                self->storeName(id, name);
        },
        options);
}

void BookGangController::storeName(qint64 id, const QString& name)
{
    // The editor's copies take the new name from the store's notice.
    if (failed(WriteChapterDao::renameChapter(id, name)))
        return;
    onRefresh();
}

void BookGangController::swap(int from, int to)
{
    const int n = int(state.list.size());
    // A drop that moves nothing or lies outside the list ends without a signal, so orderStored
    // does not follow every call.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // The model begins its row move on this signal and ends it on rowMoved, so the list may change
    // only between the two.
    Q_EMIT rowAboutToMove(from, to);
    CollectionUtil::swap(state.list, from, to);
    Q_EMIT rowMoved(from, to);
    update();
    // A folder of thousands of rows is written while the moved row is shown already.
    WriteChapterDao::applyOrderChangesAside(
        ListNumbering::reorderChapters(state.list, ToolsClock::currentTimeMillis(), false), this,
        [this](platform::Result<QList<WriteChapterBox>> stored) {
            // The new order is already on screen. If the write failed, failed() loads the folder
            // again and so puts the stored order back.
            if (!failed(stored))
                ListNumbering::takeStored(state.list, stored.value());
            Q_EMIT orderStored();
        });
}

QString BookGangController::detailText(const WriteChapterBox& row)
{
    return u"大纲名："_s + row.name + u"\n字数："_s + QString::number(row.textCount) + u"\n字符数："_s
           + QString::number(row.charCount) + u"\n修改时间："_s
           + Tools::updateTimeText(row.updateTime, book_gang_controller_detail::formatTime(row.updateTime)) + u"\n创建时间："_s
           + book_gang_controller_detail::formatTime(row.createTime);
}

void BookGangController::showDetailInfo(const WriteChapterBox& row)
{
    RvMsgDialogOptions options;
    options.title = u"详细信息"_s;
    options.msgTextAlign = Qt::AlignLeft;
    options.btnText = u"我知道了"_s;
    RvDialog::showMsgDialog(detailText(row), options);
}

// ---- Delete --------------------------------------------------------------------------------------

void BookGangController::deleteGang(const WriteChapterBox& row, IdCallback afterDelete)
{
    QPointer<BookGangController> self(this);
    const qint64 id = row.id;
    const qint64 rows = row.childCount.value_or(0);
    if (row.isType && rows > 0) {
        // A folder with rows never leaves them under a folder that is gone: they move up a level
        // or go with it.
        QList<RvActionListData> choices{
            {u"内容移到上一级，只删除分类"_s, u"up"_s, std::nullopt, {}},
            {u"连同内容一起删除（大纲移到废纸篓）"_s, u"with"_s, QColor(0xFFF5222D), {}},
        };
        // The index follows the order of choices above: 0 lifts the rows up, anything else deletes
        // them with the folder. Changing that order means changing this test.
        RvBottomSheetManager::showActionList(
            choices,
            [self, id, afterDelete](int index, const RvActionListData&) {
                if (self)
                    self->removeFolder(id, index == 0 ? WriteChapterDao::FolderRows::LiftUp
                                                      : WriteChapterDao::FolderRows::DeleteWith,
                                       afterDelete);
            },
            u"删除大纲分类 [ "_s + row.name + u" ]：其中还有 "_s + QString::number(rows) + u" 项"_s);
        return;
    }
    RvConfirmDialogOptions options;
    options.title = u"删除大纲"_s + book_gang_controller_detail::folderSuffix(row);
    const QString what = row.isType ? u"永久删除"_s : u"移动到废纸篓"_s;
    // Taken out of row for the same reason as the id: the answer may come after the list was
    // replaced.
    const bool folder = row.isType;
    RvDialog::showConfirmDialog(
        u"确定将 [ "_s + row.name + u" ] "_s + what + u"吗？"_s,
        [self, id, folder, afterDelete] {
            if (!self)
                return;
            // An empty folder may still hold binned items: they keep a place to come back to.
            if (folder)
                self->removeFolder(id, WriteChapterDao::FolderRows::DeleteWith, afterDelete);
            else
                self->trashGang(id, afterDelete);
        },
        options);
}

void BookGangController::letGoOfPanes(const QList<qint64>& ids)
{
    // No panes means that no editor holds a row, so there is nothing to let go.
    OpenChapterPanes* open = _panes ? _panes() : nullptr;
    if (!open)
        return;
    using Pane = OpenChapterPanes::Pane;
    for (qint64 id : ids) {
        for (Pane pane : {Pane::Main, Pane::Floating, Pane::FixRight, Pane::FixLeft}) {
            if (open->chapterIdIn(pane) == id) {
                // letGo is given the chapter and not the pane, so one call per id is enough and
                // the remaining panes are skipped.
                open->letGo(id);
                break;
            }
        }
    }
}

void BookGangController::trashGang(qint64 id, IdCallback afterDelete)
{
    letGoOfPanes({id});
    // The panes were let go before the write, so a refused move leaves them that way; afterDelete
    // does not run then.
    if (failed(WriteChapterDao::moveToTrash(id)))
        return;
    onRefresh();
    if (afterDelete)
        afterDelete(id);
}

void BookGangController::removeFolder(qint64 id, WriteChapterDao::FolderRows rows, IdCallback afterDelete)
{
    // Only DeleteWith sends items away, so lifted rows may stay open in their panes. The subtree
    // is read before the folder is deleted, while its rows can still be found through it, and a
    // failed read stops before anything has changed.
    if (rows == WriteChapterDao::FolderRows::DeleteWith) {
        auto below = WriteChapterDao::getGangSubtree(id);
        if (failed(below))
            return;
        QList<qint64> items;
        // Folders are not opened in a pane, and items already in the bin need no second release.
        for (const WriteChapterBox& row : below.value())
            if (!row.isType && !row.isDelete)
                items.append(row.id);
        letGoOfPanes(items);
    }
    if (failed(WriteChapterDao::deleteGangType(id, rows)))
        return;
    // The list is loaded before afterDelete runs, so a callback that asks for a neighbour or the
    // first item gets its answer from the new rows.
    onRefresh();
    if (afterDelete)
        afterDelete(id);
}

// ---- Pages ---------------------------------------------------------------------------------------

void BookGangController::moveTo(const WriteChapterBox& row)
{
    QPointer<BookGangController> self(this);
    RouteMap::goMoveGangToPage(bookId, row.id, [self](qint64, qint64) {
        // The editor's copies take the new place from the store's notice.
        if (self)
            self->onRefresh();
    });
}

void BookGangController::sortGang()
{
    QPointer<BookGangController> self(this);
    RouteMap::goGangSortPage(bookId, state.typeId, [self] {
        if (self)
            self->onRefresh();
    });
}

void BookGangController::onChapterTap(const WriteChapterBox& row)
{
    if (row.isType) {
        // Entering the folder replaces state.list, so a row that refers into it must not be read
        // after this call.
        addType(row.name, row.id);
        return;
    }
    QPointer<BookGangController> self(this);
    RouteMap::goEditChapterPage(row.id, [self] {
        if (!self)
            return;
        self->onRefresh();
        // The detail controller may not be registered, in which case there is no header to reload.
        if (auto* detail = platform::state::Registry::instance().findOrNull<BookDetailController>())
            detail->getBookDetail();
    });
}

// ---- For the editor ------------------------------------------------------------------------------

void BookGangController::updateSelectionQty(qint64 id, qint64 charCount, qint64 textCount)
{
    QList<int> changed;
    for (int i = 0; i < state.list.size(); ++i) {
        WriteChapterBox& row = state.list[i];
        if (row.id != id || row.isType)
            continue;
        // The counts are shown, not written. When the save's notice later brings the same numbers,
        // followStore finds no difference and does not draw the row again.
        row.charCount = charCount;
        row.textCount = textCount;
        changed.append(i);
    }
    Q_EMIT rowsChanged(changed);
    update();
}

QList<qint64> BookGangController::itemIds() const
{
    QList<qint64> ids;
    for (const WriteChapterBox& row : state.list)
        if (!row.isType)
            ids.append(row.id);
    return ids;
}

std::optional<qint64> BookGangController::findNextGangId(qint64 id) const
{
    const QList<qint64> items = itemIds();
    // With items 11, 12 and 13, the id 12 gives 13, 13 gives nothing and an unlisted 99 gives 11.
    // Ruling out the last item here keeps at + 1 below inside the list.
    if (items.isEmpty() || items.last() == id)
        return std::nullopt;
    const qsizetype at = items.indexOf(id);
    return at < 0 ? items.first() : items.at(at + 1);
}

std::optional<qint64> BookGangController::findLastGangId(qint64 id) const
{
    const QList<qint64> items = itemIds();
    const qsizetype at = items.indexOf(id);
    // Covers both -1 for an id not listed and 0 for the first item: of 11, 12 and 13, only 12 and
    // 13 have an item before them.
    if (at <= 0)
        return std::nullopt;
    return items.at(at - 1);
}

std::optional<qint64> BookGangController::firstItemId() const
{
    const QList<qint64> items = itemIds();
    return items.isEmpty() ? std::nullopt : std::optional<qint64>(items.first());
}
