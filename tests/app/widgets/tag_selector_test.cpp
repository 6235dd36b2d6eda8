/*
 * Tests a strip of tags, first its calculations alone and then the widget with real clicks, keys
 * and drags. The fixture hands the strip callbacks that record taps, closes and new orders in
 * members, and a controller through which tests select and rename tags from outside. Entries are
 * shared pointers, so the list a test holds and the strip see the same objects. What depends on a
 * long press, an animation or a later turn of the event loop is waited for and not expected at
 * once.
 */
#include "app/widgets/tag_selector.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "tests/support/overlay_fixture.h"
#include "tests/support/wait_until.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Ids start at 100, so an id can't be confused with an index: 101 is the tag at index 1. The third
// field is true for indexes 2, 5, 8 and so on.
TagItems makeTags(int count, const QString& title = QStringLiteral("第%1章 风起青萍之末"))
{
    TagItems tags;
    for (int i = 0; i < count; ++i)
        tags.append(std::make_shared<TagItem>(TagItem{100 + i, title.arg(i + 1), i % 3 == 2}));
    return tags;
}

QList<qint64> idsOf(const TagItems& tags)
{
    QList<qint64> ids;
    for (const auto& t : tags)
        ids << t->id;
    return ids;
}

TEST(TagStripLogicTest, MovesAndDropPlaces)
{
    const TagItems tags = makeTags(4);
    // The second number is the place in the finished list. Taking 100 out leaves 101, 102, 103,
    // and inserting it at 2 puts it between 102 and 103.
    EXPECT_EQ(idsOf(TagStripLogic::moved(tags, 0, 2)), (QList<qint64>{101, 102, 100, 103}));
    EXPECT_EQ(idsOf(TagStripLogic::moved(tags, 3, 0)), (QList<qint64>{103, 100, 101, 102}));
    EXPECT_EQ(TagStripLogic::moved(tags, 1, 1).at(1), tags.at(1)) << "the same entry objects";

    const QList<int> centres{50, 150, 250, 350};
    struct Row {
        const char* name;
        int from, x, index;
    };
    // The index equals the number of other tags whose centre lies left of x; the dragged tag's own
    // centre doesn't count. From 0 with x = 260 the centres 150 and 250 are passed, which gives 2.
    // From 1 with x = 999 it is 50, 250 and 350, which gives 3, the last place.
    const Row rows[] = {
        {"first behind the third", 0, 260, 2},
        {"first stays before the second's centre", 0, 120, 0},
        {"last to the front", 3, 10, 0},
        {"past the end", 1, 999, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TagStripLogic::dropIndex(centres, row.from, row.x), row.index);
    }
}

TEST(TagStripLogicTest, ScrollDecisions)
{
    using S = TagStripLogic::Scroll;
    struct Row {
        const char* name;
        bool toEnd;
        std::optional<int> index;
        bool built;
        S expected;
    };
    // The flag is judged first, even for a built tag. After that a built tag is centred, and an
    // unbuilt one has no position to aim at, so its index picks an end of the strip: 0 and 1 the
    // start, 2 and above the end.
    const Row rows[] = {
        {"flag set wins", true, 3, true, S::toEnd},
        {"built tag is centred", false, 4, true, S::centre},
        {"unbuilt at index 0 jumps to the start", false, 0, false, S::toStart},
        {"unbuilt at index 1 jumps to the start", false, 1, false, S::toStart},
        {"unbuilt at index 2 jumps to the end", false, 2, false, S::toEnd},
        {"id not in the strip", false, std::nullopt, false, S::none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TagStripLogic::scrollFor(row.toEnd, row.index, row.built), row.expected);
    }
}

class TagSelectorTest : public OverlayFixture {
protected:
    TagSelector* makeStrip(const TagItems& tags, int width = 900)
    {
        TagSelector::Callbacks callbacks;
        callbacks.onTap = [this](qint64 id) {
            taps << id;
            // The selection is read inside the callback, which lets a test prove that it had
            // already changed when the tap was reported.
            selectedAtTap = controller.selectedId();
        };
        callbacks.onClose = [this](qint64 id) { closes << id; };
        callbacks.onReorder = [this](const TagItems& list) { reorders.append(list); };
        auto* strip = new TagSelector(tags, &controller, callbacks, QColor(0xFF595959), page);
        strip->setGeometry(10, 10, width, TagSelector::kHeight);
        strip->show();
        return strip;
    }

