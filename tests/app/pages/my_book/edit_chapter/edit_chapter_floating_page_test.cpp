// The floating chapter window on the editor page: where it is placed from the stored position,
// its buttons, typing in it, a drag that stores the position once, and how it looks.
#include "edit_chapter_page_fixture.h"

#include "app/pages/my_book/book_menu_page.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_floating_window.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/writer_text_edit.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/floating/rv_floating_view.h"
#include "lumenkit/widgets/gesture/rv_gesture_detector.h"

#include <QDir>
#include <QLabel>

namespace {

// Puts a second chapter of the same book into the floating window of a real editor page and checks
// it against the widgets and the store. The helper stores both chapters, opens the page on the
// first and floats the second through the controller; the menu test takes the way through the
// chapter tree instead. Two kinds of stored data carry the window from one opening to the next:
// its position in the preferences, and the book's lastFloatingId, which names the chapter shown. A
// test that wants a certain starting position must store it before the page opens.
class EditChapterFloatingPageTest : public EditChapterPageTest {
protected:
    // The editor on a page `width` wide with the book's first chapter in the main editor and a
    // second one floating.
    EditChapterPage* openWithFloating(int width = 1200, int height = 800, const QString& book = u"长夜"_s)
    {
        // The host and its routes have to stand before openEditor, and the second chapter must be
        // stored before onFloating is given its id.
        makeHost(width, height);
        navigator->setRouteTable(&routes);
        main = addBookWithFirstChapter(book);
        storeText(main, u"　　城门外的风一阵紧似一阵，他把灯笼举高了些，照见墙根下蹲着的人。"_s, 4);
        // One above the first chapter's id, so the two differ without asking for a new one; the
        // first chapter's juanId puts both into the same volume.
        other = stored(main).id + 1;
        must(WriteChapterDao::addChapter(bookId, stored(main).juanId, other, 0, false, false, u"第2章 夜路"_s,
                                         u"　　她没有回头。\n　　巷子尽头有一盏灯，灯下的雪积了半尺。"_s));
        EditChapterPage* page = openEditor(main);
        page->controller()->onFloating(other);
        rebuilt(page);
        return page;
    }
    // The window's parent is the frame that gets moved, so positions are read from it and not from
    // the window's content.
    static QWidget* frameOf(EditChapterPage* page) { return page->floatingWindow()->parentWidget(); }
    // Where the frame stands in the floating view.
    static QPoint framePos(EditChapterPage* page)
    {
        return frameOf(page)->mapTo(page->floatingView(), QPoint(0, 0));
    }

