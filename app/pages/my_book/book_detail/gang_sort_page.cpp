/*
 * Builds the sort page around one frame widget, made on the first build and reused later. Each
 * build turns the controller's rows into icon-and-name rows for the frame's model, and a drop in
 * the frame goes back to the controller's swap.
 */
#include "app/pages/my_book/book_detail/gang_sort_page.h"

#include "app/pages/my_book/book_detail/gang_sort_controller.h"
#include "app/pages/my_book/chapter_sort/sort_page_frame.h"
#include "lumenkit/page/rv_page_builder.h"

#include <QPointer>

using namespace Qt::StringLiterals;

GangSortPage::GangSortPage(const QVariantMap& routeArgs, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"gangSortPage"_s);
    _builder = RvPageBuilder<GangSortController>::fill(this, new GangSortController(routeArgs), true,
                                                       [this](GangSortController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

GangSortController* GangSortPage::controller() const
{
    return static_cast<RvPageBuilder<GangSortController>*>(_builder)->controller();
}

QWidget* GangSortPage::buildView(GangSortController& controller)
{
    if (!_frame) {
        // The frame keeps this callback, so it holds a guarded pointer that becomes null once the
        // controller is deleted.
        QPointer<GangSortController> c(&controller);
        _frame = new SortPageFrame(u"大纲排序"_s, {}, [c](int from, int to) {
            if (c)
                c->swap(from, to);
        });
    }
    QList<SortRowModel::Row> rows;
    rows.reserve(controller.state.list.size());
    // The row order here is the index space of swap, so no row may be skipped or sorted.
    for (const WriteChapterBox& row : controller.state.list)
        rows.append({row.name, QString(),
                     row.isType ? u"assets/images/svg/ic_svg_folder.svg"_s : u"assets/images/svg/ic_svg_book.svg"_s});
    _frame->model()->setRows(std::move(rows));
    return _frame;
}
