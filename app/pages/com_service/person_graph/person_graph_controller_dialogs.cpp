// The person and link dialogs of the relation-graph editor and what their answers store.
#include "app/pages/com_service/person_graph/person_graph_controller.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/pages/com_service/person_graph/relation_geometry.h"
#include "app/pages/com_service/person_graph/relation_palette.h"
#include "app/pages/my_book/book_detail/card_edit_dialog.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Status;
namespace geo = relation_geometry;

namespace person_graph_dialogs_detail {

constexpr double kDialogWidth = 400;
const QString kPlaceholder = QStringLiteral("连线说明：父子、朋友、同事");

// The floor of 200 wins once the window is less than 350 high: a height of 800 gives 650, a height
// of 300 gives 200 and not 150. With no global overlay the options keep their own default height.
RvInputDialogOptions dialogOptions()
{
    RvInputDialogOptions options;
    options.dialogWidth = kDialogWidth;
    // The window's height less 150.
    if (RvOverlayHost* overlay = RvOverlayHost::global())
        options.maxHeight = std::max(200, overlay->host()->height() - 150);
    return options;
}

// Adding the inner widget to the layout makes it a child of the box, so the caller has only the
// returned box to place. The horizontal margin goes left and right, the vertical one top and
// bottom.
QWidget* margined(QWidget* inner, int horizontal, int vertical)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout->addWidget(inner);
    return box;
}

// Names are typed by the user, so the label is fixed to plain text; Qt would otherwise detect a
// name such as "<b>A</b>" as markup and render it.
QLabel* directionText(const QString& from, const QString& to)
{
    auto* label = new QLabel(from + u" -> "_s + to);
    label->setObjectName(u"relationLinkDirection"_s);
    label->setTextFormat(Qt::PlainText);
    // The colour carries its own alpha, so it is read with fromRgba and written back as HexArgb;
    // the plain six-digit name would turn the translucent default opaque.
    const QColor ink = QColor::fromRgba(RvThemeManager::getDialogConfig().contentColor.value_or(0x8A000000));
    label->setStyleSheet(u"color: %1; font-size: 14px;"_s.arg(ink.name(QColor::HexArgb)));
    return label;
}

QWidget* deleteButton(const QString& tooltip, std::function<void()> onTap)
{
    auto* button = new RvIconButton(new VnSvgImage(u"assets/images/svg/ic_svg_delete.svg"_s, QColor(Qt::red), 20), 32,
                                    std::move(onTap), false, tooltip);
    button->setObjectName(u"relationDeleteButton"_s);
    return button;
}

// A loop of its own because PersonGraphState::nodeById is not const and cannot be called on this
// const state. An id without a person gives an empty string, which leaves that side of the
// direction text blank.
QString nameOf(const PersonGraphState& state, qint64 id)
{
    for (const RelationNodeBox& node : state.nodes)
        if (node.id == id)
            return node.name;
    return QString();
}

} // namespace person_graph_dialogs_detail

using namespace person_graph_dialogs_detail;

// The palette receives addresses, not copies: the caller's choice field and the shared
// customColor. The dialogs pass nodeColor or linkColor here, and the store and save methods read
// those same fields after the answer, so the colour is not a parameter of their callbacks.
QWidget* PersonGraphController::paletteBlock(std::optional<QString>* choice, bool linkDialog)
{
    return new RelationPalette(colors, choice, &customColor, linkDialog);
}

// Opens the dialog for a new person at a canvas point; storeNewNode does the storing once a name
// is confirmed. An empty name is turned away by the dialog with a toast, and storeNewNode checks
// again for itself.
void PersonGraphController::addNewNode(QPointF point)
{
    // Persons are stored without the canvas offset, so it is taken off here: a click at (300, 200)
    // with an offset of (50, -20) is stored as (250, 220). The sum is done now because the canvas
    // may have moved by the time the dialog is answered.
    const QPointF position = point - state.canvasOffset;
    // nodeColor outlives the dialog, so a further new person starts with the colour last chosen or
    // last edited. Only the first use falls back to the palette's first colour, which needs colors
    // not to be empty.
    if (!nodeColor)
        nodeColor = colors.first();
    if (!customColor)
        customColor = nodeColor;
    RvInputDialogOptions options = dialogOptions();
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyPersonName); };
    options.customWidgetsBelowInput = {margined(paletteBlock(&nodeColor, false), 16, 12)};
    // The dialog's callbacks run after this method has returned, so they hold a guarded pointer
    // and do nothing when the controller has been destroyed in the meantime.
    QPointer<PersonGraphController> self(this);
    RvDialog::showInputDialog(
        u"新增角色"_s,
        [self, position](const QString& name) {
            if (self)
                self->failed(self->storeNewNode(name, position));
        },
        options);
}

