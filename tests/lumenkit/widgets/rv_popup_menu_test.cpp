/*
 * Checks popup menus from their arithmetic up to the widgets that open them. Position, size limit
 * and fade timing are tested as static functions; above them stand the plain menu, the drop-down
 * list with its controller and the menu button. An opening call returns the card, or null when
 * there is nothing to show, and a choice arrives later through a callback, so the tests act on the
 * card and then wait. The card's geometry includes a margin for its shadow, which is taken off
 * where the visible size counts.
 */
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_elided_label.h"

#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

TEST(PopupMenuLayoutTest, PlacesTheCardBesideTheAnchorAndInsideTheWindow)
{
    const QSizeF overlay(1280, 800);
    const QSizeF menu(200, 300);
    struct Row {
        const char* name;
        QRectF anchor;
        bool rtl;
        QSizeF size;
        QPointF expected;
    };
    // The nearer window edge decides the side. An anchor from 1200 to 1250 is 30 from the right
    // and 1200 from the left, so the right edges meet and the menu starts at 1250 - 200 = 1050. At
    // equal distances, as with 540 on both sides, the text direction decides.
    const Row rows[] = {
        {"nearer the left: starts at the anchor's left", QRectF(100, 100, 40, 20), false, menu, QPointF(100, 100)},
        {"nearer the right: right edges aligned", QRectF(1200, 100, 50, 20), false, menu, QPointF(1050, 100)},
        {"at the left edge: kept 8 inside", QRectF(2, 100, 0, 0), false, menu, QPointF(8, 100)},
        {"right-aligned past the left edge: kept 8 inside", QRectF(1000, 100, 100, 20), false, QSizeF(1200, 300),
         QPointF(8, 100)},
        {"too low: moved up to 8 above the bottom", QRectF(100, 700, 0, 0), false, menu, QPointF(100, 492)},
        {"at the top edge: kept 8 below it", QRectF(100, 2, 0, 0), false, menu, QPointF(100, 8)},
        {"centred, left-to-right: left-aligned", QRectF(540, 100, 200, 20), false, menu, QPointF(540, 100)},
        {"centred, right-to-left: right-aligned", QRectF(630, 100, 20, 20), true, menu, QPointF(450, 100)},
    };
    // The position is then kept 8 inside the window. From 700 a menu 300 high would end at 1000,
    // so it moves up to 800 - 8 - 300 = 492; right-aligned at 1100, a menu 1200 wide would start
    // at -100 and is put at 8.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RvRelativeRect anchor = RvRelativeRect::fromRect(row.anchor, overlay);
        EXPECT_EQ(RvPopupMenuLayout::menuPosition(anchor, overlay, row.size, row.rtl), row.expected);
    }
    EXPECT_EQ(RvPopupMenuLayout::maxMenuSize(overlay), QSizeF(1264, 784));
}

