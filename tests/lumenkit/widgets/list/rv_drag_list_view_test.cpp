/*
 * Drives a reorderable list with mouse events on its row handles, and checks the reported moves
 * together with the geometry of the rows. The list comes in two kinds, one made of child widgets
 * and one painted from a model through a delegate; ListFixture builds either with rows of the same
 * height, so the same pixel positions suit both. Moves are collected as pairs of the old index and
 * the final index. The later tests build their lists directly, to control when rows are measured,
 * how high they are and who deletes the list.
 */
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using Moves = std::vector<std::pair<int, int>>;
constexpr int kRowHeight = 40;

// Rows of a fixed height that paint their letter.
class LetterRow : public QLabel {
public:
    explicit LetterRow(const QString& text) : QLabel(text) { setFixedHeight(kRowHeight); }
    QSize sizeHint() const override { return {200, kRowHeight}; }
};

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    // Mutable because paint() is const. It counts painted rows over all repaints, which lets a
    // test tell whether rows out of view are painted too.
    mutable int painted = 0;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, kRowHeight}; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++painted;
        painter->drawText(option.rect, Qt::AlignVCenter, index.data().toString());
    }
};

// One list of either kind, shown off screen 300 wide.
struct ListFixture {
    bool painted;
    Moves moves;
    QStandardItemModel model;
    FixedHeightDelegate delegate;
    // Declared last and so destroyed first, while the model and delegate it was given pointers to
    // still exist.
    std::unique_ptr<RvDragListView> list;

    // The report callback captures this, so a fixture must not be copied or moved once built. The
    // exposure check is an EXPECT because a constructor cannot hold a fatal ASSERT.
    ListFixture(bool paintedRows, int rows, int height, RvDragListOptions options = {}) : painted(paintedRows)
    {
        const auto report = [this](int from, int to) { moves.emplace_back(from, to); };
        if (painted) {
            for (int i = 0; i < rows; ++i)
                model.appendRow(new QStandardItem(QStringLiteral("第%1章").arg(i + 1)));
            list = std::make_unique<RvDragListView>(&model, &delegate, Qt::black, RvDragListView::HandleOffset{},
                                                    report, options);
        } else {
            QList<QWidget*> children;
            for (int i = 0; i < rows; ++i)
                children.append(new LetterRow(QString(QChar(u'A' + i))));
            list = std::make_unique<RvDragListView>(children, Qt::black, RvDragListView::HandleOffset{}, report,
                                                    options);
        }
        list->resize(300, height);
        list->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }
    QWidget* viewport() const { return list->viewport(); }
    // Press on the row's handle, move the pointer to viewport y in steps, release.
    void drag(int row, int toY, bool release = true)
    {
        const QPoint from = list->handleRect(row).center();
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        // Multiplying before dividing keeps the integer steps even and makes step 8 land exactly
        // on toY. From y 20 to 110, the first stop is 20 + 90 / 8 = 31 and the last is 110.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(viewport(), QPoint(from.x(), from.y() + (toY - from.y()) * step / 8));
        if (release)
            QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(from.x(), toY));
    }
};

// The second number of a move is the row's index after the move, not the gap it was dropped into.
// Row 0 is grabbed near y 20 and released at 110, about two rows lower, and reports 2, where an
// insert-before index in the old order would be 3. Row 1 moved from about 60 to 70 travels less
// than half a row and reports nothing. Releasing at 290, below the rows' end at 200, is held to
// the last index, 4.
TEST(RvDragListViewTest, HandleDragsReportTheFinalPosition)
{
    struct Row {
        const char* what;
        int from;
        int toY; // where the pointer is released (the grab point is the handle's centre)
        Moves expected;
    };
    const std::vector<Row> rows = {
        {"first of five below the third", 0, 110, {{0, 2}}},
        {"last to the top", 4, 5, {{4, 0}}},
        {"dropped where it was", 2, 95, {}},
        {"a little move stays", 1, 70, {}},
        {"first dragged past the end lands last", 0, 290, {{0, 4}}},
        {"second dragged onto the last row's lower half lands last", 1, 195, {{1, 4}}},
    };
    for (bool painted : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (painted ? " (painted rows)" : " (widget rows)"));
            ListFixture f(painted, 5, 300);
            f.drag(row.from, row.toY);
            EXPECT_EQ(f.moves, row.expected);
            EXPECT_FALSE(f.list->isDragging());
        }
    }
}

