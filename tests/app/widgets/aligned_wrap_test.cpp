// Tiles of one width in rows as tall as the tallest tile, and the row heights reported after a
// layout (once per change), with the date-time line of the editor's status bar under an injected
// clock.
#include "app/utils/tools_clock.h"
#include "app/widgets/aligned_wrap.h"
#include "app/widgets/realtime_date_time_text.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QList<double> heights(int n, double h)
{
    return QList<double>(n, h);
}

TEST(AlignedWrapGeometryTest, RowsFollowTheWidth)
{
    struct Row {
        const char* name;
        // Without a value the width is unbounded, and the expected width is then that of the tiles
        // themselves.
        std::optional<double> width;
        int tiles;
        int expectRows;
        double expectWidth;
    };
    // Tiles are 295 wide with gaps of 16, so n tiles need n * 295 + (n - 1) * 16. Three need
    // exactly 917, which must still count as fitting. A width below one tile keeps one tile per
    // row instead of none, and a given width is returned as it is, even with no tiles.
    const Row rows[] = {
        {"nominal: 900 holds two per row (622 + 295 = 917)", 900, 12, 6, 900},
        {"edge: 917 holds three per row", 917, 12, 4, 917},
        {"edge: below one tile, one per row", 200, 3, 3, 200},
        {"nominal: unbounded puts all in one row", std::nullopt, 4, 1, 4 * 295 + 3 * 16},
        {"edge: no tiles", 500, 0, 0, 500},
        {"edge: no tiles, unbounded", std::nullopt, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = AlignedWrapGeometry().layout(row.width, heights(row.tiles, 100));
        EXPECT_EQ(result.rowHeights.size(), row.expectRows);
        EXPECT_EQ(result.size.width(), row.expectWidth);
        // Gaps lie between rows only: six rows of 100 give 600 + 5 * 16 = 680. No rows is a
        // separate case, since the formula would give -16.
        EXPECT_EQ(result.size.height(), row.expectRows == 0 ? 0 : row.expectRows * 100 + (row.expectRows - 1) * 16);
    }
    const auto twelve = AlignedWrapGeometry().layout(900, heights(12, 100));
    // The second tile starts at 295 + 16 = 311. The third wraps at width 900 and starts at 100 +
    // 16 = 116.
    EXPECT_EQ(twelve.positions.at(1), QPointF(311, 0));
    EXPECT_EQ(twelve.positions.at(2), QPointF(0, 116));
}

TEST(AlignedWrapGeometryTest, EveryRowIsAsTallAsTheTallestTileOfAll)
{
    const auto result = AlignedWrapGeometry().layout(622, {80, 120, 90});
    // 622 holds two tiles, so the 90 tile is alone in the second row, yet that row is 120 tall
    // like the first. The total is 120 + 16 + 120 = 256.
    EXPECT_EQ(result.rowHeights, (QList<double>{120, 120}));
    EXPECT_EQ(result.size.height(), 256);
    EXPECT_EQ(result.positions.at(2), QPointF(0, 136));
}

// A tile of fixed natural height.
class Tile : public QWidget {
public:
    explicit Tile(int h) : _h(h) {}
    void setNaturalHeight(int h)
    {
        _h = h;
        // Tells the layout system that the size hint has changed, so that the new height is asked
        // for again.
        updateGeometry();
    }
    QSize sizeHint() const override { return {295, _h}; }

private:
    int _h;
};

TEST(AlignedWrapTest, RowHeightsAreReportedAfterTheLayoutAndOnlyWhenTheyChange)
{
    QList<std::pair<int, double>> reports;
    QWidget host;
    auto* wrap = new AlignedWrap({}, [&](int row, double h) { reports.append({row, h}); }, &host);
    Tile* tiles[] = {new Tile(80), new Tile(120), new Tile(90)};
    for (Tile* t : tiles)
        wrap->addWidget(t);
    // Not shown: the layout runs only when the test asks, at the host's width.
    host.resize(622, 300);
    wrap->setGeometry(QRect(0, 0, 622, 300));
    EXPECT_TRUE(reports.isEmpty()) << "reported after the layout pass, not inside it";
    // The reports arrive from the event loop, so the test has to let it run before it looks.
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports, (QList<std::pair<int, double>>{{0, 120}, {1, 120}}));
    EXPECT_EQ(tiles[2]->geometry(), QRect(0, 136, 295, 90)) << "a shorter tile sits at its row's top";
    EXPECT_EQ(wrap->heightForWidth(622), 256);

    reports.clear();
    wrap->setGeometry(QRect(0, 0, 622, 300));
    // Gives a delayed report the chance to arrive; without this the list would be empty whether or
    // not one was on its way.
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.isEmpty()) << "same heights: nothing to report";

    // 130 is now the tallest of all, so both rows change, including the second, which does not
    // hold this tile.
    tiles[0]->setNaturalHeight(130);
    wrap->setGeometry(QRect(0, 0, 622, 300));
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports, (QList<std::pair<int, double>>{{0, 130}, {1, 130}}));
}

