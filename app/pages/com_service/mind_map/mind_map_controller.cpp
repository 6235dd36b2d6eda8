/*
 * Keeps the tree of one mind map in memory and carries its changes to the database. Edited nodes
 * wait in a list with one timer each; a timer that fires, a reload, a restore, a final deletion or
 * the closing of the page writes them. Deleting and restoring instead mark the shared nodes in
 * place and store the collected subtree at once in one transaction. Database errors end as toasts
 * through one helper. Callbacks of dialogs and pickers hold weak pointers, since the page may be
 * gone when they run.
 */
#include "app/pages/com_service/mind_map/mind_map_controller.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/tables/write_book_box.h"
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "app/pages/com_service/mind_map/mind_map_tree.h"
#include "app/pages/com_service/recycle_bin/restore_type_choice.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Status;

namespace mind_map_controller_cpp {

const QStringList kHelpLines{
    u"1. [新建节点]：鼠标移动到上级节点上，左键点击加号新建节点"_s,
    u"2. [编辑节点]：鼠标左键点击目标节点"_s,
    u"3. [修改默认样式]：点击右上角设置修改默认配置"_s,
    u"4. [修改单个节点样式]：鼠标右键目标节点"_s,
    u"5. [删除节点]：鼠标右键点击目标节点，点击删除菜单"_s,
    u"6. [跨级移动节点]：鼠标左键拖拽目标节点的中心点到另一个节点内"_s,
    u"7. [同级节点排序]：鼠标左键拖拽目标节点到同级节点的上方或下方"_s,
    u"8. [整体移动]：鼠标左键拖拽空白区域"_s,
    u"9. [放大缩小]：鼠标滚轮滚动"_s,
    u"10. [重点标记]：使用[ ]包裹起来的内容会标红显示"_s,
};

// Picks one of the categories of a book: none → the toast, one → it, several → the choice dialog.
// Nothing once the context is gone.
void chooseCategory(QObject* context, qint64 bookId, const QString& noneToast,
                    std::function<void(qint64 typeId, qint64 bookId)> chosen)
{
    QPointer<QObject> guard(context);
    chooseRestoreType(restoreTypesOf(MindMapTypeDao::getAllByBookId(bookId)), noneToast, [guard, bookId, chosen](qint64 typeId) {
        if (guard)
            chosen(typeId, bookId);
    });
}

} // namespace mind_map_controller_cpp

using namespace mind_map_controller_cpp;

QColor MindMapState::bgColor() const
{
    const RvCommonThemeConfig common = RvThemeManager::getCommonConfig();
    const QColor accent = QColor::fromRgba(common.accentColor.value_or(ThemeUtils::getLightColor()));
    // The fallback 0xFFFFFFFF is opaque white in ARGB order, used when the theme sets no card
    // colour.
    const QColor card = QColor::fromRgba(common.cardBgColor.value_or(0xFFFFFFFF));
    return ThemeUtils::isDarkMode() ? card : accent;
}

// Makes the opposite choice from bgColor out of the same two colours, so a change to either method
// has to be mirrored in the other to keep the text readable.
QColor MindMapState::borderTextColor() const
{
    const RvCommonThemeConfig common = RvThemeManager::getCommonConfig();
    const QColor accent = QColor::fromRgba(common.accentColor.value_or(ThemeUtils::getLightColor()));
    const QColor card = QColor::fromRgba(common.cardBgColor.value_or(0xFFFFFFFF));
    return ThemeUtils::isDarkMode() ? accent : card;
}

MindMapController::MindMapController(std::optional<MindMapBox> map, bool fromTrash, QObject* parent)
    : RvPageController(parent)
{
    state.map = std::move(map);
    state.fromTrash = fromTrash;
}

QString MindMapController::title() const { return state.map ? state.map->title : QString(); }

// Turns a status into a yes or no and shows the error on the way. Callers with nothing left to do
// ignore the answer; deleteForever uses it to stop before its success toast.
bool MindMapController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    return true;
}

void MindMapController::onReady()
{
    refreshData();
    // A flag that was never written reads as true, so the help also opens on the very first run.
    // The zero-delay timer puts the dialog off until onReady has returned to the event loop, and
    // isClosed covers a page that was closed in between while its object still exists.
    if (RvSpUtil::getBool(kFirstKey, true)) {
        QPointer<MindMapController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->isClosed())
                self->showWhy();
        });
    }
}

