// Turning a box into a picture: none without a box or after it left the view, the box built last
// wins, the whole box also where it is scrolled out of view, the window's pixel ratio, and the
// refusal of a picture past the size cap.
#include "app/widgets/vn_capture_box.h"

#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Blue on top, red in the lowest 100 px.
class Page : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF2196F3));
        p.fillRect(QRect(0, height() - 100, width(), 100), QColor(0xFFF44336));
    }
};

// A window 400 × 300 whose scroll view holds a box of the given size.
struct ScrolledBox {
    explicit ScrolledBox(VnCaptureController* controller, QSize size = {400, 2000})
    {
        window.resize(400, 300);
        auto* page = new Page;
        page->setFixedSize(size);
        box = new VnCaptureBox(page, controller);
        scroll = new QScrollArea(&window);
        scroll->setWidget(box);
        scroll->setGeometry(window.rect());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QScrollArea* scroll;
    VnCaptureBox* box;
};

TEST(VnCaptureControllerTest, NoBoxAttachedGivesNone)
{
    VnCaptureController controller;
    auto picture = controller.capture();
    ASSERT_TRUE(picture.ok());
    EXPECT_FALSE(picture->has_value());
}

TEST(VnCaptureControllerTest, TheWholeBoxIsCapturedAlsoWhereItIsScrolledOutOfView)
{
    VnCaptureController controller;
    ScrolledBox shown(&controller);
    auto picture = controller.capture();
    ASSERT_TRUE(picture.ok());
    ASSERT_TRUE(picture->has_value());
    const QImage& image = **picture;
    const double ratio = shown.box->devicePixelRatioF();
    EXPECT_EQ(image.size(), QSize(qRound(400 * ratio), qRound(2000 * ratio)));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0xFF2196F3));
    EXPECT_EQ(image.pixelColor(10, image.height() - 10), QColor(0xFFF44336)) << "scrolled out of view";
}

// Blue in the top half only; the lower half is left unpainted.
class HalfPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(0, 0, width(), height() / 2, QColor(0xFF2196F3)); }
};

TEST(VnCaptureControllerTest, APictureKeepsItsPixelsAfterTheBoxIsGoneAndWhatNothingPaintsStaysClear)
{
    VnCaptureController controller;
    QImage kept;
    {
        QWidget window;
        auto* page = new HalfPage;
        // Larger than one large memory page, so as long pictures are.
        page->setFixedSize(750, 1500);
        auto* box = new VnCaptureBox(page, &controller, &window);
        box->resize(750, 1500);
        window.resize(750, 1500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto picture = box->capture(1.0);
        ASSERT_TRUE(picture.ok());
        ASSERT_TRUE(picture->has_value());
        kept = **picture;
    }
    ASSERT_EQ(kept.size(), QSize(750, 1500));
    EXPECT_EQ(kept.pixelColor(10, 10), QColor(0xFF2196F3));
    EXPECT_EQ(kept.pixelColor(740, 1490).alpha(), 0) << "unpainted parts are transparent, not leftover memory";
    QImage edited = kept;
    edited.setPixelColor(10, 10, Qt::red);
    EXPECT_EQ(kept.pixelColor(10, 10), QColor(0xFF2196F3)) << "an edited copy leaves the picture as it was";
}

TEST(VnCaptureControllerTest, ABoxRemovedFromTheViewGivesNone)
{
    VnCaptureController controller;
    {
        ScrolledBox shown(&controller);
        shown.scroll->takeWidget()->setParent(nullptr);
        ASSERT_EQ(controller.box(), shown.box) << "the controller still refers to it";
        auto picture = controller.capture();
        ASSERT_TRUE(picture.ok());
        EXPECT_FALSE(picture->has_value());
        delete shown.box;
    }
    auto picture = controller.capture();
    ASSERT_TRUE(picture.ok());
    EXPECT_FALSE(picture->has_value()) << "destroyed";
}

TEST(VnCaptureControllerTest, TheBoxBuiltLastIsTheOneCaptured)
{
    VnCaptureController controller;
    ScrolledBox first(&controller, {400, 500});
    ScrolledBox second(&controller, {300, 600});
    auto picture = controller.capture();
    ASSERT_TRUE(picture.ok() && picture->has_value());
    EXPECT_EQ((*picture)->deviceIndependentSize().toSize(), QSize(300, 600));
}

TEST(VnCaptureControllerTest, APicturePastTheCapIsRefusedWithAMessage)
{
    struct Row {
        const char* name;
        QSize size;
    };
    const Row rows[] = {
        {"robustness: a side over 32767", {100, 33000}},
        {"robustness: over 100 million pixels", {10100, 10100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VnCaptureController controller;
        ScrolledBox shown(&controller, row.size);
        auto picture = controller.capture();
        ASSERT_FALSE(picture.ok());
        EXPECT_TRUE(picture.error().contains(QStringLiteral("无法生成图片")));
    }
}

// Run by its own CTest entry under QT_SCALE_FACTOR=1.5; skipped at other ratios.
TEST(VnCaptureScaledTest, ABox400By2000At150PercentGivesAPicture600By3000)
{
    VnCaptureController controller;
    ScrolledBox shown(&controller);
    if (shown.box->devicePixelRatioF() != 1.5)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=1.5";
    auto picture = controller.capture();
    ASSERT_TRUE(picture.ok() && picture->has_value());
    EXPECT_EQ((*picture)->size(), QSize(600, 3000));
    EXPECT_EQ((*picture)->pixelColor(10, 2990), QColor(0xFFF44336));
}

} // namespace
