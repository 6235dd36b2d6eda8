/*
 * Sends real Qt mouse events to widgets inside a gesture detector and checks which drag or pan
 * callbacks follow. A test builds the fixture, sets the callbacks it wants, shows the window and
 * then drags on a child widget; the callbacks append to one shared list, whose order is the
 * result. Which callbacks are set matters in itself, because it decides which gestures are
 * followed.
 */
#include "lumenkit/widgets/gesture/rv_gesture_detector.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A detector around a label and a button, shown off screen.
struct DetectorFixture {
    QWidget window;
    QLabel* label = new QLabel(QStringLiteral("标题"));
    QPushButton* button = new QPushButton(QStringLiteral("关闭"));
    RvGestureDetector* detector;
    Lines lines;

    // The layouts reparent what is added to them: the label and button belong to content, and the
    // detector to window, which destroys it with itself.
    DetectorFixture()
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(label);
        column->addWidget(button);
        detector = new RvGestureDetector(content);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(detector);
        window.resize(300, 200);
    }
    void watchDrag()
    {
        detector->onDragStart = [this](const RvDragStartDetails&) { lines.push_back("drag start"); };
        detector->onDragUpdate = [this](const RvDragUpdateDetails&) { lines.push_back("drag update"); };
        detector->onDragEnd = [this](const RvDragEndDetails&) { lines.push_back("drag end"); };
        detector->onDragCancel = [this] { lines.push_back("drag cancel"); };
    }
    // No cancel callback is set here, so a pan that never starts would leave no line.
    void watchPan()
    {
        detector->onPanStart = [this](const RvDragStartDetails&) { lines.push_back("pan start"); };
        detector->onPanUpdate = [this](const RvDragUpdateDetails&) { lines.push_back("pan update"); };
        detector->onPanEnd = [this](const RvDragEndDetails&) { lines.push_back("pan end"); };
    }
    // ASSERT_TRUE needs a function that returns void, so it could not stand in the constructor.
    // When it fails it leaves show() only, and the calling test runs on.
    void show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Press on the widget's centre, move by the given steps (in pixels to the right), release.
    void drag(QWidget* on, const std::vector<int>& steps)
    {
        // The steps add up: {2, 3} visits 2 and then 5 pixels from the centre. An empty list is a
        // press and release on one spot.
        const QPoint start = on->rect().center();
        QTest::mousePress(on, Qt::LeftButton, {}, start);
        int x = 0;
        for (int step : steps) {
            x += step;
            QTest::mouseMove(on, start + QPoint(x, 0));
        }
        QTest::mouseRelease(on, Qt::LeftButton, {}, start + QPoint(x, 0));
    }
};

// With steps to 2 and 5 pixels, the drag starts at 2 and has an update left for 5. The pan is not
// yet past its slop at 2 and starts at 5, so it ends without an update. When both are set, the
// drag has already taken the pointer at 2.
TEST(RvGestureDetectorTest, MouseDragsAndPansStartAtTheirOwnSlops)
{
    struct Row {
        const char* what;
        bool drag, pan;
        std::vector<int> steps;
        Lines expected;
    };
    const std::vector<Row> rows = {
        {"a drag starts with the second pixel", true, false, {2, 3}, {"drag start", "drag update", "drag end"}},
        {"a press without travel cancels the drag", true, false, {}, {"drag cancel"}},
        {"a pan waits beyond two pixels", false, true, {2, 3}, {"pan start", "pan end"}},
        {"with both, the drag wins the pointer", true, true, {2, 3}, {"drag start", "drag update", "drag end"}},
        {"without callbacks nothing is reported", false, false, {2, 3}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DetectorFixture f;
        if (row.drag)
            f.watchDrag();
        if (row.pan)
            f.watchPan();
        f.show();
        f.drag(f.label, row.steps);
        EXPECT_EQ(f.lines, row.expected);
    }
}

TEST(RvGestureDetectorTest, APressOnAChildButtonStaysTheButtons)
{
    DetectorFixture f;
    f.watchDrag();
    int clicks = 0;
    QObject::connect(f.button, &QPushButton::clicked, [&] { ++clicks; });
    f.show();
    f.drag(f.button, {});
    // Counted before the second drag, whose release 8 pixels from the centre is still on the
    // button and would click it again.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f.lines.empty());
    f.drag(f.button, {4, 4});
    EXPECT_TRUE(f.lines.empty()) << "a drag that starts on the button is not the detector's";
}

} // namespace