void MindMapController::onClose()
{
    // Must come before the base class closes the page: the timers are children of this object, and
    // a save still waiting would be lost with them.
    flushPendingSaves();
    RvPageController::onClose();
}

void MindMapController::refreshData(bool needUpdate)
{
    if (!state.map)
        return;
    // The saves still waiting hold nodes of the tree shown so far: stored first, so the tree
    // loaded now has them.
    flushPendingSaves();
    auto root = MindMapNodeDao::getRootNode(state.map->rootNodeId, state.fromTrash);
    // On a failed load the old tree stays in the state and on screen.
    if (!root.ok()) {
        RvToast::showNormal(root.error());
        return;
    }
    state.root = std::move(root).value();
    if (needUpdate)
        update();
}

// The entry shares ownership of the node, and its timer doubles as the key by which runPending
// finds it. Calls are not merged: two for one node at 0 ms and 40 ms save at 100 ms and 140 ms,
// the first already with any change made up to then.
void MindMapController::delaySaveNode(const NodePtr& node, bool withChildren)
{
    if (!node)
        return;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kSaveDelayMs);
    _pending.push_back(PendingSave{node, withChildren, timer});
    connect(timer, &QTimer::timeout, this, [this, timer] { runPending(timer); });
    timer->start();
}

void MindMapController::runPending(QTimer* timer)
{
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->timer != timer)
            continue;
        // Copied because erasing destroys the list entry. The entry leaves the list before the
        // save, so a flush cannot make the same save again, and the timer is deleted later because
        // its own timeout signal is still being delivered.
        const PendingSave pending = *it;
        _pending.erase(it);
        timer->deleteLater();
        failed(save(pending));
        return;
    }
}

void MindMapController::flushPendingSaves()
{
    // Swapping empties the member list before anything is written, so a second flush finds nothing
    // to do. All timers are stopped before the first save, and one failing save does not keep the
    // rest from being tried.
    std::list<PendingSave> due;
    due.swap(_pending);
    for (const PendingSave& pending : due) {
        pending.timer->stop();
        pending.timer->deleteLater();
    }
    for (const PendingSave& pending : due)
        failed(save(pending));
}

// Writes the node and, on request, its direct children under one timestamp and in one transaction.
// Deeper descendants are not written: a node with 3 children, each with 2 of its own, stores 4
// rows and not 10.
Status MindMapController::save(const PendingSave& pending)
{
    const qint64 now = ToolsClock::currentTimeMillis();
    pending.node->updateTime = now;
    return dao::inTransaction([&]() -> Status {
        TRY(MindMapNodeDao::update(pending.node.get()));
        if (!pending.withChildren)
            return Status::success();
        QList<MindMapNodeBox> children;
        for (const NodePtr& child : pending.node->children) {
            if (!child)
                continue;
            child->updateTime = now;
            children.append(*child);
        }
        return MindMapNodeDao::putAll(children);
    });
}

// Marks the nodes in memory first and then stores them. A save of this node that is still waiting
// holds the same object, so when it runs later it writes isDelete as 1 too and does not bring the
// node back.
void MindMapController::delNode(const NodePtr& node)
{
    if (!node)
        return;
    const qint64 now = ToolsClock::currentTimeMillis();
    node->isDelete = 1;
    node->updateTime = now;
    MindMapTree::markChildrenDeleted(node, now);
    const QList<NodePtr> descendants = MindMapTree::collectChildren(node);
    failed(dao::inTransaction([&]() -> Status {
        TRY(MindMapNodeDao::update(node.get()));
        QList<MindMapNodeBox> rows;
        rows.reserve(descendants.size());
        for (const NodePtr& child : descendants)
            rows.append(*child);
        return MindMapNodeDao::putAll(rows);
    }));
}

void MindMapController::chooseRestoreTarget(QObject* context,
                                            std::function<void(qint64 typeId, qint64 bookId)> chosen)
{
    QPointer<QObject> guard(context);
    RvDialog::showListDialog(QVariantList{u"不关联作品"_s, u"关联作品"_s}, [guard, chosen](int index, const QVariant&) {
        if (!guard)
            return;
        // Book 0 stands for maps without a book. The other entry goes through the book picker, and
        // the context is checked again after each step because the user may leave the page
        // meanwhile.
        if (index == 0) {
            chooseCategory(guard, 0, u"未关联作品没有思维导图分类，请先新建分类"_s, chosen);
            return;
        }
        RouteMap::goChooseBookPage([guard, chosen](const WriteBookBox& book) {
            if (guard)
                chooseCategory(guard, book.id, u"该作品没有思维导图分类，请先新建分类"_s, chosen);
        });
    });
}

