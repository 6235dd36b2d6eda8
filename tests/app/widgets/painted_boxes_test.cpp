// Boxes that paint around or behind a child: ruled lines, dashes, the attention mask and match
// boxes of the editor's text, the dimmed head bar, the export frame, the pinned ribbon, the
// progress ring, the cover with its spine, the shimmering text, the turning sync icon and the
// bubble's arrow. Pictures are checked at the pixels that matter.
#include "app/widgets/circle_progress_view.h"
#include "app/widgets/down_arrow.h"
#include "app/widgets/grid_line_box.h"
#include "app/widgets/mask_box.h"
#include "app/widgets/rounded_image_with_shadow.h"
#include "app/widgets/share_border_box.h"
#include "app/widgets/shimmer_text.h"
#include "app/widgets/vn_bandage.h"
#include "app/widgets/vn_rotate_logo.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A widget's own painting, without the window background a top-level grab adds.
QImage grabInside(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. The tests take alpha 0 to mean "not painted", which
    // holds only after this fill.
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Paints with the whole image as the exposed area. The line count comes from contentHeight and not
// from the image, so a taller image can show that nothing is drawn past the last line.
QImage paintGrid(const GridLineOptions& options, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    GridPainter(options, GridPainter::lineCount(options.contentHeight, options.lineHeight))
        .paint(p, size.width(), QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Checks one row of pixels; the faintest trace of alpha counts as painted.
bool isBlank(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    return true;
}

TEST(GridPainterTest, RowsDashesAndMaskedRows)
{
    // The count is the whole line heights that fit, plus one for the line at 0. For 100 / 30 that
    // is 3 + 1; for 90 / 30 it is also 3 + 1, since the line at 90, right on the lower edge,
    // counts too.
    EXPECT_EQ(GridPainter::lineCount(100, 30), 4) << "lines at 0, 30, 60, 90";
    EXPECT_EQ(GridPainter::lineCount(90, 30), 4);
    // Dashes start every 12 as long as the start is below the width: 24 is a start for a width of
    // 30, but not for a width of 24.
    EXPECT_EQ(GridPainter::dashStarts(30), (QList<double>{0, 12, 24}));
    EXPECT_EQ(GridPainter::dashStarts(24), (QList<double>{0, 12}));

    struct Row {
        const char* name;
        int first;
        int last;
        QList<bool> masked; // rows 0 … 5
    };
    const Row rows[] = {
        {"current line 1: only row 0 clear", 1, 1, {false, true, true, true, true, true}},
        {"lines 3 and 4: rows 2 and 3 clear", 3, 4, {true, true, false, false, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < row.masked.size(); ++i)
            EXPECT_EQ(GridPainter::isMasked(i, row.first, row.last), row.masked.at(i)) << "row " << i;
    }
}

TEST(GridPainterTest, SolidLinesLieAtEveryRowAndDashesRepeatEvery12)
{
    GridLineOptions options;
    options.lineHeight = 30;
    options.contentHeight = 100;
    options.drawLines = true;
    options.lineColor = QColor(Qt::black);
    const QImage solid = paintGrid(options, {40, 120});
    for (int y : {0, 30, 60, 90})
        EXPECT_GT(qAlpha(solid.pixel(20, y)), 0) << "line at " << y;
    EXPECT_TRUE(isBlank(solid, 15));
    EXPECT_TRUE(isBlank(solid, 119)) << "no fifth line";

    options.lineStyle = 1;
    const QImage dashed = paintGrid(options, {30, 100});
    // The dashes begin at 0, 12 and 24. Both points probed in each lie 1 and 4 past its start, and
    // those probed in the gaps lie 8 and 10 past it.
    for (int x : {1, 4, 13, 16, 25, 28})
        EXPECT_GT(qAlpha(dashed.pixel(x, 30)), 0) << "dash at " << x;
    for (int x : {8, 10, 20, 22})
        EXPECT_EQ(qAlpha(dashed.pixel(x, 30)), 0) << "gap at " << x;
}

// A key repaints a few rows of the box: what a part's repaint draws is what the whole paint drew
// there, dashes cut where the part begins and ends included.
TEST(GridPainterTest, ARepaintOfAPartDrawsWhatTheWholePaintDrawsThere)
{
    GridLineOptions options;
    options.lineHeight = 30;
    options.contentHeight = 300;
    options.drawLines = true;
    // Half transparent on purpose: a pixel painted twice would come out more opaque than in the
    // whole paint, which an opaque colour would hide.
    options.lineColor = QColor::fromRgba(0x809E9E9E);
    for (int style : {0, 1}) {
        SCOPED_TRACE(style == 0 ? "solid" : "dashed");
        options.lineStyle = style;
        const QSize size(200, 300);
        const QImage whole = paintGrid(options, size);
        // Covers y 55 to 184, so the lines at 60, 90, 120, 150 and 180 fall inside and the one at
        // 30 outside. Its left edge, x = 17, cuts into the dash that starts at 12.
        const QRect part(17, 55, 150, 130);
        QImage repainted(size, QImage::Format_ARGB32_Premultiplied);
        repainted.fill(Qt::transparent);
        {
            // The clip stands in for the exposed region of a paint event, and the same rectangle
            // goes to paint() as the area to draw. The inner block ends the painter before the
            // image is read.
            QPainter p(&repainted);
            p.setClipRect(part);
            GridPainter(options, GridPainter::lineCount(options.contentHeight, options.lineHeight))
                .paint(p, size.width(), QRectF(part));
        }
        EXPECT_EQ(repainted.copy(part), whole.copy(part));
        EXPECT_TRUE(isBlank(repainted, 30)) << "nothing outside the part";
    }
}

TEST(GridPainterTest, MatchesShowOverTheMaskTheCurrentOneOrange)
{
    GridLineOptions options;
    options.lineHeight = 20;
    options.contentHeight = 100;
    options.attentionMask = true;
    options.firstCurrentLine = 2;
    options.lastCurrentLine = 2;
    // The first match sits in the dimmed row 0. The second has two rectangles, at y 62 in row 3
    // and y 82 in row 4, as for a match that runs over a line end; both parts must take the same
    // colour.
    options.matches = {WordRect{{QRectF(2, 2, 10, 10), 0}, std::nullopt},
                       WordRect{{QRectF(20, 62, 10, 10), 0}, RoundedRect{QRectF(2, 82, 6, 10), 0}}};
    // An index into `matches`, counted from 0, so this picks the match with two rectangles.
    options.currentMatch = 1;
    const QImage image = paintGrid(options, {40, 120});
    EXPECT_EQ(image.pixelColor(35, 10), QColor::fromRgba(0x61000000)) << "row 0 dimmed";
    EXPECT_EQ(qAlpha(image.pixel(35, 30)), 0) << "row 1 (line 2) clear";
    EXPECT_EQ(image.pixelColor(6, 6), GridPainter::kMatchColor);
    EXPECT_EQ(image.pixelColor(25, 66), GridPainter::kCurrentMatchColor);
    EXPECT_EQ(image.pixelColor(4, 86), GridPainter::kCurrentMatchColor) << "second rectangle";

    // The list has two entries, so index 7 must neither be looked up nor colour anything orange.
    options.currentMatch = 7;
    const QImage outside = paintGrid(options, {40, 120});
    EXPECT_EQ(outside.pixelColor(25, 66), GridPainter::kMatchColor) << "an index outside the list: all yellow";
}

TEST(GridLineBoxTest, LineHeightZeroOrNothingRequestedPaintsNothing)
{
    struct Row {
        const char* name;
        double lineHeight;
        bool lines;
        bool mask;
        bool matches;
        bool expectPaints;
    };
    // A line height of 0 gives no rows to divide the box into, so it overrules every request.
    // Otherwise one request is enough to make the box paint.
    const Row rows[] = {
        {"line height 0 with everything requested", 0, true, true, true, false},
        {"nothing requested", 30, false, false, false, false},
        {"only matches", 30, false, false, true, true},
        {"only the mask", 30, false, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GridLineOptions options;
        options.lineHeight = row.lineHeight;
        options.drawLines = row.lines;
        options.attentionMask = row.mask;
        if (row.matches)
            options.matches = {WordRect{{QRectF(0, 0, 5, 5), 2}, std::nullopt}};
        GridLineBox box(new QWidget, options);
        EXPECT_EQ(box.paints(), row.expectPaints);
    }
}

TEST(GridLineBoxTest, AtLeastWindowHighRulesTheWindowsHeight)
{
    GridLineOptions options;
    options.lineHeight = 30;
    options.contentHeight = 100;
    options.drawLines = true;
    // The callable stands for the window's height. It counts only once atLeastWindowHigh is set:
    // until then 100 / 30 gives 3 + 1 = 4 lines, afterwards 300 / 30 gives 10 + 1 = 11.
    GridLineBox box(new QWidget, options, [] { return 300.0; });
    EXPECT_EQ(box.lineCount(), 4);
    options.atLeastWindowHigh = true;
    box.setOptions(options);
    EXPECT_EQ(box.lineCount(), 11);
}

TEST(GridLineBoxTest, ScreenshotOfRuledTextWithMaskAndMatches)
{
    GridLineOptions options;
    options.lineHeight = 32;
    options.contentHeight = 260;
    options.drawLines = true;
    options.lineOpacity = 0.35;
    options.lineStyle = 1;
    options.attentionMask = true;
    options.firstCurrentLine = 3;
    options.lastCurrentLine = 4;
    options.matches = {WordRect{{QRectF(60, 68, 48, 26), 4}, std::nullopt},
                       WordRect{{QRectF(150, 100, 48, 26), 4}, std::nullopt}};
    options.currentMatch = 0;
    auto* text = new QLabel(QStringLiteral("第一行\n第二行\n　　夜色深沉，风吹过城墙。\n　　他抬起头。\n第五行\n第六行"));
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    font.setPixelSize(20);
    text->setFont(font);
    text->setAlignment(Qt::AlignTop);
    GridLineBox box(text, options);
    box.resize(360, 260);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    saveScreenshot(&box, QStringLiteral("grid_line_box"));
    const QImage shot = box.grab().toImage();
    // The longest line has 13 full-width characters of 20 pixels, about 260, so column 350 is free
    // of text and the two pixels differ by the mask alone.
    EXPECT_NE(shot.pixelColor(350, 10), shot.pixelColor(350, 80)) << "row 0 dimmed, row 2 clear";
}

TEST(MaskBoxTest, TheTintLiesUnderTheChildOnlyWhenEnabled)
{
    // A plain QWidget paints nothing of its own here, so the pixel shows either the box's tint or
    // the cleared image.
    auto* child = new QWidget;
    MaskBox box(child, {200, 40});
    EXPECT_EQ(box.sizeHint(), QSize(200, 40));
    box.resize(200, 40);
    EXPECT_EQ(qAlpha(grabInside(&box).pixel(5, 5)), 0);
    box.setEnabledMask(true);
    EXPECT_EQ(grabInside(&box).pixelColor(5, 5), MaskBox::kTint);
}

TEST(ShareBorderBoxTest, TheFrameAndCornerSquaresShowOnlyWhenVisible)
{
    auto* child = new QWidget;
    child->setFixedSize(100, 60);
    ShareBorderBox box(child, QColor(Qt::red));
    box.adjustSize();
    EXPECT_EQ(box.size(), QSize(100, 60)) << "just the child";
    box.setFrameVisible(true);
    box.adjustSize();
    // The visible frame adds 5 on every side, 100 + 10 by 60 + 10, and moves the child to (5, 5).
    EXPECT_EQ(box.size(), QSize(110, 70));
    EXPECT_EQ(child->pos(), QPoint(5, 5));
    const QImage shot = grabInside(&box);
    // x = 4 is the column right beside the child. The frame runs there, while x = 2 at the same
    // height stays clear and the corner squares reach out to the very edge.
    EXPECT_EQ(shot.pixelColor(4, 30), QColor(Qt::red)) << "frame";
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::red)) << "corner square";
    EXPECT_EQ(shot.pixelColor(109, 69), QColor(Qt::red)) << "corner square";
    EXPECT_EQ(qAlpha(shot.pixel(2, 30)), 0) << "margin outside the frame";
    saveScreenshot(&box, QStringLiteral("share_border_box"));
}

TEST(VnBandageTest, TheRibbonCrossesTheChosenCorner)
{
    struct Row {
        const char* name;
        VnBandageLocation location;
        Qt::LayoutDirection direction;
        QPointF origin;
        double angle;
    };
    const QSizeF size(129, 172);
    const double k = VnBandageGeometry::kCornerInset;
    // The offset of -10 is added to the corner: top end gives 129 - 10 = 119, and the bottom
    // corners also subtract the inset k. Right to left swaps start and end, so top start then
    // equals top end. Diagonally opposite corners share an angle; in Qt positive angles turn
    // clockwise.
    const Row rows[] = {
        {"top start, left to right", VnBandageLocation::topStart, Qt::LeftToRight, {-10, -10}, -45},
        {"top start, right to left", VnBandageLocation::topStart, Qt::RightToLeft, {119, -10}, 45},
        {"top end", VnBandageLocation::topEnd, Qt::LeftToRight, {119, -10}, 45},
        {"bottom start", VnBandageLocation::bottomStart, Qt::LeftToRight, {k - 10, 172 - k - 10}, 45},
        {"bottom end", VnBandageLocation::bottomEnd, Qt::LeftToRight, {129 - k - 10, 172 - k - 10}, -45},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto g = VnBandageGeometry::of(row.location, size, -10, row.direction);
        EXPECT_NEAR(g.origin.x(), row.origin.x(), 1e-9);
        EXPECT_NEAR(g.origin.y(), row.origin.y(), 1e-9);
        EXPECT_EQ(g.angleDegrees, row.angle);
    }
}

TEST(VnBandageTest, HiddenLeavesTheChildUnchangedAndShownPaintsOverIt)
{
    // A widget has one parent at a time, so each bandage needs a cover of its own.
    auto makeCover = [] {
        auto* cover = new QLabel;
        cover->setFixedSize(129, 172);
        cover->setStyleSheet(QStringLiteral("background: #90A4AE"));
        return cover;
    };
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::Black);
    VnBandage hidden(makeCover(), QStringLiteral("置顶"), -10, false, VnBandageLocation::topStart,
                     VnBandageStyle{QColor::fromRgba(0xA0B71C1C), Qt::white, font});
    VnBandage shown(makeCover(), QStringLiteral("置顶"), -10, true, VnBandageLocation::topStart,
                    VnBandageStyle{QColor::fromRgba(0xA0B71C1C), Qt::white, font});
    hidden.resize(129, 172);
    shown.resize(129, 172);
    const QImage plain = hidden.grab().toImage();
    const QImage ribbon = shown.grab().toImage();
    // The band's middle line crosses the cover's diagonal 24 from the turned origin at (-10, -10).
    EXPECT_EQ(plain.pixelColor(14, 14), QColor(0xFF90A4AE));
    EXPECT_NE(ribbon.pixelColor(14, 14), QColor(0xFF90A4AE)) << "the band crosses (14, 14)";
    // Near the opposite corner, where the band doesn't reach, the cover's colour must be
    // unchanged.
    EXPECT_EQ(ribbon.pixelColor(100, 150), QColor(0xFF90A4AE));
    saveScreenshot(&shown, QStringLiteral("vn_bandage"));
}

TEST(CircleProgressViewTest, TheArcRunsClockwiseFromTheTop)
{
    // The value is a percentage, clamped to 0 to 100 before it becomes a fraction, so 150 draws a
    // full ring instead of running past the start.
    EXPECT_EQ(CircleProgressView::fraction(150), 1);
    EXPECT_EQ(CircleProgressView::fraction(-5), 0);
    EXPECT_EQ(CircleProgressView::fraction(25), 0.25);

    CircleProgressView quarter(25, QColor(Qt::red), QColor(Qt::gray));
    quarter.resize(40, 40);
    const QImage q = quarter.grab().toImage();
    // The ring's radius is 18.5: top right has progress, bottom and left only the track.
    EXPECT_EQ(q.pixelColor(20 + 13, 20 - 13), QColor(Qt::red));
    EXPECT_EQ(q.pixelColor(20, 20 + 18), QColor(Qt::gray));
    EXPECT_EQ(q.pixelColor(1, 20), QColor(Qt::gray));

    CircleProgressView full(150, QColor(Qt::red), QColor(Qt::gray));
    full.resize(40, 40);
    const QImage f = full.grab().toImage();
    // The left and bottom points that showed the track at 25 % now show progress, since the
    // clamped arc goes all the way round.
    EXPECT_EQ(f.pixelColor(1, 20), QColor(Qt::red));
    EXPECT_EQ(f.pixelColor(20, 20 + 18), QColor(Qt::red));
    saveScreenshot(&quarter, QStringLiteral("circle_progress"));
}

TEST(RoundedImageWithShadowTest, AMissingCoverShowsTheDefaultPictureUnderTheSpine)
{
    // An empty path and a path to no file are two ways to have no cover; both must end in the same
    // picture.
    for (const QString& path : {QString(), QStringLiteral("/nonexistent/cover.jpg")}) {
        SCOPED_TRACE(path.toStdString());
        RoundedImageWithShadow cover(path);
        EXPECT_EQ(cover.size(), QSize(129, 172));
        // Read straight after construction with no turn of the event loop, so the failed load must
        // already be known by then.
        EXPECT_EQ(cover.image()->shown(), RvImage::Shown::Error);
        const QImage shot = cover.grab().toImage();
        EXPECT_GT(qAlpha(shot.pixel(64, 86)), 0) << "the default cover is drawn";
        // Both pixels are in the same row, one at the left edge and one in the middle of the
        // cover, so the first lies under the spine and the second does not.
        EXPECT_LT(qGray(shot.pixel(1, 86)), qGray(shot.pixel(64, 86))) << "the spine is darker";
        saveScreenshot(&cover, QStringLiteral("rounded_image_with_shadow"));
    }
}

TEST(ShimmerTextTest, TheGradientMovesOneBoxWidthPerCycle)
{
    // Both ends move by 2 per cycle, from 2 * phase - 2 to 2 * phase, so the span keeps its width
    // of 2. Halfway, at 0.5, it runs from -1 to 1.
    EXPECT_EQ(ShimmerText::gradientSpan(0), std::make_pair(-2.0, 0.0));
    EXPECT_EQ(ShimmerText::gradientSpan(0.5), std::make_pair(-1.0, 1.0));
    EXPECT_EQ(ShimmerText::gradientSpan(1), std::make_pair(0.0, 2.0));
    QFont font;
    font.setPixelSize(18);
    ShimmerText text(QStringLiteral("同步完成，今天已写作 3,200 字"), font);
    text.resize(300, 30);
    text.show();
    // The phase can rise above 0 only if showing the widget has set the animation going.
    ASSERT_TRUE(waitUntil([&] { return text.phase() > 0; }));
    saveScreenshot(&text, QStringLiteral("shimmer_text"));
}

TEST(VnRotateLogoTest, StartAndStopReachOnlyAShownLogoAndKeepTheAngle)
{
    VnRotateLogoController controller;
    controller.start(); // no logo: nothing
    QWidget host;
    auto* logo = new VnRotateLogo(&controller, QColor(Qt::black), true, QColor(Qt::red), &host);
    // The constructor has attached the logo, but a start before it is shown is dropped and not
    // remembered: the test has to call start() again after the show.
    controller.start();
    EXPECT_FALSE(logo->isRunning()) << "not shown yet";
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    controller.start();
    // A second start on a running logo must change nothing.
    controller.start();
    EXPECT_TRUE(logo->isRunning());
    // The angle has to be clearly past 0 before the stop, or a resume from 0 could not be told
    // from a resume where it stopped.
    ASSERT_TRUE(waitUntil([&] { return logo->turn() > 0.05; }));
    controller.stop();
    const double stopped = logo->turn();
    // Gives a still running animation a chance to move the angle before it is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(logo->turn(), stopped) << "stop keeps the angle";
    controller.start();
    ASSERT_TRUE(waitUntil([&] { return logo->turn() != stopped; }));
    EXPECT_GT(logo->turn(), stopped) << "resumes from the stopped angle";
    saveScreenshot(&host, QStringLiteral("vn_rotate_logo"));

    VnRotateLogoController other;
    // Changing the controller has to clear the old one's pointer as well, or its stop() would
    // still reach the logo. The change itself leaves the animation running.
    logo->setController(&other);
    EXPECT_EQ(controller.logo(), nullptr);
    controller.stop();
    EXPECT_TRUE(logo->isRunning()) << "the old controller no longer reaches it";
    other.stop();
    EXPECT_FALSE(logo->isRunning());
}

TEST(DownArrowTest, ATrianglePointingDownAsWideAsItsTop)
{
    // The points go from the top left to the tip at (width / 2, height) and on to the top right,
    // so a size of 12 by 6 has its tip at (6, 6).
    EXPECT_EQ(DownArrowPainter::triangle({12, 6}), QPolygonF({QPointF(0, 0), QPointF(6, 6), QPointF(12, 0)}));
    DownArrow arrow{QColor(Qt::blue)};
    const QImage shot = grabInside(&arrow);
    EXPECT_EQ(shot.pixelColor(6, 1), QColor(Qt::blue));
    // The lower left corner is outside the slanted edge and must stay transparent.
    EXPECT_EQ(qAlpha(shot.pixel(0, 5)), 0);
}

} // namespace
