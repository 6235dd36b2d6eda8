// The chapter tree in the program's own neighbourhood: the book detail page found in the registry
// (or not), the new-chapter dialog and the book-and-volume picker.
#include "app/pages/my_book/book_menu_neighbours.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/add_chapter_dialog.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_drop_menu.h"
#include "app/pages/my_book/book_juan_drop_view.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/juan_drop_menu.h"
#include "app/utils/tools_util.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "platform/state/registry.h"
#include "shelf_store_fixture.h"

namespace {

// The fixture puts two books in the store and opens the chapter tree on the first, with no detail
// page registered. Each test then decides whether a detail page exists and for which book, calls
// the tree, and reads the result from the overlay, the page's state or the database.
class BookMenuNeighboursTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        // 长夜 hides its volumes and has two; 另一本 has one.
        night = book(u"长夜"_s);
        firstJuan = must(WriteJuanDao::addJuan(night, u"第一卷"_s));
        // Added after 第一卷 on purpose: the later volume is the one a dialog preselects when the
        // caller names none, which lets a test tell the default from an explicit choice.
        secondJuan = must(WriteJuanDao::addJuan(night, u"第二卷"_s));
        WriteBookBox row = stored(night);
        row.hideJuan = true;
        must(WriteBookDao::update(&row));
        other = book(u"另一本"_s);
        otherJuan = must(WriteJuanDao::addJuan(other, u"卷一"_s));
        // The second argument reports that no chapter panes are open, so only the registry links
        // the tree to other pages here.
        tree = std::make_unique<BookMenuController>(BookMenuNeighbours::ofProgram(registry),
                                                    []() -> OpenChapterPanes* { return nullptr; });
        // The refresh takes no argument, so the book id has to be set before it.
        tree->bookId = night;
        tree->onRefresh();
    }
    void TearDown() override
    {
        // The tree goes first because its neighbours were built from the registry. Events still
        // posted are then delivered while the base fixture is alive.
        tree.reset();
        registry.clear();
        QCoreApplication::processEvents();
        ShelfStoreTest::TearDown();
    }

    // A book detail page's controller registered as the page registers it.
    BookDetailController* openDetail(qint64 bookId)
    {
        // The registry is later cleared by type alone, so tests keep one detail page at a time and
        // drop the returned pointer once they call remove.
        return registry.put(new BookDetailController(context, bookId, false));
    }
    AddChapterDialog* addChapterDialog() const
    {
        // Gives null both when no dialog is on top and when the top dialog holds other content, so
        // one null check in the tests covers both.
        auto* card = top<RvCustomDialog>();
        return card ? qobject_cast<AddChapterDialog*>(card->content()) : nullptr;
    }
    QStringList chapterNames(qint64 juanId)
    {
        QStringList names;
        for (const WriteChapterBox& c : must(WriteChapterDao::getAllChapterByJuanId(juanId, false)))
            names << c.name;
        return names;
    }

    // Declared before the tree, so that member destruction, which runs in reverse, also ends the
    // tree first.
    platform::state::Registry registry;
    std::unique_ptr<BookMenuController> tree;
    qint64 night = 0, other = 0, firstJuan = 0, secondJuan = 0, otherJuan = 0;
};

