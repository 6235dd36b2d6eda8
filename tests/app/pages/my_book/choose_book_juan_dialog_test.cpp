/*
 * Opens the book and volume dialog over stored books and drives its two drop-downs, its buttons
 * and its keys. SetUp builds three books that differ in their volumes: two, none, and a last one
 * for which just the first listed volume matters. Each test calls open(), which shows the dialog
 * and returns its content, and the callback given there appends a pair of ids to chosen. An empty
 * chosen therefore means that nothing was confirmed.
 */
#include "app/pages/my_book/choose_book_juan_dialog.h"

#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_drop_menu.h"
#include "app/pages/my_book/book_juan_drop_view.h"
#include "app/pages/my_book/juan_drop_menu.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "shelf_store_fixture.h"

namespace {

class ChooseBookJuanDialogTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        // 长夜: volumes 第一卷, 第二卷 (the highest sort index listed first); 空书: none.
        night = book(u"长夜"_s);
        // Any volume the book already has goes first, so that the two added below are its whole
        // list and the expected ids are certain.
        for (const WriteJuanBox& j : must(WriteJuanDao::getAllByBookId(night, false)))
            must(WriteJuanDao::deleteJuan(j.id));
        firstJuan = must(WriteJuanDao::addJuan(night, u"第一卷"_s));
        secondJuan = must(WriteJuanDao::addJuan(night, u"第二卷"_s));
        empty = book(u"空书"_s);
        for (const WriteJuanBox& j : must(WriteJuanDao::getAllByBookId(empty, false)))
            must(WriteJuanDao::deleteJuan(j.id));
        other = book(u"另一本"_s);
        must(WriteJuanDao::addJuan(other, u"卷一"_s));
        // Volumes already in this book may stay: the tests compare with the first entry of this
        // list, whatever it is.
        otherJuans = must(WriteJuanDao::getAllByBookId(other, true));
        for (qint64 id : {night, empty, other})
            books << stored(id);
    }
    // Returns null when no dialog card is on top or its content is of another type, so callers
    // check the result before using it.
    BookJuanDropView* open(qint64 bookId, qint64 juanId)
    {
        ChooseBookJuanDialog::show(u"移动至分卷"_s, books, [this](const WriteBookBox& b, const WriteJuanBox& j) {
            chosen.append({b.id, j.id});
        }, bookId, juanId);
        auto* card = top<RvCustomDialog>();
        return card ? qobject_cast<BookJuanDropView*>(card->content()) : nullptr;
    }
    // Setting the index from code does not emit activated on a combo box, since that signal stands
    // for a choice by the user. It is emitted by hand here so that the view reacts as it would to
    // a click.
    void pickBook(BookJuanDropView* view, qint64 id)
    {
        const int row = view->bookMenu()->findData(id);
        ASSERT_GE(row, 0);
        view->bookMenu()->setCurrentIndex(row);
        Q_EMIT view->bookMenu()->activated(row);
    }
    qint64 night = 0, empty = 0, other = 0, firstJuan = 0, secondJuan = 0;
    QList<WriteJuanBox> otherJuans;
    QList<WriteBookBox> books;
    QList<std::pair<qint64, qint64>> chosen;
};

TEST_F(ChooseBookJuanDialogTest, StartsOnTheGivenBookAndVolumeElseTheFirstOnes)
{
    struct Case {
        const char* what;
        qint64 bookId;
        qint64 juanId;
        qint64 book;
        std::optional<qint64> juan;
    };
    // An id of 0 matches nothing on offer. With book 0 the view falls back to 长夜, the first in
    // books, and with volume 0 to 第二卷, which was added last and is listed first.
    const Case cases[] = {
        {"nominal: a chapter's own book and volume", night, firstJuan, night, firstJuan},
        {"nominal: an unknown volume takes the highest sort index", night, 0, night, secondJuan},
        {"edge: an unknown book takes the first book", 0, 0, night, secondJuan},
        {"edge: a book without volumes selects none", empty, 0, empty, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookJuanDropView* view = open(c.bookId, c.juanId);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->selectedBook()->id, c.book);
        EXPECT_EQ(view->selectedJuan() ? std::optional(view->selectedJuan()->id) : std::nullopt, c.juan);
        EXPECT_EQ(view->bookMenu()->currentData().toLongLong(), c.book);
        if (c.juan)
            EXPECT_EQ(view->juanMenu()->currentData().toLongLong(), *c.juan);
        else
            EXPECT_EQ(view->juanMenu()->currentIndex(), -1);
        RvModalRoute::closeRouteOf(view);
    }
}

TEST_F(ChooseBookJuanDialogTest, PickingABookListsItsVolumesAndConfirmNeedsBothChoices)
{
    BookJuanDropView* view = open(night, firstJuan);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->bookMenu()->currentText(), u"《长夜》"_s);
    // Both drop-downs once stood at their natural width in the middle of the card.
    const int card = top<RvCustomDialog>()->width();
    EXPECT_EQ(card, ChooseBookJuanDialog::kWidth);
    // Each drop-down may be at most 52 pixels narrower than the card: 20 twice and another 12.
    EXPECT_GE(view->bookMenu()->width(), card - 2 * 20 - 12);
    EXPECT_GE(view->juanMenu()->width(), card - 2 * 20 - 12);
    saveScreenshot(host.get(), u"choose_book_juan"_s);

    pickBook(view, empty);
    EXPECT_FALSE(view->selectedJuan().has_value());
    EXPECT_EQ(view->juanMenu()->count(), 0);
    tap(top<RvCustomDialog>()->rightWell());
    EXPECT_EQ(toastText(), BookJuanDropView::kChooseJuan);
    EXPECT_NE(top<RvCustomDialog>(), nullptr) << "the dialog stays open";
    EXPECT_TRUE(chosen.isEmpty());

    pickBook(view, other);
    ASSERT_TRUE(view->selectedJuan().has_value());
    EXPECT_EQ(view->selectedJuan()->id, otherJuans.first().id) << "another book starts on its first listed volume";

    pickBook(view, night);
    // 长夜 lists 第二卷 first, so getting 第一卷 here shows that the volume passed to open() is remembered
    // for its own book and not replaced by the first one.
    EXPECT_EQ(view->selectedJuan()->id, firstJuan) << "the starting book selects the starting volume again";
    const int second = view->juanMenu()->findData(secondJuan);
    view->juanMenu()->setCurrentIndex(second);
    Q_EMIT view->juanMenu()->activated(second);
    tap(top<RvCustomDialog>()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    EXPECT_EQ(chosen, (QList<std::pair<qint64, qint64>>{{night, secondJuan}}));
}

TEST_F(ChooseBookJuanDialogTest, CancelEscapeAndAClickOutsideRunNothing)
{
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    // The lambdas look up the dialog when they run, so the table can be built before one is open.
    const Case cases[] = {
        {"取消", [this] { tap(top<RvCustomDialog>()->leftWell()); }},
        {"Esc", [this] { QTest::keyClick(overlay->topRoute(), Qt::Key_Escape); }},
        {"outside", [this] { clickAt(QPoint(2, host->height() - 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open(night, firstJuan), nullptr);
        c.close();
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
        EXPECT_TRUE(chosen.isEmpty());
    }
}

TEST_F(ChooseBookJuanDialogTest, EnterConfirmsTheChoice)
{
    ASSERT_NE(open(other, 0), nullptr);
    QTest::keyClick(overlay->topRoute(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    EXPECT_EQ(chosen, (QList<std::pair<qint64, qint64>>{{other, otherJuans.first().id}}));
}

} // namespace