TEST(RvDragListViewTest, WidgetRowsTakeTheirNewPlaceAndTheCallerCanApplyTheSameMove)
{
    ListFixture f(false, 5, 300);
    QStringList records{"A", "B", "C", "D", "E"};
    f.drag(0, 110);
    ASSERT_EQ(f.moves.size(), 1u);
    // QList::move also takes the final index, so the pair can be passed on unchanged: A B C D E
    // with (0, 2) becomes B C A D E.
    records.move(f.moves[0].first, f.moves[0].second);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<QLabel*>(f.list->childAt(i))->text(), records.at(i)) << i;
    EXPECT_EQ(f.list->rowRect(2).top(), 2 * kRowHeight);
}

// Indexes keep their old meaning until the drop. With row 0 lifted to place 2, rows 1 and 2 each
// move up by 40 to tops 0 and 40, while row 3 stays at 120 and leaves the gap at 80 to 120.
TEST(RvDragListViewTest, RowsMakeRoomWhileARowIsLifted)
{
    ListFixture f(true, 5, 300);
    const int grab = f.list->handleRect(0).center().y();
    f.drag(0, 110, false);
    ASSERT_TRUE(f.list->isDragging());
    EXPECT_EQ(f.list->dropIndex(), 2);
    EXPECT_EQ(f.list->rowRect(1).top(), 0);
    EXPECT_EQ(f.list->rowRect(2).top(), kRowHeight);
    EXPECT_EQ(f.list->rowRect(3).top(), 3 * kRowHeight) << "below the gap";
    EXPECT_EQ(f.list->liftedRect().top(), 110 - grab) << "the lifted row follows the pointer";
    f.drag(0, 50, false);
    EXPECT_EQ(f.list->dropIndex(), 0) << "moving back up closes the gap again";
    // Neither drag above released the button, so the gesture is ended here.
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, QPoint(280, 50));
}

TEST(RvDragListViewTest, AHiddenHandleKeepsItsRowInPlaceButOthersPassIt)
{
    RvDragListOptions options;
    options.hideDragIcon = [](int i) { return i == 1; };
    ListFixture f(false, 5, 300, options);
    EXPECT_TRUE(f.list->handleRect(1).isEmpty());
    // This is (276, 60), at the right end of row 1 and half way down it. With no handle there, the
    // press must not lift the row.
    const QPoint where(300 - 16 - 8, kRowHeight + kRowHeight / 2);
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, where);
    QTest::mouseMove(f.viewport(), where + QPoint(0, 100));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, where + QPoint(0, 100));
    EXPECT_TRUE(f.moves.empty());
    f.drag(3, 5);
    EXPECT_EQ(f.moves, (Moves{{3, 0}})) << "dropped above the row without a handle";
}

// The rows start at 30 below the header, yet their indexes start at 0. The drop at y 0 lies on the
// header itself and still gives place 0, the first one a row can take.
TEST(RvDragListViewTest, TheHeaderNeverMovesAndIsNotCounted)
{
    auto* header = new QLabel(QStringLiteral("按住右侧图标拖拽即可排序"));
    header->setFixedHeight(30);
    RvDragListOptions options;
    options.header = header;
    ListFixture f(false, 3, 300, options);
    EXPECT_EQ(f.list->count(), 3);
    EXPECT_EQ(f.list->rowRect(0).top(), 30);
    f.drag(2, 0);
    EXPECT_EQ(f.moves, (Moves{{2, 0}}));
    EXPECT_EQ(header->y(), 0);
    EXPECT_EQ(f.list->rowRect(0).top(), 30);
}

// The drag stops at y 199 in a view 200 high and the pointer then rests, so the list has to go on
// scrolling without further mouse moves.
TEST(RvDragListViewTest, ARowNearTheBottomEdgeScrollsTheList)
{
    ListFixture f(true, 100, 200);
    f.drag(0, 199, false);
    ASSERT_TRUE(f.list->isDragging());
    EXPECT_TRUE(waitUntil([&] { return f.list->scrollOffset() >= 400; }));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, QPoint(270, 199));
    ASSERT_EQ(f.moves.size(), 1u);
    // Only a lower bound, because the offset at the release depends on timing. At 400 the pointer
    // is at 599 in the content, over row 14, which leaves a margin above 10.
    EXPECT_GE(f.moves[0].second, 10);
    // The view holds about six rows at a time; painting all 100 on each repaint would reach 1000
    // after ten repaints.
    EXPECT_LT(f.delegate.painted, 1000) << "only the rows in view are painted";
}

