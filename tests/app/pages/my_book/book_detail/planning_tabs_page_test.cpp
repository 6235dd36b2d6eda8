/*
 * Shows the card and mark tabs as real widgets, both in the form of the book detail page and in
 * that of the editor's side tab, which differ by whether the host carries a text colour. Store
 * rows are written first, a page is built on a tab host, and the tests wait for its model to fill
 * before they click, measure or read menus. Pages for the same book share one controller through
 * the registry, and it goes when the last page using it is deleted. Each test therefore has to
 * take its pages down before the registry is cleared.
 */
#include "app/pages/my_book/book_detail/card_list_delegate.h"
#include "app/pages/my_book/book_detail/card_page.h"
#include "app/pages/my_book/book_detail/fu_bi_list_delegate.h"
#include "app/pages/my_book/book_detail/fu_bi_page.h"
#include "app/pages/my_book/book_detail_tab_pages.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "planning_tab_fixture.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>

namespace {

using platform::state::Registry;

class PlanningTabsPageTest : public PlanningTabTest {
protected:
    void SetUp() override
    {
        PlanningTabTest::SetUp();
        bookId = book(u"书"_s);
    }
    void TearDown() override
    {
        // The frame is a child of the host's page and is also held by this pointer, so it has to
        // be deleted while the host still exists or it would be deleted twice. It also takes its
        // page down before the registry is cleared.
        frame.reset();
        PlanningTabTest::TearDown();
    }
    // The page in a frame on the host's page, below its overlay, as a tab would be shown.
    template <class Page>
    Page* show(Page* page, QSize size = {420, 640})
    {
        // Adding the page to the layout makes it a child of the frame, so resetting the frame
        // deletes the page, and the pointer returned here must not be used after that.
        frame = std::make_unique<QWidget>(host.get());
        auto* layout = new QHBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        frame->resize(size);
        frame->show();
        return page;
    }
    void fillCards()
    {
        // Only the first of the three types gets cards, so a page that opens on it shows two rows.
        // The first card fills every field and the second leaves the optional ones null.
        const qint64 t1 = type(bookId, u"人物"_s);
        type(bookId, u"地点"_s);
        type(bookId, u"法宝"_s);
        card(bookId, t1, u"林青山"_s, u"青城派大弟子，性情温和，剑法出众，常年在山中修行。"_s, u"青山|林大侠"_s,
             u"主角|剑客"_s, uR"([{"name":"年龄","value":"二十二"},{"name":"兵器","value":"松纹古剑"}])"_s);
        card(bookId, t1, u"苏晚"_s, u"山下药铺的女儿。"_s);
    }
    void fillMarks()
    {
        const qint64 c1 = chapter(bookId, u"第1章 出山"_s);
        const qint64 c2 = chapter(bookId, u"第2章 夜雨"_s);
        mark(bookId, c1, u"伏笔：古剑"_s, u"后文要交代剑的来历"_s, u"他握住那柄松纹古剑，剑身微微发烫。"_s);
        FuBiBox done = mark(bookId, c2, u"改写"_s, QString(), u"雨下了一整夜。"_s);
        // The done flag is written straight through the DAO, so this works without a controller.
        done.isDone = 1;
        must(FuBiDao::update(done));
    }
    // The items of the menu a right click at the row's middle opens.
    QStringList menuAt(PlanningListView* list, int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // The event carries the row's middle twice, in viewport and in screen coordinates, and
        // goes directly to the viewport, where the list receives its mouse input.
        QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), list->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(list->viewport(), &event);
        // If no menu opened, the empty list makes the caller's comparison fail instead of crashing
        // here.
        auto* card = top<RvPopupMenuCard>();
        if (!card)
            return {};
        QStringList out;
        for (RvPopupMenuItem* entry : card->entries())
            out << entry->value().value<RvDropMenuData>().text;
        // The menu has to be gone before the next call, or that call could read the old entries
        // again.
        overlay->topRoute()->close();
        EXPECT_TRUE(waitUntil([&] { return top<RvPopupMenuCard>() == nullptr; }));
        return out;
    }

    qint64 bookId = 0;
    std::unique_ptr<QWidget> frame;
};

TEST_F(PlanningTabsPageTest, TheBookDetailTabAndTheSideTabShareOneController)
{
    fillCards();
    auto* detail = new CardPage(tabHost(bookId));
    show(detail);
    auto* side = new CardPage(tabHost(bookId, QColor(Qt::darkBlue)));
    // The side page stays out of the frame, so it can be deleted alone while the detail page lives
    // on.
    side->show();
    EXPECT_EQ(detail->controller(), side->controller());
    EXPECT_EQ(Registry::instance().findOrNull<CardController>(), detail->controller());
    ASSERT_TRUE(waitUntil([&] { return side->cardModel()->rowCount() == 2 && detail->cardModel()->rowCount() == 2; }));

    delete side;
    EXPECT_EQ(Registry::instance().findOrNull<CardController>(), detail->controller())
        << "the detail tab below the editor keeps it";
    // Deletes the last page that uses the controller, and the registry must then hold none.
    frame.reset();
    EXPECT_EQ(Registry::instance().findOrNull<CardController>(), nullptr);

    auto* marks = new FuBiPage(tabHost(bookId));
    auto* sideMarks = new FuBiPage(tabHost(bookId, QColor(Qt::black)));
    // Neither mark page has been shown, so the sharing already has to be in place after
    // construction.
    EXPECT_EQ(marks->controller(), sideMarks->controller());
    delete sideMarks;
    delete marks;
    EXPECT_EQ(Registry::instance().findOrNull<FuBiController>(), nullptr);
}

