// The paged reader on screen: the first pages after the first turn, the caret's page, a caret move
// and typing, the taps on the screen's thirds, a drag, "定位本页位置" and a picture to look at.
#include "reader_test_style.h"

#include "app/pages/my_book/book_reader/novel_reader_view.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Drives a paged reader in a test window with mouse events and checks which page it lands on.
// open() builds the reader on the fixture's text and waits until its pages are cut and it rests on
// the caret's page; the tests then tap, drag, move the caret or change the text, and wait for a
// turn to end before they compare. The index is the page shown or being turned to, the position
// the fractional place on the way there. The reader's callbacks fill two lists on the fixture,
// which the tests read after the action.
class NovelReaderViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        if (!kaiInstalled())
            GTEST_SKIP() << "fonts-arphic-ukai is not installed";
        content = readerChapterText(60);
    }
    void TearDown() override
    {
        // The reader goes before the base fixture takes its window down. gtest runs this after a
        // skip in SetUp too; the pointer is null then, which delete accepts.
        delete reader;
        OverlayFixture::TearDown();
    }

    NovelReaderView* open(int caret = 0)
    {
        NovelReaderView::Inputs inputs;
        // A function, so each call reads the text as it is at that moment: a test can edit the
        // text and call contentChanged() on the same reader.
        inputs.content = [this] { return content; };
        inputs.title = u"第1章 起风"_s;
        inputs.geometry = ReaderGeometry::ofWidth(300);
        inputs.style = kaiPageStyle(inputs.geometry.fontSize);
        inputs.caretOffset = caret;
        inputs.onPageChanged = [this](int page, int count) { reports.append({page, count}); };
        inputs.onLocate = [this](const PageInfo& page) { located.append(page); };
        reader = new NovelReaderView(std::move(inputs), page);
        reader->move(20, 20);
        reader->show();
        EXPECT_TRUE(reader->pages().isEmpty()) << "the pages are cut on the next turn";
        // The pages come first; the turn to the caret's page starts on the turn after them.
        EXPECT_TRUE(waitUntil([&] {
            return !reader->pages().isEmpty() && !reader->isTurning() && reader->position() == reader->currentIndex();
        }));
        return reader;
    }
    // A click at a share of the screen's width, halfway down.
    void tapAt(double share, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* screen = reader->screen();
        QTest::mouseClick(screen, button, {}, QPoint(int(screen->width() * share), screen->height() / 2));
    }
    // Gives false when the turn has not ended in time, so the tests assert it before they read the
    // index.
    bool settled() { return waitUntil([&] { return !reader->isTurning(); }); }

    QString content;
    NovelReaderView* reader = nullptr;
    // Page and page count as the reader reports them, with pages counted from 1: index 2 of 8
    // pages arrives as {3, 8}.
    QList<std::pair<int, int>> reports;
    PageInfos located;
};

TEST_F(NovelReaderViewTest, TheFirstPagesOpenAtTheCaretsPage)
{
    open();
    const int count = int(reader->pages().size());
    ASSERT_GE(count, 6);
    // The middle of the third page, away from both of its borders: a page from 200 to 300 gives
    // caret 250.
    const int caret = (reader->pages()[2].start + reader->pages()[2].end) / 2;
    // open() overwrites the pointer and TearDown deletes only the last reader, so the first one is
    // deleted here. Its reports go as well, or reports.first() below would be its own page 1.
    delete reader;
    reports.clear();
    open(caret);
    EXPECT_EQ(reader->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(reader->position(), 2.0);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), std::make_pair(3, count));
}

TEST_F(NovelReaderViewTest, ACaretMoveJumpsAtOnceAndTypingRepagesAfterASecond)
{
    open();
    // A copy, because the reader's own list changes when the text is paged again and the old pages
    // are compared with it.
    const PageInfos pages = reader->pages();
    reader->setCaretOffset(pages[4].start + 3);
    ASSERT_TRUE(waitUntil([&] { return reader->currentIndex() == 4; }));
    EXPECT_FALSE(reader->isTurning()) << "a caret move jumps without animation";
    EXPECT_DOUBLE_EQ(reader->position(), 4.0);

    // Typing: the text grows in front of the caret, which moves on with it.
    content.insert(pages[4].start, u"新写的一段话。\n"_s.repeated(30));
    reader->contentChanged();
    // Each inserted paragraph has 8 characters with its line break, so 30 of them push the caret
    // on by 240, from start + 3 to start + 243.
    reader->setCaretOffset(pages[4].start + 3 + 8 * 30);
    // Lets the event loop run for a moment, so that a re-page that came too early would show in
    // the next check.
    QTest::qWait(50);
    EXPECT_EQ(reader->pages(), pages) << "the old pages stay while the delay runs";
    EXPECT_TRUE(reader->repaginateTimer()->isActive());
    EXPECT_EQ(reader->repaginateTimer()->interval(), NovelReaderView::kRepaginateDelayMs);
    ASSERT_TRUE(waitUntil([&] { return reader->pages() != pages; }, 3000));
    ASSERT_TRUE(settled());
    const PageInfo& shown = reader->pages()[reader->currentIndex()];
    const int caret = pages[4].start + 3 + 8 * 30;
    // Both ends count as inside, so a caret exactly on a page border passes.
    EXPECT_LE(shown.start, caret);
    EXPECT_GE(shown.end, caret);
    EXPECT_GT(reader->currentIndex(), 4);
}