TEST(RvDragListViewTest, AShrinkWrappedListIsAsHighAsItsRowsAndLeavesTheWheelToThePage)
{
    RvDragListOptions options;
    options.shrinkWrap = true;
    options.scrollable = false;
    options.spacing = 1;
    ListFixture f(false, 5, 100, options);
    // Five rows have four gaps of 1 between them: 200 + 4 = 204. The list is shown only 100 high,
    // so there would be something to scroll if the wheel were taken.
    EXPECT_EQ(f.list->sizeHint().height(), 5 * kRowHeight + 4);
    QWheelEvent wheel(QPointF(10, 10), f.viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.viewport(), &wheel);
    // Qt passes a wheel event that is not accepted on to the parent widget, which is how the page
    // around the list gets to scroll.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(f.list->scrollOffset(), 0);
}

TEST(RvDragListViewTest, TheRoomBelowTheLastRowScrollsWithTheRowsButIsNoDropPlace)
{
    RvDragListOptions options;
    options.bottomRoom = 80;
    ListFixture f(false, 5, 150, options);
    f.list->verticalScrollBar()->setValue(f.list->verticalScrollBar()->maximum());
    // The content is 200 of rows plus 80 of room, 280 in all, so a view of 150 can scroll by 130.
    EXPECT_EQ(f.list->scrollOffset(), 5 * kRowHeight + 80 - 150) << "the room is scrolled into view";
    // The first row, dragged into the room, lands last.
    ListFixture tall(false, 5, 300, options);
    // At 300 high everything is in view, and y 270 falls in the room between 200 and 280.
    tall.drag(0, 270);
    ASSERT_EQ(tall.moves.size(), 1u);
    EXPECT_EQ(tall.moves[0], std::make_pair(0, 4));

    RvDragListOptions wrapped = options;
    wrapped.shrinkWrap = true;
    ListFixture g(false, 3, 100, wrapped);
    EXPECT_EQ(g.list->sizeHint().height(), 3 * kRowHeight + 80);
}

// The heights lie on both sides of the hint of 40, which LetterRow keeps returning after its fixed
// height is changed. The second row's top of 50 also depends on the first row's real height.
TEST(RvDragListViewTest, ARowOfFixedHeightIsAsHighAsItsHeightNotItsHint)
{
    QList<QWidget*> rows;
    for (int height : {50, 20}) {
        auto* row = new LetterRow(QStringLiteral("x")); // hint 40
        row->setFixedHeight(height);
        rows.append(row);
    }
    RvDragListView list(rows, Qt::black, {}, {});
    list.resize(300, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.rowRect(0), QRect(0, 0, 300, 50));
    EXPECT_EQ(list.rowRect(1), QRect(0, 50, 300, 20));
    EXPECT_EQ(list.childAt(1)->geometry(), QRect(0, 50, 300, 20));
}

// The actions report in the same way as a handle drag: moving row 1 down gives 2, its final index.
// At either end, where nothing can change, there is no report at all.
TEST(RvDragListViewTest, TheMoveActionsReportTheFinalPosition)
{
    struct Row {
        const char* what;
        std::function<void(RvDragListView&)> act;
        Moves expected;
    };
    const std::vector<Row> rows = {
        {"move to the start", [](RvDragListView& l) { l.moveToStart(3); }, {{3, 0}}},
        {"move up", [](RvDragListView& l) { l.moveUp(3); }, {{3, 2}}},
        {"move down", [](RvDragListView& l) { l.moveDown(1); }, {{1, 2}}},
        {"move to the end", [](RvDragListView& l) { l.moveToEnd(1); }, {{1, 4}}},
        {"the first row cannot move up", [](RvDragListView& l) { l.moveUp(0); }, {}},
        {"the last row cannot move down", [](RvDragListView& l) { l.moveDown(4); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ListFixture f(true, 5, 300);
        row.act(*f.list);
        EXPECT_EQ(f.moves, row.expected);
    }
}

// Rows as high as the width they are measured at asks for, which each measure records.
class WidthRecordingDelegate : public FixedHeightDelegate {
public:
    mutable QList<int> widths;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        widths.append(option.rect.width());
        // The limit of 250 lies between the two page widths used below, so a row is 80 high on the
        // page of 200 and 40 on the page of 400.
        return {option.rect.width(), option.rect.width() > 250 ? kRowHeight : 2 * kRowHeight};
    }
};

TEST(RvDragListViewTest, PaintedRowsAreMeasuredAtTheWidthTheyAreShownAt)
{
    // The rows come before the page is laid out, as a page that builds its list when it is made.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    QStandardItemModel model;
    WidthRecordingDelegate delegate;
    auto* list = new RvDragListView(&model, &delegate, Qt::black, {}, {});
    column->addWidget(list);
    for (int i = 0; i < 5; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("第%1章").arg(i + 1)));
    page.resize(200, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const int shown = list->viewport()->width();
    // Exactly five entries means that nothing was measured while the list had no final width; a
    // measure on each insert would add entries, perhaps at another width.
    EXPECT_EQ(delegate.widths, QList<int>(5, shown)) << "each row once, at the shown width";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->rowRect(i).height(), 2 * kRowHeight) << i;

    // Once shown, new rows and a new width are measured at once.
    model.appendRow(new QStandardItem(QStringLiteral("第6章")));
    // No events are processed between the insert and this line, so the new row's height has to be
    // known as soon as it is asked for.
    EXPECT_EQ(list->rowRect(5).height(), 2 * kRowHeight);
    page.resize(400, 600);
    ASSERT_TRUE(waitUntil([&] { return list->rowRect(5).height() == kRowHeight; }));
    EXPECT_EQ(list->rowRect(0).height(), kRowHeight);
}

