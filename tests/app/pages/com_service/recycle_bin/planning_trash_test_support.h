/*
 * Gives the planning trash tests a store, a navigator and an overlay host to work against, and the
 * helpers to fill and drive them. Most rows go through stamped(), which moves the clock, assigns
 * id and times and stores the row; parts copy id and bookId from the record they are given, so the
 * record has to be built first. Maps take the way through MindMapDao instead. The page and overlay
 * helpers act on whatever is topmost, so a test waits for the page or menu it expects before
 * calling them.
 */
#pragma once
// A fresh store with two books for the tests of the recycle bin's planning lists, the overlay host
// for their dialogs, menus and toasts, a route table whose pickers and record pages are recording
// stand-ins, and helpers that put trashed records straight into the store with a moving clock.
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/router/route_map.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "platform/state/registry.h"
#include "platform/state/route.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QTemporaryDir>

// Builders with an isDelete parameter default it to 1, so a test asks for a live row by passing 0.
// A bookId of 0 means linked to no book.
class PlanningTrashTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        // Must run first: the store, ctx and navigator used below are set up by the base fixtures.
        OverlayFixtureOn<DaoTest>::SetUp();
        // Settings live in a temporary directory owned by the fixture object, so one test's
        // settings do not reach the next.
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        bookA = must(WriteBookDao::importBook(u"甲书"_s, 0));
        // The clock stands still unless told to move; this step keeps the two books from sharing a
        // creation time.
        ctx.advanceMillis(1);
        bookB = must(WriteBookDao::importBook(u"乙书"_s, 0));
        // A label is enough of a page, as the tests read the route's name and arguments. The name
        // is captured by value because the page is built long after this loop has ended.
        for (const QString& name : {RouteMap::chooseBook, RouteMap::timelineEvent, RouteMap::personGraph,
                                    RouteMap::mindMap})
            routes.add(name, [name] { return new QLabel(name); });
        navigator->setRouteTable(&routes);
    }
    void TearDown() override
    {
        // Pages are closed first, while the registry and RvGlobal they may use still exist; the
        // base goes last because it owns the navigator.
        navigator->closeAll();
        platform::state::Registry::instance().clear();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // ---- trashed records ---------------------------------------------------------------------
    template <class R>
    R stamped(R row, qint64 isDelete)
    {
        // Moves before the times are read, so two rows built in a row get, say, t+1 and t+2. The
        // newest-first lists need that difference to have a definite order.
        ctx.advanceMillis(1);
        row.id = ctx.nanoTime();
        row.createTime = ctx.currentTimeMillis();
        row.updateTime = row.createTime;
        row.isDelete = isDelete;
        must(dao::box<R>().put(row));
        return row;
    }
    CardBox card(const QString& name, qint64 bookId = 0, qint64 isDelete = 1)
    {
        CardBox c;
        c.name = name;
        c.bookId = bookId;
        return stamped(c, isDelete);
    }
    TimeLineBox timeline(const QString& name, qint64 bookId = 0, qint64 isDelete = 1)
    {
        TimeLineBox t;
        t.name = name;
        t.bookId = bookId;
        return stamped(t, isDelete);
    }
    // Takes over the timeline's bookId, so a restore into another book has to rewrite the events
    // as well.
    TimeLineEventBox event(const TimeLineBox& on, const QString& text, qint64 isDelete = 1)
    {
        TimeLineEventBox e;
        e.events = text;
        e.timeLineId = on.id;
        e.bookId = on.bookId;
        return stamped(e, isDelete);
    }
    RelationBox graph(const QString& name, qint64 bookId = 0, qint64 isDelete = 1)
    {
        RelationBox g;
        g.name = name;
        g.bookId = bookId;
        return stamped(g, isDelete);
    }
    RelationNodeBox person(const RelationBox& on, const QString& name, qint64 isDelete = 1)
    {
        RelationNodeBox p;
        p.name = name;
        p.relationId = on.id;
        p.bookId = on.bookId;
        return stamped(p, isDelete);
    }
    // Both persons must have been stored already, since the link keeps nothing but their ids.
    RelationLinkBox link(const RelationBox& on, const RelationNodeBox& from, const RelationNodeBox& to,
                         qint64 isDelete = 1)
    {
        RelationLinkBox l;
        l.fromId = from.id;
        l.toId = to.id;
        l.relationId = on.id;
        l.bookId = on.bookId;
        return stamped(l, isDelete);
    }
    // A trashed map with its root (the title as its text); more nodes with node().
    MindMapBox map(const QString& title, qint64 bookId = 0)
    {
        ctx.advanceMillis(1);
        // Goes through the DAO because adding a map also creates its root node. The new row is
        // then searched by title, so a title must not be shared with another map that getAll()
        // returns.
        must(MindMapDao::add(bookId, std::nullopt, title, 0));
        for (MindMapBox m : must(MindMapDao::getAll()))
            if (m.title == title) {
                ctx.advanceMillis(1);
                must(MindMapDao::remove(m));
                // Reads the row again: m was loaded before the removal and would still say the map
                // is live.
                return *must(dao::box<MindMapBox>().get(m.id));
            }
        // Not an ASSERT, which can be used only in functions returning void; the caller gets an
        // empty map after the failure is noted.
        ADD_FAILURE() << "map not stored";
        return {};
    }
    // pid is the id of the parent node: the map's rootNodeId for the first level, another node's
    // id below that.
    MindMapNodeBox node(const MindMapBox& on, qint64 pid, const QString& content, qint64 isDelete = 1)
    {
        MindMapNodeBox n;
        n.mapId = on.id;
        n.pid = pid;
        n.content = content;
        n.bookId = on.bookId;
        return stamped(n, isDelete);
    }

    template <class R>
    std::optional<R> stored(qint64 id)
    {
        // Empty when no row has the id. Tests that dereference the result at once rely on the row
        // being there.
        return must(dao::box<R>().get(id));
    }

    // ---- the recording pages -----------------------------------------------------------------
    QString topRouteName() const { return navigator->current() ? navigator->current()->name : QString(); }
    QVariantMap topArguments() const { return navigator->current() ? navigator->current()->arguments : QVariantMap(); }
    // Answers the book chooser on top with the book (none: backs out).
    void chooseBook(std::optional<qint64> bookId)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which runs on.
        ASSERT_EQ(topRouteName(), RouteMap::chooseBook);
        if (!bookId) {
            navigator->pop();
            return;
        }
        // The chooser answers with the whole book row wrapped in a QVariant, not with its id. The
        // id given must belong to a stored book.
        WriteBookBox book = *must(dao::box<WriteBookBox>().get(*bookId));
        navigator->pop(QVariant::fromValue(book));
    }

    // ---- overlays ----------------------------------------------------------------------------
    RvPopupMenuCard* openMenu() const
    {
        RvModalRoute* route = overlay->topRoute();
        // Null both when no overlay is open and when the topmost one is something other than a
        // menu, such as a dialog.
        return route ? qobject_cast<RvPopupMenuCard*>(route->content()) : nullptr;
    }
    QStringList menuTitles() const
    {
        QStringList out;
        if (RvPopupMenuCard* card = openMenu())
            for (RvPopupMenuItem* entry : card->entries())
                out << entry->value().value<RvDropMenuData>().text;
        return out;
    }
    // Picks the entry of the open menu with the title.
    void pick(const QString& title)
    {
        RvPopupMenuCard* card = openMenu();
        ASSERT_TRUE(card) << "no menu open";
        for (RvPopupMenuItem* entry : card->entries())
            if (entry->value().value<RvDropMenuData>().text == title) {
                // Returns right after the tap, since picking an entry closes the menu whose
                // entries are being walked.
                tap(entry);
                return;
            }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }
    void confirm()
    {
        // Dialogs come and go through the event loop, so both ends are waited for. The right
        // button confirms; the left one cancels.
        ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
        tap(top<RvConfirmDialog>()->rightWell());
        ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() == nullptr; }));
    }

    QTemporaryDir prefs;
    platform::state::RouteTable routes;
    qint64 bookA = 0;
    qint64 bookB = 0;
};
