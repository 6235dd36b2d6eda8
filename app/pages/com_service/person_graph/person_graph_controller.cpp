/*
 * Keeps the edited graph in `state`, changes it there first and writes it to the database
 * afterwards. Moves and pans only note what is pending and restart a timer; when it fires, the
 * rows are taken from `state` as they are then, so positions passed through within the delay are
 * not stored. Closing the page stores what still waits, while restoring and permanent deletion
 * write at once and close the page only on success. Presses are read against `connectingNode`,
 * which decides whether they add a person, start a link or end one.
 */
#include "app/pages/com_service/person_graph/person_graph_controller.h"

#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/pages/com_service/person_graph/relation_geometry.h"
#include "app/pages/com_service/recycle_bin/planning_trash.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QPointer>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;
using platform::Status;
namespace geo = relation_geometry;

const QStringList PersonGraphController::colors{
    u"#FF5E96F7"_s, u"#FF8578F6"_s, u"#FF70C497"_s, u"#FFF3AC54"_s, u"#FFED666B"_s, u"#FFBBBBBB"_s, u"#FF8D3F45"_s,
    u"#FF2E6C8E"_s, u"#FF9C1F5E"_s, u"#FF56B2D6"_s, u"#FF30B76A"_s, u"#FF1E90FF"_s, u"#FFFF69B4"_s, u"#FF228B22"_s,
    u"#FFFF8C00"_s, u"#FF8A2BE2"_s, u"#FF00CED1"_s, u"#FFDA70D6"_s, u"#FFCD5C5C"_s, u"#FF4682B4"_s,
};

PersonGraphController::PersonGraphController(std::optional<RelationBox> relation, bool fromTrash, QObject* parent)
    : RvPageController(parent)
{
    state.relation = std::move(relation);
    state.fromTrash = fromTrash;
    state.snapEnabled = RvSpUtil::getBool(kSnapKey, true);
    // Single shot makes a burst of changes end in one write instead of one every interval.
    // Separate timers keep the moving of persons from putting off the saving of a pan.
    for (QTimer* timer : {&_mapSaveTimer, &_nodeSaveTimer, &_linkSaveTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(kSaveDelayMs);
    }
    connect(&_mapSaveTimer, &QTimer::timeout, this, &PersonGraphController::storePendingMap);
    connect(&_nodeSaveTimer, &QTimer::timeout, this, &PersonGraphController::storePendingNodes);
    connect(&_linkSaveTimer, &QTimer::timeout, this, &PersonGraphController::storePendingLinks);
}

void PersonGraphController::onReady()
{
    refreshData();
    if (state.relation && RvSpUtil::getBool(kFirstKey, true)) {
        QPointer<PersonGraphController> self(this);
        // The zero timer opens the help from the event loop, after onReady has returned.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->showOptDesc();
        });
    }
}

void PersonGraphController::onClose()
{
    // Pending changes must be stored while `state` still exists. The hint sits in the global
    // overlay, not in the page, so it has to be dismissed here or it could outlast the page.
    flushPendingSaves();
    if (_hint)
        _hint->dismiss();
    RvPageController::onClose();
}

// Shows the error and returns true on failure, so that a caller can stop with `if (failed(...))
// return;`. Where the result is ignored, the change in memory stands and the user only sees the
// message.
bool PersonGraphController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    return true;
}

void PersonGraphController::refreshData()
{
    if (!state.relation) {
        RvToast::showNormal(kNoGraph);
        if (closePage)
            closePage(false);
        return;
    }
    state.canvasOffset = QPointF(double(state.relation->canvasDx), double(state.relation->canvasDy));
    auto nodes = RelationNodeDao::getAllByRelationId(state.relation->id, state.fromTrash);
    auto links = RelationLinkDao::getAllByRelationId(state.relation->id, state.fromTrash);
    // Both reads are checked before either list is replaced, so a failure leaves the old persons
    // and links together and never mixes new persons with old links.
    if (!nodes.ok() || !links.ok()) {
        RvToast::showNormal(!nodes.ok() ? nodes.error() : links.error());
        return;
    }
    state.nodes = std::move(nodes).value();
    state.links = std::move(links).value();
    update();
}