TEST_F(BookMenuNeighboursTest, TheNewChapterFlowIsTheDetailPagesOnlyWhenItShowsTheTreesBook)
{
    struct Case {
        const char* what;
        // Empty means that no detail page is registered for the case.
        std::optional<qint64> detailOf;
        // The detail page's flow hides the drop-down with the book's volumes; the tree's shows it.
        bool dropDown;
    };
    // Built inside the test because the book ids only get their values in SetUp.
    const Case cases[] = {
        {"nominal: no detail page, the tree's own dialog", std::nullopt, true},
        {"nominal: the detail page of the tree's book runs its flow", night, false},
        {"robustness: the detail page of another book leaves the tree its own dialog", other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookDetailController* detail = c.detailOf ? openDetail(*c.detailOf) : nullptr;
        QList<qint64> created;
        // Passes 第一卷 explicitly; without it the dialog would start on 第二卷, so the preselection
        // check below proves that the argument got through.
        tree->addChapter([&](qint64 id) { created << id; },
                         WriteJuanDao::getOnlyJuan(night).value().first());
        AddChapterDialog* dialog = addChapterDialog();
        ASSERT_NE(dialog, nullptr);
        // The drop-down is the visible sign of which flow ran, since the book hides its volumes.
        EXPECT_EQ(dialog->juanMenu() != nullptr, c.dropDown);
        ASSERT_TRUE(dialog->selectedJuan());
        EXPECT_EQ(dialog->selectedJuan()->id, firstJuan) << "the row's volume preselected";
        TextFiledUtil::setValue(dialog->nameField()->controller(), u"第7章 夜"_s);
        tap(top<RvCustomDialog>()->rightWell());
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
        ASSERT_EQ(created.size(), 1);
        // Compares the whole list, which holds only because each case trashes its own chapter at
        // the end; otherwise the second case would find two names.
        EXPECT_EQ(chapterNames(firstJuan), QStringList{u"第7章 夜"_s});
        // With 另一本 on the detail page the count stays 0, because the chapter went to 长夜.
        if (detail)
            EXPECT_EQ(detail->state.book->chapterCount, c.detailOf == night ? 1 : 0)
                << "the page of the book reloads its header";
        must(WriteChapterDao::moveToTrash(created.first()));
        // Also runs in the case that registered nothing, and leaves the next case an empty
        // registry.
        registry.remove<BookDetailController>();
    }
}

TEST_F(BookMenuNeighboursTest, TheTreesDialogHandsOverTheVolumeChosenInItsDropDownAndDismissingAddsNothing)
{
    // Neither a callback nor a volume is given, so the dialog has to fall back on its own default.
    tree->addChapter({});
    AddChapterDialog* dialog = addChapterDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->juanMenu(), nullptr);
    EXPECT_EQ(dialog->selectedJuan()->id, secondJuan) << "the highest sort index first";
    // Entries are looked up by volume id, and findData gives -1 for an id that is not listed.
    const int row = dialog->juanMenu()->findData(firstJuan);
    ASSERT_GE(row, 0);
    dialog->juanMenu()->setCurrentIndex(row);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it to have the dialog take the new volume.
    Q_EMIT dialog->juanMenu()->activated(row);
    tap(top<RvCustomDialog>()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // No name was typed: the dialog's own proposal for a book without chapters is stored.
    EXPECT_EQ(chapterNames(firstJuan), QStringList{u"第1章"_s});
    EXPECT_TRUE(chapterNames(secondJuan).isEmpty());

    tree->addChapter({});
    ASSERT_NE(addChapterDialog(), nullptr);
    tap(top<RvCustomDialog>()->leftWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // The one chapter is that of the first half, so the dismissed dialog added none to either
    // volume.
    EXPECT_EQ(chapterNames(firstJuan).size() + chapterNames(secondJuan).size(), 1);
}

TEST_F(BookMenuNeighboursTest, TheNewVolumeAndBatchModeReachTheRegisteredDetailPageWhileItIsOpen)
{
    BookDetailController* detail = openDetail(night);
    tree->setBatchMode(true);
    EXPECT_TRUE(detail->state.batchMode);
    tree->setBatchMode(false);
    EXPECT_FALSE(detail->state.batchMode);

    // Read before the dialog opens, since the reload changes the state that is compared below.
    const qint64 juansBefore = detail->state.book->juanCount;
    tree->addJuan();
    auto* dialog = top<RvInputDialog>();
    ASSERT_NE(dialog, nullptr);
    // The book has two volumes, so the proposed name carries the number three.
    EXPECT_EQ(dialog->field()->controller()->text(), u"第三卷"_s);
    tap(dialog->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    EXPECT_EQ(detail->state.book->juanCount, juansBefore + 1) << "the page's flow reloads its header";

    // From here on the detail pointer must not be used.
    registry.remove<BookDetailController>();
    QCoreApplication::processEvents();
    // With the page gone the tree works alone.
    tree->setBatchMode(true);
    EXPECT_TRUE(tree->state.isBatchMode);
    tree->addJuan();
    ASSERT_NE(top<RvInputDialog>(), nullptr) << "the tree's own new-volume dialog";
}

// The editor's 目录 may show another book than the detail page left open underneath: that page's
// export would write its own book's name, author, description and cover around this volume.
TEST_F(BookMenuNeighboursTest, ExportVolumeWithAnotherBooksDetailPageRegisteredExportsNothing)
{
    struct Case {
        const char* what;
        std::optional<qint64> detailOf;
        bool exports;
    };
    const Case cases[] = {
        {"nominal: the detail page of the volume's book offers the formats", night, true},
        {"robustness: the detail page of another book is not used", other, false},
        {"no detail page: nothing to export with", std::nullopt, false},
    };
    const WriteJuanBox juan = WriteJuanDao::getOnlyJuan(night).value().first();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.detailOf)
            openDetail(*c.detailOf);
        tree->exportJuan(juan);
        EXPECT_EQ(top<RvActionListBottomSheet>() != nullptr, c.exports);
        // Closes whatever the case opened; where no sheet appeared the loop ends at once. The wait
        // after it keeps a closing sheet from being taken for the next case's.
        while (overlay->popTop()) {
        }
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
        registry.remove<BookDetailController>();
    }
}

TEST_F(BookMenuNeighboursTest, MovingAChapterOffersTheBooksWithVolumesAndMovesToThePickedOne)
{
    // The caller chooses the chapter's id, so the test can fetch the same row before and after the
    // move.
    const qint64 chapter = Tools::nanoTime();
    must(WriteChapterDao::addChapter(night, firstJuan, chapter, 0, false, false, u"第1章"_s, u"正文"_s, 1));
    // The chapter was written straight through the DAO, so the tree has to reload to know of it.
    tree->onRefresh();
    tree->moveToJuan(must(WriteChapterDao::getChapterById(chapter)).value());
    auto* card = top<RvCustomDialog>();
    ASSERT_NE(card, nullptr);
    auto* view = qobject_cast<BookJuanDropView*>(card->content());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selectedBook()->id, night) << "the chapter's own book and volume";
    EXPECT_EQ(view->selectedJuan()->id, firstJuan);
    saveScreenshot(host.get(), u"move_chapter_picker"_s);

    const int row = view->bookMenu()->findData(other);
    ASSERT_GE(row, 0);
    view->bookMenu()->setCurrentIndex(row);
    // Only the book is picked, never a volume: the picker itself must switch to a volume of the
    // new book.
    Q_EMIT view->bookMenu()->activated(row);
    tap(card->rightWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    const WriteChapterBox moved = must(WriteChapterDao::getChapterById(chapter)).value();
    EXPECT_EQ(moved.bookId, other);
    // 卷一 is the only volume of 另一本. Checking both ids makes sure the chapter does not keep a
    // volume of its former book.
    EXPECT_EQ(moved.juanId, otherJuan);
}

} // namespace
