/*
 * Checks the export of a chapter as one long picture, from opening the page to the PNG files on
 * disk, with a fake desktop answering the file dialog. open() goes through the program's routes
 * and waits for the laid-out column; a test then queues the dialog's answer before it starts the
 * export. The written files are read back from the fixture's temporary folder and compared with
 * the column's size, colours and text lines. The last test needs no page and checks cut positions
 * and part names as plain values.
 */
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_page.h"

#include "app/pages/my_book/edit_chapter/editor_look_text.h"
#include "app/pages/my_book/edit_chapter/long_pic/export_long_pic_controller.h"
#include "app/pages/my_book/edit_chapter/long_pic/long_pic_column.h"
#include "app/pages/my_book/edit_chapter/long_pic/long_pic_parts.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/grid_line_box.h"
#include "app/widgets/select_text.h"
#include "app/widgets/share_border_box.h"
#include "app/widgets/vn_head_button.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_button.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "support/fake_desktop.h"
#include "../../shelf_store_fixture.h"
#include "../../export_flow_support.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>

namespace {

using export_flow_test::entries;

class ExportLongPicPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
        desktop.install();
        // The fixed clock makes the suggested file name predictable: 14:07:09 on 5 March 2025
        // becomes 2025年03月05日14时07分09秒 in the dialog's request.
        ctx.setLocal(QDate(2025, 3, 5), QTime(14, 7, 9));
        // The Kai-style face for a layout that is the same on every machine.
        ASSERT_TRUE(WriteSpUtil::setFontSizeEdit(18).ok());
        // Size 18 and spacing 12 fix the height of a text line at 1.2 × 18 + 12 = 33.6, the figure
        // the test of the ruled lines works out again.
        ASSERT_TRUE(WriteSpUtil::setLineSpacing(12).ok());
    }

    // Returns null when the route did not bring up the page, so callers assert on it before use.
    // With openResult replaced, a finished export only adds its path to opened. The wait's own
    // result is dropped: a column that never grows past 100 shows up only in the checks that
    // follow.
    ExportLongPicPage* open(const QString& title, const QString& content)
    {
        RouteMap::goExportLongPicPage(title, content);
        auto* page = topPage<ExportLongPicPage>();
        if (!page)
            return nullptr;
        page->controller()->openResult = [this](const QString& path) { opened.append(path); };
        waitUntil([&] { return page->column()->isVisible() && page->column()->height() > 100; });
        return page;
    }

    // Numbers the paragraphs from 1, so no two are equal, and puts no newline after the last one:
    // lines(3) is exactly three text lines at the window's width.
    static QString lines(int n)
    {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out.append(u"　　第"_s + QString::number(i) + u"段，夜色很深，风吹过山岗。"_s);
        return out.join(u'\n');
    }

    // Opens the menu anew on each call and taps the first item holding a label with exactly the
    // given text. It returns void because ASSERT_NE and FAIL can only leave a function without a
    // return value; a failure here ends the helper, not the test that called it.
    void chooseFromMore(ExportLongPicPage* page, const QString& entry)
    {
        RvPopupMenuCard* card = page->moreButton()->menuButton()->showButtonMenu();
        ASSERT_NE(card, nullptr);
        card->setProgress(1);
        for (RvPopupMenuItem* item : card->entries()) {
            for (const QLabel* label : item->findChildren<QLabel*>()) {
                if (label->text() == entry) {
                    tap(item);
                    return;
                }
            }
        }
        FAIL() << "no entry " << entry.toStdString();
    }

    fakes::FakeDesktop desktop;
    // Goes away with the fixture object, which is made anew for each test, so a listing of the
    // folder shows just what that test put there.
    QTemporaryDir folder;
    QStringList opened;
};

TEST_F(ExportLongPicPageTest, APictureHigherThanTheCapIsSavedInPartsCutBetweenTextLines)
{
    ExportLongPicPage* page = open(u"第一章"_s, lines(40));
    ASSERT_NE(page, nullptr);
    host->grab().save(u"/tmp/export_long_pic_page.png"_s);
    saveScreenshot(host.get(), u"export_long_pic_page"_s);
    LongPicColumn* column = page->column();
    const double ratio = column->devicePixelRatioF();
    const int cap = 400;
    // The cap counts image pixels, not layout units. At 400 the forty paragraphs need more than
    // two files, which gives at least two cuts to check.
    page->controller()->maxPartPixels = cap;
    const QString path = folder.filePath(u"长图.png"_s);
    desktop.fileDialogs->answers = {path};
    tap(page->saveButton());

    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"导出章节长图"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"第一章_2025年03月05日14时07分09秒.png"_s);
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(opened, QStringList{path}) << "the first part is shown";

    const QStringList files = entries(folder.path());
    ASSERT_GT(files.size(), 2);
    // total adds up image pixels, while top is the start of the current part in the column's own
    // units, the ones textLines() uses.
    int total = 0;
    int top = 0;
    const auto textLines = column->textLines();
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const QString part = long_pic_parts::partPath(path, i);
        EXPECT_TRUE(files.contains(QFileInfo(part).fileName()));
        QImageReader reader(part);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        // Rounded up so that a fractional ratio loses no edge: a width of 333 at ratio 1.25 is
        // 416.25 and needs 417 pixels.
        EXPECT_EQ(image.width(), int(std::ceil(column->width() * ratio)));
        EXPECT_LE(image.height(), cap);
        total += image.height();
        if (i > 0) {
            // Both comparisons are strict, so a cut exactly on a line's edge passes. For a line
            // from 100 to 130, a cut at 130 is fine and one at 129 fails.
            for (const auto& [lineTop, lineBottom] : textLines)
                EXPECT_FALSE(lineTop < top && top < lineBottom) << "the cut at " << top << " runs through a line";
        }
        // Turns the part's pixels back into layout units: 399 pixels at ratio 1.5 move top on by
        // 266. This comes after the check, which needs top as the start of part i.
        top += int(std::lround(image.height() / ratio));
    }
    // A gap or an overlap between two parts would change this sum.
    EXPECT_EQ(total, int(std::ceil(column->height() * ratio)));
    EXPECT_EQ(files.last(), u"长图_"_s + QString::number(files.size()) + u".png"_s);

    // The first part starts with the page's background and the frame's corner square.
    const QImage first = QImageReader(path).read();
    EXPECT_EQ(first.pixelColor(2, 2).rgb(), column->background().rgb());
}

