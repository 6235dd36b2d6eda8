// Every route's page, shown in the program's own window, paints its ground. The window has a
// transparent background (start-up asks for one), so a page that paints nothing leaves see-through
// pixels: black on a desktop without a compositor, the desktop itself under one. Grabbing the page
// alone fills the ground for it and cannot see this; the window is rendered onto a transparent
// picture without its own background instead, as the window system shows it.
#include "network/server_fixture.h"
#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/router/route_map.h"
#include "platform/state/navigator.h"
#include "support/fake_desktop.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RoutePagesPaintGroundTest : public ServerFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        ServerFixtureOn<DaoTest>::SetUp();
        context.neighbours = HomeNeighbours{};
        fakes.install();
        RouteMap::setUrlOpener([](const QString&) { return true; });
    }
    void TearDown() override
    {
        if (window)
            window->navigator()->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        window.reset();
        RouteMap::setUrlOpener({});
        ServerFixtureOn<DaoTest>::TearDown();
    }

    // One argument map that serves every route: each page reads the keys it needs.
    QVariantMap argumentsForEveryRoute()
    {
        EXPECT_TRUE(WriteBookDao::addBook(u"长夜"_s, QString(), QString(), QString(), QString(), 0).ok());
        qint64 bookId = 0;
        for (const WriteBookBox& book : must(WriteBookDao::getAll(true)))
            if (!book.isType)
                bookId = book.id;
        const QList<WriteChapterBox> chapters = must(WriteChapterDao::getAllChapter(bookId));
        EXPECT_FALSE(chapters.isEmpty());
        const WriteChapterBox chapter = chapters.value(0);
        must(TimeLineDao::add(u"主线"_s, std::nullopt, 0, bookId));
        const TimeLineBox timeline = must(TimeLineDao::getAll()).value(0);
        must(TimeLineEventDao::add(u"第一年春"_s, u"城门"_s, u"进城"_s, std::nullopt, 0, timeline.id, bookId, 0));
        must(RelationDao::add(bookId, u"人物"_s));
        must(MindMapDao::add(bookId, std::nullopt, u"大纲"_s, 0));
        return {
            {RouteMap::argBookId, bookId},
            {RouteMap::argBookName, u"长夜"_s},
            {RouteMap::argPid, qint64(0)},
            {RouteMap::argJuanId, chapter.juanId},
            {RouteMap::argChapterId, chapter.id},
            {RouteMap::argCurText, u"正文"_s},
            {RouteMap::argTitle, chapter.name},
            {RouteMap::argContent, u"　　第一段。\n　　第二段。"_s},
            {RouteMap::argUrl, u"https://help.example/"_s},
            {RouteMap::argTimeline, QVariant::fromValue(timeline)},
            {RouteMap::argRelation, QVariant::fromValue(must(RelationDao::getAll()).value(0))},
            {RouteMap::argMap, QVariant::fromValue(must(MindMapDao::getAll()).value(0))},
        };
    }

    // The pixels of the page's area that the window leaves see-through.
    int seeThroughPixels(QWidget* page, QPoint* first) const
    {
        QImage shot(window->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        // The window's own background is not drawn: it is transparent on the desktop.
        window->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRect area = QRect(page->mapTo(window.get(), QPoint(0, 0)), page->size()) & shot.rect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                if (qAlpha(line[x]) < 255 && count++ == 0)
                    *first = QPoint(x, y);
        }
        return count;
    }

    AppContext context;
    fakes::FakeDesktop fakes;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MyApp> app;
};

TEST_F(RoutePagesPaintGroundTest, NoRoutesPageLeavesTheTransparentWindowSeeThrough)
{
    const QVariantMap arguments = argumentsForEveryRoute();
    window = std::make_unique<MainWindow>();
    // As start-up shows it: a window with a transparent background.
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    app = std::make_unique<MyApp>(window->navigator(), fakes.services, context, MyApp::Options{});
    window->resize(1024, 640);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    platform::state::Navigator* navigator = window->navigator();

    QStringList seeThrough;
    for (const RouteMap::Entry& entry : RouteMap::getPages(context)) {
        if (!entry.page)
            continue;
        SCOPED_TRACE(entry.name.toStdString());
        const int depth = navigator->depth();
        if (entry.name != RouteMap::home)
            ASSERT_TRUE(navigator->pushNamed(entry.name, arguments));
        QWidget* page = navigator->current()->page;
        // Pages build and load on the next turns of the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QPoint first;
        if (const int count = seeThroughPixels(page, &first)) {
            const QWidget* at = window->childAt(first);
            seeThrough << u"%1: %2 px, first at (%3, %4) over %5"_s.arg(entry.name)
                              .arg(count)
                              .arg(first.x())
                              .arg(first.y())
                              .arg(at ? QString::fromLatin1(at->metaObject()->className()) : u"nothing"_s);
        }
        if (navigator->depth() > depth)
            navigator->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(seeThrough.isEmpty()) << seeThrough.join(u'\n').toStdString();
}

} // namespace