// The database comes first and the state second, so when the write fails its status is returned
// and no person appears on the canvas that is not stored.
Status PersonGraphController::storeNewNode(const QString& name, QPointF position)
{
    if (name.isEmpty())
        return Status::failure(kEmptyPersonName);
    const qint64 now = ToolsClock::currentTimeMillis();
    RelationNodeBox person;
    // The id is made here, before the write, and is the same value that links keep as fromId and
    // toId.
    person.id = Tools::nanoTime();
    person.name = name;
    // Positions are whole numbers in the table. Halves round away from zero on both sides of the
    // origin: 2.5 becomes 3 and -2.5 becomes -3.
    person.dx = geo::roundHalfAway(position.x());
    person.dy = geo::roundHalfAway(position.y());
    person.bgColor = nodeColor.value_or(colors.first());
    person.textColor = u"#FFFFFFFF"_s;
    person.showBg = 1;
    // With no graph loaded both ids are 0; editNode reads a bookId of 0 as "no book" and then
    // looks for no card.
    person.relationId = state.relation ? state.relation->id : 0;
    person.bookId = state.relation ? state.relation->bookId : 0;
    person.isDelete = 0;
    person.createTime = now;
    person.updateTime = now;
    if (Status stored = RelationNodeDao::update(person); !stored.ok())
        return stored;
    state.nodes.append(person);
    update();
    return Status::success();
}

// Sets up the edit dialog from the person as it is now. The person pointer is used only while the
// dialog is built; the callbacks keep the id and look the person up again, since the list may have
// changed before the user answers.
void PersonGraphController::editNode(qint64 personId)
{
    const RelationNodeBox* person = state.nodeById(personId);
    if (!person)
        return;
    nodeColor = person->bgColor;
    customColor = person->bgColor;
    std::optional<CardBox> card;
    // Looks for a card in the graph's book by the person's name and takes the first one found. A
    // failed query counts as no card, which only leaves out the middle button.
    if (state.relation && state.relation->bookId != 0) {
        auto cards = CardDao::getAllCardsByBookId(state.relation->bookId, person->name);
        if (cards.ok() && !cards.value().isEmpty())
            card = cards.value().first();
    }
    // The check box and the confirm callback both outlive this method, so they share one bool on
    // the heap. saveNode thus gets the state the box has at the moment of confirming, not the one
    // it was opened with.
    auto follow = std::make_shared<bool>(RvSpUtil::getBool(kFollowKey, true));

    RvInputDialogOptions options = dialogOptions();
    options.allowEmpty = false;
    options.defValue = person->name;
    options.rightBtnText = u"保存"_s;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyPersonName); };
    const qint64 bookId = state.relation ? state.relation->bookId : 0;
    if (card) {
        options.middleBtnText = u"查看卡片"_s;
        options.onMiddleBtnClick = [card, bookId](const QString&) {
            CardEditArgs args;
            args.bookId = bookId;
            args.card = card;
            args.typeId = card->typeId;
            VnCardEditDialog::show(u"查看卡片"_s, args);
        };
    }
    QPointer<PersonGraphController> self(this);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(20, 0, 16, 0);
    line->addStretch(1);
    line->addWidget(new VnCheckBox(*follow, u"连线颜色跟随角色颜色"_s, [follow](bool on) {
        *follow = on;
        platform::ignoreResult(RvSpUtil::setBool(kFollowKey, on), "the box shows the choice; only the next dialog forgets it");
    }));
    // A copy, because the delete button may be pressed long after the person pointer has stopped
    // being valid.
    const QString name = person->name;
    // The row stands for the edit dialog in the delete callback: its route is found through this
    // widget, and the guard is null once the dialog and its contents are gone.
    QPointer<QWidget> rowGuard(row);
    line->addWidget(deleteButton(u"删除角色"_s, [self, personId, name, rowGuard] {
        RvConfirmDialogOptions confirm;
        confirm.dialogWidth = 400;
        RvDialog::showConfirmDialog(
            u"确定删除角色【"_s + name + u"】吗？"_s,
            [self, personId, rowGuard] {
                // The edit dialog is closed before the person is removed, so it does not stay open
                // for a person that no longer exists.
                if (rowGuard)
                    RvModalRoute::closeRouteOf(rowGuard);
                if (self)
                    self->failed(self->removeNode(personId));
            },
            confirm);
    }));
    auto* below = new QWidget;
    auto* column = new QVBoxLayout(below);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(margined(paletteBlock(&nodeColor, false), 16, 12));
    column->addWidget(row);
    options.customWidgetsBelowInput = {below};
    RvDialog::showInputDialog(
        u"编辑角色"_s,
        [self, personId, follow](const QString& text) {
            if (self)
                self->failed(self->saveNode(personId, text, *follow));
        },
        options);
}

