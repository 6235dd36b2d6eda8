/*
 * Holds the state of a list of relation graphs and carries out what the user does with it:
 * searching, adding, renaming, copying, trashing and reordering. The dialog methods put a book
 * into state.selectedBook, let the book view change it, and read it back through chosenBookId() on
 * confirmation. They then call a store method, which writes through the DAOs, reloads the list on
 * success and returns a Status. That Status goes to failed(), which shows an error and reloads.
 */
#include "app/pages/com_service/person_graph/relation_list_controller.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/pages/my_book/book_detail/timeline_util.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Status;

namespace relation_list_controller_detail {

// Drops the value and keeps the outcome, so that a failed read of any type can be returned from a
// method that yields a Status.
template <class T>
Status statusOf(const platform::Result<T>& result)
{
    return result.ok() ? Status::success() : Status::failure(result.error());
}

} // namespace relation_list_controller_detail


RelationListController::RelationListController(QObject* parent) : RvPageController(parent) {}

// Returns true only when the book has changed; a missing or equal id is ignored, so a book once
// set cannot be cleared here. The list is not reloaded, which is left to the caller.
bool RelationListController::setBookId(std::optional<qint64> bookId)
{
    if (!bookId || bookId == state.bookId)
        return false;
    state.bookId = bookId;
    // The earlier pick was made under the former book.
    state.selectedBook.reset();
    return true;
}

// Returns true after a failure. Success needs nothing here, since the store methods have already
// reloaded the list themselves.
bool RelationListController::failed(const Status& status)
{
    if (status.ok())
        return false;
    RvToast::showNormal(status.error());
    // Brings back the stored state where the page is ahead of it, as after swap(), which shows the
    // new order before storing it.
    refreshData();
    return true;
}

// Reads the list anew with the current search text. When the read fails, the former list stays on
// the page and only the message appears.
void RelationListController::refreshData()
{
    auto relations = RelationDao::getAllByTypeId(state.searchText);
    if (!relations.ok()) {
        RvToast::showNormal(relations.error());
        return;
    }
    state.relations = std::move(relations).value();
    update();
}

void RelationListController::startSearch()
{
    // Only the text and the title bar change here; the list stays as it is until setSearchText()
    // reloads it.
    state.searchText.clear();
    state.titleMode = TitleBarShowMode::search;
    update();
}

void RelationListController::cancelSearch()
{
    state.titleMode = TitleBarShowMode::normal;
    // Has to be cleared before the reload, which filters by it; otherwise the list would stay
    // narrowed to the old search.
    state.searchText.clear();
    refreshData();
}

void RelationListController::setSearchText(const QString& text)
{
    state.searchText = text;
    refreshData();
}

// ---- Book choice ---------------------------------------------------------------------------------

QList<WriteBookBox> RelationListController::bookChoice()
{
    // The entry with id 0 stands for "no book". It goes in first, whether or not the books can be
    // read, so the choice is never empty and preselect() can fall back on it.
    WriteBookBox none;
    none.id = 0;
    none.name = ChooseBookDropView::kNoBook;
    QList<WriteBookBox> choice{none};
    auto books = WriteBookDao::getAll(true);
    if (books.ok())
        choice.append(books.value());
    else
        RvToast::showNormal(books.error());
    return choice;
}

// Falls back to the first entry when no book has the id, so `choice` must not be empty. With
// bookChoice()'s list, a graph whose book is no longer listed starts at "no book".
WriteBookBox RelationListController::preselect(const QList<WriteBookBox>& choice, qint64 bookId)
{
    for (const WriteBookBox& book : choice)
        if (book.id == bookId)
            return book;
    return choice.first();
}

// Builds the caption, help button and book view shown below a dialog's name field.
// state.selectedBook must be set before the call, because the view starts from it; later picks are
// written back there.
QWidget* RelationListController::bookPart(const QList<WriteBookBox>& choice)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto* caption = new QLabel(u"关联作品"_s);
    caption->setStyleSheet(u"color: #999999; font-size: 14px;"_s);
    row->addWidget(caption);
    auto* help = new QToolButton;
    help->setObjectName(u"relationBookHelp"_s);
    help->setAutoRaise(true);
    help->setCursor(Qt::PointingHandCursor);
    help->setToolTip(u"关联作品的作用"_s);
    const QColor hint = QColor::fromRgba(RvThemeManager::getCommonConfig().hintTextColor.value_or(0xFF999999));
    auto* icon = new VnSvgImage(u"assets/images/svg/ic_svg_info.svg"_s, hint, 20);
    auto* iconBox = new QHBoxLayout(help);
    iconBox->setContentsMargins(0, 0, 0, 0);
    iconBox->addWidget(icon);
    // The icon lies on top of the button and would take the clicks itself; this lets them through
    // to the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    help->setFixedSize(24, 24);
    QObject::connect(help, &QToolButton::clicked, help, [] {
        RvMsgDialogOptions options;
        options.title = u"关联作品的作用"_s;
        options.msgTextAlign = Qt::AlignLeft;
        RvDialog::showMsgDialog(u"1. 可以在该作品的编辑界面的右上角的更多菜单中快速打开这个角色关系图\n\n"
                                u"2. 关系图中的角色卡片也会自动从该作品中查找"_s,
                                options);
    });
    row->addWidget(help);
    row->addStretch(1);
    column->addLayout(row);
    // The view may report a pick after the controller is gone, so the callback checks a guarded
    // pointer instead of using `this`.
    QPointer<RelationListController> self(this);
    column->addWidget(new ChooseBookDropView(choice, state.selectedBook, [self](const std::optional<WriteBookBox>& book) {
        if (self)
            self->state.selectedBook = book;
    }));
    return part;
}

