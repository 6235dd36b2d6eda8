/*
 * Opens the shelf page on a navigator and uses it with the mouse, checking what the grid, the
 * empty view, the notice bar and the crumbs then show. Rows and the notice text have to be in
 * place before open(), which builds the controller, pushes the page and waits until it shows
 * either cards or the empty view. The cover cache is tested apart from the page with image files
 * in a temporary directory: asking for a cover queues it, decodePending() does the work, and the
 * next ask gets the result.
 */
#include "app/pages/my_book/my_book_page.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/book_cover_cache.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/view/rv_marquee.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_notice_view.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QImage>
#include <QLabel>
#include <QStackedWidget>

namespace {

class MyBookPageTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    }
    void TearDown() override
    {
        // The page leaves before the preferences and the store it works with. A test that never
        // opened it has nothing to pop.
        if (shelf)
            navigator->pop();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    void open()
    {
        // The request is answered at once with the notice text of that moment, so a test sets
        // notice before it calls open().
        auto* controller = new MyBookController([this](QObject*, auto callback) {
            ApiResponse<BannerNoticeEntity> answer;
            answer.code = u"1"_s;
            answer.data = BannerNoticeEntity{notice};
            callback(answer);
        });
        shelf = new MyBookPage(context, controller);
        navigator->pushPage(shelf, u"/Shelf"_s);
        // The second wait calls into the grid, so the grid must exist first.
        ASSERT_TRUE(waitUntil([&] { return shelf->grid() != nullptr; })) << "shelf->grid() != nullptr";
        ASSERT_TRUE(waitUntil([&] { return shelf->grid()->isVisible() || shelf->emptyView()->isVisible(); })) << "shelf->grid()->isVisible() || shelf->emptyView()->isVisible()";
    }

    QWidget* viewport() const { return shelf->grid()->viewport(); }
    // In the coordinates of the viewport, which is the widget the mouse events are sent to.
    QRect card(int row) const { return shelf->grid()->cardRect(row); }

    // The pictures are for looking at; no test compares them.
    void saveShot(const QString& name) { host->grab().save(u"/tmp/"_s + name + u".png"_s); }

    QTemporaryDir prefs;
    AppContext context;
    QString notice;
    MyBookPage* shelf = nullptr;
};

TEST_F(MyBookPageTest, AnEmptyLevelShowsNoDataAndItsRightClickOffersTheAddItems)
{
    open();
    ASSERT_TRUE(shelf->emptyView()->isVisible());
    QTest::mouseClick(shelf->emptyView(), Qt::RightButton, {}, shelf->emptyView()->rect().center());
    auto* menu = top<RvPopupMenuCard>();
    ASSERT_NE(menu, nullptr);
    saveShot(u"shelf_empty_menu"_s);
}

