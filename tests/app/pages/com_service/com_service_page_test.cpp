// The services home: the manual's address from the server's dictionary, the tiles it shows and
// where they lead, and the rows of tiles of one common height.
#include "../../network/server_fixture.h"
#include "app/config/app_context.h"
#include "app/config/web_pages.h"
#include "app/pages/com_service/com_service_controller.h"
#include "app/pages/com_service/com_service_page.h"
#include "app/pages/com_service/com_service_tile.h"
#include "app/router/route_map.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QClipboard>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Runs the services page with the real overlay and navigator on the loopback server, and records
// the addresses that would have gone to the browser.
class ComServiceTest : public ServerFixtureOn<OverlayFixture> {
protected:
    void SetUp() override
    {
        ServerFixtureOn<OverlayFixture>::SetUp();
        // Returning true tells RouteMap that the address was opened, so no dialog follows.
        RouteMap::setUrlOpener([this](const QString& url) { opened << url; return true; });
        // Plain labels are enough as pages, since the tests only ask which route is current. The
        // name is captured by value because the builder runs after the loop variable is gone.
        for (const QString& name : {RouteMap::login, RouteMap::shortWordManage, RouteMap::autoReplace})
            routes.add(name, [name] { return new QLabel(name); });
        navigator->setRouteTable(&routes);
    }
    void TearDown() override
    {
        // The pages close first, while the server and the route table still exist. The opener must
        // be replaced as well, because it captures this fixture, which is destroyed after the
        // test.
        navigator->closeAll();
        RouteMap::setUrlOpener({});
        platform::state::Registry::instance().clear();
        ServerFixtureOn<OverlayFixture>::TearDown();
    }
    // Sets the dictionary answer for later requests. The message is the same for every code, so
    // only the code separates success from refusal.
    void answerLesson(const QString& code, const QJsonArray& rows)
    {
        const QJsonObject body{{u"code"_s, code}, {u"msg"_s, u"服务器繁忙"_s}, {u"data"_s, rows}};
        fake.on("GET", u"/Orvex/v1/dic/getDicByType"_s, FakeAnswer(200, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    // Gives an empty name when no route is open, so a comparison fails cleanly instead of reading
    // through null.
    QString currentRoute() const { return navigator->current() ? navigator->current()->name : QString(); }

    AppContext app;
    platform::state::RouteTable routes;
    QStringList opened;
};

TEST_F(ComServiceTest, TheManualOpensTheServersAddressOrTheBuiltInOneWithTheDarkModeFlag)
{
    // The flag starts the query here, but joins an existing one with an ampersand: doc?v=2 becomes
    // doc?v=2&darkmode=false.
    const QString builtIn = WebPages::lessonUrl() + u"?darkmode=false"_s;
    struct Case {
        const char* name;
        QString code;
        QJsonArray rows;
        QStringList opened;
    } cases[] = {
        {"an empty list: the built-in manual", u"1"_s, {}, {builtIn}},
        {"the first row's address, its query kept", u"1"_s,
         {QJsonObject{{u"dicName"_s, u"新手教程"_s}, {u"dicNote"_s, u"https://help.example/doc?v=2"_s}},
          QJsonObject{{u"dicName"_s, u"另一份"_s}, {u"dicNote"_s, u"https://other.example/"_s}}},
         {u"https://help.example/doc?v=2&darkmode=false"_s}},
        {"a row without an address: the built-in one", u"1"_s, {QJsonObject{{u"dicName"_s, u"教程"_s}}}, {builtIn}},
        {"another answer: nothing opens", u"0"_s, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        answerLesson(c.code, c.rows);
        ComServiceController controller;
        // The fake keeps the requests of earlier rows, so the wait looks for growth over this
        // count.
        const qsizetype before = fake.requests().size();
        controller.getLessonUrl();
        ASSERT_TRUE(waitFor([&] { return fake.requests().size() > before; }));
        // The request is recorded before its answer has been handled. In the row where nothing
        // opens there is no event to wait for, so a short fixed pause has to do.
        QTest::qWait(50);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(fake.requests().last().query.queryItemValue(u"dicType"_s), u"pennovaLessonOfPC"_s);
    }
}

// With no browser on the system the desktop opened nothing and the author saw nothing happen.
TEST_F(ComServiceTest, AnAddressTheDesktopCannotOpenIsShownToCopy)
{
    // Replaces the opener from SetUp with one that still records the address but reports that it
    // could not open it.
    RouteMap::setUrlOpener([this](const QString& url) { opened << url; return false; });
    RouteMap::goWebPage(u"网站助手"_s, u"https://help.example/doc"_s);
    ASSERT_NE(overlay->topRoute(), nullptr) << "the refusal is said";
    auto* dialog = overlay->topRoute()->content()->findChild<RvConfirmDialog*>();
    // findChild searches only below the content, so the content itself is tried next in case it is
    // the dialog.
    if (!dialog)
        dialog = qobject_cast<RvConfirmDialog*>(overlay->topRoute()->content());
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    // The address may stand inside a longer text, so it is sought in the joined labels; the title
    // must be a label of its own.
    EXPECT_TRUE(texts.join(u'|').contains(u"https://help.example/doc"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(RouteMap::kNotOpenedTitle));
    // The right-hand button is the one that copies the address.
    tap(dialog->rightWell());
    EXPECT_EQ(QApplication::clipboard()->text(), u"https://help.example/doc"_s);
}

TEST_F(ComServiceTest, TheWritingRoomTileOpensTheLoginPageWhenNoOneIsSignedIn)
{
    ComServiceController controller;
    const QList<ComServiceTile> tiles = controller.tiles();
    // The exact count protects the index below: a tile added or moved changes what tiles[8] means.
    ASSERT_EQ(tiles.size(), 12);
    EXPECT_EQ(tiles[8].title, u"拼字房间"_s);
    tiles[8].open();
    EXPECT_EQ(currentRoute(), RouteMap::login);
}

TEST_F(ComServiceTest, TilesShowWhatThePageHasInRowsOfOneHeightAndLeadToTheirPages)
{
    // This width has room for two tiles side by side; the later resize to 600 does not.
    host->resize(740, 700);
    auto* page = new ComServicePage(app);
    navigator->pushPage(page, u"/ServicesUnderTest"_s);
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    QStringList titles;
    for (ComServiceTileButton* tile : page->tiles())
        titles << tile->text();
    EXPECT_EQ(titles.last(), u"使用教程"_s) << "the manual is always offered, last";
    EXPECT_TRUE(titles.contains(u"快捷短语"_s));
    EXPECT_TRUE(titles.contains(u"取名助手"_s));
    // Collects the routes that have a page. The controller lists its tiles whether or not they
    // have one, and the page must leave out those whose route is missing here. A tile with an
    // empty route is skipped by the check.
    QStringList withPages;
    for (const RouteMap::Entry& entry : RouteMap::getPages(app))
        if (entry.page)
            withPages << entry.name;
    for (const ComServiceTile& tile : page->controller()->tiles())
        if (!tile.route.isEmpty() && !withPages.contains(tile.route))
            EXPECT_FALSE(titles.contains(tile.title)) << "no tile leads nowhere: " << tile.title.toStdString();

    // After the first frame every tile takes the first row's height.
    ASSERT_TRUE(waitUntil([&] { return page->controller()->state.itemHeight.has_value(); }));
    // The tiles are fetched again on each poll, and an empty list does not count as equal heights.
    ASSERT_TRUE(waitUntil([&] {
        const QList<ComServiceTileButton*> tiles = page->tiles();
        for (ComServiceTileButton* tile : tiles)
            if (tile->height() != tiles.first()->height())
                return false;
        return !tiles.isEmpty();
    }));
    const QList<ComServiceTileButton*> wide = page->tiles();
    ASSERT_GE(wide.size(), 2);
    EXPECT_EQ(wide[0]->y(), wide[1]->y()) << "two tiles side by side";
    host->grab().save(u"/tmp/com_service_page.png"_s);

    host->resize(600, 700);
    // The second tile must lie below the first and start at the same left edge; a lower position
    // alone would not prove a single column.
    ASSERT_TRUE(waitUntil([&] {
        const QList<ComServiceTileButton*> tiles = page->tiles();
        return tiles.size() >= 2 && tiles[1]->y() > tiles[0]->y() && tiles[1]->x() == tiles[0]->x();
    })) << "narrower than two tiles and their gap: one column";

    // The click comes after the resize, so it also shows that a tile still works in the narrow
    // layout. Its route is one of those registered in SetUp.
    for (ComServiceTileButton* tile : page->tiles())
        if (tile->text() == u"快捷短语"_s)
            tile->click();
    EXPECT_EQ(currentRoute(), RouteMap::shortWordManage);
}

} // namespace