TEST_F(PlanningTabsPageTest, TheTabsAreReachedFromTheBookDetailPageAndTheEditorsSideBars)
{
    const QStringList titles = BookDetailTabPages::titles();
    for (const QString& title : {u"卡片"_s, u"标记"_s}) {
        SCOPED_TRACE(title.toStdString());
        const int index = int(titles.indexOf(title));
        ASSERT_TRUE(BookDetailTabPages::hasPage(index));
        // The page is built without being put into a frame, so the pointer owns it and deletes it
        // at the end of each round.
        std::unique_ptr<QWidget> page(BookDetailTabPages::build(index, context, bookId));
        EXPECT_TRUE(qobject_cast<CardPage*>(page.get()) || qobject_cast<FuBiPage*>(page.get()));
    }
    const SideTabPanels panels = SideTabPanels::ofProgram(context);
    EXPECT_TRUE(panels.has(u"card"_s));
    EXPECT_TRUE(panels.has(u"mark"_s));
    SideTabInputs inputs;
    inputs.bookId = bookId;
    inputs.textColor = QColor(Qt::darkGreen);
    // The program's panels hold other tabs too; only these two are built and checked.
    for (const SystemTabInfo& tab : panels.systemTabs()) {
        if (tab.id != u"card"_s && tab.id != u"mark"_s)
            continue;
        std::unique_ptr<QWidget> panel(tab.builder(inputs));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(tab.title, tab.id == u"card"_s ? u"卡片"_s : u"标记"_s);
    }
}

TEST_F(PlanningTabsPageTest, RightClickMenus)
{
    fillCards();
    fillMarks();
    auto* cards = show(new CardPage(tabHost(bookId)));
    ASSERT_TRUE(waitUntil([&] { return cards->cardModel()->rowCount() == 2; }));
    EXPECT_EQ(menuAt(cards->cardList(), 0),
              (QStringList{u"复制内容"_s, u"编辑卡片"_s, u"移动到分类"_s, u"以此为模板新建"_s, u"移动到废纸篓"_s}));
    EXPECT_EQ(menuAt(cards->typeList(), 1), (QStringList{u"编辑分类"_s, u"删除分类"_s}));
    // Takes the card page down before the mark page is shown in a new frame.
    frame.reset();

    auto* marks = show(new FuBiPage(tabHost(bookId, QColor(Qt::black))));
    ASSERT_TRUE(waitUntil([&] { return marks->markModel()->rowCount() == 2; }));
    EXPECT_EQ(menuAt(marks->markList(), 0), (QStringList{u"定位标记"_s, u"修改标记"_s, u"完成标记"_s, u"删除标记"_s}));
    // Row 1 is the done mark, because open marks are listed first.
    EXPECT_EQ(menuAt(marks->markList(), 1), (QStringList{u"定位标记"_s, u"修改标记"_s, u"删除标记"_s}))
        << "a done mark is not offered 完成标记";
}

TEST_F(PlanningTabsPageTest, TheTickBoxFlipsTheHighlightAndADropRenumbersTheCards)
{
    fillCards();
    auto* page = show(new CardPage(tabHost(bookId)));
    ASSERT_TRUE(waitUntil([&] { return page->cardModel()->rowCount() == 2; }));
    PlanningListView* list = page->cardList();
    const QRect row = list->visualRect(page->cardModel()->index(0, 0));
    // The tick box is part of the row the delegate lays out, so its place is worked out from the
    // same card and rectangle the list uses, and the click goes to the viewport.
    const CardTileGeometry g = page->cardDelegate()->geometry(page->cardModel()->rows()[0], row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, g.tick.center());
    ASSERT_TRUE(waitUntil([&] { return cardNamed(bookId, u"林青山"_s).isHighlight == 0; }));

    // Qt's moveRows puts the rows before the destination index: taking one row from 1 to 0 turns
    // 林青山, 苏晚 into 苏晚, 林青山. The model's move alone has to reach the store, as a drop would.
    ASSERT_TRUE(page->cardModel()->moveRows({}, 1, 1, {}, 0));
    ASSERT_TRUE(waitUntil([&] { return cardNamed(bookId, u"苏晚"_s).sortIndex == 0; }));
    EXPECT_EQ(cardNamed(bookId, u"林青山"_s).sortIndex, 1);
    EXPECT_EQ(page->controller()->state.cards.first().name, u"苏晚"_s);
}

