/*
 * Checks the scrolling marquee, the notice bar around it, the breadcrumb path, the step line and
 * the tag bar. Calculations such as the marquee offset and the tag layout are called as static
 * functions with plain numbers, while behaviour is tested on widgets that get clicks and keys from
 * QTest. The marquee reads a clock owned by the test, so its checks do not depend on how long a
 * run takes. Callbacks write into local or fixture variables, which are then compared with the
 * widget's own state.
 */
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_marquee.h"
#include "lumenkit/widgets/view/rv_notice_view.h"
#include "lumenkit/widgets/view/rv_select_tag.h"
#include "lumenkit/widgets/view/rv_step_line.h"

#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(RvMarqueeTest, MovesOnePeriodAtFiftyPixelsASecond)
{
    // The offset is the distance run at 50 px a second, wrapped at the period, which is the text
    // width plus a 150 px gap. For 100 px of text 5200 ms give 260 px, and 260 less the period of
    // 250 leaves 10. With no text the period is 150, so 3100 ms give 155 and leave 5.
    struct Row {
        const char* name;
        double width;
        qint64 ms;
        double offset;
    };
    const Row rows[] = {
        {"100 px text: half a period in 2.5 s", 100, 2500, 125},
        {"100 px text: a whole period of 250 px in 5 s starts again", 100, 5000, 0},
        {"and continues seamlessly", 100, 5200, 10},
        {"empty text: only the 150 px gap", 0, 3100, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(RvMarqueeMotion::offsetAt(row.ms, row.width), row.offset);
    }
    EXPECT_EQ(RvMarqueeMotion::period(100), 250);
}

TEST(RvMarqueeTest, RunsOnlyWhileShownAndStartsWhenFirstShownLater)
{
    // The clock outlives the window: closing the window hides the marquee, which reads the clock.
    qint64 now = 1000;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QFont font;
    font.setPixelSize(16);
    auto* marquee = new RvMarquee(QStringLiteral("短"), font, Qt::blue);
    marquee->setClock([&] { return now; });
    // An explicit hide keeps the marquee hidden when its window is shown, so its first run starts
    // with the later show() and not with the window.
    marquee->hide();
    layout->addWidget(marquee);
    window.resize(400, 40);
    window.show();
    EXPECT_FALSE(marquee->isRunning()) << "made hidden: not running yet";
    now += 3000;
    EXPECT_EQ(marquee->runningMs(), 0);

    marquee->show();
    EXPECT_TRUE(marquee->isRunning()) << "a short text that fits still scrolls once shown";
    now += 2000;
    EXPECT_EQ(marquee->runningMs(), 2000);
    EXPECT_DOUBLE_EQ(marquee->offset(), std::fmod(100.0, marquee->textWidth() + 150));

    marquee->hide();
    now += 10000;
    EXPECT_EQ(marquee->runningMs(), 2000) << "the clock stops while hidden";
    marquee->show();
    now += 500;
    // The time is summed over the shown spells: 2000 ms before the hide and 500 after it, without
    // the 10000 between.
    EXPECT_EQ(marquee->runningMs(), 2500);
}

TEST(RvNoticeViewTest, ClosingOnlyReportsAndTheTextIsPlain)
{
    int closes = 0;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* notice = new RvNoticeView(QStringLiteral("<b>服务器</b>将于今晚维护，请提前备份"), [&] { ++closes; });
    layout->addWidget(notice);
    window.resize(480, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(notice->marquee()->text(), "<b>服务器</b>将于今晚维护，请提前备份");
    EXPECT_EQ(notice->marquee()->height(), 26);
    saveScreenshot(&window, QStringLiteral("notice_view"));
    QTest::mouseClick(notice->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(notice->isVisible()) << "removing the bar is the owner's business";
}

class CrumbsTest : public ::testing::Test {
protected:
    static QList<RvCrumb> path(const QStringList& names)
    {
        QList<RvCrumb> list;
        for (int i = 0; i < names.size(); ++i)
            list.append(RvCrumb{names.at(i), i});
        return list;
    }
    std::vector<std::pair<int, QString>> taps;
};

TEST_F(CrumbsTest, TapsCutThePathAfterTheEntry)
{
    struct Row {
        const char* name;
        QStringList start;
        int tapped;
        QStringList left;
    };
    const Row rows[] = {
        {"the first of three", {"全部", "人物", "主角"}, 0, {"全部"}},
        {"the middle one", {"全部", "人物", "主角"}, 1, {"全部", "人物"}},
        {"the last leaves the path", {"全部", "人物", "主角"}, 2, {"全部", "人物", "主角"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        taps.clear();
        RvBreadCrumbs crumbs(path(row.start), Qt::black, Qt::gray,
                             [&](int i, const RvCrumb& c) { taps.emplace_back(i, c.name); });
        // A tap on entry 1 of three keeps entries 0 and 1, so the tapped entry becomes the last. A
        // tap on the last one cuts nothing but is still reported.
        QTest::mouseClick(crumbs.entryAt(row.tapped), Qt::LeftButton);
        QStringList left;
        for (const RvCrumb& c : crumbs.items())
            left << c.name;
        EXPECT_EQ(left, row.left);
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(taps.front(), (std::pair<int, QString>{row.tapped, row.start.at(row.tapped)}));
    }
}

TEST_F(CrumbsTest, ShowsSeparatorsAndKeepsTheEndInView)
{
    RvBreadCrumbs single(path({"全部"}), Qt::black, Qt::gray, {});
    EXPECT_EQ(single.shownTexts(), QStringList{"全部"});
    auto* only = single.entryAt(0)->findChild<QLabel*>();
    EXPECT_EQ(only->palette().color(QPalette::WindowText), QColor(Qt::gray)) << "a lone entry is the last";

    RvBreadCrumbs crumbs(path({"全部", "<i>大纲</i>"}), Qt::black, Qt::gray, {});
    EXPECT_EQ(crumbs.shownTexts(), (QStringList{"全部>", "<i>大纲</i>"}));
    EXPECT_EQ(crumbs.entryAt(1)->findChild<QLabel*>()->textFormat(), Qt::PlainText);
    crumbs.resize(160, 30);
    crumbs.show();
    QStringList deep;
    for (int i = 0; i < 12; ++i)
        deep << QStringLiteral("第%1层文件夹").arg(i + 1);
    crumbs.setItems(path(deep));
    QScrollBar* bar = crumbs.scrollArea()->horizontalScrollBar();
    // The scroll follows the new layout, hence the wait. The check for a maximum above 0 matters:
    // with both values still 0 the equality alone would pass without a scroll.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 3000))
        << "a path wider than its box scrolls to its end";
    saveScreenshot(&crumbs, QStringLiteral("bread_crumbs"));
}

TEST(RvStepLineTest, DrawsTheBottomLineOnlyBelowThirty)
{
    // The limit is exclusive: 30 gives no line and 31 gives one, and false as the first argument
    // rules it out even at 100.
    EXPECT_FALSE(RvStepLine::drawsBottomLine(true, 30));
    EXPECT_TRUE(RvStepLine::drawsBottomLine(true, 31));
    EXPECT_FALSE(RvStepLine::drawsBottomLine(false, 100));

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        auto* text = new QLabel(QStringLiteral("版本 1.%1\n修复了若干问题").arg(i));
        // The flags stand for the line above and the line below, so the column is open at both
        // ends: the first step gets false and true, the last true and false.
        column->addWidget(new RvStepLine(text, i > 0, i < 2));
    }
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    auto* first = window.findChildren<RvStepLine*>().at(0);
    const QPoint above = first->mapTo(&window, QPoint(4, 5));
    EXPECT_EQ(QColor(shot.pixel(above)), window.palette().color(QPalette::Window)) << "no line above the first dot";
    saveScreenshot(&window, QStringLiteral("step_lines"));
}

class SelectTagTest : public ::testing::Test {
protected:
    // A further call replaces the window and so deletes the bar made before, which leaves older
    // bar pointers invalid. The margins are 0 so that the bar gets the full 400 px, and the
    // stretch takes the height left over.
    RvSelectTag* make(RvSelectTagMode mode, const QStringList& tags, int selected)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new RvSelectTag(tags, [this](int i) { chosen.push_back(i); }, selected, mode);
        layout->addWidget(bar);
        layout->addStretch(1);
        window->resize(400, 120);
        window->show();
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return bar;
    }
    // Sends the click to the innermost child under the tag's centre, since the tag may sit in a
    // nested widget. The tag must lie in a visible part of the bar: childAt() returns null where
    // there is no child.
    void click(RvSelectTag* bar, int index)
    {
        const QRect r = bar->tagRect(index);
        QWidget* target = bar->childAt(r.center());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(bar, r.center()));
    }
    std::unique_ptr<QWidget> window;
    std::vector<int> chosen;
};

TEST_F(SelectTagTest, ClicksReportEvenTheSelectedTagInEveryMode)
{
    for (RvSelectTagMode mode : {RvSelectTagMode::share, RvSelectTagMode::scroll, RvSelectTagMode::wrap}) {
        SCOPED_TRACE(int(mode));
        chosen.clear();
        RvSelectTag* bar = make(mode, {"作品 (3)", "章节 (12)", "大纲 (0)"}, 0);
        EXPECT_EQ(bar->height(), 50);
        click(bar, 2);
        click(bar, 2);
        EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
        EXPECT_EQ(bar->selected(), 2);
        EXPECT_EQ(bar->tagFill(2), QColor(0xFF0A84FF));
        EXPECT_EQ(bar->tagFill(0), QColor(Qt::white));
    }
}

TEST_F(SelectTagTest, TheOwnersIndexMovesTheSelectionOnlyWhenItChanges)
{
    // setSelectedIndex() compares with the index the owner gave last, not with the clicked tag.
    // The owner starts with 0, a click selects 1, and 0 given again changes nothing; then 2
    // differs from 0 and wins. An owner that repeats an old index thus does not undo a click.
    RvSelectTag* bar = make(RvSelectTagMode::share, {"一", "二", "三"}, 0);
    click(bar, 1);
    bar->setSelectedIndex(0);
    EXPECT_EQ(bar->selected(), 1) << "the same index as before keeps the clicked tag";
    bar->setSelectedIndex(2);
    EXPECT_EQ(bar->selected(), 2);
    bar->setSelectedIndex(7);
    EXPECT_EQ(bar->selected(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar->tagFill(i), QColor(Qt::white)) << "an index outside the labels selects nothing visible";
    EXPECT_TRUE(bar->tagRect(7).isEmpty());

    bar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->selected(), 2) << "Left from outside the labels lands on the last";
    saveScreenshot(window.get(), QStringLiteral("select_tag"));
}

TEST_F(SelectTagTest, AnEmptyBarIsStillFiftyHigh)
{
    RvSelectTag* bar = make(RvSelectTagMode::wrap, {}, 0);
    EXPECT_EQ(bar->height(), 50);
    EXPECT_EQ(bar->count(), 0);
    EXPECT_TRUE(RvSelectTag::layoutTags({}, RvSelectTagMode::share, 400, 30).isEmpty());
}

TEST(RvSelectTagLayoutTest, SharesWidthAndSpreadsLinesEvenly)
{
    const QList<QSize> sizes{{60, 22}, {60, 22}};
    // With 400 px for two tags a share is 200: (200 - 60) / 2 = 70 for the first and 200 + 70 =
    // 270 for the second. The height of 30 leaves (30 - 22) / 2 = 4 above a tag.
    const auto share = RvSelectTag::layoutTags(sizes, RvSelectTagMode::share, 400, 30);
    EXPECT_EQ(share.at(0), QRect(70, 4, 60, 22)) << "centred in its half";
    EXPECT_EQ(share.at(1), QRect(270, 4, 60, 22));
    const auto wrap = RvSelectTag::layoutTags(sizes, RvSelectTagMode::wrap, 400, 30);
    // Two tags of 80 with margins leave 240, spread in three gaps of 80.
    EXPECT_EQ(wrap.at(0).left(), 90);
    // First gap 80, first tag with margins 80, second gap 80 and a left margin of 10 make 250.
    EXPECT_EQ(wrap.at(1).left(), 250);
    const auto scroll = RvSelectTag::layoutTags(sizes, RvSelectTagMode::scroll, 400, 50);
    // Here the tags follow each other without gaps, so the second starts after the 80 px of the
    // first plus its own margin of 10.
    EXPECT_EQ(scroll.at(1).left(), 90);
}

} // namespace