TEST(PopupMenuLayoutTest, EntriesFadeInOneAfterAnother)
{
    // The run from 0 to 1 is cut into units of 1 / (3 + 1.5) = 2/9. Entry i starts after i + 1
    // units and fades for 1.5 units, so entry 0 runs from 2/9 to 5/9 and the last one ends exactly
    // at 1.
    EXPECT_DOUBLE_EQ(RvPopupMenuLayout::unit(3), 1 / 4.5);
    struct Row {
        int index;
        double begin, end;
    };
    const Row rows[] = {{0, 2.0 / 9, 5.0 / 9}, {1, 4.0 / 9, 7.0 / 9}, {2, 6.0 / 9, 1.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const auto fade = RvPopupMenuLayout::entryFade(row.index, 3);
        EXPECT_NEAR(fade.begin, row.begin, 1e-12);
        EXPECT_NEAR(fade.end, row.end, 1e-12);
        EXPECT_EQ(RvPopupMenuLayout::entryOpacity(row.begin, row.index, 3), 0.0);
        EXPECT_EQ(RvPopupMenuLayout::entryOpacity(row.end, row.index, 3), 1.0);
    }
    EXPECT_DOUBLE_EQ(RvPopupMenuLayout::cardOpacity(1.0 / 6), 0.5);
    // The width is full after one unit, while the height is spread over all three: 1/3 is half of
    // 3 x 2/9 = 2/3, hence 0.5.
    EXPECT_EQ(RvPopupMenuLayout::widthFactor(1 / 4.5, 3), 1.0);
    EXPECT_DOUBLE_EQ(RvPopupMenuLayout::heightFactor(1 / 3.0, 3), 0.5);
}

class PopupMenuTest : public OverlayFixture {
protected:
    QList<RvPopupMenuItem*> items(const QStringList& texts)
    {
        QList<RvPopupMenuItem*> list;
        for (const QString& t : texts)
            list.append(new RvPopupMenuItem(t, new QLabel(t), 48, QMargins(16, 0, 16, 0)));
        return list;
    }
    // Opens a menu at the point (100, 100), an anchor without size, after dropping the results of
    // an earlier menu. Progress 1 jumps to the end of the opening, so the entries can be used at
    // once. The result is null when no card was opened, so callers check it before use.
    RvPopupMenuCard* open(const QStringList& texts, QObject* receiver = nullptr, RvPopupMenuStyle style = {})
    {
        results.clear();
        RvPopupMenuCard* card = showMenu(page, RvRelativeRect::fromRect(QRectF(100, 100, 0, 0), QSizeF(host->size())),
                                         items(texts), style, receiver ? receiver : page,
                                         [this](const std::optional<QVariant>& v) { results.push_back(v); });
        if (card)
            card->setProgress(1);
        return card;
    }
    // Waits up to 2 s for the first report, then lets the event loop run once more, so that a
    // second report for the same menu would be seen and fail the size check.
    bool closedWith(std::optional<QVariant> expected)
    {
        if (!waitUntil([&] { return !results.empty(); }, 2000))
            return false;
        QTest::qWait(0);
        return results.size() == 1 && results.front() == expected;
    }

public:
    // Public because the rows of a test reach it through a PopupMenuTest reference, and C++ does
    // not let the derived test class use a protected member that way.
    void clickOutside() { clickAt(QPoint(900, 600)); }
    std::vector<std::optional<QVariant>> results;
};

TEST_F(PopupMenuTest, ClosesWithTheChosenValueOrWithNone)
{
    struct Row {
        const char* name;
        std::function<void(PopupMenuTest&, RvPopupMenuCard*)> act;
        std::optional<QVariant> expected;
    };
    const Row rows[] = {
        {"a click on an entry", [](PopupMenuTest&, RvPopupMenuCard* c) { tap(c->entries().at(1)); }, QVariant("二")},
        {"arrows and Enter", [](PopupMenuTest&, RvPopupMenuCard* c) {
             // Three Downs and one Up must end on the second of three entries, so both directions
             // are covered before Return.
             QTest::keyClick(c, Qt::Key_Down);
             QTest::keyClick(c, Qt::Key_Down);
             QTest::keyClick(c, Qt::Key_Down);
             QTest::keyClick(c, Qt::Key_Up);
             QTest::keyClick(c, Qt::Key_Return);
         }, QVariant("二")},
        {"Esc", [](PopupMenuTest&, RvPopupMenuCard* c) { QTest::keyClick(c, Qt::Key_Escape); }, std::nullopt},
        {"a click outside", [](PopupMenuTest& t, RvPopupMenuCard*) { t.clickOutside(); }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RvPopupMenuCard* card = open({"一", "二", "三"});
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->hasFocus());
        row.act(*this, card);
        EXPECT_TRUE(closedWith(row.expected));
        EXPECT_EQ(overlay->topRoute(), nullptr);
    }
}

TEST_F(PopupMenuTest, NothingOpensOrRunsForAnEmptyMenuOrAGoneReceiver)
{
    EXPECT_EQ(open({}), nullptr);
    EXPECT_EQ(overlay->topRoute(), nullptr);

    auto* receiver = new QObject;
    RvPopupMenuCard* card = open({"一"}, receiver);
    ASSERT_NE(card, nullptr);
    // The receiver goes while the menu is open. A tap on the entry still closes the menu, but its
    // result must be dropped.
    delete receiver;
    tap(card->entries().at(0));
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    QTest::qWait(20);
    EXPECT_TRUE(results.empty()) << "the result never reaches a receiver that is gone";
}

TEST_F(PopupMenuTest, TheCardTakesItsWidestEntryAndScrollsUnderItsLimit)
{
    RvPopupMenuStyle limited;
    limited.maxHeight = 288;
    QStringList many;
    for (int i = 0; i < 10; ++i)
        many << QStringLiteral("第%1章").arg(i + 1);
    // Eleven entries of 48 make 528, well over the limit of 288, so the card has to scroll.
    many << QStringLiteral("一个很长很长的章节名称");
    RvPopupMenuCard* card = open(many, nullptr, limited);
    ASSERT_NE(card, nullptr);
    const int m = card->shadowMargin();
    EXPECT_EQ(card->height() - 2 * m, 288);
    EXPECT_GT(card->scrollArea()->verticalScrollBar()->maximum(), 0);
    int widest = 0;
    for (RvPopupMenuItem* e : card->entries())
        widest = std::max(widest, e->sizeHint().width());
    EXPECT_GE(card->width() - 2 * m, widest);
    QTest::keyClick(card, Qt::Key_Escape);
    ASSERT_TRUE(closedWith(std::nullopt));

    QStringList tall;
    for (int i = 0; i < 30; ++i)
        tall << QString::number(i);
    // 30 x 48 = 1440 does not fit in 800, so the card takes the window less 8 at either end, 784.
    card = open(tall);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->geometry().top() + card->shadowMargin(), 8) << "a card taller than the window keeps 8 from its edges";
    EXPECT_EQ(card->height() - 2 * card->shadowMargin(), 800 - 16);
}