// Opening a type of many cards sized every card (wrapping its name, remark and fields) before the
// first paint. The first cards show at once and the rest are sized on the following turns, after
// which every card is in place and the list scrolls to the last one.
TEST_F(PlanningTabsPageTest, ATypeOfManyCardsIsSizedAfterItsFirstCardsShow)
{
    constexpr int kCards = 200;
    const qint64 people = type(bookId, u"人物"_s);
    // The remark is repeated one, two or three times in turn, so the cards wrap to different
    // heights and one common row height cannot give the right positions.
    for (int i = 0; i < kCards; ++i)
        card(bookId, people, u"人物%1"_s.arg(i), u"一段不太短的备注，好让卡片换行。"_s.repeated(1 + i % 3));
    auto* page = show(new CardPage(tabHost(bookId)));
    ASSERT_TRUE(waitUntil([&] { return page->cardModel()->rowCount() == kCards; }));
    PlanningListView* list = page->cardList();
    const QModelIndex last = page->cardModel()->index(kCards - 1, 0);
    // The last row gets a usable rectangle only once the sizing has reached it, so this waits for
    // the later turns to finish.
    ASSERT_TRUE(waitUntil([&] { return list->visualRect(last).isValid() && !list->visualRect(last).isEmpty(); }));
    // Positions are measured from the first row's top, so a margin above it does not matter.
    const int top = list->visualRect(page->cardModel()->index(0, 0)).top();
    int total = 0;
    for (int row = 0; row < kCards; ++row) {
        const QRect rect = list->visualRect(page->cardModel()->index(row, 0));
        EXPECT_EQ(rect.top() - top, total) << "row " << row;
        // QRect's bottom is its last pixel row, hence the 1: a first card 80 high ends at 79 and
        // the next must start at 80. A gap or an overlap between two cards fails the check above.
        total = rect.bottom() + 1 - top;
    }
    list->scrollTo(last);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(last))) << "the last card can be reached";
}

TEST_F(PlanningTabsPageTest, EmptyTabsSayHowToBegin)
{
    auto* cards = show(new CardPage(tabHost(bookId)));
    ASSERT_TRUE(waitUntil([&] { return cards->emptyView()->isVisible(); }));
    // The strip has to stay visible although it has no types, or there would be no button for
    // adding the first one.
    EXPECT_TRUE(cards->typeStrip()->isVisible()) << "the add button stays without types";
    EXPECT_EQ(cards->typeModel()->rowCount(), 0);
    frame.reset();
    auto* marks = show(new FuBiPage(tabHost(bookId)));
    ASSERT_TRUE(waitUntil([&] { return marks->emptyView()->isVisible(); }));
}

// The type list kept Qt's default width whatever its chips, so with more chips than that width the
// strip scrolled them while the row stood half empty; the "+" follows the last chip in both forms.
TEST_F(PlanningTabsPageTest, TheAddTypeButtonFollowsTheLastChipInBothForms)
{
    fillCards();
    fillMarks();
    // Together with the three types of fillCards this makes six chips, the last at index 5.
    for (const QString& name : {u"门派势力"_s, u"功法秘籍"_s, u"灵兽坐骑"_s})
        type(bookId, name);
    struct Form {
        const char* name;
        std::optional<QColor> color;
    };
    // The two forms differ only in the host's colour: none for the detail page, one for the side
    // tab.
    for (const Form& form : {Form{"detail", std::nullopt}, Form{"side", QColor(0x33, 0x33, 0x33)}}) {
        SCOPED_TRACE(form.name);
        auto* cards = show(new CardPage(tabHost(bookId, form.color)), {640, 560});
        ASSERT_TRUE(waitUntil([&] { return cards->cardModel()->rowCount() == 2; }));
        QCoreApplication::processEvents();
        PlanningListView* types = cards->typeList();
        ASSERT_EQ(cards->typeModel()->rowCount(), 6);
        const QRect last = types->visualRect(cards->typeModel()->index(5, 0));
        // The chip is measured inside the list's viewport and the button inside its own parent, so
        // both are mapped to the strip before they are compared.
        const int chipsEnd = types->viewport()->mapTo(cards->typeStrip(), last.topRight()).x();
        const int plusAt = cards->addTypeButton()->mapTo(cards->typeStrip(), QPoint(0, 0)).x();
        // The right edge is the chip's last pixel, so a chip ending at 479 and a button starting
        // at 480 give a gap of 1. A negative gap would mean that the button covers the chip or
        // that the chip is cut off.
        EXPECT_GE(plusAt - chipsEnd, 0) << "the last chip shows whole";
        EXPECT_LE(plusAt - chipsEnd, 12) << "the + follows it";
        frame.reset();
        auto* marks = show(new FuBiPage(tabHost(bookId, form.color)), {360, 560});
        ASSERT_TRUE(waitUntil([&] { return marks->markModel()->rowCount() == 2; }));
        frame.reset();
    }
}

} // namespace
