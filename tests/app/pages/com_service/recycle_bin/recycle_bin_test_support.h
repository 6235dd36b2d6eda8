/*
 * Gives a test a seeded store and drives the interface over it. Setup creates the books and
 * volumes and hands the navigator its routes, the record helpers write rows and return their ids,
 * and the chooser and confirmation helpers answer whatever is on top at that moment. The record
 * helpers step the context's clock before they write, because ids are read from that clock. A
 * derived fixture has to run this setup before it uses the ids or adds routes.
 */
#pragma once
// A fresh store for the recycle bin tests: two books with a volume each, the overlay host for
// dialogs and toasts, preferences in a temporary folder, a route table of recording pages (the
// book and volume choosers, the detail page, the pages that open a trashed record), and helpers
// that put records of every kind into the bin with a moving clock.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_juan_box.h"
#include "app/router/route_map.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QTemporaryDir>

class RecycleBinStoreTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        // The base comes first because the context, the store and the navigator are used below. A
        // failed ASSERT here makes GoogleTest skip the test body, but TearDown still runs.
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        bookA = must(WriteBookDao::importBook(u"甲书"_s, 0));
        // Moves the clock so that the two imports do not happen at the same instant.
        ctx.advanceMillis(1);
        bookB = must(WriteBookDao::importBook(u"乙书"_s, 0));
        juanA = must(WriteJuanDao::addJuan(bookA, u"第一卷"_s));
        juanB = must(WriteJuanDao::addJuan(bookB, u"第二卷"_s));
        // Plain labels are enough, since tests look at the route's name and arguments. The lambda
        // copies the name because it runs long after the loop variable is gone.
        for (const QString& name : {RouteMap::chooseBook, RouteMap::chooseJuan, RouteMap::bookDetail,
                                    RouteMap::timelineEvent, RouteMap::personGraph, RouteMap::mindMap})
            routes.add(name, [name] { return new QLabel(name); });
        // The navigator is given the table's address, and a derived setup can go on adding routes
        // to the same table.
        navigator->setRouteTable(&routes);
    }
    void TearDown() override
    {
        // Pages pushed by a test go while the store and the preferences still exist.
        navigator->closeAll();
        // The registry is a process-wide singleton, so state left in it would reach the next test.
        // It is cleared only after the pages are closed.
        platform::state::Registry::instance().clear();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Reads the last toast even if it has already faded; an empty string means there was no toast
    // or it had no entry.
    static QString toastText()
    {
        const auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }
    QString topRoute() const { return navigator->current() ? navigator->current()->name : QString(); }
    QVariantMap topArguments() const { return navigator->current() ? navigator->current()->arguments : QVariantMap(); }
    // Answers the chooser on top as the user would by picking a row (or backing out with none).
    void chooseBook(std::optional<qint64> bookId)
    {
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(topRoute(), RouteMap::chooseBook);
        // The result is the whole book record. An id that is not found gives a default record,
        // while no id gives an invalid QVariant, which is how backing out is told from a choice.
        navigator->pop(bookId ? QVariant::fromValue(must(WriteBookDao::getBookById(*bookId)).value_or(WriteBookBox{}))
                              : QVariant());
    }
    void chooseJuan(std::optional<qint64> juanId)
    {
        ASSERT_EQ(topRoute(), RouteMap::chooseJuan);
        WriteJuanBox juan;
        // The volume is searched for among all of them; an unknown id leaves the default record.
        if (juanId)
            for (const WriteJuanBox& j : must(WriteJuanDao::getAll()))
                if (j.id == *juanId)
                    juan = j;
        navigator->pop(juanId ? QVariant::fromValue(juan) : QVariant());
    }
    // The confirmation on top, its texts, and its answer.
    RvConfirmDialog* confirmation() const { return top<RvConfirmDialog>(); }
    // Collects the labels at any depth inside the dialog and skips the blank ones. With no
    // confirmation on top the list is empty.
    QStringList dialogTexts() const
    {
        QStringList out;
        if (auto* dialog = confirmation())
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    out << label->text();
        return out;
    }
    void answer(bool confirm)
    {
        RvConfirmDialog* dialog = confirmation();
        ASSERT_NE(dialog, nullptr);
        // The right well confirms and the left one declines. The wait that follows keeps the next
        // step from finding the dialog that is just closing.
        tap(confirm ? dialog->rightWell() : dialog->leftWell());
        ASSERT_TRUE(waitUntil([&] { return confirmation() == nullptr; }));
    }

    // ---- Records --------------------------------------------------------------------------------
    // A chapter (or outline item) with `versions` history versions, moved into the bin.
    qint64 trashedChapter(const QString& name, const QString& content, bool isGang = false, qint64 book = 0,
                          int versions = 0)
    {
        // A default argument cannot name a non-static member, so 0 stands for bookA.
        const qint64 bookId = book ? book : bookA;
        const qint64 id = liveChapter(name, content, isGang, bookId);
        for (int i = 0; i < versions; ++i) {
            ctx.advanceMillis(1);
            must(WriteChapterHistoryDao::addHistory(bookId, id, name, content + QString::number(i), 0, 0));
        }
        // The large step sets the move into the bin well apart from the writes. With two versions
        // the helper advances the clock by 1 + 2 + 1000 = 1003 ms.
        ctx.advanceMillis(1000);
        must(WriteChapterDao::moveToTrash(id));
        return id;
    }
    qint64 liveChapter(const QString& name, const QString& content, bool isGang = false, qint64 book = 0)
    {
        // The volume follows from the book: bookB gets juanB and every other id gets juanA, so a
        // chapter should be given only 0, bookA or bookB. An outline item has no volume and is
        // stored with -1.
        const qint64 bookId = book ? book : bookA;
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, isGang ? -1 : (bookId == bookB ? juanB : juanA), id, 0, isGang,
                                         false, name, content));
        return id;
    }
    std::optional<WriteChapterBox> chapter(qint64 id) { return must(WriteChapterDao::getChapterById(id)); }
    QStringList trashNames(bool isGang, const QString& text = QString())
    {
        return texts(must(WriteChapterDao::getTrashGangOrNot(text, isGang)), &WriteChapterBox::name);
    }

    // Planning records stored as they are (isDelete 1: in the bin).
    template <class R>
    qint64 put(R row)
    {
        ctx.advanceMillis(1);
        // The id and both times overwrite whatever the caller filled in. The clock step before it
        // keeps two rows put in a row from sharing an id.
        row.id = ctx.nanoTime();
        row.createTime = row.updateTime = ctx.currentTimeMillis();
        must(box<R>().put(row));
        return row.id;
    }
    // Pass 0 for isDelete to store a live record instead.
    qint64 card(const QString& name, qint64 isDelete = 1) { return put(CardBox{.name = name, .bookId = bookA, .isDelete = isDelete}); }
    qint64 timeLine(const QString& name, qint64 isDelete = 1)
    {
        return put(TimeLineBox{.name = name, .bookId = bookA, .isDelete = isDelete});
    }
    // Only the event row is written. The time line it names is left alone, so a test can put
    // parent and child in different states.
    qint64 event(qint64 timeLineId, qint64 isDelete = 1)
    {
        return put(TimeLineEventBox{.events = u"事件"_s, .timeLineId = timeLineId, .bookId = bookA, .isDelete = isDelete});
    }
    qint64 relation(const QString& name, qint64 isDelete = 1)
    {
        return put(RelationBox{.name = name, .bookId = bookA, .isDelete = isDelete});
    }
    qint64 person(qint64 relationId, qint64 isDelete = 1)
    {
        return put(RelationNodeBox{.name = u"人"_s, .relationId = relationId, .bookId = bookA, .isDelete = isDelete});
    }
    qint64 link(qint64 relationId, qint64 isDelete = 1)
    {
        return put(RelationLinkBox{.relation = u"友"_s, .relationId = relationId, .bookId = bookA, .isDelete = isDelete});
    }
    // Creates the map without any node; add those with node() and the id returned here.
    qint64 mindMap(const QString& title, qint64 isDelete = 1)
    {
        const qint64 id = put(MindMapBox{.title = title, .bookId = bookA, .isDelete = isDelete});
        return id;
    }
    qint64 node(qint64 mapId, qint64 isDelete = 1)
    {
        return put(MindMapNodeBox{.mapId = mapId, .content = u"节点"_s, .bookId = bookA, .isDelete = isDelete});
    }
    template <class R>
    bool stored(qint64 id)
    {
        // Asks by id alone and not by isDelete, so a record lying in the bin still counts as
        // stored.
        return must(box<R>().get(id)).has_value();
    }

    // QTemporaryDir removes the folder when the fixture is destroyed, which is after TearDown has
    // reset the preferences.
    QTemporaryDir prefs;
    platform::state::RouteTable routes;
    qint64 bookA = 0;
    qint64 bookB = 0;
    qint64 juanA = 0;
    qint64 juanB = 0;
};