void PersonGraphController::showOptDesc()
{
    RvMsgDialogOptions options;
    options.title = u"操作说明"_s;
    options.msgTextAlign = Qt::AlignLeft;
    // The first-run flag is cleared only by the button; until it is tapped, the help opens again
    // with the next graph.
    options.onBtnTap = [] {
        platform::ignoreResult(RvSpUtil::setBool(kFirstKey, false),
                               "unstored, the help shows again at the next opening, which is all it costs");
    };
    const QStringList lines{
        u"一、角色操作"_s,
        u"  1. 新增角色：鼠标右键点击 空白区域"_s,
        u"  2. 编辑角色：鼠标左键点击 目标角色"_s,
        u"  3. 删除角色：鼠标左键点击 目标角色，点击 删除 按钮"_s,
        u"  4. 移动角色：鼠标左键拖拽 目标角色"_s,
        u"  "_s,
        u"二、连线操作"_s,
        u"  1. 新增连线：鼠标右键点击 目标角色，开始连线，鼠标左键点击 另一个角色，输入关系说明，完成连线"_s,
        u"  2. 编辑连线说明：鼠标左键点击 连线"_s,
        u"  3. 删除连线：鼠标左键点击 连线，点击删除按钮"_s,
        u"  "_s,
        u"三、画布操作"_s,
        u"  1. 拖动画布：鼠标左键拖拽 空白区域"_s,
        u"  2. 缩放画布：鼠标滚轮 滚动"_s,
    };
    RvDialog::showMsgDialog(lines.join(u'\n'), options);
}

void PersonGraphController::toggleSnap()
{
    state.snapEnabled = !state.snapEnabled;
    update();
    failed(RvSpUtil::setBool(kSnapKey, state.snapEnabled));
}

void PersonGraphController::locationCenter(double width, double height, QPointF origin)
{
    // Without persons the box would keep its extreme start values and give a meaningless centre.
    if (state.nodes.isEmpty())
        return;
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    // lowest() is the most negative double, whereas min() is the smallest positive one and would
    // give a wrong box when all persons lie at negative coordinates.
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    for (const RelationNodeBox& node : state.nodes) {
        minX = std::min(minX, double(node.dx));
        minY = std::min(minY, double(node.dy));
        maxX = std::max(maxX, double(node.dx) + geo::kDiameter);
        maxY = std::max(maxY, double(node.dy) + geo::kDiameter);
    }
    // Moves the middle of the box onto the middle of the area. A box from x 100 to 360 in an area
    // 800 wide at origin 0 gives 400 - 230 = 170, so it shows from 270 to 530 with 270 free on
    // either side.
    state.canvasOffset = origin + QPointF(width / 2 - (minX + maxX) / 2, height / 2 - (minY + maxY) / 2);
    if (state.relation) {
        state.relation->canvasDx = geo::roundHalfAway(state.canvasOffset.x());
        state.relation->canvasDy = geo::roundHalfAway(state.canvasOffset.y());
        if (!state.fromTrash)
            delaySaveMap();
    }
    update();
    RvToast::showNormal(u"已回到中间位置"_s);
}

void PersonGraphController::restore()
{
    if (!state.relation)
        return;
    // The recycle bin's own restore: one transaction on the rows as stored now, with the offset
    // centred here in trash mode. What is shown changes only once that has committed.
    const QPoint canvas(int(state.relation->canvasDx), int(state.relation->canvasDy));
    if (failed(planning_trash::restoreRelation(state.relation->id, canvas)))
        return;
    const qint64 now = ToolsClock::currentTimeMillis();
    // Nothing is read again after the restore, so the rows in memory are marked by hand, all with
    // one time.
    state.relation->isDelete = 0;
    state.relation->updateTime = now;
    for (RelationLinkBox& link : state.links) {
        link.isDelete = 0;
        link.updateTime = now;
    }
    for (RelationNodeBox& node : state.nodes) {
        node.isDelete = 0;
        node.updateTime = now;
    }
    if (closePage)
        closePage(true);
    RvToast::showSuccess(u"恢复成功"_s);
}

