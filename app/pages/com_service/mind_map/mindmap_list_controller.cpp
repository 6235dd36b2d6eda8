/*
 * Drives a list of mind maps grouped into categories, one book at a time. Commands open a dialog
 * whose callback runs a method returning a Status; that method writes through the DAOs and, on
 * success, reloads with refreshOnlyMap(). Errors reach the user through failed() or go back to the
 * dialog that asked. The page's data lives in state, and reloading replaces its lists, so
 * callbacks hold copies of the category or map they work on.
 */
#include "app/pages/com_service/mind_map/mindmap_list_controller.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/pages/com_service/mind_map/mind_map_copy.h"
#include "app/pages/my_book/book_detail/category_list_parts.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/widgets/name_remark_dialog.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Status;


MindmapListController::MindmapListController(std::optional<qint64> bookId, QObject* parent)
    : RvPageController(parent)
{
    // An explicit book wins over the last one stored; with neither, the id is 0, which stands for
    // maps linked to no book. Nothing is loaded until a refresh.
    state.bookId = bookId.value_or(RvSpUtil::getInt(kLastBookKey, 0));
}

// The selected category is remembered per book: book 12 uses "12_select_mindmap_type_id".
QString MindmapListController::typeKey(qint64 id) { return QString::number(id) + u"_select_mindmap_type_id"_s; }

// Shows the error and reloads, so the lists return to what is stored, for instance after a reorder
// that could not be saved. True tells the caller to stop; callers with nothing left to do ignore
// it.
bool MindmapListController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    refreshOnlyMap();
    return true;
}

void MindmapListController::setBookId(qint64 id)
{
    // Both are compared because selectBook() itself sets only selectedBook, so bookId alone may
    // not name the book on show.
    if (id == state.bookId && (!state.selectedBook || state.selectedBook->id == id))
        return;
    state.bookId = id;
    state.selectedBook.reset();
    // Only empties the lists, so the former book's entries do not linger. Nothing is loaded or
    // repainted here; the caller follows up with refreshData().
    state.types.clear();
    state.maps.clear();
    state.selectedTypeId = 0;
}

void MindmapListController::refreshData()
{
    if (Status loaded = ChooseBookDropView::loadChoice(state.books, state.selectedBook, state.bookId); !loaded.ok()) {
        RvToast::showNormal(loaded.error());
        return;
    }
    // Told not to update, so that the single update() below covers books, categories and maps, and
    // still runs when this reload stops at an error.
    refreshOnlyMap(false);
    update();
}

void MindmapListController::refreshOnlyMap(bool needUpdate)
{
    const qint64 bookId = state.currentBookId();
    auto types = MindMapTypeDao::getAllByBookId(bookId);
    if (!types.ok()) {
        RvToast::showNormal(types.error());
        return;
    }
    state.types = std::move(types).value();
    // Categories come first because the query for maps needs the id that is settled here for this
    // book.
    const qint64 selected = category_list::markSelected(state.types, typeKey(bookId));
    state.selectedTypeId = selected;
    auto maps = MindMapDao::getAllByBookIdAndTypeId(bookId, selected, state.searchText);
    if (!maps.ok()) {
        RvToast::showNormal(maps.error());
        return;
    }
    state.maps = std::move(maps).value();
    if (needUpdate)
        update();
}

void MindmapListController::selectBook(const std::optional<WriteBookBox>& book)
{
    state.selectedBook = book;
    // Clearing the choice leaves the last stored book as it was.
    if (book)
        platform::ignoreResult(RvSpUtil::setInt(kLastBookKey, book->id),
                               "the list only reopens on another book when this is not stored");
    refreshData();
}

void MindmapListController::setSearchText(const QString& text)
{
    state.searchText = text;
    refreshData();
}

void MindmapListController::startSearch()
{
    state.searchText.clear();
    state.searchMode = true;
    update();
}

void MindmapListController::cancelSearch()
{
    state.searchMode = false;
    state.searchText.clear();
    // The maps on show may still be filtered by the old text, so they are read again without it.
    refreshOnlyMap();
}

// ---- Categories -----------------------------------------------------------------------------------

void MindmapListController::selectType(const MindMapTypeBox& type)
{
    // Choosing the category that is already selected opens it for editing.
    if (type.id == state.selectedTypeId) {
        editMindMapType(type);
        return;
    }
    // state is not changed directly: the choice is stored under the book's key and the reload
    // picks it up from there. If storing fails, the selection does not move.
    if (failed(RvSpUtil::setInt(typeKey(state.currentBookId()), type.id)))
        return;
    refreshData();
}

void MindmapListController::swapType(int from, int to)
{
    // The result is not needed; failed() is called for its message and the reload that restores
    // the stored order.
    failed(category_list::reorder(state.types, from, to, *this, &MindMapTypeDao::putAll));
}

void MindmapListController::addMindMapType()
{
    category_list::askTypeName(u"新建思维导图分类"_s, QString(), this,
                               [this](const QString& name) { failed(createType(name)); });
}