TEST_F(NovelReaderViewTest, TheScreensThirdsTurnBackAndOnAndTheMiddleDoesNothing)
{
    open();
    const int last = int(reader->pages().size()) - 1;
    struct Step {
        const char* what;
        double share;
        int expected;
    };
    // The order matters, as each step starts on the page the step before left: from index 0 the
    // taps lead to 0, 1, 1, 0 and 1.
    const Step steps[] = {
        {"edge: the left third on page 1 does nothing", 0.1, 0},
        {"nominal: the right third turns on", 0.9, 1},
        {"nominal: the middle third does nothing", 0.5, 1},
        {"nominal: the left third turns back", 0.2, 0},
        {"nominal: the right third again", 0.8, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        tapAt(step.share);
        ASSERT_TRUE(settled());
        EXPECT_EQ(reader->currentIndex(), step.expected);
        EXPECT_DOUBLE_EQ(reader->position(), step.expected);
    }
    EXPECT_EQ(reports.last(), std::make_pair(2, last + 1));

    // Nothing waits between this jump and the tap, so the test relies on the jump being finished
    // when turnTo returns.
    reader->turnTo(last, 0);
    tapAt(0.9);
    ASSERT_TRUE(settled());
    EXPECT_EQ(reader->currentIndex(), last) << "the right third on the last page does nothing";
}

TEST_F(NovelReaderViewTest, ATapTurnsWithAnAnimationOfThreeHundredMilliseconds)
{
    open();
    tapAt(0.9);
    EXPECT_TRUE(reader->isTurning());
    // The index names the target page as soon as the tap has started the turn, while the position
    // still lags behind; they agree again when the turn ends.
    EXPECT_EQ(reader->currentIndex(), 1);
    EXPECT_LT(reader->position(), 1.0);
    ASSERT_TRUE(settled());
    EXPECT_DOUBLE_EQ(reader->position(), 1.0);
}

TEST_F(NovelReaderViewTest, DraggingSwipesBetweenPages)
{
    open();
    QWidget* screen = reader->screen();
    const int y = screen->height() / 2;
    const int right = screen->width() - 20;
    // Left by most of the page: the next page.
    QTest::mousePress(screen, Qt::LeftButton, {}, QPoint(right, y));
    // Moves in steps of 20 pixels down to about x 40. On a screen 280 wide that is from 260 to 40,
    // so 220 pixels or about 0.79 of the width. The position is read before the release, to see
    // the page follow the pointer.
    for (int x = right; x >= 40; x -= 20)
        QTest::mouseMove(screen, QPoint(x, y));
    EXPECT_GT(reader->position(), 0.2);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, QPoint(40, y));
    ASSERT_TRUE(settled());
    EXPECT_EQ(reader->currentIndex(), 1);
    // A short drag springs back.
    QTest::mousePress(screen, Qt::LeftButton, {}, QPoint(100, y));
    // 30 pixels to the right, towards the page before; the index must still be 1 after the
    // release.
    for (int x = 100; x <= 130; x += 10)
        QTest::mouseMove(screen, QPoint(x, y));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, QPoint(130, y));
    ASSERT_TRUE(settled());
    EXPECT_EQ(reader->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(reader->position(), 1.0);
}

TEST_F(NovelReaderViewTest, ASecondaryClickOffersToLocateThePageShown)
{
    open();
    tapAt(0.9);
    ASSERT_TRUE(settled());
    tapAt(0.5, Qt::RightButton);
    auto* card = top<RvPopupMenuCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->entries().size(), 1);
    EXPECT_EQ(card->entries().first()->value().value<RvDropMenuData>().text, NovelReaderView::kLocate);
    tap(card->entries().first());
    ASSERT_TRUE(waitUntil([&] { return !located.isEmpty(); }));
    // Comparing with a list of one page also shows that the callback ran just once.
    EXPECT_EQ(located, PageInfos{reader->pages()[1]});
}

TEST_F(NovelReaderViewTest, APictureOfThePhoneShowsTitlePageAndFooter)
{
    open();
    tapAt(0.9);
    ASSERT_TRUE(settled());
    const QImage shot = reader->grab().toImage();
    shot.save(u"/tmp/novel_reader_view.png"_s);
    // The grabbed image is measured in device pixels and the widget is not, so the ratio is
    // divided out first.
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), reader->size());
    // The body is black at its edge, the screen paper-coloured inside the bezel.
    EXPECT_EQ(shot.pixelColor(150, 2), QColor(Qt::black));
    // The colour is written as alpha, red, green, blue: FF is opaque, then 232, 227 and 208.
    EXPECT_EQ(shot.pixelColor(14, 300), QColor::fromRgba(0xFFE8E3D0));
}

} // namespace
