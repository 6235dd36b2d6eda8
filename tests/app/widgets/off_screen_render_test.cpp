// Rendering a widget that is never shown: three physical pixels per logical one, whatever the
// screen's own ratio; a static widget in one pass; one pass more for each layout request, and the
// tenth pass's picture for a widget that never stops asking; the passes spaced on the event loop,
// so the window keeps painting; layouts and child widgets laid out as on screen; the capture cap;
// a caller or a widget gone before the answer.
#include "app/widgets/off_screen_render.h"

#include "tests/support/rendered_off_screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Fills itself with one colour; paints counted.
class Plain : public QWidget {
public:
    explicit Plain(QColor color, QWidget* parent = nullptr) : QWidget(parent), color(color) {}
    QColor color;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), color);
    }
};

// Asks for another layout at each of its first `asks` paints and is green only once it stopped.
class Settling : public QWidget {
public:
    explicit Settling(int asks) : asks(asks) {}
    int asks;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), paints > asks ? Qt::green : QColor(paints, 0, 0));
        if (paints <= asks)
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
};

TEST(OffScreenRenderTest, StaticWidgetIsRenderedOnceAtThreeTimesItsSize)
{
    Plain widget(Qt::blue);
    const auto rendered = renderedOffScreen(&widget, QSize(200, 100));
    ASSERT_TRUE(rendered.ok());
    EXPECT_EQ(rendered->passes, 1);
    EXPECT_EQ(widget.paints, 1);
    EXPECT_EQ(rendered->image.size(), QSize(600, 300));
    EXPECT_DOUBLE_EQ(rendered->image.devicePixelRatio(), 3.0);
    EXPECT_EQ(rendered->image.pixelColor(599, 299), QColor(Qt::blue));
    EXPECT_FALSE(widget.isVisible());
}

TEST(OffScreenRenderTest, EachLayoutRequestBringsOneMorePassUpToTen)
{
    struct Row {
        const char* what;
        int asks;
        int passes;
        QColor last;
    };
    const Row rows[] = {
        {"nominal: settles after two requests", 2, 3, Qt::green},
        {"edge: stops at the tenth request", 9, 10, Qt::green},
        {"robustness: never settles, the tenth pass is returned", 1000, 10, QColor(10, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Settling widget(row.asks);
        const auto rendered = renderedOffScreen(&widget, QSize(40, 30));
        ASSERT_TRUE(rendered.ok());
        EXPECT_EQ(rendered->passes, row.passes);
        EXPECT_EQ(rendered->image.pixelColor(5, 5), row.last);
    }
}

TEST(OffScreenRenderTest, LayoutsAndChildrenAreLaidOutWithoutBeingShown)
{
    QWidget box;
    auto* layout = new QHBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* left = new Plain(Qt::red);
    auto* right = new Plain(Qt::blue);
    layout->addWidget(left);
    layout->addWidget(right);
    const auto rendered = renderedOffScreen(&box, QSize(100, 20));
    ASSERT_TRUE(rendered.ok());
    EXPECT_EQ(left->geometry(), QRect(0, 0, 50, 20));
    EXPECT_EQ(right->geometry(), QRect(50, 0, 50, 20));
    EXPECT_EQ(rendered->image.pixelColor(10, 30), QColor(Qt::red));
    EXPECT_EQ(rendered->image.pixelColor(290, 30), QColor(Qt::blue));
    EXPECT_FALSE(box.isVisible());
}

TEST(OffScreenRenderTest, PicturesPastTheCaptureCapAreRefusedBeforeAnyPaint)
{
    EXPECT_TRUE(OffScreenRender::fits(QSize(10922, 100), 3));
    EXPECT_FALSE(OffScreenRender::fits(QSize(10923, 100), 3)) << "32,769 pixels a side";
    EXPECT_TRUE(OffScreenRender::fits(QSize(10923, 100), 2));
    EXPECT_TRUE(OffScreenRender::fits(QSize(10000, 10000), 1)) << "100 million pixels are the most";
    EXPECT_FALSE(OffScreenRender::fits(QSize(10001, 10000), 1));
    EXPECT_FALSE(OffScreenRender::fits(QSize(0, 10), 3));

    Plain widget(Qt::blue);
    const auto refused = renderedOffScreen(&widget, QSize(20000, 10));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(widget.paints, 0);
}

TEST(OffScreenRenderTest, PassesRunOnTheEventLoopSoTheWindowKeepsPaintingMeanwhile)
{
    Settling widget(2);
    QTimer ticker; // stands for the loading overlay's animation
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    std::optional<platform::Result<OffScreenRender::Rendered>> answer;
    QElapsedTimer clock;
    clock.start();
    OffScreenRender::render(&widget, QSize(40, 30), 3, nullptr, [&](auto rendered) { answer = std::move(rendered); });
    EXPECT_FALSE(answer.has_value()) << "the answer comes from the event loop";
    EXPECT_EQ(widget.paints, 1) << "the first pass is made at once";
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok());
    EXPECT_EQ(answer->value().passes, 3);
    EXPECT_GE(clock.elapsed(), 3 * OffScreenRender::kPassGapMs) << "each pass is followed by its wait";
    EXPECT_GE(ticks, 10) << "timers ran between the passes";
}

TEST(OffScreenRenderTest, NoAnswerReachesACallerThatIsGoneAndAWidgetGoneFails)
{
    auto context = std::make_unique<QObject>();
    Plain widget(Qt::blue);
    bool answered = false;
    OffScreenRender::render(&widget, QSize(20, 20), 3, context.get(), [&](auto) { answered = true; });
    context.reset();
    Plain other(Qt::red); // the only way to see the loop go by: a second, unbound call
    ASSERT_TRUE(renderedOffScreen(&other, QSize(20, 20)).ok());
    EXPECT_FALSE(answered);

    auto gone = std::make_unique<Settling>(1000);
    std::optional<platform::Result<OffScreenRender::Rendered>> answer;
    OffScreenRender::render(gone.get(), QSize(20, 20), 3, nullptr, [&](auto rendered) { answer = std::move(rendered); });
    gone.reset();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok());
}

} // namespace