// Rows as high as their text is long, so that a height in the wrong place shows.
class TextLengthDelegate : public QStyledItemDelegate {
public:
    mutable int measured = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++measured;
        return {option.rect.width(), 10 * int(index.data().toString().size())};
    }
};

// Rows moved in the model keep their heights without being measured again: after each move of a
// table, every row stands where a list made anew over the same rows puts it.
TEST(RvDragListViewTest, RowsMovedInTheModelTakeTheirHeightsWithThem)
{
    // Seven rows of 10 to 60 pixels with six gaps of 1 come to 226, so all of them fit in the 500
    // of the list without scrolling.
    QStringListModel model(QStringList{QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("ccc"), QStringLiteral("dddd"),
                                       QStringLiteral("eeeee"), QStringLiteral("ffffff"), QStringLiteral("g")});
    TextLengthDelegate delegate;
    RvDragListOptions options;
    options.spacing = 1;
    RvDragListView list(&model, &delegate, Qt::black, {}, {}, options);
    list.resize(300, 500);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The moves build on one another. After the first the order is a ccc dddd eeeee ffffff g bb,
    // so "one row up to the top" moves g. Destinations count in the old order: row 2 goes one
    // place down with 4 and ends at 3, while 3 would leave it in place and Qt refuses such a move.
    const struct {
        const char* what;
        int first;
        int last;
        int destination; // the model's: the row before which they go, in the list as it was
    } moves[] = {
        {"one row down to the end", 1, 1, 7},
        {"one row up to the top", 5, 5, 0},
        {"one row one place down", 2, 2, 4},
        {"two rows down", 0, 1, 5},
        {"three rows up", 4, 6, 1},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        delegate.measured = 0;
        ASSERT_TRUE(model.moveRows({}, move.first, move.last - move.first + 1, {}, move.destination));
        EXPECT_EQ(delegate.measured, 0) << "no row is measured again";
        // A delegate of its own keeps the measuring done by the new list out of the count for the
        // first one.
        TextLengthDelegate fresh;
        RvDragListView anew(&model, &fresh, Qt::black, {}, {}, options);
        anew.resize(300, 500);
        anew.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&anew));
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(list.rowRect(row), anew.rowRect(row)) << model.index(row, 0).data().toString().toStdString();
    }
}

// The list must not touch itself after calling onReorder, since the call may have destroyed it.
// One move of 100 pixels takes row 0 from about 20 to 120, which gives place 2.
TEST(RvDragListViewTest, AnOwnerDeletingTheListInsideOnReorderIsSafe)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    QList<QWidget*> rows;
    for (const char* t : {"A", "B", "C", "D"})
        rows.append(new LetterRow(QString::fromLatin1(t)));
    QPointer<RvDragListView> list;
    Moves moves;
    // The pointer is captured by reference because it is still null when the callback is made; it
    // holds the list by the time a drag calls it.
    list = new RvDragListView(rows, Qt::black, {}, [&](int from, int to) {
        moves.emplace_back(from, to);
        delete list.data(); // the owner rebuilds its page at once
    });
    column->addWidget(list);
    page.resize(300, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Fetched while the list exists. The viewport goes with the list during the release, so this
    // pointer must not be used after that call.
    QWidget* viewport = list->viewport();
    const QPoint from = list->handleRect(0).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(0, 100));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 100));
    EXPECT_EQ(moves, (Moves{{0, 2}}));
    EXPECT_TRUE(list.isNull());
}

} // namespace
