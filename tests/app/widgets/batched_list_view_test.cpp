#include "app/widgets/batched_list_view.h"

#include <QApplication>
#include <QImage>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace {

constexpr int kRows = 500;
constexpr int kBatch = 20;

QStringList rowTexts()
{
    QStringList texts;
    for (int i = 0; i < kRows; ++i)
        texts << QStringLiteral("第%1行").arg(i);
    return texts;
}

QImage shot(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

// While later batches are still to come, a batched list paints and hits the rows laid out so far
// as a list laid out in one pass does; the stock view shows an empty list until its last batch.
TEST(BatchedListViewTest, ShowsAndHitsTheRowsLaidOutBeforeTheLastBatch)
{
    QStringListModel model(rowTexts());
    BatchedListView batched;
    batched.setLayoutMode(QListView::Batched);
    batched.setBatchSize(kBatch);
    BatchedListView whole;
    for (BatchedListView* view : {&batched, &whole}) {
        view->setModel(&model);
        view->resize(300, 1200);
        view->show();
    }
    QApplication::processEvents();
    const QModelIndex last = model.index(kRows - 1);
    ASSERT_FALSE(batched.visualRect(last).isValid()) << "the batches are still to come";

    int placed = 0;
    while (batched.visualRect(model.index(placed)).isValid())
        ++placed;
    const int belowPlaced = batched.visualRect(model.index(placed - 1)).bottom() + 2;
    ASSERT_LT(belowPlaced, batched.viewport()->height()) << "the rows laid out so far fill the view";
    // The list laid out in one pass has a scroll bar already: its rows are narrower.
    const QRect laidOut(0, 0, std::min(batched.viewport()->width(), whole.viewport()->width()), belowPlaced);
    const QImage shown = shot(*batched.viewport());
    EXPECT_EQ(shown.copy(laidOut), shot(*whole.viewport()).copy(laidOut));
    struct Hit {
        const char* what;
        QPoint at;
        int row; // -1: none
    };
    const QRect second = whole.visualRect(model.index(1));
    const Hit hits[] = {
        {"the first row", whole.visualRect(model.index(0)).center(), 0},
        {"the second row's top edge", second.topLeft() + QPoint(4, 0), 1},
        {"below the rows laid out so far", QPoint(10, belowPlaced), -1},
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.what);
        EXPECT_EQ(batched.indexAt(hit.at).row(), hit.row);
        if (hit.row >= 0)
            EXPECT_EQ(whole.indexAt(hit.at).row(), hit.row);
    }

    while (!batched.visualRect(last).isValid())
        QApplication::processEvents();
    EXPECT_EQ(shot(*batched.viewport()), shot(*whole.viewport())) << "once laid out, the stock view paints";
    EXPECT_EQ(batched.indexAt(second.center()).row(), 1);
}

} // namespace