    TagSelectorController controller;
    QList<qint64> taps;
    QList<qint64> closes;
    QList<TagItems> reorders;
    std::optional<qint64> selectedAtTap;
};

TEST_F(TagSelectorTest, OneTagShowsNothingAndTwoShowBoth)
{
    TagItems tags = makeTags(1);
    TagSelector* strip = makeStrip(tags);
    // A single tag leaves nothing to choose from, so the strip collapses to no height and builds
    // no chips until setTags brings a second one.
    EXPECT_EQ(strip->height(), 0);
    EXPECT_TRUE(strip->chips().isEmpty());
    tags.append(makeTags(2).at(1));
    strip->setTags(tags);
    EXPECT_EQ(strip->maximumHeight(), TagSelector::kHeight);
    EXPECT_EQ(strip->chips().size(), 2);
    EXPECT_EQ(strip->chips().at(0)->height(), 30);
}

TEST_F(TagSelectorTest, LongTitlesEndWithAnEllipsisWithin120)
{
    TagItems tags = makeTags(2);
    tags.at(0)->title = QStringLiteral("第一章 一个非常非常非常非常非常长的章节标题");
    tags.at(1)->title = QStringLiteral("短");
    // The selection is made before the strip exists; the controller keeps it, and the strip shows
    // it when it is built.
    controller.selectTag(100);
    TagSelector* strip = makeStrip(tags);
    RvElidedLabel* title = strip->chips().at(0)->titleLabel();
    EXPECT_LE(title->width(), 120);
    EXPECT_TRUE(title->shownText().endsWith(QChar(0x2026))) << qPrintable(title->shownText());
    EXPECT_GE(strip->chips().at(1)->titleLabel()->width(), 50);
    EXPECT_TRUE(strip->chips().at(0)->isSelected());
    EXPECT_EQ(strip->chips().at(0)->borderColor().alpha(), 0) << "the selected tag has no visible border";
    EXPECT_GT(strip->chips().at(1)->borderColor().alpha(), 0);
    saveScreenshot(host.get(), QStringLiteral("tag_selector"));
}

