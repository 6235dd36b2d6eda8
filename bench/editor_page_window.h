#pragma once
// The editor page's window for the widget benchmarks: a root navigator with a first page and the
// program's route table, the overlay host over it, at 1280 × 800 off screen; and a book whose
// first chapter holds a given text.
#include "bench_store.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_page.h"
#include "app/router/route_map.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "platform/state/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

struct PageWindow {
    PageWindow()
    {
        must(RvGlobal::init(prefs.path()));
        routes = RouteMap::routeTable(app);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new platform::state::Navigator(nullptr, &host);
        navigator->setRouteTable(&routes);
        layout->addWidget(navigator);
        navigator->pushPage(new QLabel(QStringLiteral("首页")), QStringLiteral("/Page"));
        platform::state::Navigator::setRoot(navigator);
        new RvOverlayHost(&host);
        host.resize(1280, 800);
        host.show();
        QCoreApplication::processEvents();
    }
    // The editor page on the chapter as the route opens it, built and past its first turns; null
    // when the route pushed something else.
    EditChapterPage* openEditor(qint64 chapterId)
    {
        RouteMap::goEditChapterPage(chapterId);
        auto* page = qobject_cast<EditChapterPage*>(navigator->current()->page);
        for (int i = 0; page && i < 3; ++i)
            QCoreApplication::processEvents();
        return page;
    }
    ~PageWindow()
    {
        navigator->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::state::Navigator::setRoot(nullptr);
        RvGlobal::reset();
    }

    QTemporaryDir prefs;
    AppContext app;
    platform::state::RouteTable routes;
    QWidget host;
    platform::state::Navigator* navigator;
};

// A new book whose first chapter holds `content`; that chapter's id.
inline qint64 addBenchChapter(const QString& content)
{
    must(WriteBookDao::addBook(QStringLiteral("长夜"), QString(), QString(), QString(), QString(), 0));
    const qint64 bookId = must(WriteBookDao::getAll(true)).first().id;
    for (WriteChapterBox row : must(WriteChapterDao::getAllChapter(bookId))) {
        if (row.isGang)
            continue;
        row.content = content;
        must(WriteChapterDao::update(&row, false));
        return row.id;
    }
    std::fprintf(stderr, "the new book has no chapter\n");
    std::abort();
}