// Changes the state at once and leaves the person's own write to the delayed save, unlike
// storeNewNode. A person removed while the dialog was open is not an error: there is nothing left
// to save, so the result is success.
Status PersonGraphController::saveNode(qint64 personId, const QString& name, bool follow)
{
    if (name.isEmpty())
        return Status::failure(kEmptyPersonName);
    RelationNodeBox* person = state.nodeById(personId);
    if (!person)
        return Status::success();
    person->name = name;
    person->bgColor = nodeColor;
    update();
    delaySaveNode(personId);
    // Following recolours only the links that start at this person. With A -> B and C -> A,
    // editing A changes A -> B, while C -> A keeps its colour because it belongs to C.
    if (!follow)
        return Status::success();
    const qint64 now = ToolsClock::currentTimeMillis();
    QList<RelationLinkBox> recoloured;
    for (RelationLinkBox& link : state.links) {
        if (link.fromId != personId)
            continue;
        link.lineColor = person->bgColor;
        link.updateTime = now;
        // The copy is taken after the colour and time are set, so the batch handed to putAll holds
        // the new values. With no outgoing link the database is not called.
        recoloured.append(link);
    }
    update();
    return recoloured.isEmpty() ? Status::success() : RelationLinkDao::putAll(recoloured);
}

// The database removal comes first; if it fails, the person and the links stay in the state just
// as they were.
Status PersonGraphController::removeNode(qint64 personId)
{
    RelationNodeBox* person = state.nodeById(personId);
    if (!person)
        return Status::success();
    // Its links go for good with a delete record each, so that sync does not bring them back.
    if (Status removed = RelationNodeDao::remove(*person); !removed.ok())
        return removed;
    // A move of this person may still wait for its delayed save; dropping it here keeps that save
    // from writing the removed person back.
    _pendingNodes.remove(personId);
    // From here on the person pointer no longer refers to a valid entry, so the remaining steps go
    // by the id alone. Links are dropped in both directions, since a link without one of its ends
    // cannot be drawn.
    state.nodes.removeIf([personId](const RelationNodeBox& node) { return node.id == personId; });
    state.links.removeIf([personId](const RelationLinkBox& link) { return link.fromId == personId || link.toId == personId; });
    // A link being drawn from this person would have lost its start, so the drawing ends and the
    // pointer position that served it is cleared too.
    if (state.connectingNode == personId) {
        state.connectingNode.reset();
        state.currentMousePosition.reset();
    }
    update();
    return Status::success();
}

// Allows one link per direction between two persons. If 1 -> 2 exists, a second 1 -> 2 only shows
// the hint, while 2 -> 1 goes through and is later drawn as the other half of a pair.
void PersonGraphController::createLink(qint64 fromId, qint64 toId)
{
    for (const RelationLinkBox& link : state.links) {
        if (link.fromId == fromId && link.toId == toId) {
            showHint(kSameDirection);
            return;
        }
    }
    const RelationNodeBox* from = state.nodeById(fromId);
    const RelationNodeBox* to = state.nodeById(toId);
    if (!from || !to)
        return;
    auto doubleArrow = std::make_shared<bool>(RvSpUtil::getBool(kDoubleArrowKey, false));
    // Each new link starts with the colour of the person it leaves, whatever the last link used;
    // customColor is filled in only when it has no value yet.
    linkColor = from->bgColor;
    if (!customColor)
        customColor = from->bgColor;

    RvInputDialogOptions options = dialogOptions();
    options.placeHolder = kPlaceholder;
    auto* below = new QWidget;
    auto* column = new QVBoxLayout(below);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(0);
    column->addWidget(directionText(from->name, to->name));
    column->addSpacing(8);
    column->addWidget(new VnCheckBox(*doubleArrow, u"使用双箭头"_s, [doubleArrow](bool on) {
        *doubleArrow = on;
        platform::ignoreResult(RvSpUtil::setBool(kDoubleArrowKey, on), "the box shows the choice; only the next dialog forgets it");
    }), 0, Qt::AlignLeft);
    column->addSpacing(16);
    column->addWidget(paletteBlock(&linkColor, true));
    options.customWidgetsBelowInput = {below};
    QPointer<PersonGraphController> self(this);
    RvDialog::showInputDialog(
        u"新增连线"_s,
        [self, fromId, toId, doubleArrow](const QString& label) {
            if (self)
                self->failed(self->storeNewLink(fromId, toId, label, *doubleArrow));
        },
        options);
}

