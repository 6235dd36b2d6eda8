#pragma once
// A fresh store with the library's preferences and the overlay host, and short ways to make
// shelf rows and read them back, for the tests of the pages that sort, move and pick books.
#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/toast_util.h"
#include "app/router/route_map.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

class ShelfStoreTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // The back buttons' guard against repeated clicks is process-wide: a back tap of the
        // previous test must not swallow this one's.
        RvMultiClickUtil::reset();
    }
    void TearDown() override
    {
        // Pages pushed by a test go while the store and the preferences still exist, calling no
        // callback of the test's (its locals are gone).
        navigator->closeAll();
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    static QString toastText()
    {
        const auto toast = RvToast::lastToast();
        return toast && toast->entry() ? toast->entry()->text() : QString();
    }

    WriteBookBox stored(qint64 id) { return must(WriteBookDao::getBookById(id)).value_or(WriteBookBox{}); }
    qint64 category(const QString& name, qint64 pid = 0) { return must(WriteBookDao::addBookType(name, pid)); }
    qint64 book(const QString& name, qint64 pid = 0) { return must(WriteBookDao::importBook(name, pid)); }
    void setTop(qint64 id)
    {
        WriteBookBox row = stored(id);
        row.isTop = true;
        must(WriteBookDao::update(&row));
    }

    // The program's own route table on the root navigator, so RouteMap pushes the real pages.
    void useProgramRoutes()
    {
        routes = RouteMap::routeTable(context);
        navigator->setRouteTable(&routes);
    }
    // The page of the top route, when it is a Page.
    template <class Page>
    Page* topPage() const
    {
        const auto* route = navigator->current();
        return route ? qobject_cast<Page*>(route->page) : nullptr;
    }

    QTemporaryDir prefs;
    AppContext context;
    platform::state::RouteTable routes;
};
