/*
 * Checks widgets that fold their content: a group with a clickable header, a text cut to a number
 * of lines, and a details row with a short or a full value. The group tests build their group
 * through make(), which adds it to a visible window and records each reported change. A click
 * animates the group, while a change by the owner or a state restored from page storage takes
 * effect at once. The text and details tests use no fixture and lay out their own widgets.
 */
#include "lumenkit/page/rv_page_storage.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/expand/rv_expand_group.h"
#include "lumenkit/widgets/expand/rv_expandable_text.h"
#include "lumenkit/widgets/view/rv_elided_label.h"

#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class ExpandGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // Aligning to the top keeps a group at the height it asks for; otherwise the column could
        // stretch it over the 600 px of the window and the measured heights would mean nothing.
        column->setAlignment(Qt::AlignTop);
        window->resize(400, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Adds a group with rows of a fixed 40 px, so three open rows measure 120. The column's window
    // owns the group, though a test may delete it earlier. The options are a copy, so a test can
    // reuse its own set for a second group.
    RvExpandGroup* make(RvExpandGroupOptions options, int rows = 3)
    {
        QList<QWidget*> children;
        for (int i = 0; i < rows; ++i) {
            auto* row = new QLabel(QStringLiteral("第%1章").arg(i + 1));
            row->setFixedHeight(40);
            children.append(row);
        }
        // Replaces any onExpansionChanged given by the caller, so that reports holds what the
        // group announced.
        options.onExpansionChanged = [this](bool open) { reports.push_back(open); };
        auto* group = new RvExpandGroup(new QLabel(QStringLiteral("第一卷")), children, options);
        column->addWidget(group);
        // Lets pending layout and show events run, so the sizes are real when the test reads them.
        QTest::qWait(0);
        return group;
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    std::vector<bool> reports;
};

TEST_F(ExpandGroupTest, OpenAtCreationShowsItsChildrenInTheFirstFrame)
{
    RvExpandGroupOptions options;
    options.expanded = true;
    RvExpandGroup* group = make(options);
    EXPECT_EQ(group->heightFactor(), 1.0);
    // A group created open has nothing to animate: the factor is already 1.0 and the surrounding
    // clip area has the full 3 * 40 = 120.
    EXPECT_EQ(group->animation()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(group->childrenBlock()->parentWidget()->height(), 120);
    EXPECT_TRUE(group->childrenBlock()->isVisible());
}

TEST_F(ExpandGroupTest, ClosingAnimatesWithTheClosedArrowAlreadyShown)
{
    RvExpandGroupOptions options;
    options.expanded = true;
    RvExpandGroup* group = make(options);
    EXPECT_EQ(group->arrowName(), "assets/images/common/ic_yizhankai_16_grey.png");
    // The open flag, the report and the arrow change during the click; only the height follows
    // later with the animation.
    QTest::mouseClick(group->headerSurface(), Qt::LeftButton);
    EXPECT_FALSE(group->isOpen());
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(group->arrowName(), "assets/images/common/ic_yishouqi_16_grey.png") << "the arrow changes at the click";
    EXPECT_EQ(group->animation()->state(), QAbstractAnimation::Running);
    EXPECT_TRUE(group->childrenBlock()->isVisible()) << "still shown, clipped, while closing";
    // The children may be hidden only when the factor has reached 0, otherwise they would vanish
    // before the closing movement ends. The limit of 2000 ms keeps a stuck animation from hanging
    // the test.
    ASSERT_TRUE(waitUntil([&] { return group->heightFactor() == 0.0; }, 2000));
    EXPECT_FALSE(group->childrenBlock()->isVisible());
    saveScreenshot(window.get(), QStringLiteral("expand_group_closed"));
}

TEST_F(ExpandGroupTest, TheFlagIsKeptForItsKeyWhenTheGroupIsMadeAgain)
{
    RvPageStorage storage;
    RvExpandGroupOptions options;
    // The owner passes closed both times, so an open second group can get its state only from the
    // storage.
    options.expanded = false;
    options.storage = &storage;
    options.storageKey = QStringLiteral("juan-7");
    RvExpandGroup* first = make(options);
    QTest::mouseClick(first->headerSurface(), Qt::LeftButton);
    EXPECT_TRUE(first->isOpen());
    // The first group is gone before the second is made, which leaves the storage as the only link
    // between them.
    delete first;

    RvExpandGroup* again = make(options);
    EXPECT_TRUE(again->isOpen()) << "the owner still passes closed, the page remembers the click";
    EXPECT_EQ(again->heightFactor(), 1.0);

    // Same storage, different key: nothing was saved under this one, so the owner's closed value
    // applies.
    options.storageKey = QStringLiteral("juan-8");
    EXPECT_FALSE(make(options)->isOpen()) << "another volume keeps its own flag";
}

TEST_F(ExpandGroupTest, OwnerChangesJumpAndConfirmationsChangeNothing)
{
    RvExpandGroup* group = make({});
    // A change by the owner goes straight to the final height and is not reported back, as the
    // owner knows it already.
    group->setExpanded(true);
    EXPECT_TRUE(group->isOpen());
    EXPECT_EQ(group->heightFactor(), 1.0) << "jumps without animating";
    QTest::mouseClick(group->headerSurface(), Qt::LeftButton);
    EXPECT_FALSE(group->isOpen());
    // The click has started the closing animation, and an owner that answers by setting the same
    // state must not cut it short. Treated as a new change, this call would jump to 0 and stop the
    // movement.
    group->setExpanded(false);
    EXPECT_EQ(group->animation()->state(), QAbstractAnimation::Running) << "confirming the clicked state changes nothing";
    // Of the three changes and confirmations so far, only the click was reported.
    EXPECT_TRUE(reports == std::vector<bool>{false});

    group->setFocus(Qt::TabFocusReason);
    // Space works on the group itself, not on the header surface, and can turn a closing group
    // round before its animation has ended.
    QTest::keyClick(group, Qt::Key_Space);
    EXPECT_TRUE(group->isOpen());
}

TEST_F(ExpandGroupTest, ArrowsFollowPositionAndHiding)
{
    // The last two columns are the arrows expected to exist. Hiding wins over the position, so the
    // third row has neither.
    struct Row {
        const char* name;
        ArrowPosition position;
        bool hide;
        bool left;
        bool right;
    };
    const Row rows[] = {
        {"left", ArrowPosition::left, false, true, false},
        {"right", ArrowPosition::right, false, false, true},
        {"hidden on both sides", ArrowPosition::right, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RvExpandGroupOptions options;
        options.arrowPosition = row.position;
        options.hideArrow = row.hide;
        RvExpandGroup* group = make(options);
        EXPECT_EQ(group->leftArrow() != nullptr, row.left);
        EXPECT_EQ(group->rightArrow() != nullptr, row.right);
        // The right-hand arrow uses a picture of its own for the closed state, different from the
        // one the default options give.
        if (row.right) {
            EXPECT_EQ(group->arrowName(), "assets/images/common/ic_jiantou_top_16.png");
        }
        // Takes the group out of the column before the next case adds its own.
        delete group;
    }
}

// Each change of state puts a new arrow into the header's layout; the item that held the old one
// was once never deleted (the sanitizer run reported it as a leak).
TEST_F(ExpandGroupTest, SwappingTheArrowLeavesNoLayoutItemBehind)
{
    RvExpandGroupOptions options;
    options.arrowPosition = ArrowPosition::left;
    RvExpandGroup* group = make(options);
    // The layout is kept because it outlives the arrows; the arrow is asked for again after each
    // toggle, since the old label has been replaced.
    QLayout* row = group->leftArrow()->parentWidget()->layout();
    ASSERT_NE(row, nullptr);
    const int items = row->count();
    // Two openings and two closings. An item left behind would raise the count by one at each
    // toggle, and the index check makes sure the new arrow really went into the row.
    for (int i = 0; i < 4; ++i) {
        group->toggle();
        EXPECT_EQ(row->count(), items);
        EXPECT_GE(row->indexOf(group->leftArrow()), 0);
    }
}

TEST_F(ExpandGroupTest, SecondaryClickOnTheHeaderReportsThePoint)
{
    QPointF at;
    RvExpandGroupOptions options;
    options.onSecondaryTap = [&](QWidget*, QPointF p) { at = p; };
    RvExpandGroup* group = make(options);
    QTest::mouseClick(group->headerSurface(), Qt::RightButton, {}, QPoint(50, 5));
    // The point is reported in the header's own coordinates, just as it was clicked, and a right
    // click does not open the group.
    EXPECT_EQ(at, QPointF(50, 5));
    EXPECT_FALSE(group->isOpen());
}

TEST(RvExpandableTextTest, ShowsMoreOnlyWhenTheTextExceedsItsLines)
{
    QFont font;
    font.setPixelSize(14);
    const QString oneLine = QStringLiteral("短的简介");
    // Twenty times ten characters at 14 px: about 21 full-width characters fit into 300 px, so the
    // text needs around ten lines and clearly exceeds the two allowed.
    const QString longText = QString(QStringLiteral("很长的一段作品简介，")).repeated(20);
    struct Row {
        const char* name;
        QString text;
        bool exceeds;
    };
    const Row rows[] = {{"fits", oneLine, false}, {"needs more lines", longText, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RvExpandableText text(row.text, 2, font, Qt::black);
        // The height depends on the width, and there is no layout to apply it, so the test sets it
        // by hand before it asks for the position of the link.
        text.resize(300, text.heightForWidth(300));
        text.show();
        EXPECT_EQ(text.exceeds(300), row.exceeds);
        EXPECT_EQ(!text.moreRect().isEmpty(), row.exceeds);
        if (row.exceeds) {
            const QRectF more = text.moreRect();
            EXPECT_NEAR(more.right(), 300, 0.5) << "over the bottom-right corner";
            EXPECT_NEAR(more.bottom(), text.heightForWidth(300), 0.5);
            // Kept from before the click, since heightForWidth gives the larger, opened height
            // afterwards.
            const int folded = text.heightForWidth(300);
            QTest::mouseClick(&text, Qt::LeftButton, {}, more.center().toPoint());
            EXPECT_TRUE(text.isOpened());
            EXPECT_GT(text.heightForWidth(300), folded);
            // Opening changes the wanted height but not the size of this free-standing widget. It
            // has to grow first, or the collapse link at the end of the text could lie outside it.
            text.resize(300, text.heightForWidth(300));
            const QRectF collapse = text.collapseRect();
            ASSERT_FALSE(collapse.isEmpty());
            QTest::mouseClick(&text, Qt::LeftButton, {}, collapse.center().toPoint());
            EXPECT_FALSE(text.isOpened());
        }
    }
}

TEST(RvDetailsItemViewTest, ValueLinesFollowTheFlags)
{
    QWidget pane;
    auto* column = new QVBoxLayout(&pane);
    // 84 characters cannot fit on one line of a 360 px pane, so the single-line and the multi-line
    // row have to treat the same value differently.
    const QString longValue = QString(QStringLiteral("很长的账号说明")).repeated(12);
    RvDetailsItemOptions single;
    auto* one = new RvDetailsItemView(QStringLiteral("账号"), longValue, single);
    RvDetailsItemOptions multi;
    multi.multiLine = true;
    auto* many = new RvDetailsItemView(QStringLiteral("说明"), longValue, multi);
    RvDetailsItemOptions arrowed;
    arrowed.showArrow = true;
    int taps = 0;
    arrowed.onTap = [&] { ++taps; };
    auto* link = new RvDetailsItemView(QStringLiteral("<b>备份</b>"), QStringLiteral("去设置"), arrowed);
    column->addWidget(one);
    column->addWidget(many);
    column->addWidget(link);
    column->addStretch(1);
    pane.resize(360, 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

    // The flag decides the type of the value widget: an eliding label for one line, a plain QLabel
    // for several. The casts check this as well.
    auto* elided = qobject_cast<RvElidedLabel*>(one->contentView());
    ASSERT_NE(elided, nullptr);
    EXPECT_TRUE(elided->shownText().endsWith(QChar(0x2026))) << "one line with an ellipsis";
    auto* wrapped = qobject_cast<QLabel*>(many->contentView());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->text(), longValue);
    EXPECT_GT(wrapped->height(), 2 * wrapped->fontMetrics().height()) << "the whole value over several lines";
    // The title contains markup on purpose. With the plain text format a QLabel shows the tags as
    // typed, while automatic detection would turn them into bold text.
    EXPECT_EQ(qobject_cast<QLabel*>(link->titleView())->textFormat(), Qt::PlainText);
    ASSERT_NE(link->arrow(), nullptr);
    EXPECT_GT(link->arrow()->width(), 4) << "the arrow itself, not only its margin";
    EXPECT_GT(link->arrow()->height(), 0);
    EXPECT_LE(one->width(), pane.width()) << "a row takes its parent's width";
    // The tap area is the row's surface, not the arrow, so a click anywhere in the middle of the
    // row is enough.
    QTest::mouseClick(link->surface(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    saveScreenshot(&pane, QStringLiteral("details_items"));
}

} // namespace