TEST_F(ExportLongPicPageTest, AShortChaptersPictureIsOneFileEndingAtItsFrame)
{
    ExportLongPicPage* page = open(u"短"_s, lines(3));
    ASSERT_NE(page, nullptr);
    const QString path = folder.filePath(u"短.png"_s);
    desktop.fileDialogs->answers = {path};
    page->controller()->shareLongPic();
    EXPECT_EQ(entries(folder.path()), QStringList{u"短.png"_s});
    const QImage image = QImageReader(path).read();
    EXPECT_EQ(image.height(), int(std::ceil(page->column()->height() * page->column()->devicePixelRatioF())));
    // A short chapter's picture ends with the 20 around its frame (the line drawn 4 inside it), not
    // at the bottom of the window.
    const QColor ground = image.pixelColor(image.width() / 2, image.height() - 1);
    // Walks up the middle column of pixels from the bottom row, taken as the background, to the
    // first pixel of another colour. The distance is the number of plain rows under the frame: at
    // most 24 at ratio 1, 36 at 1.5. The test for zero ends the walk in a picture of one colour.
    int lowest = image.height() - 1;
    while (lowest > 0 && image.pixelColor(image.width() / 2, lowest) == ground)
        --lowest;
    EXPECT_LE(image.height() - 1 - lowest, int(std::ceil((20 + 4) * page->column()->devicePixelRatioF())))
        << "the frame's bottom line is the last thing drawn";
}

TEST_F(ExportLongPicPageTest, AFailedPartLeavesNoFileAndSaysSo)
{
    ExportLongPicPage* page = open(u"第一章"_s, lines(40));
    ASSERT_NE(page, nullptr);
    page->controller()->maxPartPixels = 400;
    const QString path = folder.filePath(u"长图.png"_s);
    // The second part's name is taken by a folder: its write fails after the first part was written.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"长图_2.png"_s));
    desktop.fileDialogs->answers = {path};
    page->controller()->shareLongPic();
    EXPECT_EQ(toastText(), u"导出失败，请重试"_s);
    EXPECT_EQ(entries(folder.path()), QStringList{u"长图_2.png"_s}) << "the first part is gone again";
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportLongPicPageTest, ACancelledDialogWritesNothing)
{
    // No answer is queued for the fake dialog, which then counts as cancelled. The request is
    // recorded all the same, so the suggested name can be checked.
    ExportLongPicPage* page = open(QString(), lines(2));
    ASSERT_NE(page, nullptr);
    page->controller()->shareLongPic();
    EXPECT_EQ(desktop.fileDialogs->requests.last().fileName, u"_2025年03月05日14时07分09秒.png"_s)
        << "an empty title gives a name beginning with _";
    EXPECT_EQ(toastText(), u"已取消导出"_s);
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_TRUE(entries(folder.path()).isEmpty());
}