// ---- Dialogs -------------------------------------------------------------------------------------

void RelationListController::addRelation()
{
    const QList<WriteBookBox> choice = bookChoice();
    // Without a current book the id is 0, which selects the "no book" entry.
    state.selectedBook = preselect(choice, state.bookId.value_or(0));
    RvInputDialogOptions options;
    options.allowEmpty = false;
    options.placeHolder = u"请输入名称"_s;
    options.onEmptyCallback = [] { RvToast::showNormal(kEmptyName); };
    options.customWidgetsBelowInput = {bookPart(choice)};
    options.owner = this;
    QPointer<RelationListController> self(this);
    RvDialog::showInputDialog(
        u"新建角色关系图"_s,
        [self](const QString& name) {
            // chosenBookId() is read on confirmation and not when the dialog opens, so the last
            // pick counts.
            if (self)
                self->failed(self->createRelation(name, self->chosenBookId()));
        },
        options);
}

// The dialog shared by renaming and copying. `store` receives the typed name and the book chosen
// at confirmation, and its Status goes to failed(), so it need not show errors itself.
void RelationListController::showNameDialog(const QString& title, const QString& name, qint64 bookId,
                                            std::function<Status(const QString&, qint64)> store)
{
    const QList<WriteBookBox> choice = bookChoice();
    state.selectedBook = preselect(choice, bookId);
    RvInputDialogOptions options;
    options.defValue = name;
    options.customWidgetsBelowInput = {bookPart(choice)};
    options.owner = this;
    QPointer<RelationListController> self(this);
    RvDialog::showInputDialog(
        title,
        [self, store = std::move(store)](const QString& typed) {
            if (!self)
                return;
            // The dialog has closed: an empty name changes nothing.
            if (typed.isEmpty()) {
                RvToast::showNormal(kEmptyName);
                return;
            }
            self->failed(store(typed, self->chosenBookId()));
        },
        options);
}

void RelationListController::editRelation(const RelationBox& graph)
{
    QPointer<RelationListController> self(this);
    // The graph is captured by value: the reference may point into state.relations, which a reload
    // replaces while the dialog is open.
    showNameDialog(u"重命名关系图"_s, graph.name, graph.bookId, [self, graph](const QString& name, qint64 bookId) {
        return self ? self->renameRelation(graph, name, bookId) : Status::success();
    });
}

void RelationListController::copyToNew(const RelationBox& graph)
{
    QPointer<RelationListController> self(this);
    // Proposes the old name with "(1)" added, so "A" becomes "A(1)" and a copy of that "A(1)(1)";
    // names already in use are not looked up.
    showNameDialog(u"复制关系图为副本"_s, graph.name + u"(1)"_s, graph.bookId,
                   [self, graph](const QString& name, qint64 bookId) {
                       return self ? self->copyRelation(graph, name, bookId) : Status::success();
                   });
}

void RelationListController::deleteRelation(const RelationBox& graph)
{
    RvConfirmDialogOptions options;
    options.title = u"移动到废纸篓"_s;
    QPointer<RelationListController> self(this);
    RvDialog::showConfirmDialog(
        u"确定将该关系图移动到废纸篓吗？"_s,
        [self, graph] {
            // Runs only on confirmation, with its own copy of the graph, as the list may have been
            // reloaded by then.
            if (self)
                self->failed(self->trashRelation(graph));
        },
        options);
}

void RelationListController::swap(int from, int to)
{
    // False means there is no new order, so neither the page nor the database is touched.
    if (!timeline_util::moveAndNumber(state.relations, from, to, ToolsClock::currentTimeMillis()))
        return;
    // The new order shows first; then it is stored.
    update();
    // Should storing fail, failed() reloads the list and the shown order returns to the stored
    // one.
    failed(RelationDao::putAll(state.relations));
}

void RelationListController::goDetails(const RelationBox& graph)
{
    QPointer<RelationListController> self(this);
    RouteMap::goPersonGraphPage(graph, [self] {
        if (self)
            self->refreshData();
    });
}

// ---- Store ---------------------------------------------------------------------------------------

Status RelationListController::createRelation(const QString& name, qint64 bookId)
{
    // Repeats the dialog's check, so an empty name cannot reach the database by this way either.
    if (name.isEmpty())
        return Status::failure(kEmptyName);
    if (Status stored = RelationDao::add(bookId, name); !stored.ok())
        return stored;
    refreshData();
    return Status::success();
}

