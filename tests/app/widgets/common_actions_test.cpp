/*
 * Checks menus made from titled items, opened at a point of the page or from a header button. The
 * fixture supplies items whose callbacks write to a shared list; a test opens a card, taps an
 * entry and waits for that list to fill, since a pick is reported on a later turn of the event
 * loop. Items with equal titles are told apart by their icons and recorded texts, which shows that
 * the first one stands for both. A header button given its own item list reports the position in
 * that list instead.
 */
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_head_button.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "tests/support/overlay_fixture.h"
#include "tests/support/wait_until.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class RightPopTest : public OverlayFixture {
protected:
    // Items that record which one ran; two share the title "重命名".
    QList<RightPopMenuData> items()
    {
        // Returns a builder that makes a new label at each call. The mark is captured by value
        // because the builder is used after this helper has returned, and the object name is what
        // iconsOf searches for.
        auto icon = [](const QString& mark) {
            return [mark]() -> QWidget* {
                auto* label = new QLabel(mark);
                label->setObjectName(QStringLiteral("icon"));
                return label;
            };
        };
        // The recorded texts of the two equal titles end in 1 and 2, so a test can see which
        // callback ran although the menu shows the same words.
        return {
            {QStringLiteral("复制"), icon(QStringLiteral("C")), [this] { ran << QStringLiteral("复制"); }},
            {QStringLiteral("重命名"), icon(QStringLiteral("R1")), [this] { ran << QStringLiteral("重命名1"); }},
            {QStringLiteral("重命名"), icon(QStringLiteral("R2")), [this] { ran << QStringLiteral("重命名2"); }},
            {QStringLiteral("<b>删除</b>"), {}, [this] { ran << QStringLiteral("删除"); }},
        };
    }

    // Lets every callback already queued run (the menu reports on a later turn).
    static void drainQueuedCalls()
    {
        // The timer's callback writes to this local by reference, so the function has to wait for
        // it before returning.
        bool done = false;
        QTimer::singleShot(0, [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    // Gives one mark for each entry in menu order, with an empty string where an entry has no
    // icon, so positions still match the items.
    static QStringList iconsOf(RvPopupMenuCard* card)
    {
        QStringList marks;
        for (RvPopupMenuItem* entry : card->entries()) {
            auto* icon = entry->findChild<QLabel*>(QStringLiteral("icon"));
            marks << (icon ? icon->text() : QString());
        }
        return marks;
    }

    QStringList ran;
};

TEST(RightPopMenuDataTest, FirstWithTitleFindsTheEarliestItem)
{
    const QList<RightPopMenuData> items{{QStringLiteral("a"), {}, {}}, {QStringLiteral("b"), {}, {}},
                                        {QStringLiteral("a"), {}, {}}};
    // Compares addresses: the result points into the caller's list, and is valid only as long as
    // that list is neither changed nor destroyed.
    EXPECT_EQ(RightPopMenuData::firstWithTitle(items, QStringLiteral("a")), &items.at(0));
    EXPECT_EQ(RightPopMenuData::firstWithTitle(items, QStringLiteral("b")), &items.at(1));
    EXPECT_EQ(RightPopMenuData::firstWithTitle(items, QStringLiteral("c")), nullptr);
}

TEST_F(RightPopTest, EqualTitlesShowAndRunTheFirstItem)
{
    // Entries 1 and 2 carry the same title, and tapping either one must run the first.
    for (int pick : {1, 2}) {
        SCOPED_TRACE(pick);
        ran.clear();
        RvPopupMenuCard* card = showRightPop(page, QPointF(200, 150), items());
        ASSERT_NE(card, nullptr);
        card->setProgress(1);
        EXPECT_EQ(iconsOf(card), (QStringList{"C", "R1", "R1", ""})) << "equal titles share the first item's icon";
        // The card's geometry includes a margin for its shadow. The visible corner therefore lies
        // one margin in from the top left, and that corner is what must meet the pointer.
        const int m = card->shadowMargin();
        EXPECT_EQ(card->geometry().topLeft() + QPoint(m, m), page->mapTo(host.get(), QPoint(200, 150)))
            << "the menu opens at the pointer";
        if (pick == 1)
            saveScreenshot(host.get(), QStringLiteral("right_pop"));
        tap(card->entries().at(pick));
        ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }));
        EXPECT_EQ(ran, QStringList{QStringLiteral("重命名1")});
    }
}