TEST_F(ExportLongPicPageTest, TheMenuSwitchesRuledLinesWatermarkAndBorderOfThisPictureOnly)
{
    // The stored settings give the page its starting state, so they come before open(). Each menu
    // entry below flips one part of the picture, and the stored values are compared again at the
    // end.
    ASSERT_TRUE(WriteSpUtil::setGridLineEnable(true).ok());
    ASSERT_TRUE(WriteSpUtil::setExportWaterEnable(false).ok());
    ASSERT_TRUE(WriteSpUtil::setExportWaterText(u"来自测试的分享"_s).ok());
    ExportLongPicPage* page = open(u"第一章"_s, lines(3));
    ASSERT_NE(page, nullptr);
    LongPicColumn* column = page->column();
    EditorLookText* content = column->content();
    EXPECT_TRUE(content->grid()->paints());
    EXPECT_FALSE(column->watermark()->isVisibleTo(column));
    EXPECT_TRUE(column->border()->isFrameVisible());

    // Three text lines: the ruled lines run from the block's top through its 20 below.
    const double lineHeight = 1.2 * 18 + 12;
    EXPECT_DOUBLE_EQ(content->grid()->options().lineHeight, lineHeight);
    EXPECT_EQ(content->textView()->document()->lineCount(), 3);
    // The count follows from the height: a block 121 high holds 121 / 33.6 = 3.6 lines, cut to 3,
    // and one more makes 4 ruled lines for three lines of text.
    EXPECT_EQ(content->grid()->lineCount(), int(content->height() / lineHeight) + 1);
    EXPECT_GE(content->height(), int(3 * lineHeight) + EditorLookText::kBottomPadding);

    chooseFromMore(page, u"显示/隐藏横格线"_s);
    ASSERT_TRUE(waitUntil([&] { return !content->grid()->paints(); }));
    chooseFromMore(page, u"显示/隐藏水印"_s);
    ASSERT_TRUE(waitUntil([&] { return column->watermark()->isVisibleTo(column); }));
    EXPECT_EQ(column->watermark()->text(), u"来自测试的分享"_s);
    EXPECT_GT(column->watermark()->mapTo(column, QPoint()).y(),
              column->border()->mapTo(column, QPoint()).y() + column->border()->height() - 1)
        << "below the frame, outside it";
    chooseFromMore(page, u"显示/隐藏边框"_s);
    ASSERT_TRUE(waitUntil([&] { return !column->border()->isFrameVisible(); }));
    EXPECT_TRUE(WriteSpUtil::getGridLineEnable()) << "nothing is stored";
    EXPECT_FALSE(WriteSpUtil::getExportWaterEnable());
}

TEST_F(ExportLongPicPageTest, ThePictureTakesTheEditorsColoursOfTheMode)
{
    // The flag picks the mode, false for day and true for night. All four colours differ, so a
    // value taken from the wrong mode or setter cannot pass.
    ASSERT_TRUE(WriteSpUtil::setTextColor(0xFF112233, false).ok());
    ASSERT_TRUE(WriteSpUtil::setBgColor(0xFFF0E0D0, false).ok());
    ASSERT_TRUE(WriteSpUtil::setTextColor(0xFFCCDDEE, true).ok());
    ASSERT_TRUE(WriteSpUtil::setBgColor(0xFF101820, true).ok());
    const auto day = editor_text_look::PageLook::fromPreferences(false);
    const auto night = editor_text_look::PageLook::fromPreferences(true);
    EXPECT_EQ(day.text.rgba(), 0xFF112233u);
    EXPECT_EQ(night.text.rgba(), 0xFFCCDDEEu);
    EXPECT_EQ(night.background.rgba(), 0xFF101820u);

    ExportLongPicPage* page = open(u"第一章"_s, lines(2));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->column()->background().rgba(), 0xFFF0E0D0u);
    EXPECT_EQ(page->column()->content()->textView()->color().rgba(), 0xFF112233u);
    // The frame follows the text: it is the day text colour at 0.4 opacity.
    EXPECT_EQ(page->column()->border()->color(), ThemeUtils::withOpacity(QColor::fromRgba(0xFF112233), 0.4));
}

TEST(LongPicPartsTest, CutsKeepPartsUnderTheCapAndOutOfTextLines)
{
    using Lines = QList<std::pair<int, int>>;
    struct Case {
        const char* name;
        int height;
        int max;
        Lines lines;
        // Starts with 0 and ends with the height, so two neighbouring values bound one part.
        QList<int> expected;
    };
    const Case cases[] = {
        {"nominal: fits in one part", 90, 100, {{0, 30}}, {0, 90}},
        {"edge: exactly the cap", 100, 100, {}, {0, 100}},
        {"nominal: moved up to the line's top", 250, 100, {{0, 30}, {40, 70}, {80, 110}, {120, 150}, {180, 210}},
         {0, 80, 180, 250}},
        {"edge: a cut on a line's edge stays", 200, 100, {{70, 100}, {100, 130}}, {0, 100, 200}},
        {"robustness: overlapping lines", 200, 100, {{60, 95}, {90, 120}}, {0, 60, 160, 200}},
        {"robustness: a line higher than a part", 250, 100, {{10, 240}}, {0, 10, 110, 210, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(long_pic_parts::cuts(c.height, c.max, c.lines), c.expected);
    }
    // The index counts from 0 but the names from 1, and the first part keeps the chosen path. The
    // number goes before the last dot, as b.c.png shows, or at the end of a name without a suffix.
    EXPECT_EQ(long_pic_parts::partPath(u"/a/长图.png"_s, 0), u"/a/长图.png"_s);
    EXPECT_EQ(long_pic_parts::partPath(u"/a/长图.png"_s, 1), u"/a/长图_2.png"_s);
    EXPECT_EQ(long_pic_parts::partPath(u"/a/b.c.png"_s, 2), u"/a/b.c_3.png"_s);
    EXPECT_EQ(long_pic_parts::partPath(u"/a/无后缀"_s, 1), u"/a/无后缀_2"_s);
}

} // namespace
