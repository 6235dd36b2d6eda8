/*
 * Connects the volume sort controller to the shared sort frame. A drop calls the controller's
 * swap, and the update after it leads to buildView, which passes all rows to the model anew.
 * Unlike the chapter page there is no single-row move: the changed order reaches the model through
 * setRows, which resets it.
 */
#include "app/pages/my_book/chapter_sort/juan_sort_page.h"

#include "app/pages/my_book/chapter_sort/juan_sort_controller.h"
#include "app/pages/my_book/chapter_sort/sort_page_frame.h"
#include "lumenkit/page/rv_page_builder.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

JuanSortPage::JuanSortPage(const QVariantMap& routeArgs, QWidget* parent) : QWidget(parent)
{
    _builder = RvPageBuilder<JuanSortController>::fill(this, new JuanSortController(routeArgs), true,
                                                       [this](JuanSortController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

JuanSortController* JuanSortPage::controller() const
{
    return static_cast<RvPageBuilder<JuanSortController>*>(_builder)->controller();
}

QWidget* JuanSortPage::buildView(JuanSortController& controller)
{
    // The frame is made once and reused, so later builds replace only the rows.
    if (!_frame) {
        QPointer<JuanSortController> c(&controller);
        _frame = new SortPageFrame(
            u"分卷排序"_s,
            {{u"重置分卷序号(数字)"_s, menuIcon(u"digits"_s), [c] { if (c) c->updateJuanNum(); }},
             {u"重置分卷序号(中文)"_s, menuIcon(u"digits"_s), [c] { if (c) c->updateJuanNum(true); }}},
            [c](int from, int to) {
                if (c)
                    c->swap(from, to);
            });
    }
    QList<SortRowModel::Row> rows;
    rows.reserve(controller.state.list.size());
    // Volumes have no text to preview; the empty string makes the delegate draw the name alone.
    for (const WriteJuanBox& juan : controller.state.list)
        rows.append({juan.name, QString()});
    _frame->model()->setRows(std::move(rows));
    return _frame;
}