// Works on its own copy of the record, so the list on the page keeps the old name until the write
// has succeeded and the reload shows the new one.
Status RelationListController::renameRelation(RelationBox graph, const QString& name, qint64 bookId)
{
    if (name.isEmpty())
        return Status::failure(kEmptyName);
    graph.name = name;
    graph.bookId = bookId;
    graph.updateTime = ToolsClock::currentTimeMillis();
    // The name belongs to the former book and must not travel with the new id.
    graph.bookName.reset();
    if (Status stored = RelationDao::update(&graph); !stored.ok())
        return stored;
    refreshData();
    return Status::success();
}

// Reads the persons and links of the source, builds the copies in memory under new ids, and only
// then writes. A failed read therefore returns before anything is stored.
Status RelationListController::copyRelation(const RelationBox& source, const QString& name, qint64 bookId)
{
    if (name.isEmpty())
        return Status::failure(kEmptyName);
    auto persons = RelationNodeDao::getAllByRelationId(source.id, false);
    if (!persons.ok())
        return relation_list_controller_detail::statusOf(persons);
    auto links = RelationLinkDao::getAllByRelationId(source.id, false);
    if (!links.ok())
        return relation_list_controller_detail::statusOf(links);

    // The persons and links below carry copy.id as their relationId, so the graph's copy has to be
    // made first.
    RelationBox copy = RecordHelpers::copyTo(source, name);
    copy.bookId = bookId;
    copy.bookName.reset();
    const qint64 now = ToolsClock::currentTimeMillis();

    QList<RelationNodeBox> personCopies = std::move(persons).value();
    QList<RelationLinkBox> linkCopies;
    const QList<RelationLinkBox> sourceLinks = std::move(links).value();
    // One block for persons and links: two clock readings would collide when copying takes fewer
    // microseconds than there are persons.
    const qint64 first = Tools::nanoTimeBlock(std::max<qint64>(1, personCopies.size() + sourceLinks.size()));
    qint64 next = first;
    QHash<qint64, qint64> newIds;
    for (RelationNodeBox& person : personCopies) {
        const qint64 id = next++;
        // The first person with an id wins, as in PersonIndex, so copied links join the same
        // person as in the source. With first = 100, persons 5, 5, 8 become 100, 101, 102, and a
        // link 5 → 8 becomes 100 → 102. The old id must be looked up before it is overwritten
        // below.
        if (!newIds.contains(person.id))
            newIds.insert(person.id, id);
        person.id = id;
        person.relationId = copy.id;
        person.isDelete = 0;
        person.createTime = now;
        person.updateTime = now;
        // Clears the alignment marks, so that the copy does not open with a guide line through a
        // person.
        person.isSnapTarget = false;
        person.snapAxis.reset();
    }
    for (const RelationLinkBox& link : sourceLinks) {
        const auto from = newIds.constFind(link.fromId);
        const auto to = newIds.constFind(link.toId);
        // A link with an end missing among the copied persons is left out, since it would have no
        // person to point to; it takes no id from the block.
        if (from == newIds.constEnd() || to == newIds.constEnd())
            continue;
        RelationLinkBox linkCopy = link;
        linkCopy.id = next++;
        linkCopy.fromId = *from;
        linkCopy.toId = *to;
        linkCopy.relationId = copy.id;
        linkCopy.isDelete = 0;
        linkCopy.createTime = now;
        linkCopy.updateTime = now;
        linkCopies.append(linkCopy);
    }
    // Graph, persons and links are written in one transaction, and the first failure ends it with
    // its Status, so that no half-filled copy remains. Empty lists are skipped: a graph without
    // persons stores just its own record.
    const Status stored = dao::inTransaction([&]() -> Status {
        if (Status s = RelationDao::update(&copy); !s.ok())
            return s;
        if (!personCopies.isEmpty())
            if (Status s = RelationNodeDao::putAll(personCopies); !s.ok())
                return s;
        if (!linkCopies.isEmpty())
            return RelationLinkDao::putAll(linkCopies);
        return Status::success();
    });
    if (!stored.ok())
        return stored;
    // Comes after the transaction, so the list is read once the copy is complete.
    refreshData();
    return Status::success();
}

Status RelationListController::trashRelation(const RelationBox& graph)
{
    // Persons and links deleted before go for good first, so a restore brings back exactly the
    // live ones.
    if (Status cleared = RelationNodeDao::deleteLogicDeletedOf(graph.id); !cleared.ok())
        return cleared;
    if (Status cleared = RelationLinkDao::deleteLogicDeletedOf(graph.id); !cleared.ok())
        return cleared;
    // The graph itself goes last: if either clearing step fails, the method has already returned
    // and the graph is still in the list.
    if (Status trashed = RelationDao::remove(graph); !trashed.ok())
        return trashed;
    refreshData();
    return Status::success();
}
