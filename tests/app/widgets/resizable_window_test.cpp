// The floating window's frame: the size it opens at from the preferences file, the clamps of a
// resize through its corner handle, the two keys written when the resize ends, and the handle's tip.
#include "app/widgets/resizable_window.h"
#include "support/overlay_fixture.h"
#include "platform/prefs/preferences_store.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::prefs::PreferencesStore;

namespace {

// Each test gets a fresh temporary folder and an empty store on prefs.json inside it. storedValue
// opens a second store on the same path, so an expectation on it proves what reached the file and
// not what the first store holds in memory.
class ResizableWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("prefs.json"));
        store = PreferencesStore::empty(path);
    }

    double storedValue(const QString& key) const
    {
        // A key that is absent and a file that can't be opened both give -1, a number that no
        // expectation in these tests uses as a size.
        auto reread = PreferencesStore::open(path);
        EXPECT_TRUE(reread.ok());
        return reread.ok() ? (*reread)->getDouble(key, -1) : -1;
    }

    // A drag of the handle by (dx, dy) in steps of at most 10 px, then the release.
    void dragHandle(ResizableWindow& frame, QPointF by)
    {
        QWidget* handle = frame.handle();
        // The pointer starts at the middle of the 30 × 30 handle. The global position is worked
        // out anew for each event, because the handle moves along with the frame's corner.
        QPointF at(15, 15);
        const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, handle->mapToGlobal(at), button, held, {});
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        // The longer side decides the count: (1000, 1000) gives 100 steps of (10, 10). An offset
        // of zero gives no steps, so the division by steps in the loop is not reached and
        // resizingSeen keeps its earlier value.
        const int steps = int(std::ceil(std::max(std::abs(by.x()), std::abs(by.y())) / 10));
        for (int i = 0; i < steps; ++i) {
            at += by / steps;
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
            // Both facts must be sampled while the button is held, since the release ends the
            // resize and brings the tip back. The test reads the result after dragHandle returns.
            if (i == 0)
                resizingSeen = frame.isResizing() && handle->toolTip().isEmpty();
        }
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<PreferencesStore> store;
    bool resizingSeen = false;
};

TEST_F(ResizableWindowTest, OpensAtTheStoredSizeOrTheDefault)
{
    struct Row {
        const char* name;
        QJsonValue width;
        QJsonValue height;
        QSizeF expect;
    };
    // Opening does not clamp: 600 × 50 lies outside the limits a resize keeps, yet comes back
    // unchanged. Only a number below 0 or a value of another type falls back to 150 × 200. The
    // rows share one store, so both keys are written again for each of them.
    const Row rows[] = {
        {"nominal: first use", QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Undefined), {150, 200}},
        {"nominal: as left", 320.0, 240.0, {320, 240}},
        {"edge: outside the bounds opens as stored", 600.0, 50.0, {600, 50}},
        {"robustness: below 0 gives the default", -1.0, -20.0, {150, 200}},
        {"robustness: no number gives the default", QStringLiteral("wide"), true, {150, 200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(store->setValue(ResizableWindowSize::kWidthKey, row.width));
        ASSERT_TRUE(store->setValue(ResizableWindowSize::kHeightKey, row.height));
        EXPECT_EQ(ResizableWindowSize(store.get(), {}).size(), row.expect);
    }
}

TEST_F(ResizableWindowTest, AResizeStepClampsBothSides)
{
    struct Row {
        const char* name;
        QSizeF start;
        QPointF by;
        QSizeF expect;
    };
    // The offset is added first and the sum clamped, each side by itself: 150 + 30 = 180 and 200 -
    // 20 = 180. In the last row 600 - 5 = 595 is still above the limit, so the width becomes 500
    // while the height stays 200.
    const Row rows[] = {
        {"nominal: grows right and down", {150, 200}, {30, -20}, {180, 180}},
        {"edge: stops at 500 × 500", {150, 200}, {1000, 1000}, {500, 500}},
        {"edge: stops at 115 × 80", {150, 200}, {-1000, -1000}, {115, 80}},
        {"edge: a stored 600 snaps to 500 at the first step", {600, 200}, {-5, 0}, {500, 200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(store->setDouble(ResizableWindowSize::kWidthKey, row.start.width()));
        ASSERT_TRUE(store->setDouble(ResizableWindowSize::kHeightKey, row.start.height()));
        ResizableWindowSize size(store.get(), {});
        size.resizeBy(row.by.x(), row.by.y());
        EXPECT_EQ(size.size(), row.expect);
    }
}

TEST_F(ResizableWindowTest, DraggingTheHandleResizesTheFrameAndStoresTheSizeAtTheEnd)
{
    QWidget host;
    host.resize(800, 700);
    auto* content = new QLabel(QStringLiteral("第一章 风起"));
    auto* framePtr = new ResizableWindow(content, store.get(), {}, QColor(Qt::white));
    ResizableWindow& frame = *framePtr;
    // The parent is set before host.show(), so the frame becomes visible with it; a widget given
    // to a parent already on screen stays hidden until its own show(). From here on the host also
    // owns the frame and deletes it.
    frame.setParent(&host);
    frame.move(20, 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(frame.size(), QSize(150, 200));
    // The handle fills the bottom right corner: 150 - 30 = 120 and 200 - 30 = 170.
    EXPECT_EQ(frame.handle()->geometry(), QRect(120, 170, 30, 30));
    EXPECT_EQ(frame.handle()->toolTip(), ResizableWindow::kHandleTip);
    EXPECT_EQ(frame.handle()->cursor().shape(), Qt::SizeFDiagCursor);
    saveScreenshot(&host, QStringLiteral("resizable_window"));

    // The drag overshoots both limits on purpose. The host has room for the largest frame, as 20 +
    // 500 = 520 stays inside 800 × 700.
    dragHandle(frame, QPointF(1000, 1000));
    EXPECT_TRUE(resizingSeen) << "no tip while resizing";
    EXPECT_EQ(frame.size(), QSize(500, 500));
    EXPECT_EQ(frame.pos(), QPoint(20, 20)) << "the top-left corner stays";
    EXPECT_FALSE(frame.isResizing());
    EXPECT_EQ(frame.handle()->toolTip(), ResizableWindow::kHandleTip);
    EXPECT_EQ(storedValue(ResizableWindowSize::kWidthKey), 500.0);
    EXPECT_EQ(storedValue(ResizableWindowSize::kHeightKey), 500.0);

    // This drag starts from the 500 × 500 left by the first one; 500 - 1000 is far below both
    // minimums, so each side stops at its own.
    dragHandle(frame, QPointF(-1000, -1000));
    EXPECT_EQ(frame.size(), QSize(115, 80));
    EXPECT_EQ(storedValue(ResizableWindowSize::kWidthKey), 115.0);
    EXPECT_EQ(storedValue(ResizableWindowSize::kHeightKey), 80.0);

    // A second frame on the same store opens at the size the last drag left, not at the default of
    // 150 × 200.
    ResizableWindow reopened(new QLabel, store.get());
    EXPECT_EQ(reopened.size(), QSize(115, 80));
}

} // namespace
