// What the planning tabs ask of the editor (PlanningEditor) and what the editor asks of the
// outline list while an outline tab holds its controller: a new outline item, and the item after
// or before the one open.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QTimer>

namespace edit_chapter_controller_outline_cpp {

BookGangController* outlineList()
{
    return platform::state::Registry::instance().findOrNull<BookGangController>();
}

} // namespace edit_chapter_controller_outline_cpp

using namespace edit_chapter_controller_outline_cpp;

void EditChapterController::showNoChapter()
{
    if (state.chapter)
        emptyMainEditor(state.chapter->id, true);
}

void EditChapterController::onAddGang()
{
    QPointer<EditChapterController> self(this);
    const auto openNew = [self](qint64 id) {
        if (self && id != 0)
            self->changeChapter(id, true);
    };
    // The outline list adds the item to the folder it shows.
    if (BookGangController* outline = outlineList()) {
        outline->addGang(openNew);
        return;
    }
    const qint64 bookId = state.chapter || state.floatingChapter || state.book ? state.currentBookId() : 0;
    RvInputDialogOptions options;
    options.placeHolder = QStringLiteral("请输入大纲名");
    options.allowEmpty = false;
    options.onEmptyCallback = [] { RvToast::showNormal(BookGangController::kEmptyName); };
    RvDialog::showInputDialog(QStringLiteral("新建大纲"), [self, bookId, openNew](const QString& name) {
        if (!self)
            return;
        const qint64 id = Tools::nanoTime();
        if (const auto added = WriteChapterDao::addChapter(bookId, -1, id, 0, true, false, name, QString());
            !added.ok()) {
            self->toast(added.error());
            return;
        }
        openNew(id);
    }, options);
}

void EditChapterController::openNeighbourGang(bool next)
{
    if (!state.chapter)
        return;
    BookGangController* outline = outlineList();
    if (!outline) {
        // The side bar brings the outline list forward; the next key press finds it.
        QPointer<EditChapterController> self(this);
        afterNextFrame([self] {
            if (self && self->sideTabs.jumpToGang())
                self->toast(QStringLiteral("已切换到大纲列表页面"));
        });
        return;
    }
    const qint64 id = state.chapter->id;
    if (const auto other = next ? outline->findNextGangId(id) : outline->findLastGangId(id))
        changeChapter(*other);
    else
        toast(next ? QStringLiteral("已经是最后一个大纲了") : QStringLiteral("已经是第一个大纲了"));
}
