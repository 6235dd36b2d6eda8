/*
 * Connects the chapter sort controller to the shared sort frame. A drop runs from the frame to the
 * controller's swap, which emits rowMoved so that the model moves one row, and then updates, which
 * brings buildView round with the full list. As the model already holds those rows by then,
 * setRows finds them equal and skips the reset.
 */
#include "app/pages/my_book/chapter_sort/chapter_sort_page.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/chapter_sort/chapter_sort_controller.h"
#include "app/pages/my_book/chapter_sort/sort_page_frame.h"
#include "lumenkit/page/rv_page_builder.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChapterSortPage::ChapterSortPage(const QVariantMap& routeArgs, QWidget* parent) : QWidget(parent)
{
    _builder = RvPageBuilder<ChapterSortController>::fill(this, new ChapterSortController(routeArgs), true,
                                                          [this](ChapterSortController& c) { return buildView(c); });
    _builder->ensureBuilt();
    // A drop moves its row in the shown list; the rebuild that follows finds the same rows.
    connect(controller(), &ChapterSortController::rowMoved, this, [this](int from, int to) {
        // The frame exists only after the first buildView; until then there is no model to move a
        // row in.
        if (_frame)
            _frame->model()->moveRow(from, to);
    });
}

ChapterSortController* ChapterSortPage::controller() const
{
    return static_cast<RvPageBuilder<ChapterSortController>*>(_builder)->controller();
}

QWidget* ChapterSortPage::buildView(ChapterSortController& controller)
{
    if (!_frame) {
        // Both menu actions and the drop callback live in the frame, so they check that the
        // controller still exists.
        QPointer<ChapterSortController> c(&controller);
        _frame = new SortPageFrame(
            u"章节排序"_s,
            {{u"按当前顺序重置章节序号(使用阿拉伯数字)"_s, menuIcon(u"digits"_s), [c] { if (c) c->updateChapterNum(); }},
             {u"按当前顺序重置章节序号(使用简体中文数字)"_s, menuIcon(u"digits"_s), [c] { if (c) c->updateChapterNum(true); }}},
            [c](int from, int to) {
                if (c)
                    c->swap(from, to);
            });
    }
    QList<SortRowModel::Row> rows;
    rows.reserve(controller.state.list.size());
    for (const WriteChapterBox& chapter : controller.state.list)
        rows.append({chapter.name, RecordHelpers::getPreview(chapter)});
    _frame->model()->setRows(std::move(rows));
    return _frame;
}