Status MindMapController::restoreMapToType(const MindMapBox& map, const NodePtr& root, qint64 typeId, qint64 bookId)
{
    const qint64 now = ToolsClock::currentTimeMillis();
    // The map is changed on a copy, leaving the caller's record as it was, while the nodes below
    // are changed in place before the transaction starts. Without a root the row list stays empty
    // and just the map is stored.
    MindMapBox restored = map;
    restored.typeId = typeId;
    restored.isDelete = 0;
    restored.bookId = bookId;
    restored.updateTime = now;
    QList<MindMapNodeBox> rows;
    if (root) {
        root->isDelete = 0;
        root->bookId = bookId;
        root->updateTime = now;
        MindMapTree::markChildrenNotDeleted(root, bookId, now);
        rows.append(*root);
        for (const NodePtr& child : MindMapTree::collectChildren(root))
            rows.append(*child);
    }
    return dao::inTransaction([&]() -> Status {
        TRY(MindMapDao::update(restored));
        return MindMapNodeDao::putAll(rows);
    });
}

void MindMapController::restoreTo()
{
    if (!state.map)
        return;
    QPointer<MindMapController> self(this);
    chooseRestoreTarget(this, [self](qint64 typeId, qint64 bookId) {
        if (self)
            self->failed(self->restoreToType(typeId, bookId));
    });
}

Status MindMapController::restoreToType(qint64 typeId, qint64 bookId)
{
    if (!state.map)
        return Status::success();
    // Edits still waiting are stored first, so no timer is left to fire after the restored rows
    // are written. The state's map takes the new values only once the transaction has succeeded.
    flushPendingSaves();
    TRY(restoreMapToType(*state.map, state.root, typeId, bookId));
    state.map->typeId = typeId;
    state.map->isDelete = 0;
    state.map->bookId = bookId;
    if (!state.root)
        return Status::success();
    if (closePage)
        closePage(true);
    RvToast::showSuccess(u"恢复成功"_s);
    return Status::success();
}

void MindMapController::deleteForever()
{
    if (!state.map)
        return;
    QPointer<MindMapController> self(this);
    RvConfirmDialogOptions options;
    options.title = kDeleteForeverTitle;
    RvDialog::showConfirmDialog(
        kDeleteForeverMessage,
        [self] {
            if (!self || !self->state.map)
                return;
            // The waiting saves go first; a timer firing after the deletion would try to write
            // nodes of a map that is already gone. The page closes only when the deletion
            // succeeded.
            self->flushPendingSaves();
            if (self->failed(MindMapDao::deleteForever(*self->state.map)))
                return;
            RvToast::showSuccess(u"删除成功"_s);
            if (self->closePage)
                self->closePage(true);
        },
        options);
}

void MindMapController::copyToTxt()
{
    Tools::copyString(MindMapTree::exportMindMapToIndentedText(state.root.get()));
    RvToast::showSuccess(u"已复制到剪贴板"_s);
}

void MindMapController::exportImg()
{
    // The export needs the tree and both drawing callbacks, which the page supplies; until then
    // the call does nothing.
    if (!state.root || !drawing.layout || !drawing.render)
        return;
    MindMapExport::exportImg(state.root, state.map ? state.map->title : QString(), this, drawing);
}

void MindMapController::showWhy()
{
    RvMsgDialogOptions options;
    options.title = u"思维导图操作说明"_s;
    options.msgTextAlign = Qt::AlignLeft;
    // The flag is cleared in the button's callback and not when the dialog opens.
    options.onBtnTap = [] {
        platform::ignoreResult(RvSpUtil::setBool(kFirstKey, false),
                               "the help shows once more at the next opening when the flag cannot be written");
    };
    RvDialog::showMsgDialog(kHelpLines.join(u'\n'), options);
}

void MindMapController::showSetting()
{
    // Loads the styles for the theme in use now, before the drawer opens.
    MindMapStyleConfig::instance().load(ThemeUtils::isDarkMode());
    if (openSettings)
        openSettings();
}

void MindMapController::locationCenter()
{
    // The canvas reacts to a changed version, so the step from 1 to 2 is what centres the map; the
    // number itself carries no other meaning.
    ++state.version;
    update();
    RvToast::showNormal(u"已回到中心位置"_s);
}

void MindMapController::updateDateMode(int mode)
{
    if (mode == state.mode)
        return;
    state.mode = mode;
    update();
}