void PersonGraphController::deleteForever()
{
    if (!state.relation)
        return;
    RvConfirmDialogOptions options;
    options.title = u"永久删除关系图"_s;
    QPointer<PersonGraphController> self(this);
    RvDialog::showConfirmDialog(
        u"确定永久删除该角色关系图么？(不可撤回)"_s,
        [self] {
            // The answer comes after this method may have returned, so the controller and its
            // graph are checked again before the deletion.
            if (!self || !self->state.relation)
                return;
            if (self->failed(RelationDao::deleteForever(*self->state.relation)))
                return;
            if (self->closePage)
                self->closePage(true);
            RvToast::showSuccess(u"已删除"_s);
        },
        options);
}

// ---- Delayed saves -------------------------------------------------------------------------------

void PersonGraphController::delaySaveMap()
{
    if (!state.relation)
        return;
    _mapPending = true;
    // Starting a running timer restarts it: pans at 0, 200 and 400 ms lead to a single write at
    // about 700 ms.
    _mapSaveTimer.start();
}

void PersonGraphController::delaySaveNode(qint64 personId)
{
    // A set keeps one id per person, however many drag steps ask for a save.
    _pendingNodes.insert(personId);
    _nodeSaveTimer.start();
}

void PersonGraphController::delaySaveLink(qint64 linkId)
{
    _pendingLinks.insert(linkId);
    _linkSaveTimer.start();
}

void PersonGraphController::flushPendingSaves()
{
    // Each store method stops its own timer, so nothing flushed here is written a second time when
    // the timer would have fired.
    if (_mapPending)
        storePendingMap();
    if (!_pendingNodes.isEmpty())
        storePendingNodes();
    if (!_pendingLinks.isEmpty())
        storePendingLinks();
}

void PersonGraphController::storePendingMap()
{
    _mapSaveTimer.stop();
    if (!_mapPending || !state.relation)
        return;
    _mapPending = false;
    state.relation->updateTime = ToolsClock::currentTimeMillis();
    // Only the written copy loses its `bookName`; the graph in `state` keeps it.
    RelationBox graph = *state.relation;
    graph.bookName.reset();
    failed(RelationDao::update(&graph));
}

namespace person_graph_controller_detail {

// The rows whose ids are pending, stamped now; rows deleted meanwhile have left the list and are
// not written back.
template <class R>
QList<R> takePending(QList<R>& rows, QSet<qint64>& pending)
{
    // The pending set is emptied up front, so ids without a row are forgotten too: with 3 and 7
    // pending and rows 1, 3 and 5, only row 3 is returned.
    const QSet<qint64> ids = std::exchange(pending, {});
    const qint64 now = ToolsClock::currentTimeMillis();
    QList<R> changed;
    for (R& row : rows) {
        if (!ids.contains(row.id))
            continue;
        // The stamp goes on the row in `state` before the copy is taken, so the shown row and the
        // stored one carry the same time.
        row.updateTime = now;
        changed.append(row);
    }
    return changed;
}

} // namespace person_graph_controller_detail

void PersonGraphController::storePendingNodes()
{
    _nodeSaveTimer.stop();
    const QList<RelationNodeBox> changed = person_graph_controller_detail::takePending(state.nodes, _pendingNodes);
    if (!changed.isEmpty())
        failed(RelationNodeDao::putAll(changed));
}

void PersonGraphController::storePendingLinks()
{
    _linkSaveTimer.stop();
    const QList<RelationLinkBox> changed = person_graph_controller_detail::takePending(state.links, _pendingLinks);
    if (!changed.isEmpty())
        failed(RelationLinkDao::putAll(changed));
}

// ---- Link drawing and the canvas's events --------------------------------------------------------

void PersonGraphController::stopDrawing()
{
    state.connectingNode.reset();
    state.currentMousePosition.reset();
    update();
}

void PersonGraphController::handleNodeRightClick(qint64 personId)
{
    const RelationNodeBox* person = state.nodeById(personId);
    if (!person)
        return;
    if (!state.connectingNode) {
        state.connectingNode = personId;
        // An old pointer position would draw the band to a stale point; without one, it waits for
        // the next hover.
        state.currentMousePosition.reset();
        update();
        showHint(u"已选择 "_s + person->name + u" 作为连接起点，选择点击目标角色完成连线，右键空白区域终止连线"_s);
        return;
    }
    const qint64 start = *state.connectingNode;
    if (personId != start)
        createLink(start, personId);
    state.connectingNode.reset();
    update();
}

