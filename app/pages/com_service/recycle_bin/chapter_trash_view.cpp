/*
 * Connects the chapter list of the bin to its controller. A load goes to the controller, whose
 * rowsChanged signal then refills the list and picks between the list and the empty view. Clicks
 * and menus travel the other way: the list reports a row number, which is looked up in the
 * controller's rows to get the chapter's id.
 */
#include "app/pages/com_service/recycle_bin/chapter_trash_view.h"

#include "app/pages/com_service/recycle_bin/chapter_trash_controller.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_list.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChapterTrashView::ChapterTrashView(bool isGang, bool fromEdit, QWidget* parent)
    : RecycleBinTab(parent), _controller(new ChapterTrashController(isGang, fromEdit, this)),
      _list(new ChapterTrashList), _empty(new RvEmptyView), _stack(new QStackedWidget)
{
    setObjectName(isGang ? u"gangTrashView"_s : u"chapterTrashView"_s);
    _stack->addWidget(_list);
    _stack->addWidget(_empty);
    // The empty view stays in front until a rowsChanged signal finds rows to show.
    _stack->setCurrentWidget(_empty);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_stack);

    // The list's model keeps this reader, so it holds the controller only weakly: once the
    // controller is gone, a late request gets an empty hash.
    _list->rowModel()->setPreviewReader([c = QPointer<ChapterTrashController>(_controller)](const QList<qint64>& ids) {
        return c ? c->readPreviews(ids) : QHash<qint64, QString>();
    });
    connect(_controller, &ChapterTrashController::reloadWanted, this, &RecycleBinTab::reload);
    connect(_controller, &ChapterTrashController::rowsChanged, this, [this] {
        _list->setRows(_controller->rows());
        _stack->setCurrentWidget(_controller->rows().isEmpty() ? static_cast<QWidget*>(_empty) : _list);
    });
    connect(_list, &CardRowList::rowClicked, this, [this](int row) {
        // The number comes from the list and is used on the controller's rows, so it is checked
        // against their current size first.
        if (row >= 0 && row < _controller->rows().size())
            _controller->goDetail(_controller->rows().at(row).id);
    });
    connect(_list, &CardRowList::rowMenuRequested, this, [this](int row, const QPoint& at) {
        showRightPop(_list->viewport(), at, rowMenu(row));
    });
}

QList<RightPopMenuData> ChapterTrashView::rowMenu(int row)
{
    if (row < 0 || row >= _controller->rows().size())
        return {};
    // The actions keep the id and not the row number: if the rows are loaded again while the menu
    // is open, the same number may stand for another chapter.
    const qint64 id = _controller->rows().at(row).id;
    QPointer<ChapterTrashController> c(_controller);
    return {
        {chapter_trash::restoreText(_controller->isGang()) + u"..."_s, menuIcon(u"restore"_s),
         [c, id] {
             if (c)
                 c->restoreTo(id);
         }},
        {u"永久删除"_s, menuIcon(u"delete"_s),
         [c, id] {
             if (c)
                 c->deleteForever(id);
         }},
    };
}

void ChapterTrashView::load(const RecycleBinQuery& query)
{
    // The whole list comes from the store's index of trashed chapters at once; a search reads every
    // trashed text, on the store's reading thread, and the list changes when it is done.
    if (query.searchText.isEmpty())
        _controller->load(QString());
    else
        _controller->search(query.searchText);
}