Status MindmapListController::createType(const QString& name)
{
    const qint64 bookId = state.currentBookId();
    auto id = MindMapTypeDao::add(name, bookId);
    if (!id.ok())
        return category_list::statusOf(id);
    // The maps of this book that have no category join it; another book's stay where they are.
    auto live = MindMapDao::getAllByTypeId();
    if (!live.ok())
        return category_list::statusOf(live);
    QList<MindMapBox> adopted;
    const qint64 now = ToolsClock::currentTimeMillis();
    for (MindMapBox map : live.value()) {
        // The query is not given a book, so the filter has to be applied here.
        if (map.bookId != bookId)
            continue;
        map.typeId = id.value();
        map.updateTime = now;
        adopted.append(map);
    }
    // With no map to adopt, the write is skipped and only the reload remains.
    if (!adopted.isEmpty())
        if (Status stored = MindMapDao::putAll(adopted); !stored.ok())
            return stored;
    refreshOnlyMap();
    return Status::success();
}

void MindmapListController::editMindMapType(const MindMapTypeBox& type)
{
    // The type is captured by value: the reference may point into state.types, which a reload
    // replaces before the callback runs.
    category_list::askTypeName(u"编辑思维导图分类"_s, type.name, this,
                               [this, type](const QString& name) { failed(renameType(type, name)); });
}

Status MindmapListController::renameType(MindMapTypeBox type, const QString& name)
{
    return category_list::storeChanged(
        type, [&name](MindMapTypeBox& t) { t.name = name; }, &MindMapTypeDao::update, [this] { refreshOnlyMap(); });
}

void MindmapListController::deleteMindMapType(const MindMapTypeBox& type)
{
    // Only the id is captured, as the removal needs nothing else from the category.
    category_list::confirm(u"删除思维导图分类"_s, u"该分类下的思维导图也会一起删除，确定删除该思维导图分类吗？"_s, this,
                           [this, id = type.id] { failed(removeType(id)); });
}

Status MindmapListController::removeType(qint64 typeId)
{
    return category_list::reloadAfter(MindMapTypeDao::remove(typeId), [this] { refreshOnlyMap(); });
}

// ---- Maps -----------------------------------------------------------------------------------------

void MindmapListController::addMindMap()
{
    // createMap() files the map under the selected category, so one has to exist; the first
    // callback is the way to add it.
    category_list::addRecord(!state.types.isEmpty(), u"思维导图"_s, this, [this] { addMindMapType(); },
                             [this](const QString& name, const QString& remark) { return createMap(name, remark); });
}

Status MindmapListController::createMap(const QString& name, const QString& remark)
{
    // The remark is passed before the name. Both are QString, so swapping them would still
    // compile.
    return category_list::reloadAfter(MindMapDao::add(state.currentBookId(), remark, name, state.selectedTypeId),
                                      [this] { refreshOnlyMap(); });
}

void MindmapListController::editMindMap(const MindMapBox& map)
{
    // The callback returns its Status to the dialog rather than passing it to failed(), so an
    // error there causes no reload.
    NameRemarkDialog::show(u"重命名思维导图"_s, map.title, map.remark.value_or(QString()), this,
                           [this, map](const QString& name, const QString& remark) { return renameMap(map, name, remark); });
}

Status MindmapListController::renameMap(MindMapBox map, const QString& name, const QString& remark)
{
    return category_list::storeChanged(
        map,
        [&](MindMapBox& m) {
            m.title = name;
            // The field is optional, but the dialog supplies a string: a map without a remark ends
            // up with an empty one instead of none.
            m.remark = remark;
        },
        &MindMapDao::update, [this] { refreshOnlyMap(); });
}

void MindmapListController::swapMindMap(int from, int to)
{
    // Exactly the maps shown are stored.
    failed(category_list::reorder(state.maps, from, to, *this, &MindMapDao::putAll));
}

void MindmapListController::moveTo(const MindMapBox& map)
{
    category_list::chooseType<MindMapTypeBox>(
        state.types, this, [this, map](const MindMapTypeBox& type) { failed(setType(map, type.id)); });
}

Status MindmapListController::setType(MindMapBox map, qint64 typeId)
{
    // Changes the category within the same book, so the nodes, which carry only the book's id,
    // need no update.
    return category_list::storeChanged(
        map, [typeId](MindMapBox& m) { m.typeId = typeId; }, &MindMapDao::update, [this] { refreshOnlyMap(); });
}

void MindmapListController::moveIntoCategoryOf(const MindMapBox& map, qint64 bookId, const QString& bookName,
                                               const QString& noneText)
{
    // The target book's categories are queried afresh, since state.types holds those of the book
    // on show.
    category_list::intoOneOf<MindMapTypeBox>(
        MindMapTypeDao::getAllByBookId(bookId), noneText, this, [this, map, bookId, bookName](const MindMapTypeBox& type) {
            failed(restoreToType(map, type.id, type.name, bookId, bookName));
        });
}

