#pragma once
// A fresh store with one book for the timeline tests, the overlay host for their dialogs, a book
// chooser that the test answers, and helpers that add types, timelines and events with a moving
// clock.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/tables/write_book_box.h"
#include "app/router/route_map.h"
#include "lumenkit/config/rv_global.h"
#include "platform/state/route.h"
#include "support/overlay_fixture.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>

class TimelineStoreTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        // The selected type and the side of the next event are preferences.
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        routes.add(RouteMap::chooseBook, [] { return new QLabel(RouteMap::chooseBook); });
        navigator->setRouteTable(&routes);
    }
    void TearDown() override
    {
        navigator->closeAll();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    qint64 type(const QString& name, qint64 bookId = 0)
    {
        ctx.advanceMillis(1);
        return must(TimeLineTypeDao::add(name, bookId ? bookId : book));
    }
    // A new timeline of the type; returns it as stored.
    TimeLineBox timeline(const QString& name, qint64 typeId, qint64 bookId = 0)
    {
        ctx.advanceMillis(1);
        must(TimeLineDao::add(name, QString(), typeId, bookId ? bookId : book));
        for (const TimeLineBox& t : must(TimeLineDao::getAll()))
            if (t.name == name && t.typeId == typeId)
                return t;
        return {};
    }
    TimeLineEventBox event(const TimeLineBox& on, const QString& title, qint64 sortIndex, qint64 isRight = 0)
    {
        ctx.advanceMillis(1);
        must(TimeLineEventDao::add(u"某时"_s, QString(), title, QString(), isRight, on.id, on.bookId, sortIndex));
        for (const TimeLineEventBox& e : must(TimeLineEventDao::getAllByTimelineId(on.id, true)))
            if (e.events == title)
                return e;
        return {};
    }
    // Answers the book chooser on top as the user would, by picking the book.
    void chooseBook(qint64 bookId)
    {
        ASSERT_TRUE(navigator->current());
        ASSERT_EQ(navigator->current()->name, RouteMap::chooseBook);
        navigator->pop(QVariant::fromValue(must(WriteBookDao::getBookById(bookId)).value_or(WriteBookBox{})));
    }
    QList<TimeLineEventBox> events(qint64 timelineId, bool all = false)
    {
        return must(TimeLineEventDao::getAllByTimelineId(timelineId, all));
    }
    static QStringList titles(const QList<TimeLineEventBox>& rows) { return texts(rows, &TimeLineEventBox::events); }
    static QStringList names(const QList<TimeLineBox>& rows) { return texts(rows, &TimeLineBox::name); }

    QTemporaryDir prefs;
    platform::state::RouteTable routes;
    qint64 book = 0;
};
