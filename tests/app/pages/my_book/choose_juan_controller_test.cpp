/*
 * Loads the volumes of one book through the controller and checks their order, their chapter
 * counts and the signal that returns the chosen one. Volumes and a chapter are written to the
 * store before start(), which fills state.volumes.
 */
#include "app/pages/my_book/choose_juan_controller.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "shelf_store_fixture.h"

#include <QSignalSpy>

namespace {

class ChooseJuanControllerTest : public ShelfStoreTest {};

TEST_F(ChooseJuanControllerTest, VolumesInTheirOrderWithFreshCountsAndTheChosenOneReturned)
{
    const qint64 bookId = book(u"书"_s);
    const qint64 second = must(WriteJuanDao::addJuan(bookId, u"第2卷"_s));
    ctx.advanceMillis(10);
    const qint64 first = must(WriteJuanDao::addJuan(bookId, u"第1卷"_s));
    // 第2卷 was added first but gets index 1, and 第1卷 gets 0. Creation order and sort order now
    // disagree, so a list in creation order would fail below.
    for (auto [id, index] : {std::pair{second, 1}, std::pair{first, 0}}) {
        auto volume = must(WriteJuanDao::getAllByBookId(bookId, false));
        for (WriteJuanBox v : volume) {
            if (v.id == id) {
                v.sortIndex = index;
                must(box<WriteJuanBox>().put(v));
            }
        }
    }
    // One chapter goes into 第1卷 after both volumes were saved, so a count of 1 has to take it into
    // account.
    must(WriteChapterDao::addChapter(bookId, first, ctx.nanoTime(), 0, false, false, u"第1章"_s, u"一二三"_s));

    ChooseJuanController controller(bookId);
    controller.start();
    ASSERT_EQ(texts(controller.state.volumes, &WriteJuanBox::name), (QStringList{u"第1卷"_s, u"第2卷"_s}));
    EXPECT_EQ(controller.state.volumes.first().chapterCount, 1);

    QSignalSpy closed(&controller, &ChooseJuanController::closeRequested);
    controller.onJuanChosen(controller.state.volumes.at(1));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.first().first().value<WriteJuanBox>().id, second);
}

TEST_F(ChooseJuanControllerTest, ABookWithoutVolumesOffersNone)
{
    ChooseJuanController controller(book(u"空书"_s));
    controller.start();
    EXPECT_TRUE(controller.state.volumes.isEmpty());
}

} // namespace