TEST_F(MyBookPageTest, CardsClickHoverAndRightClick)
{
    const qint64 type = must(WriteBookDao::addBookType(u"玄幻分类"_s, 0));
    must(WriteBookDao::importBook(u"分类里的书"_s, type));
    ASSERT_TRUE(must(WriteBookDao::addBook(u"一本名字相当长的书，长到要三行才能放下，还要再长一些才会被截断"_s, {}, {}, {}, {}, 0)));
    must(WriteBookDao::importBook(u"置顶的书"_s, 0));
    // The book just imported is the last of its level. It is topped before the page opens, so the
    // first listing already puts it at row 0, followed by the category and the long book.
    WriteBookBox topped = must(WriteBookDao::getAllWithPid(0)).last();
    topped.isTop = true;
    must(WriteBookDao::update(&topped));
    notice = u"<b>x</b>"_s;
    open();

    // Three cards, as the book inside the category is not part of the top level.
    ASSERT_EQ(shelf->grid()->gridModel()->rowCount(), 3);
    EXPECT_EQ(shelf->grid()->gridModel()->recordAt(0).name, u"置顶的书"_s);
    // The server's text is shown as it came.
    ASSERT_NE(shelf->noticeBar(), nullptr);
    auto* bar = qobject_cast<RvNoticeView*>(shelf->noticeBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->marquee()->text(), u"<b>x</b>"_s);

    // Hover over the long book: its veil and the button.
    const QRect longBook = card(2);
    QTest::mouseMove(viewport(), longBook.center());
    ASSERT_TRUE(waitUntil([&] { return shelf->grid()->cardDelegate()->hoveredRow() == 2; })) << "shelf->grid()->cardDelegate()->hoveredRow() == 2";
    saveShot(u"shelf_hover"_s);

    // A right click on a card opens its menu of six.
    QTest::mouseClick(viewport(), Qt::RightButton, {}, card(1).center());
    auto* menu = top<RvPopupMenuCard>();
    ASSERT_NE(menu, nullptr);
    saveShot(u"shelf_card_menu"_s);
    // The menu lies over the page, so it has to be gone before the grid is clicked again.
    overlay->topRoute()->close();
    ASSERT_TRUE(waitUntil([&] { return top<RvPopupMenuCard>() == nullptr; })) << "top<RvPopupMenuCard>() == nullptr";
    const QStringList titles = [&] {
        QStringList out;
        for (const auto& item : shelf->cardMenu(shelf->grid()->gridModel()->recordAt(0)))
            out << item.title;
        return out;
    }();
    // Row 0 is the topped book, hence the entry 取消置顶, which takes it off the top.
    EXPECT_EQ(titles, (QStringList{u"编辑"_s, u"移动到分类"_s, u"取消置顶"_s, u"排序"_s, u"详细信息"_s, u"删除"_s}));

    // A click on the category enters it.
    int categoryRow = -1;
    // The row is looked up by its type, so the click below does not depend on where the category
    // is sorted.
    for (int row = 0; row < 3; ++row) {
        if (shelf->grid()->gridModel()->recordAt(row).isType)
            categoryRow = row;
    }
    ASSERT_GE(categoryRow, 0);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, card(categoryRow).center());
    ASSERT_TRUE(waitUntil([&] { return shelf->controller()->state.currentId == type; })) << "shelf->controller()->state.currentId == type";
    // The state changes first and the grid follows, so each gets its own wait. The one card left
    // is 分类里的书.
    ASSERT_TRUE(waitUntil([&] { return shelf->grid()->gridModel()->rowCount() == 1; })) << "shelf->grid()->gridModel()->rowCount() == 1";
    EXPECT_EQ(shelf->crumbs()->items().size(), 2);
}

TEST(BookCoverCacheTest, CoversDecodeAfterTheFirstAskAtCardSizeAndAgainWhenTheFileChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.jpg"_s);
    QImage big(1200, 1600, QImage::Format_RGB32);
    big.fill(Qt::green);
    ASSERT_TRUE(big.save(path, "JPG"));

    // 129 by 172 has the same 3:4 shape as the 1200 by 1600 picture, so it fits without cropping.
    BookCoverCache cache(QSize(129, 172));
    EXPECT_FALSE(cache.cover(path).has_value()) << "a placeholder at the first paint";
    cache.decodePending();
    const QImage decoded = cache.cover(path).value_or(QImage());
    ASSERT_FALSE(decoded.isNull());
    // The limit lies between the 129 asked for and the full 1200, leaving the decoder some room
    // above the exact card width.
    EXPECT_LE(decoded.width(), 200) << "decoded at card size, not at full size";

    QImage other(600, 800, QImage::Format_RGB32);
    other.fill(Qt::red);
    ASSERT_TRUE(other.save(path, "JPG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both writes may fall within one tick of the file system's clock. Setting the time a minute
    // ahead makes the change certain to be noticed.
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    EXPECT_FALSE(cache.cover(path).has_value()) << "a changed file is decoded again";
    cache.decodePending();
    // JPEG is lossy, so the red is not compared with exactly 255. The old green picture would fail
    // here.
    EXPECT_GT(cache.cover(path).value_or(QImage()).pixelColor(10, 10).red(), 200);
    EXPECT_TRUE(cache.cover(dir.filePath(u"missing.jpg"_s)).has_value() == false);
    cache.decodePending();
    // An empty optional means not decoded yet, a null image means decoded without a result. The 1
    // by 1 fallback is not null, so a cover still waiting would fail this check.
    EXPECT_TRUE(cache.cover(dir.filePath(u"missing.jpg"_s)).value_or(QImage(1, 1, QImage::Format_RGB32)).isNull())
        << "a missing file decodes to nothing, once";
}

} // namespace