TEST(AlignedWrapTest, AnEmptyWrapReportsNothing)
{
    int reports = 0;
    QWidget host;
    auto* wrap = new AlignedWrap({}, [&](int, double) { ++reports; }, &host);
    host.resize(400, 100);
    // Showing the widget runs the ordinary layout path too, and even then there is no row to
    // report.
    host.show();
    wrap->setGeometry(QRect(0, 0, 400, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(wrap->heightForWidth(400), 0);
    EXPECT_EQ(wrap->sizeHint(), QSize(0, 0));
}

TEST(AlignedWrapTest, TwelveCardsLookLikeAGrid)
{
    QWidget host;
    auto* wrap = new AlignedWrap({}, {}, &host);
    for (int i = 0; i < 12; ++i) {
        auto* card = new QLabel(QStringLiteral("服务 %1").arg(i + 1));
        card->setStyleSheet(QStringLiteral("background:#E3F2FD"));
        card->setFixedHeight(60 + (i % 3) * 10);
        wrap->addWidget(card);
    }
    host.resize(940, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    saveScreenshot(&host, QStringLiteral("aligned_wrap"));
    // 940 holds three cards, so the last of twelve is in the fourth row and third column: x = 2 *
    // 311 = 622. The card heights are 60, 70 and 80, so each row is 80 tall and y = 3 * 96 = 288.
    EXPECT_EQ(wrap->itemAt(11)->geometry().topLeft(), QPoint(622, 3 * (80 + 16)));
}

class RealtimeDateTimeTextTest : public ::testing::Test {
protected:
    // Turns a wall time at UTC+8 into microseconds since the epoch, the unit the clock override
    // returns.
    static qint64 at(int y, int mo, int d, int h, int mi, int s)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(8 * 3600)).toMSecsSinceEpoch() * 1000;
    }

    qint64 micros = 0;
    // The lambda reads micros on each call, so a test moves time by assigning to it. It must stay
    // declared after micros, which it refers to for its whole life.
    ToolsClock::Override clock{[this] { return micros; }, QTimeZone(8 * 3600)};
};

TEST_F(RealtimeDateTimeTextTest, TheLineFormatsDateWeekdayAndTime)
{
    struct Row {
        const char* name;
        QDateTime when;
        const char* expect;
    };
    const QTimeZone zone(8 * 3600);
    const Row rows[] = {
        {"nominal: 9:05 on Friday 3 March, no leading zeros in the date", QDateTime(QDate(2023, 3, 3), QTime(9, 5), zone),
         "3月3日 周五 09:05"},
        {"edge: Sunday 31 December", QDateTime(QDate(2023, 12, 31), QTime(23, 59), zone), "12月31日 周日 23:59"},
        {"edge: Monday 1 January", QDateTime(QDate(2024, 1, 1), QTime(0, 0), zone), "1月1日 周一 00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RealtimeDateTimeText::format(row.when), QString::fromUtf8(row.expect));
    }
}

TEST_F(RealtimeDateTimeTextTest, TheLineChangesAtMidnightOfTheLastDayOfTheYear)
{
    micros = at(2023, 12, 31, 23, 59, 30);
    RealtimeDateTimeText text;
    EXPECT_EQ(text.text(), QStringLiteral("12月31日 周日 23:59"));
    // At 23:59:30 the next minute is 30 seconds away.
    EXPECT_EQ(text.msUntilNextTick(), 30000) << "armed for the next minute, not every frame";

    micros = at(2023, 12, 31, 23, 59, 59);
    text.tick();
    EXPECT_EQ(text.text(), QStringLiteral("12月31日 周日 23:59")) << "a timer firing early changes nothing";
    EXPECT_EQ(text.msUntilNextTick(), 1000);

    micros = at(2024, 1, 1, 0, 0, 0);
    text.tick();
    EXPECT_EQ(text.text(), QStringLiteral("1月1日 周一 00:00"));
    // Exactly on the minute the wait is a full 60000 ms and not 0, which would make the timer fire
    // again at once.
    EXPECT_EQ(text.msUntilNextTick(), 60000);
    EXPECT_EQ(text.textFormat(), Qt::PlainText);
}

TEST_F(RealtimeDateTimeTextTest, TheTimerRefreshesTheLineWhenTheMinuteTurns)
{
    // 990'000 microseconds into second 59 leaves 10 ms to the next minute, so the real timer fires
    // almost at once.
    micros = at(2024, 3, 5, 14, 6, 59) + 990'000;
    RealtimeDateTimeText text;
    EXPECT_EQ(text.text(), QStringLiteral("3月5日 周二 14:06"));
    // Time is moved on before the event loop runs, so the timer finds 14:07 when it fires. Unlike
    // the test above, this one does not call tick() itself.
    micros = at(2024, 3, 5, 14, 7, 0);
    ASSERT_TRUE(waitUntil([&] { return text.text() == QStringLiteral("3月5日 周二 14:07"); }, 2000));
}

} // namespace