void MindmapListController::moveToBook(const MindMapBox& map)
{
    // A map already outside any book has only one kind of move left, so the list with both choices
    // is skipped.
    if (map.bookId == 0) {
        chooseBookToMoveBook(map);
        return;
    }
    // This dialog is not given the controller as its owner, so the callback checks that the
    // controller still exists.
    QPointer<MindmapListController> self(this);
    RvDialog::showListDialog(
        QVariantList{u"移动到“未关联作品”"_s, u"选择并移动到作品"_s}, [self, map](int index, const QVariant&) {
            if (!self)
                return;
            if (index == 0)
                self->moveIntoCategoryOf(map, 0, kNoBook,
                                         u"“未关联作品”下没有思维导图分类，请先选中“未关联作品”并新建分类"_s);
            else
                self->chooseBookToMoveBook(map);
        });
}

void MindmapListController::chooseBookToMoveBook(const MindMapBox& map)
{
    category_list::intoBookOfChoice<MindMapTypeBox>(
        this, u"思维导图"_s, &MindMapTypeDao::getAllByBookId,
        [this, map](const WriteBookBox& book, const MindMapTypeBox& type) {
            failed(restoreToType(map, type.id, type.name, book.id, book.name));
        });
}

// Moves a map and its nodes to a category of another book. Clearing isDelete lets the same method
// bring a map back from the recycle bin.
Status MindmapListController::restoreToType(MindMapBox map, qint64 typeId, const QString& typeName, qint64 toBookId,
                                            const QString& bookName)
{
    const qint64 now = ToolsClock::currentTimeMillis();
    map.typeId = typeId;
    map.isDelete = 0;
    map.bookId = toBookId;
    map.updateTime = now;
    // Read before anything is written, so a failure here leaves both the map and its nodes as they
    // were.
    auto nodes = MindMapNodeDao::getAllByMindMapId(map.id);
    if (!nodes.ok())
        return category_list::statusOf(nodes);
    QList<MindMapNodeBox> carried = std::move(nodes).value();
    // Each node holds its own book id and has to follow the map; one timestamp serves the map and
    // all nodes.
    for (MindMapNodeBox& node : carried) {
        node.bookId = toBookId;
        node.updateTime = now;
    }
    // Map and nodes are written in one transaction, because a map in the new book with nodes still
    // in the old one would be inconsistent.
    const Status stored = dao::inTransaction([&]() -> Status {
        if (Status s = MindMapDao::update(map); !s.ok())
            return s;
        return carried.isEmpty() ? Status::success() : MindMapNodeDao::putAll(carried);
    });
    if (!stored.ok())
        return stored;
    RvToast::showSuccess(u"已移动到《"_s + bookName + u"》作品的“"_s + typeName + u"”分类"_s);
    refreshOnlyMap();
    return Status::success();
}

void MindmapListController::copyToNew(const MindMapBox& map)
{
    // The suggested name is the title with a suffix: "Plot" becomes "Plot(1)".
    NameRemarkDialog::show(u"复制思维导图为副本"_s, map.title + u"(1)"_s, map.remark.value_or(QString()), this,
                           [this, map](const QString& name, const QString& remark) {
                               return category_list::statusOf(copyMap(map, name, remark));
                           });
}

platform::Result<MindMapBox> MindmapListController::copyMap(const MindMapBox& source, const QString& name,
                                                            const QString& remark)
{
    using Out = platform::Result<MindMapBox>;
    auto copied = MindMapCopy::copyToNew(source, name, remark);
    if (!copied.ok())
        return Out::failure(copied.error());
    // Success with an empty value is a separate outcome: nothing was copied because there is no
    // root node. It becomes a failure here so that the dialog has a message to show.
    if (!copied.value())
        return Out::failure(u"该思维导图没有根节点，无法复制"_s);
    refreshOnlyMap();
    return *copied.value();
}

void MindmapListController::deleteMindMap(const MindMapBox& map)
{
    category_list::confirm(u"移动到废纸篓"_s, u"确定将该思维导图移动到废纸篓吗？"_s, this,
                           [this, map] { failed(trashMap(map)); });
}

Status MindmapListController::trashMap(const MindMapBox& map)
{
    // Nodes trashed before go for good first, so a restore brings back exactly the live ones.
    if (Status cleared = MindMapNodeDao::deleteLogicDeletedOf(map.id); !cleared.ok())
        return cleared;
    // Reached only when the clearing succeeded; otherwise the map itself stays where it is.
    return category_list::reloadAfter(MindMapDao::remove(map), [this] { refreshOnlyMap(); });
}

void MindmapListController::goMindMapDetails(const MindMapBox& map)
{
    QPointer<MindmapListController> self(this);
    // The callback can run after this controller is gone, hence the guarded pointer; the reload
    // picks up changes made on the detail page.
    RouteMap::goMindMapPage(map, [self] {
        if (self)
            self->refreshOnlyMap();
    });
}