TEST_F(TagSelectorTest, TapSelectsFirstThenReportsAndTheCrossOnlyCloses)
{
    TagSelector* strip = makeStrip(makeTags(3));
    QTest::mouseClick(strip->chips().at(1), Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_EQ(taps, QList<qint64>{101});
    EXPECT_EQ(selectedAtTap, 101);
    EXPECT_FALSE(strip->chips().at(1)->isSelected()) << "the owner's rebuild shows the new selection";
    // A chip takes its selected look when it is built. Without this call the strip would go on
    // showing the old selection although the controller has the new one.
    strip->rebuild();
    EXPECT_TRUE(strip->chips().at(1)->isSelected());

    QTest::mouseClick(strip->chips().at(2)->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, QList<qint64>{102});
    EXPECT_EQ(taps, QList<qint64>{101}) << "the cross does not select";
    EXPECT_EQ(controller.selectedId(), 101);

    strip->chips().at(0)->setFocus();
    QTest::keyClick(strip->chips().at(0), Qt::Key_Space);
    EXPECT_EQ(taps, (QList<qint64>{101, 100})) << "a tag is a button the keyboard reaches";
}

TEST_F(TagSelectorTest, RenameChangesTheSharedEntryAndUnboundDoesNothing)
{
    TagItems editorEntries = makeTags(3);
    auto* strip = makeStrip(editorEntries);
    controller.rename(101, QStringLiteral("第二章 新名字"));
    EXPECT_EQ(editorEntries.at(1)->title, QStringLiteral("第二章 新名字")) << "the editor's entry sees the rename";
    EXPECT_EQ(strip->chips().at(1)->titleLabel()->text(), QStringLiteral("第二章 新名字"));
    // The QPointer becomes null when its chip is deleted, so it shows that the rebuild replaced
    // the chips instead of updating them.
    QPointer<TagChip> before = strip->chips().at(0);
    controller.rename(999, QStringLiteral("无"));
    EXPECT_TRUE(before.isNull()) << "an unknown id only rebuilds the strip";
    EXPECT_EQ(strip->chips().size(), 3);

    // Deleting the strip also unbinds the controller. The rename that follows finds no strip and
    // must leave the entry alone, which still lives in the test's own list.
    delete strip;
    EXPECT_EQ(controller.bound(), nullptr);
    controller.rename(100, QStringLiteral("不会改"));
    EXPECT_EQ(editorEntries.at(0)->title, QStringLiteral("第1章 风起青萍之末"));
}

TEST_F(TagSelectorTest, DraggingTheFirstTagBehindTheThirdMakesItThird)
{
    TagSelector* strip = makeStrip(makeTags(4));
    TagChip* first = strip->chips().at(0);
    TagChip* third = strip->chips().at(2);
    const QPoint grab(20, 15);
    QTest::mousePress(first, Qt::LeftButton, {}, grab);
    ASSERT_TRUE(waitUntil([&] { return first->isDragging(); })) << "a long press starts the drag";
    // The target lies 10 px beyond the third tag's centre, enough to count as behind it. It is
    // kept in the parent's coordinates and converted for each event, because the dragged chip may
    // have moved in between.
    const QPoint target = third->geometry().center() + QPoint(10, 0);
    QTest::mouseMove(first, first->mapFromParent(target));
    QTest::mouseRelease(first, Qt::LeftButton, {}, first->mapFromParent(target));
    ASSERT_TRUE(waitUntil([&] { return !reorders.isEmpty(); }));
    EXPECT_EQ(idsOf(reorders.at(0)), (QList<qint64>{101, 102, 100, 103}));
    EXPECT_EQ(idsOf(strip->tags()), (QList<qint64>{101, 102, 100, 103}));
    EXPECT_EQ(strip->chips().at(2)->tag()->id, 100);
    EXPECT_TRUE(taps.isEmpty()) << "a drag is no tap";
}

TEST_F(TagSelectorTest, SelectTagScrollsByWhereTheTagIs)
{
    TagSelector* strip = makeStrip(makeTags(14), 320);
    ASSERT_GT(strip->maxScrollOffset(), 1000);
    QScrollBar* bar = strip->scrollArea()->horizontalScrollBar();

    // Chips far from the visible part are not built. Scrolling to the end first makes sure that
    // the tag at index 1 is out of reach, so the jump is tested and not the centring.
    bar->setValue(bar->maximum());
    controller.selectTag(101);
    EXPECT_EQ(strip->scrollOffset(), 0) << "an unbuilt tag at index 1 jumps to the start";

    controller.selectTag(105);
    EXPECT_EQ(strip->scrollOffset(), strip->maxScrollOffset()) << "an unbuilt tag at index 5 jumps to the end";

    // A tag within reach is brought to the middle in an animation.
    TagChip* near = strip->chipFor(111);
    // The strip stands at its end after the jump before, so the tag at index 11 of 14 is built and
    // has a position to centre on.
    controller.selectTag(111);
    EXPECT_TRUE(strip->isScrolling());
    ASSERT_TRUE(waitUntil([&] { return !strip->isScrolling(); }));
    // Half the viewport is subtracted from the tag's centre. The clamp matters near the ends,
    // where a tag can't be brought to the middle.
    const int expected = std::clamp(near->geometry().center().x() - strip->scrollArea()->viewport()->width() / 2, 0,
                                    strip->maxScrollOffset());
    EXPECT_EQ(strip->scrollOffset(), expected);

    const int before = strip->scrollOffset();
    controller.selectTag(12345);
    EXPECT_EQ(strip->scrollOffset(), before) << "an id not in the strip moves nothing";

    bar->setValue(0);
    // With false the scroll is put off, so the offset is still 0 right after the call. Id 113 is
    // the last of the 14 tags.
    controller.selectTag(113, false);
    EXPECT_EQ(strip->scrollOffset(), 0) << "the end is shown after the next turn";
    ASSERT_TRUE(waitUntil([&] { return strip->scrollOffset() == strip->maxScrollOffset(); }));
}

} // namespace
