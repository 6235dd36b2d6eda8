// The pinned pane's widgets on the real editor controller: the registered controller of each side
// for as long as its view is shown, the title and text shown, typing stored after the pane's delay,
// the close button, the height reported by the layout and the room under the last line.
#include "../edit_chapter_fixture.h"

#include "app/pages/my_book/edit_chapter/setting/chapter_preview_sides.h"
#include "app/widgets/writer_document_layout.h"
#include "app/widgets/writer_text_edit.h"
#include "lumenkit/widgets/button/rv_icon_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QScrollBar>

namespace {

// One book holds a short main chapter, open in the editor, and a long chapter that each test pins
// to a side before it builds a view. The window in host owns the view as its Qt parent, so
// resetting host destroys the view and leaves every pointer taken from it dangling.
class ChapterPreviewViewTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        main = addChapter(book, u"第1章 起风"_s, u"　　主文"_s);
        QString text;
        for (int i = 1; i <= 40; ++i)
            text += u"　　第%1段：夜里起了风，窗外的竹子一直在响，她把灯芯拨亮了一点，又低头写字。\n"_s.arg(i);
        // Drops the last newline, so the chapter ends in its last sentence and not in an empty
        // paragraph. The typing test relies on this: an x typed at the end must give 又低头写字。x.
        text.chop(1);
        pinned = addChapter(book, u"第2章 竹影"_s, text);
        openChapter(main);
        settle();
    }
    void TearDown() override
    {
        // The view was built on the controller and app.typing, so it goes first, while the base
        // fixture is still set up.
        host.reset();
        settle();
        EditChapterTest::TearDown();
    }
    // The side's view in a window of the size a side bar gives it.
    template <class View>
    View* showView(QSize size = QSize(280, 460))
    {
        // An earlier window and its view are destroyed by this assignment, before the next view is
        // built.
        host = std::make_unique<QWidget>();
        auto* view = new View(*controller, app.typing, host.get());
        // No layout manages the view, so its geometry is set by hand to fill the window.
        view->setGeometry(QRect(QPoint(), size));
        host->resize(size);
        host->show();
        settle();
        settle();
        return view;
    }

    qint64 book = 0;
    qint64 main = 0;
    qint64 pinned = 0;
    std::unique_ptr<QWidget> host;
};

TEST_F(ChapterPreviewViewTest, EachSidesControllerIsRegisteredWhileItsViewIsShown)
{
    auto& registry = platform::state::Registry::instance();
    controller->onStickRight(pinned);
    auto* right = showView<ChapterPreviewRightView>();
    ASSERT_TRUE(registry.isRegistered<ChapterPreviewRightController>());
    // The two sides have controllers of different types and the registry is asked by type, so
    // showing the right view must not register the left one.
    EXPECT_FALSE(registry.isRegistered<ChapterPreviewLeftController>());
    // The registry must hand out the very instance the view uses, not a second one of the same
    // type.
    EXPECT_EQ(registry.find<ChapterPreviewRightController>(), right->controller());
    EXPECT_EQ(controller->chapterIdIn(OpenChapterPanes::Pane::FixRight), pinned);
    host.reset();
    EXPECT_FALSE(registry.isRegistered<ChapterPreviewRightController>());
    EXPECT_EQ(controller->pinnedPane(PinSide::Right), nullptr) << "the pane let the editor go";
}

TEST_F(ChapterPreviewViewTest, ThePaneShowsItsChapterAndStoresTyping)
{
    controller->onStickLeft(pinned);
    auto* view = showView<ChapterPreviewLeftView>();
    ChapterPreviewPane* pane = view->pane();
    ChapterPreviewController* c = view->controller();
    EXPECT_EQ(pane->titleLabel()->text(), u"第2章 竹影"_s);
    EXPECT_TRUE(pane->textEdit()->plainText().startsWith(u"　　第1段"_s));
    EXPECT_EQ(pane->textEdit()->placeholderText(), u"请输入正文..."_s);
    EXPECT_EQ(pane->closeButton()->toolTip(), u"关闭"_s);
    // An assertion that stops the test, because the lines below dereference the optional.
    ASSERT_TRUE(c->state.paneHeight.has_value()) << "the layout reported the pane's height";
    EXPECT_EQ(*c->state.paneHeight, double(pane->textEdit()->viewport()->height()));
    // The comparison can be exact: halving a whole number of pixels loses nothing in a double, so
    // a viewport 401 high gives 200.5.
    EXPECT_EQ(pane->documentLayout()->bottomPadding(), *c->state.paneHeight / 2)
        << "half the pane's height under the last line";
    EXPECT_EQ(pane->textEdit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    pane->textEdit()->setFocus();
    pane->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane->textEdit(), u"x"_s);
    // Checked straight after the key press, before the delayed store can run. The pane's own state
    // and the editor's flag for the left side must both report the change.
    EXPECT_TRUE(c->state.unsaved());
    EXPECT_TRUE(controller->state.isFixLeftDirty());
    // Polls for the end of the delay instead of sleeping for a fixed time. The stored chapter is
    // read only after this.
    ASSERT_TRUE(waitUntil([&] { return !c->state.unsaved(); }));
    EXPECT_TRUE(stored(pinned).content.endsWith(u"又低头写字。x"_s));
    EXPECT_FALSE(controller->state.isFixLeftDirty());

    // The picture is for looking at: the test checks that it could be written, not what it shows.
    const QString shot = QDir::temp().filePath(u"pinned_chapter_pane.png"_s);
    EXPECT_TRUE(host->grab().save(shot));
}

TEST_F(ChapterPreviewViewTest, TheCloseButtonSavesAndUnpins)
{
    controller->onStickLeft(pinned);
    auto* view = showView<ChapterPreviewLeftView>();
    ChapterPreviewPane* pane = view->pane();
    pane->textEdit()->setFocus();
    pane->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane->textEdit(), u"y"_s);
    // QTest delivers the click to the widget it is given, so it is aimed at the button's ink well
    // and not at the button around it.
    QWidget* well = pane->closeButton()->inkWell();
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    // There is no wait between typing and closing, and none before these two checks, so closing
    // must itself store the pending y and unpin the chapter. Only the pane's widgets are given a
    // settle() to catch up.
    EXPECT_FALSE(controller->state.fixLeftId.has_value());
    EXPECT_TRUE(stored(pinned).content.endsWith(u"y"_s));
    settle();
    EXPECT_EQ(pane->titleLabel()->text(), QString()) << "the pane let its chapter go";
    EXPECT_TRUE(pane->textEdit()->isReadOnly());
}

} // namespace