    qint64 main = 0;
    qint64 other = 0;
};

// Only the place shown is corrected, the stored one is left as it was. For 3000 on a page 1200
// wide the frame's left edge lands at 1150, so 50 pixels stay within reach; a negative value
// becomes 0 on its axis.
TEST_F(EditChapterFloatingPageTest, AStoredPositionOutsideThePageIsPulledIn)
{
    struct Row {
        const char* what;
        double x, y;
        QPoint expected;
    };
    const Row rows[] = {
        {"x 3000 on 1200", 3000, 100, {1150, 100}},
        {"negative", -200, -50, {0, 0}},
        {"inside", 300, 200, {300, 200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        must(RvSpUtil::setDouble(EditChapterController::kFloatingXKey, row.x));
        must(RvSpUtil::setDouble(EditChapterController::kFloatingYKey, row.y));
        // Each row gets a book of its own, named after the row, so the floating chapter recorded
        // for an earlier book plays no part.
        EditChapterPage* page = openWithFloating(1200, 800, QString::fromUtf8(row.what));
        ASSERT_NE(page->floatingView(), nullptr);
        // The expected 1150 holds for a floating view of exactly this width.
        ASSERT_EQ(page->floatingView()->width(), 1200);
        EXPECT_EQ(framePos(page), row.expected);
        EXPECT_EQ(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingXKey), row.x)
            << "opening writes nothing";
        closePages();
    }
}

// Follows one window through its life, with a look at the main editor on the way: the two have
// separate texts and separate dirty flags, and typing in one must not reach the other.
TEST_F(EditChapterFloatingPageTest, TheWindowShowsTheChapterTakesTypingAndCloses)
{
    EditChapterPage* page = openWithFloating();
    EditChapterFloatingWindow* window = page->floatingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->nameLabel()->text(), u"第2章 夜路"_s);
    EXPECT_EQ(window->edit()->plainText(), stored(other).content);
    EXPECT_TRUE(content(page)->plainText().startsWith(u"　　城门外"_s)) << "the main editor keeps its chapter";
    EXPECT_EQ(window->dragHandle()->toolTip(), EditChapterFloatingWindow::kDragTip);

    // Filling the field also changes its text; if that counted as typing, merely opening the
    // window would mark the chapter as changed.
    EXPECT_FALSE(page->controller()->state.isFloatingDirty()) << "the loaded text is no typing";
    EXPECT_EQ(must(WriteBookDao::getBookById(bookId))->lastFloatingId, other);

    window->edit()->setFocus();
    // The caret goes to the end first, so that the typed character follows the last sentence,
    // where the stored text is checked after closing.
    window->edit()->moveCursor(QTextCursor::End);
    commit(window->edit(), u"雪"_s);
    EXPECT_TRUE(page->controller()->state.isFloatingDirty());
    EXPECT_FALSE(page->controller()->state.isDirty()) << "the main chapter is untouched";
    EXPECT_TRUE(content(page)->plainText().startsWith(u"　　城门外"_s));

    // Zoom in: the text grows and the window stays the same chapter.
    const int before = window->edit()->font().pixelSize();
    tap(window->zoomInButton()->button()->inkWell());
    rebuilt(page);
    // The same widget must survive the rebuild: zooming changes its font and does not replace it.
    EXPECT_EQ(page->floatingWindow(), window);
    EXPECT_GT(window->edit()->font().pixelSize(), before);

    tap(window->closeButton()->button()->inkWell());
    rebuilt(page);
    EXPECT_EQ(page->floatingView(), nullptr);
    // Closing must leave the typed character in the store and take the chapter off the book's
    // record, or the window would come back the next time the book opens.
    EXPECT_TRUE(stored(other).content.endsWith(u"半尺。雪"_s));
    // An unset id and 0 both mean that no chapter floats.
    EXPECT_EQ(must(WriteBookDao::getBookById(bookId))->lastFloatingId.value_or(0), 0);
    EXPECT_TRUE(content(page)->isVisible()) << "the body is back in place";
}

// Storing at every mouse move would write the preferences many times in one drag, so the position
// may reach them only on release.
TEST_F(EditChapterFloatingPageTest, ADragOfManyStepsStoresThePositionOnceAtItsEnd)
{
    must(RvSpUtil::setDouble(EditChapterController::kFloatingYKey, 100));
    EditChapterPage* page = openWithFloating();
    // Emptied after the window has opened and taken its place, so that any value found during the
    // drag can only come from the drag.
    must(RvSpUtil::setString(EditChapterController::kFloatingXKey, QString()));
    ASSERT_FALSE(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingXKey).has_value());
    RvGestureDetector* handle = page->floatingWindow()->dragHandle();
    RvFloatingView* view = page->floatingView();
    const QPoint start = handle->mapTo(view, handle->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    for (int step = 1; step <= 20; ++step) {
        // The handle travels with the window, so each target is fixed in the floating view and
        // mapped back to the handle's current place. Points counted from the handle itself would
        // add the distance already moved.
        QTest::mouseMove(handle, handle->mapFrom(view, start + QPoint(step * 10, step * 5)));
        ASSERT_FALSE(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingXKey).has_value())
            << "nothing stored at step " << step;
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(view, start + QPoint(200, 100)));
    const RvFloatingPosition at = view->position();
    EXPECT_GT(at.left.value_or(0), 150);
    // The stored values are compared with the view's own position, not with the mouse path, so
    // both axes must match where the window really stands.
    EXPECT_EQ(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingXKey), at.left);
    EXPECT_EQ(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingYKey), at.top);
}