TEST_F(RightPopTest, TitlesAreShownAsPlainText)
{
    RvPopupMenuCard* card = showRightPop(page, QPointF(10, 10), items());
    ASSERT_NE(card, nullptr);
    card->setProgress(1);
    QStringList shown;
    // The fourth entry is the one with markup in its title. Reading the text the label shows, and
    // not the item's title, is what proves the tags are not interpreted.
    for (RvElidedLabel* label : card->entries().at(3)->findChildren<RvElidedLabel*>())
        shown << label->shownText();
    EXPECT_EQ(shown, QStringList{QStringLiteral("<b>删除</b>")}) << "the title's markup is shown as typed";
    QTest::keyClick(card, Qt::Key_Escape);
}

TEST_F(RightPopTest, ClosingWithoutAPickRunsNothing)
{
    RvPopupMenuCard* card = showRightPop(page, QPointF(200, 150), items());
    ASSERT_NE(card, nullptr);
    // Far from the menu opened at (200, 150), so the click lands outside the card.
    clickAt(QPoint(1000, 700));
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // A closed route alone proves little, because a pick would be reported on a later turn.
    // Letting the queue run first makes the empty list meaningful.
    drainQueuedCalls();
    EXPECT_TRUE(ran.isEmpty());

    card = showRightPop(page, QPointF(200, 150), items());
    ASSERT_NE(card, nullptr);
    QTest::keyClick(card, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    drainQueuedCalls();
    EXPECT_TRUE(ran.isEmpty());

    EXPECT_EQ(showRightPop(page, QPointF(1, 1), {}), nullptr) << "no items, no menu";
}

TEST_F(RightPopTest, MoreButtonRunsTheFirstItemWithTheChosenTitle)
{
    // With a menu, the head button holds a menu button and no plain button, as the two pointer
    // checks below show.
    VnHeadButton* more = createMoreButton(items(), {nullptr, QStringLiteral("更多"), true});
    more->setParent(page);
    more->move(600, 10);
    more->show();
    EXPECT_EQ(more->size(), QSize(32, 32));
    ASSERT_NE(more->menuButton(), nullptr);
    EXPECT_EQ(more->button(), nullptr);
    RvPopupMenuCard* card = more->menuButton()->showButtonMenu();
    ASSERT_NE(card, nullptr);
    card->setProgress(1);
    ASSERT_EQ(card->entries().size(), 4);
    const int m = card->shadowMargin();
    // The button is 32 pixels high, so its lower edge is at y 32 in its own coordinates. Both
    // sides are mapped to the host before they are compared, and the shadow margin is left out.
    EXPECT_GE(card->geometry().top() + m, more->mapTo(host.get(), QPoint(0, 32)).y()) << "the menu opens under the button";
    saveScreenshot(host.get(), QStringLiteral("more_button_menu"));
    // Taps the second of the two equal titles; the choice is resolved by title and so runs the
    // first.
    tap(card->entries().at(2));
    ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("重命名1")});

    VnHeadButton* loose = createMoreButton(items(), {new QLabel(QStringLiteral("更多操作")), QString(), false});
    loose->setParent(page);
    loose->show();
    EXPECT_NE(loose->size(), QSize(32, 32)) << "without the fixed size it takes its content's size";
    EXPECT_GE(loose->width(), loose->findChild<QLabel*>()->sizeHint().width());
}

TEST_F(RightPopTest, HeadButtonMenuReportsThePositionInTheGivenList)
{
    QList<RvPopMenuItemData> data;
    for (const char* text : {"新建", "导入", "导出"}) {
        RvPopMenuItemData item;
        item.text = QString::fromUtf8(text);
        // Every item gets the same index on purpose: if the stored value were reported, the result
        // would be 7 and not the position 2.
        item.index = 7; // whatever it held before
        data.append(item);
    }
    std::vector<std::pair<int, QString>> chosen;
    VnHeadButtonOptions options;
    options.size = QSize(32, 32);
    options.items = data;
    options.onItem = [&](int index, const RvPopMenuItemData& item) { chosen.emplace_back(index, item.text); };
    auto* button = new VnHeadButton(new QLabel(QStringLiteral("+")), options, page);
    button->show();
    RvPopupMenuCard* card = button->menuButton()->showButtonMenu();
    ASSERT_NE(card, nullptr);
    tap(card->entries().at(2));
    ASSERT_TRUE(waitUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, (std::vector<std::pair<int, QString>>{{2, QStringLiteral("导出")}}));

    // An empty list still creates the menu button, but showing its menu yields null and leaves no
    // route behind.
    options.items = QList<RvPopMenuItemData>{};
    auto* empty = new VnHeadButton(new QLabel(QStringLiteral("+")), options, page);
    empty->show();
    EXPECT_EQ(empty->menuButton()->showButtonMenu(), nullptr) << "an empty list opens nothing";
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

} // namespace