class DropDownMenuTest : public PopupMenuTest {
protected:
    // The index goes into intValue, so a choice can be told by number; the default of -1 matches
    // no index and selects nothing.
    static QList<RvDropMenuData> data(const QStringList& texts, int selected = -1)
    {
        QList<RvDropMenuData> list;
        for (int i = 0; i < texts.size(); ++i)
            list.append(RvDropMenuData{texts.at(i), QString::number(i), i == selected, i});
        return list;
    }
    static RvElidedLabel* labelOf(RvPopupMenuItem* item) { return item->findChild<RvElidedLabel*>(); }
};

TEST_F(DropDownMenuTest, ItemsHaveDividersBetweenSelectedInAccentPlainText)
{
    struct Row {
        const char* name;
        QStringList texts;
        int dividers;
    };
    const Row rows[] = {{"one entry, no divider", {"一"}, 0}, {"three entries, two dividers", {"一", "二", "三"}, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto built = RvDropMenuData::buildPopItems(data(row.texts));
        int dividers = 0;
        for (RvPopupMenuItem* item : built) {
            dividers += int(item->findChildren<RvDivider*>().size());
            EXPECT_EQ(item->sizeHint().height(), 48);
        }
        EXPECT_EQ(dividers, row.dividers);
        // The built items were given to no menu, so the test frees them itself.
        qDeleteAll(built);
    }

    const auto built = RvDropMenuData::buildPopItems(data({"<b>章</b>", "二"}, 1));
    RvElidedLabel* markup = labelOf(built.at(0));
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ(markup->shownText(), "<b>章</b>") << "a label is shown as typed";
    EXPECT_EQ(labelOf(built.at(1))->palette().color(QPalette::WindowText), QColor(0xFF0A84FF)) << "the selected entry";
    EXPECT_EQ(labelOf(built.at(0))->palette().color(QPalette::WindowText), QColor(0xFF262626));
    EXPECT_EQ(built.at(1)->value().value<RvDropMenuData>().intValue, 1);
    qDeleteAll(built);
}

TEST_F(DropDownMenuTest, TheControllerOpensUnderItsControlAndReportsOnlyAChoice)
{
    std::vector<int> chosen;
    RvDropDownMenuController controller;
    // The controller needs an attached control to open a list: it returns null before the first
    // one is attached and again once that control is deleted.
    EXPECT_EQ(controller.showPopMenu(data({"一"})), nullptr) << "never attached";

    auto* trigger = new QLabel(QStringLiteral("段落间空 1 行"));
    trigger->setFixedSize(160, 30);
    auto* menu = new RvDropDownMenu(trigger, [&](const RvDropMenuData& d) { chosen.push_back(*d.intValue); }, &controller,
                                    page);
    menu->move(40, 60);
    menu->show();
    // The list gets eight entries, and 8 x 48 = 384 is more than the 288 at which the controller's
    // card starts to scroll.
    QStringList six;
    for (int i = 0; i < 8; ++i)
        six << QStringLiteral("段落间空 %1 行").arg(i);

    RvPopupMenuCard* card = controller.showPopMenu(data(six, 2));
    ASSERT_NE(card, nullptr);
    card->setProgress(1);
    const int m = card->shadowMargin();
    // The margin m lies around the visible card, so it is added back before comparing with the
    // lower left corner of the control, which is 30 high.
    EXPECT_EQ(card->geometry().topLeft() + QPoint(m, m), menu->mapTo(host.get(), QPoint(0, 30))) << "under the control";
    EXPECT_EQ(card->height() - 2 * m, 288) << "the controller's list scrolls past 288";
    saveScreenshot(host.get(), QStringLiteral("drop_down_menu"));
    tap(card->entries().at(3));
    ASSERT_TRUE(waitUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<int>{3});

    card = controller.showPopMenu(data(six));
    ASSERT_NE(card, nullptr);
    clickAt(QPoint(1000, 700));
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    QTest::qWait(20);
    EXPECT_EQ(chosen, std::vector<int>{3}) << "dismissing reports nothing";

    // Near the right edge the list is right-aligned with the control.
    menu->move(1280 - 170, 60);
    card = controller.showPopMenu(data({"一"}));
    ASSERT_NE(card, nullptr);
    // The control now ends 10 px from the right edge of the window. QRect::right() is left + width
    // - 1, so the match is the control's last pixel, 159 for a width of 160.
    EXPECT_EQ(card->geometry().right() - m, menu->mapTo(host.get(), QPoint(159, 0)).x());
    QTest::keyClick(card, Qt::Key_Escape);

    delete menu;
    EXPECT_EQ(controller.showPopMenu(data({"一"})), nullptr) << "the control is gone";
}

TEST_F(DropDownMenuTest, TheStaticMenuShowsIconsWhereTheBuilderGivesThem)
{
    std::vector<QString> chosen;
    // The builder may return null for an entry without an icon; here that is the one with intValue
    // 1. The property marks the icon label, so that another QLabel in the entry is not taken for
    // it.
    const RvDropMenuData::IconBuilder icons = [](const RvDropMenuData& d) -> QWidget* {
        if (d.intValue == 1)
            return nullptr;
        auto* icon = new QLabel(QStringLiteral("●"));
        icon->setProperty("icon", true);
        return icon;
    };
    RvPopupMenuCard* card = RvDropDownMenu::showPopMenu(page, RvDropDownMenu::positionAt(page, QPointF(300, 200)), icons,
                                                        data({"复制", "删除", "重命名"}),
                                                        [&](const RvDropMenuData& d) { chosen.push_back(d.text); });
    ASSERT_NE(card, nullptr);
    card->setProgress(1);
    std::vector<bool> hasIcon;
    for (RvPopupMenuItem* item : card->entries()) {
        bool found = false;
        for (QLabel* l : item->findChildren<QLabel*>())
            found = found || l->property("icon").toBool();
        hasIcon.push_back(found);
    }
    EXPECT_EQ(hasIcon, (std::vector<bool>{true, false, true}));
    EXPECT_GT(card->style().elevation, 0);
    saveScreenshot(host.get(), QStringLiteral("static_menu"));
    tap(card->entries().at(2));
    ASSERT_TRUE(waitUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<QString>{"重命名"});

    EXPECT_EQ(RvDropDownMenu::showPopMenu(page, {}, {}, {}, [&](const RvDropMenuData&) { chosen.clear(); }), nullptr);
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(PopupMenuTest, TheButtonOpensUnderItselfAndDropsAnEmptyList)
{
    std::vector<QVariant> selected;
    int built = 0;
    RvPopupMenuButtonOptions options;
    // The builder runs anew at each opening, so the list can change: the first call gives no
    // entries and opens nothing, the second gives two.
    options.itemBuilder = [&] {
        ++built;
        return built == 1 ? QList<RvPopupMenuItem*>{} : items({"导出", "删除"});
    };
    options.onSelected = [&](const QVariant& v) { selected.push_back(v); };
    auto* button = new RvPopupMenuButton(new QLabel(QStringLiteral("⋮")), options, page);
    button->move(600, 20);
    button->show();
    EXPECT_EQ(button->showButtonMenu(), nullptr);
    EXPECT_EQ(overlay->topRoute(), nullptr);

    RvPopupMenuCard* card = button->showButtonMenu();
    ASSERT_NE(card, nullptr);
    card->setProgress(1);
    EXPECT_EQ(card->geometry().top(), button->mapTo(host.get(), QPoint(0, button->height())).y());
    tap(card->entries().at(0));
    ASSERT_TRUE(waitUntil([&] { return !selected.empty(); }));
    EXPECT_EQ(selected, std::vector<QVariant>{QVariant("导出")});
}

} // namespace