TEST_F(EditChapterFloatingPageTest, TheWindowComesBackWhenTheBookIsOpenedAgain)
{
    EditChapterPage* page = openWithFloating();
    ASSERT_EQ(must(WriteBookDao::getBookById(bookId))->lastFloatingId, other);

    // Leaving the editor and opening the book again: the window is back, and nothing is written.
    pressBack(page);
    // Read after leaving the editor, so that whatever leaving writes is not taken for a write by
    // the reopening.
    const qint64 bookTime = must(WriteBookDao::getBookById(bookId))->updateTime;
    // Nothing calls onFloating this time: the window can only come from the chapter id kept with
    // the book.
    page = openEditor(main);
    rebuilt(page);
    ASSERT_NE(page->floatingWindow(), nullptr);
    EXPECT_EQ(page->floatingWindow()->chapterId(), other);
    EXPECT_EQ(page->floatingWindow()->edit()->plainText(), stored(other).content);
    EXPECT_EQ(must(WriteBookDao::getBookById(bookId))->updateTime, bookTime);
}

TEST_F(EditChapterFloatingPageTest, TheChapterTreesMenuFloatsAChapter)
{
    makeHost(1200, 800);
    navigator->setRouteTable(&routes);
    main = addBookWithFirstChapter();
    other = stored(main).id + 1;
    must(WriteChapterDao::addChapter(bookId, stored(main).juanId, other, 0, false, false, u"第2章"_s, u"　　雪"_s));
    EditChapterPage* page = openEditor(main);
    BookMenuPage* tree = nullptr;
    // The tree fills some time after the page opens, so the wait asks for rows and not just for
    // the panel.
    ASSERT_TRUE(waitUntil([&] {
        tree = qobject_cast<BookMenuPage*>(page->leftTabs()->panel(u"menu"_s));
        return tree && tree->model()->rowCount() > 0;
    }));
    const QList<RightPopMenuData> menu = tree->chapterMenu(stored(other));
    const RightPopMenuData* entry = RightPopMenuData::firstWithTitle(menu, u"悬浮窗打开"_s);
    ASSERT_NE(entry, nullptr);
    // Runs the entry's action directly, without showing the menu; it has to reach the controller
    // of this page and leave its main chapter alone.
    entry->action();
    rebuilt(page);
    ASSERT_NE(page->floatingWindow(), nullptr);
    EXPECT_EQ(page->floatingWindow()->chapterId(), other);
    EXPECT_EQ(page->floatingWindow()->edit()->plainText(), u"　　雪"_s);
    EXPECT_EQ(must(WriteBookDao::getBookById(bookId))->lastFloatingId, other);
    EXPECT_EQ(page->controller()->state.chapter->id, main) << "the main editor keeps its chapter";
}

// Saves a picture for a person to look at; the checks themselves are few. The stored 640, 120 lies
// well inside the 1100 by 700 page, so the window is not pulled in.
TEST_F(EditChapterFloatingPageTest, Screenshot)
{
    must(RvSpUtil::setDouble(EditChapterController::kFloatingXKey, 640));
    must(RvSpUtil::setDouble(EditChapterController::kFloatingYKey, 120));
    EditChapterPage* page = openWithFloating(1100, 700);
    settle();
    const QImage shot = host->grab().toImage();
    EXPECT_TRUE(shot.save(QDir::temp().filePath(u"edit_chapter_floating.png"_s)));
    // The window stands over the body, on its own ground.
    const QPoint inWindow = frameOf(page)->mapTo(host.get(), QPoint(frameOf(page)->width() / 2, 8));
    EXPECT_TRUE(frameOf(page)->isVisible());
    // The point is halfway along the frame and 8 pixels below its top; the check asks that some
    // widget of the host is there, not which one.
    EXPECT_EQ(host->childAt(inWindow) != nullptr, true);
}

} // namespace