bool PersonGraphController::finishLinkIfNeeded()
{
    if (!state.currentMousePosition || !state.connectingNode)
        return false;
    // The target is the person under the last hover position, not the one that was tapped. No
    // hover yet, no person there, or the start itself returns false, and the tap then opens the
    // person's dialog.
    const RelationNodeBox* target = state.getNodeAtPosition(*state.currentMousePosition);
    if (!target || target->id == *state.connectingNode)
        return false;
    // The ids are copied first because `target` points into `state` and `connectingNode` is reset
    // next. Drawing has ended before the link dialog is asked for, whatever its answer.
    const qint64 start = *state.connectingNode;
    const qint64 to = target->id;
    state.connectingNode.reset();
    state.currentMousePosition.reset();
    update();
    createLink(start, to);
    return true;
}

void PersonGraphController::onSecondaryPress(QPointF point)
{
    if (state.fromTrash)
        return;
    const RelationNodeBox* hit = state.getNodeAtPosition(point);
    if (!state.connectingNode) {
        if (!hit)
            addNewNode(point);
        else
            handleNodeRightClick(hit->id);
        return;
    }
    // A right press on the start person leaves the drawing running.
    if (hit && hit->id == *state.connectingNode)
        return;
    // stopDrawing clears `connectingNode`, so the start has to be copied before it. An empty
    // target means the press hit no person and simply ends the drawing.
    const qint64 start = *state.connectingNode;
    const std::optional<qint64> target = hit ? std::optional<qint64>(hit->id) : std::nullopt;
    stopDrawing();
    if (target)
        createLink(start, *target);
}

void PersonGraphController::onPrimaryPress(QPointF point)
{
    if (state.fromTrash)
        return;
    if (const RelationLinkBox* link = state.findLinkAtPoint(point))
        editLinkText(link);
}

void PersonGraphController::onHover(QPointF point)
{
    // The canvas tracks the mouse without a button held, so this check avoids an update for every
    // idle movement.
    if (!state.connectingNode)
        return;
    state.currentMousePosition = point;
    update();
}

void PersonGraphController::onPersonTap(qint64 personId)
{
    if (state.fromTrash)
        return;
    if (!finishLinkIfNeeded())
        editNode(personId);
}

void PersonGraphController::onPersonMoved(qint64 personId)
{
    // Trash mode needs no check here, because the canvas never takes a person as pressed in that
    // mode.
    update();
    delaySaveNode(personId);
}

void PersonGraphController::panBy(QPointF delta)
{
    // `state` keeps the exact offset and only the graph's row is rounded. At zoom 4 a one-pixel
    // step is 0.25 units: eight steps add up to 2, while rounding after each step would lose them
    // all.
    state.canvasOffset += delta;
    if (state.relation) {
        state.relation->canvasDx = geo::roundHalfAway(state.canvasOffset.x());
        state.relation->canvasDy = geo::roundHalfAway(state.canvasOffset.y());
        // In trash mode the offset changes only in memory, from where restore passes it on.
        if (!state.fromTrash)
            delaySaveMap();
    }
    update();
}

void PersonGraphController::showHint(const QString& text)
{
    // The previous hint and the last toast go first so that messages do not pile up. Without a
    // global overlay no new hint is shown.
    if (_hint)
        _hint->dismiss();
    if (auto last = RvToast::lastToast())
        last->dismiss();
    RvOverlayHost* overlay = RvOverlayHost::global();
    if (!overlay)
        return;
    RvToastStyle style;
    style.background = QColor::fromRgba(0xFF323232);
    style.radius = 4;
    style.fontSize = 14;
    style.verticalOffset = 12;
    auto* entry = new ToastChild(text, RvToast::getVerticalOffset(RvToastGravity::bottom, style.verticalOffset),
                                 RvToastGravity::bottom, style);
    // The view is kept so that the next hint or the closing of the page can dismiss it.
    _hint = std::make_shared<RvToastView>(overlay, entry);
    _hint->show(1);
}
