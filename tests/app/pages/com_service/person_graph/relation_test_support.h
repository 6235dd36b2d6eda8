/*
 * Gives the tests rows to work on, each built from the one before: a graph takes a book id, a
 * person takes its graph's id and book, and a link takes two persons and the colour of the one it
 * starts from. Each of these helpers moves the clock on by a millisecond before it writes, so that
 * rows made in sequence do not share a time. Reading back goes through the DAOs too, and a DAO
 * error is handled by must at the call.
 */
#pragma once
// A fresh store with two books for the relation-graph tests, the overlay host for their dialogs,
// preferences in a temporary folder, and helpers that add graphs, persons and links with a moving
// clock.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "lumenkit/config/rv_global.h"
#include "support/overlay_fixture.h"

#include <QTemporaryDir>

class RelationStoreTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the store and the clock that the imports below
        // use.
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        bookA = must(WriteBookDao::importBook(u"甲书"_s, 0));
        ctx.advanceMillis(1);
        bookB = must(WriteBookDao::importBook(u"乙书"_s, 0));
    }
    void TearDown() override
    {
        // The preferences are let go while their folder still exists; the folder itself goes
        // later, with the fixture object.
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // The new row is found again by its name, so give each graph in a test its own name: with
    // duplicates the first one listed is returned. If no name matches, an empty box comes back. A
    // bookId of 0 means no book.
    RelationBox graph(const QString& name, qint64 bookId = 0)
    {
        ctx.advanceMillis(1);
        must(RelationDao::add(bookId, name));
        for (const RelationBox& g : must(RelationDao::getAll()))
            if (g.name == name)
                return g;
        return {};
    }
    RelationNodeBox person(const RelationBox& on, const QString& name, qint64 dx = 0, qint64 dy = 0,
                           const QString& colour = u"#FF5E96F7"_s)
    {
        ctx.advanceMillis(1);
        // The id is made here and the whole new row is written through update; there is no
        // separate add as there is for graphs.
        RelationNodeBox p{.id = Tools::nanoTime(), .name = name, .dx = dx, .dy = dy, .bgColor = colour,
                          .textColor = u"#FFFFFFFF"_s, .relationId = on.id, .bookId = on.bookId,
                          .createTime = ToolsClock::currentTimeMillis(), .updateTime = ToolsClock::currentTimeMillis()};
        must(RelationNodeDao::update(p));
        return p;
    }
    RelationLinkBox link(const RelationBox& on, const RelationNodeBox& from, const RelationNodeBox& to,
                         const QString& label = QString())
    {
        ctx.advanceMillis(1);
        RelationLinkBox l{.id = Tools::nanoTime(), .fromId = from.id, .toId = to.id, .relation = label,
                          .lineColor = from.bgColor, .relationId = on.id, .bookId = on.bookId,
                          .createTime = ToolsClock::currentTimeMillis(), .updateTime = ToolsClock::currentTimeMillis()};
        // The row is handed over by pointer, so the box returned below is the same object the DAO
        // worked on.
        must(RelationLinkDao::update(&l));
        return l;
    }
    QList<RelationNodeBox> persons(qint64 graphId, bool all = false)
    {
        return must(RelationNodeDao::getAllByRelationId(graphId, all));
    }
    QList<RelationLinkBox> links(qint64 graphId, bool all = false)
    {
        return must(RelationLinkDao::getAllByRelationId(graphId, all));
    }
    static QStringList names(const QList<RelationBox>& rows) { return texts(rows, &RelationBox::name); }
    static QStringList names(const QList<RelationNodeBox>& rows) { return texts(rows, &RelationNodeBox::name); }

    QTemporaryDir prefs;
    qint64 bookA = 0;
    qint64 bookB = 0;
};