// Runs after the dialog, so the start person may be gone by now. The colour is therefore chosen in
// steps: the palette's choice, else the start person's colour, else none. As with persons, the
// link joins the state only after the write succeeded.
Status PersonGraphController::storeNewLink(qint64 fromId, qint64 toId, const QString& label, bool doubleArrow)
{
    const RelationNodeBox* from = state.nodeById(fromId);
    const qint64 now = ToolsClock::currentTimeMillis();
    RelationLinkBox link;
    link.id = Tools::nanoTime();
    link.fromId = fromId;
    link.toId = toId;
    link.relation = label;
    link.lineColor = linkColor ? linkColor : (from ? from->bgColor : std::nullopt);
    link.relationId = state.relation ? state.relation->id : 0;
    link.bookId = state.relation ? state.relation->bookId : 0;
    link.doubleArrow = doubleArrow ? 1 : 0;
    link.isDelete = 0;
    link.createTime = now;
    link.updateTime = now;
    if (Status stored = RelationLinkDao::update(&link); !stored.ok())
        return stored;
    state.links.append(link);
    update();
    return Status::success();
}

// Accepts null, so the result of a hit test can be passed straight in. The link pointer is read
// only while the dialog is built; the callbacks keep linkId.
void PersonGraphController::editLinkText(const RelationLinkBox* shown)
{
    if (!shown)
        return;
    const qint64 linkId = shown->id;
    linkColor = shown->lineColor;
    customColor = shown->lineColor;
    RvInputDialogOptions options = dialogOptions();
    options.placeHolder = kPlaceholder;
    options.defValue = shown->relation;
    QPointer<PersonGraphController> self(this);

    auto* below = new QWidget;
    auto* column = new QVBoxLayout(below);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->addWidget(directionText(nameOf(state, shown->fromId), nameOf(state, shown->toId)));
    row->addStretch(1);
    QPointer<QWidget> guard(below);
    // A link is deleted without a second question, unlike a person. The dialog is closed first,
    // then the link is removed by its id.
    row->addWidget(deleteButton(u"删除连线"_s, [self, linkId, guard] {
        if (guard)
            RvModalRoute::closeRouteOf(guard);
        if (self)
            self->failed(self->removeLink(linkId));
    }));
    column->addLayout(row);
    column->addSpacing(8);
    // The double arrow takes effect as soon as the box is clicked, through setLinkDoubleArrow, and
    // stays even if the dialog is then cancelled. Text and colour wait for the confirm button.
    column->addWidget(new VnCheckBox(shown->doubleArrow == 1, u"使用双箭头"_s, [self, linkId](bool on) {
        if (self)
            self->setLinkDoubleArrow(linkId, on);
    }), 0, Qt::AlignLeft);
    column->addSpacing(16);
    column->addWidget(paletteBlock(&linkColor, true));
    options.customWidgetsBelowInput = {below};
    RvDialog::showInputDialog(
        u"编辑连线说明"_s,
        [self, linkId](const QString& label) {
            if (self)
                self->failed(self->saveLink(linkId, label));
        },
        options);
}

// Updates the canvas at once and leaves the write to the delayed save. A link that has been
// removed meanwhile is passed over.
void PersonGraphController::setLinkDoubleArrow(qint64 linkId, bool on)
{
    RelationLinkBox* link = state.linkById(linkId);
    if (!link)
        return;
    link->doubleArrow = on ? 1 : 0;
    delaySaveLink(linkId);
    update();
}

// Writes the whole link, so a double arrow set while the dialog was open is stored along with the
// text and colour. The colour comes from linkColor, which editLinkText filled with the link's own
// colour and the palette may have changed.
Status PersonGraphController::saveLink(qint64 linkId, const QString& label)
{
    RelationLinkBox* link = state.linkById(linkId);
    if (!link)
        return Status::success();
    link->relation = label;
    link->updateTime = ToolsClock::currentTimeMillis();
    link->lineColor = linkColor;
    if (Status stored = RelationLinkDao::update(link); !stored.ok())
        return stored;
    update();
    return Status::success();
}

// Keeps the order of removeNode: database first, then the waiting delayed save, then the list, so
// that a failure changes nothing and a late save does not bring the link back.
Status PersonGraphController::removeLink(qint64 linkId)
{
    RelationLinkBox* link = state.linkById(linkId);
    if (!link)
        return Status::success();
    if (Status removed = RelationLinkDao::remove(*link); !removed.ok())
        return removed;
    _pendingLinks.remove(linkId);
    state.links.removeIf([linkId](const RelationLinkBox& l) { return l.id == linkId; });
    update();
    return Status::success();
}
