// The pet page against a loopback server: the level, experience and food rows by the answer, the
// buttons hidden until the first answer, the congratulation and the cached level and food, the
// sign-in at opening, feeding with a typed amount, the ways to the daily tasks, the login page and
// the ranking, the custom head, only the newest refresh shown, and answers that come after the
// page closed changing nothing.
#include "app/pages/com_service/tarro/my_tarro_page.h"

#include "app/config/app_context.h"
#include "app/pages/com_service/tarro/my_tarro_controller.h"
#include "app/pages/com_service/tarro/tarro_controller.h"
#include "app/pages/com_service/tarro/tarro_view.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_horizontal_progress_bar.h"
#include "platform/state/registry.h"
#include "support/cut_off_texts.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"
#include "tests/app/network/server_fixture.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The same constants register the answers and count the requests, and requests are matched by the
// exact path.
const QString kLevelPath = u"/Orvex/v1/vipUserWriter/getTarroLevel"_s;
const QString kSignPath = u"/Orvex/v1/vipUserWriter/signGet"_s;
const QString kEatPath = u"/Orvex/v1/vipUserWriter/eatTarroFood"_s;

// Wraps the data in the envelope of a successful answer. The text is inserted as it is, so it must
// be valid JSON; "{}" gives an answer in which every field is missing.
FakeAnswer levelAnswer(const QString& dataJson)
{
    return FakeAnswer(200, (u"{\"code\":\"1\",\"msg\":\"ok\",\"data\":"_s + dataJson + u"}"_s).toUtf8());
}

// Joins the loopback server with the overlay host. A test registers answers, opens the page, waits
// until its requests have settled and then compares the widgets, the controller's state and the
// server's request log.
class MyTarroPageTest : public ServerFixtureOn<OverlayFixture> {
protected:
    void SetUp() override
    {
        ServerFixtureOn<OverlayFixture>::SetUp();
        // The pages the buttons lead to are labels, because only the route reached matters. Each
        // lambda keeps its own copy of the name.
        for (const QString& name : {RouteMap::login, RouteMap::dailyTask, RouteMap::tarroRanking})
            routes.add(name, [name] { return new QLabel(name); });
        navigator->setRouteTable(&routes);
        // Installed before any page opens, so a file picker is answered by the fake and no system
        // dialog appears.
        desktop.install();
    }
    void TearDown() override
    {
        // Pages go first, while the registry and the server they use still exist.
        navigator->closeAll();
        platform::state::Registry::instance().clear();
        ServerFixtureOn<OverlayFixture>::TearDown();
    }

    // Pushing the page is enough to start its first refresh. Use the returned pointer only while
    // the page is on the navigator.
    MyTarroPage* openPage()
    {
        auto* page = new MyTarroPage(app);
        navigator->pushPage(page, RouteMap::myTarro);
        return page;
    }
    // Counts by path alone, whatever the method. A request counts as soon as it has arrived, even
    // when its answer is still delayed, so wait with settled() before looking at the effects.
    int requestsTo(const QString& path) const
    {
        int n = 0;
        for (const FakeRequest& r : fake.requests())
            n += r.path == path;
        return n;
    }
    // Searches from the newest request back. A path that was never asked for gives a default
    // request, not a failure.
    FakeRequest lastRequestTo(const QString& path) const
    {
        for (auto it = fake.requests().crbegin(); it != fake.requests().crend(); ++it)
            if (it->path == path)
                return *it;
        return {};
    }
    bool settled(int requests) const
    {
        // Both halves are needed: nothing is in flight before the first request leaves either, and
        // a request is counted before its answer has been handled.
        return fake.requests().size() >= requests && network::Http::client().inFlight() == 0;
    }
    static bool loaded(const MyTarroPage& page) { return page.controller()->state.loaded; }
    // Counts a toast only while it is still on screen, unlike toastSince(), which also accepts one
    // that has faded.
    QString shownToast() const
    {
        auto toast = RvToast::lastToast();
        return toast && toast->isShowing() ? toast->entry()->text() : QString();
    }
    // The text of a toast shown after `before` was the last one; empty when none was.
    static QString toastSince(const std::shared_ptr<RvToastView>& before)
    {
        auto toast = RvToast::lastToast();
        // Compares the toast objects and not their texts, so the same message shown again counts
        // as new.
        return toast && toast != before ? toast->entry()->text() : QString();
    }
    static void press(QWidget* button)
    {
        ASSERT_NE(button, nullptr);
        // Clears what the click guard remembers, so that presses in quick succession are each
        // judged on their own.
        RvMultiClickUtil::reset();
        auto* outline = qobject_cast<RvOutlineButton*>(button);
        // An outline button takes its taps on the ink well inside it; any other widget is tapped
        // directly.
        tap(outline ? static_cast<QWidget*>(outline->inkWell()) : button);
    }
    QString currentRoute() const { return navigator->current() ? navigator->current()->name : QString(); }
    // A stored user id is what makes the user signed in; exitLogin() ends that.
    static void signIn() { ASSERT_TRUE(AccountUtils::setUserId(u"u1"_s).ok()); }

    // The page works on this context, so tests prepare and read its settings and cached food
    // directly.
    AppContext app;
    platform::state::RouteTable routes;
    fakes::FakeDesktop desktop;
};

TEST_F(MyTarroPageTest, TheRowsShowTheAnswerAndTheButtonsWaitForIt)
{
    // A sign-in time of now means signed in today. In the rows below a missing time reads the same
    // way, and only the explicit 0 offers the sign-in.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const struct {
        const char* what;
        QString data;
        QString level, experience, food, sign;
        // Percent of the bar's width. 30 of 60 gives 50, a total of 0 gives 0 instead of a
        // division, and 90 of 30 stops at 100. When both figures are missing they count as 1 / 1,
        // which fills the bar.
        double progress;
    } rows[] = {
        {"nominal: level 9", u"{\"tarroAge\":9,\"tarroExperience\":30,\"tarroExperienceTotal\":60,\"tarroFood\":12,\"signGetTime\":%1}"_s.arg(now),
         u"9 / 100 (鱼苗)"_s, u"30 / 60"_s, u"12 g"_s, u"今日已签到"_s, 50},
        {"edge: level 10", u"{\"tarroAge\":10,\"tarroExperience\":0,\"tarroExperienceTotal\":80}"_s,
         u"10 / 100 (幼鱼)"_s, u"0 / 80"_s, u"0 g"_s, u"今日已签到"_s, 0},
        {"edge: level 100, never signed in (signed out: no sign-in sent)", u"{\"tarroAge\":100,\"signGetTime\":0}"_s,
         u"100 / 100 (鱼王)"_s, u"1 / 1"_s, u"0 g"_s, u"一键签到"_s, 100},
        {"edge: a total of 0", u"{\"tarroAge\":3,\"tarroExperience\":5,\"tarroExperienceTotal\":0}"_s,
         u"3 / 100 (鱼苗)"_s, u"5 / 0"_s, u"0 g"_s, u"今日已签到"_s, 0},
        {"robustness: more experience than the level needs", u"{\"tarroAge\":3,\"tarroExperience\":90,\"tarroExperienceTotal\":30}"_s,
         u"3 / 100 (鱼苗)"_s, u"90 / 30"_s, u"0 g"_s, u"今日已签到"_s, 100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The delay leaves time to look at the page between the request and its answer.
        fake.on("GET", kLevelPath, levelAnswer(row.data).withDelay(200));
        // The server's log runs on across the rows, so requests are counted from here.
        const int before = int(fake.requests().size());
        MyTarroPage* page = openPage();
        ASSERT_TRUE(fake.waitForRequests(before + 1));
        // Before the first answer: no sign-in or feeding, but the way to more food.
        EXPECT_FALSE(page->signButton()->isVisibleTo(page));
        // isVisibleTo() leaves aside whether the page itself is on screen and tells only whether
        // the button was hidden within it.
        EXPECT_FALSE(page->feedButton()->isVisibleTo(page));
        EXPECT_TRUE(page->claimButton()->isVisibleTo(page));
        ASSERT_TRUE(waitUntil([&] { return page->levelLabel()->text() == row.level; }));
        EXPECT_EQ(page->experienceLabel()->text(), row.experience);
        EXPECT_EQ(page->foodLabel()->text(), row.food);
        EXPECT_EQ(page->signButton()->label()->text(), row.sign);
        EXPECT_TRUE(page->signButton()->isVisibleTo(page));
        EXPECT_TRUE(page->feedButton()->isVisibleTo(page));
        // On a bar 200 wide, 50 percent is a fill of 100.
        EXPECT_NEAR(page->experienceBar()->progressWidth(), page->experienceBar()->width() * row.progress / 100, 1e-9);
        ASSERT_TRUE(waitUntil([&] { return settled(before + 1); }));
        EXPECT_EQ(requestsTo(kSignPath), 0);
        navigator->pop();
    }
}

TEST_F(MyTarroPageTest, TheAnswerKeepsTheLevelAndFoodAndCongratulatesARiseOfOne)
{
    const struct {
        const char* what;
        // The congratulation needs the answer to be exactly one above the cached level: 1 to 2
        // shows it, 4 to 6 does not.
        qint64 cached, level;
        QString toast;
    } rows[] = {
        {"nominal: one level up", 1, 2, u"恭喜您，Tarro升到2级了！"_s},
        {"edge: the same level", 4, 4, QString()},
        {"edge: two levels up", 4, 6, QString()},
        {"edge: a level down", 6, 5, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Has to be set before the page opens, since the pond takes its size from it.
        ASSERT_TRUE(app.settings.setTarroLevel(row.cached).ok());
        const auto before = RvToast::lastToast();
        // The food is ten times the level, so the rows expect 20, 40, 60 and 50 and a value left
        // over from the row before would be noticed.
        fake.on("GET", kLevelPath, levelAnswer(u"{\"tarroAge\":%1,\"tarroFood\":%2}"_s.arg(row.level).arg(row.level * 10)));
        MyTarroPage* page = openPage();
        EXPECT_EQ(page->controller()->tarro().drawingLevel(), row.cached) << "the pond is sized by the cached level";
        ASSERT_TRUE(waitUntil([&] { return loaded(*page); }));
        EXPECT_EQ(toastSince(before), row.toast);
        EXPECT_EQ(app.settings.tarroLevel(), row.level);
        EXPECT_EQ(AccountUtils::getTarroLevel(), row.level);
        EXPECT_EQ(app.darkRoom.cachedTarroFood, row.level * 10);
        EXPECT_EQ(page->controller()->tarro().stageLevel(), row.level) << "the new stage shows at once";
        // The two levels part here: in the row from 4 to 6 the stage is already 6 while the
        // drawing size stays at 4.
        EXPECT_EQ(page->controller()->tarro().drawingLevel(), row.cached) << "the size waits for the next refresh";
        // Nothing may still be running when the page goes, or it would spill into the next row.
        ASSERT_TRUE(waitUntil([&] { return network::Http::client().inFlight() == 0; }));
        navigator->pop();
    }
}

TEST_F(MyTarroPageTest, OpeningSignsInWhenTheUserHasNotToday)
{
    // Comes before the page opens, because a user who is signed out is not signed in by the
    // refresh.
    signIn();
    // The server has the user signed in today once a sign-in came.
    fake.setHandler([this](const FakeRequest& request) {
        // Paths other than the level get a 404 from this handler; the sign-in has its own answer
        // registered below.
        if (request.path != kLevelPath)
            return FakeAnswer(404);
        const qint64 signedAt = requestsTo(kSignPath) > 0 ? QDateTime::currentMSecsSinceEpoch() : 0;
        return levelAnswer(u"{\"tarroAge\":3,\"signGetTime\":%1}"_s.arg(signedAt));
    });
    fake.on("POST", kSignPath, FakeAnswer(200, R"({"code":"1","msg":"ok"})"));
    MyTarroPage* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kSignPath) == 1; }));
    // The second level request is the refresh after the sign-in. Its answer carries the current
    // time, which takes away canSign.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kLevelPath) == 2 && !page->controller()->state.canSign; }));
    EXPECT_EQ(shownToast(), u"签到成功"_s);
    // Three requests in all: level, sign-in, level.
    ASSERT_TRUE(waitUntil([&] { return settled(3); }));
    EXPECT_EQ(requestsTo(kSignPath), 1) << "a refresh after the sign-in signs in no more";

    // A refused sign-in still refreshes.
    fake.on("POST", kSignPath, FakeAnswer(200, R"({"code":"0","msg":"今天已经签过了"})"));
    page->controller()->doSign();
    // The refused sign-in and the refresh after it bring the total from three to five, three of
    // them for the level.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kLevelPath) == 3 && settled(5); }));
}

TEST_F(MyTarroPageTest, FeedingSendsTheTypedAmountAndDropsThreePelletsAGram)
{
    signIn();
    fake.on("GET", kLevelPath, levelAnswer(u"{\"tarroAge\":3,\"tarroFood\":20}"_s));
    fake.on("POST", kEatPath, FakeAnswer(200, R"({"code":"1","msg":"投喂成功"})"));
    MyTarroPage* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(*page) && settled(1); }));
    // A hidden pond stands still, so no pellet is eaten while the test counts them.
    page->pond()->hide();
    // A reference to the live animation, so every size read below is the current one.
    const TarroAnimation& pond = page->controller()->tarro().animation();

    const struct {
        const char* what;
        QString typed;
        // The amount sent, of which each gram drops three pellets: 3 gives 9, and an empty field
        // is sent as 1 and gives 3.
        QString qty;
        qsizetype pellets;
    } rows[] = {
        {"nominal: 3 g", u"3"_s, u"3"_s, 9},
        {"robustness: nothing typed counts as 1 g", u""_s, u"1"_s, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Pellets of the previous row are still in the pond, so the second row counts from there
        // and adds 3 to the 9 already dropped.
        const qsizetype pellets = pond.foods().size();
        press(page->feedButton());
        auto* dialog = top<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        // The field starts with 1, which the row's text then replaces.
        EXPECT_EQ(dialog->field()->controller()->text(), u"1"_s);
        dialog->field()->controller()->setText(row.typed);
        const int eats = requestsTo(kEatPath), levels = requestsTo(kLevelPath);
        tap(dialog->confirmWell());
        ASSERT_TRUE(waitUntil([&] { return requestsTo(kEatPath) == eats + 1; }));
        EXPECT_EQ(param(lastRequestTo(kEatPath), u"qty"_s), row.qty);
        // A successful feeding refreshes the level once. Passing the present number of requests to
        // settled() leaves it waiting only for the running ones.
        ASSERT_TRUE(waitUntil([&] { return requestsTo(kLevelPath) == levels + 1 && settled(int(fake.requests().size())); }));
        EXPECT_EQ(pond.foods().size(), pellets + row.pellets);
        EXPECT_EQ(shownToast(), u"投喂成功"_s);
    }

    // A refusal drops nothing and refreshes nothing.
    fake.on("POST", kEatPath, FakeAnswer(200, R"({"code":"0","msg":"鱼粮不够"})"));
    const qsizetype pellets = pond.foods().size();
    const int levels = requestsTo(kLevelPath);
    press(page->feedButton());
    ASSERT_NE(top<RvInputDialog>(), nullptr);
    tap(top<RvInputDialog>()->confirmWell());
    // The third feeding request, after one from each row above.
    ASSERT_TRUE(waitUntil([&] { return settled(int(fake.requests().size())) && requestsTo(kEatPath) == 3; }));
    // Runs the events already queued, so that a refresh or a pellet that was on its way shows up
    // before the checks that nothing changed.
    QTest::qWait(0);
    EXPECT_EQ(requestsTo(kLevelPath), levels);
    EXPECT_EQ(pond.foods().size(), pellets);
}

TEST_F(MyTarroPageTest, TheButtonsLeadToTheirPagesAndRefreshOnReturn)
{
    // Every answer keeps the sign-in time at 0, so a sign-in stays possible at each return, and
    // the check below that none was sent has something to catch.
    fake.on("GET", kLevelPath, levelAnswer(u"{\"tarroAge\":3,\"tarroFood\":0,\"signGetTime\":0}"_s));
    MyTarroPage* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(*page) && settled(1); }));

    // No food: a hint, no dialog.
    press(page->feedButton());
    EXPECT_EQ(shownToast(), u"鱼粮不足，完成每日任务获取鱼粮，加油～"_s);
    EXPECT_EQ(top<RvInputDialog>(), nullptr);

    const struct {
        const char* what;
        bool signedIn;
        std::function<void()> act;
        QString route;
        QString toast;
    } rows[] = {
        {"领取 signed out: the login page", false, [&] { press(page->claimButton()); }, RouteMap::login, QString()},
        {"领取 signed in: the daily tasks", true, [&] { press(page->claimButton()); }, RouteMap::dailyTask, QString()},
        {"sign-in signed out: the login page", false, [&] { press(page->signButton()); }, RouteMap::login, u"请先登录～"_s},
        {"feeding signed out: the login page", false, [&] { page->controller()->eatFood(); }, RouteMap::login, u"请先登录～"_s},
        {"the ranking icon", false, [&] { press(page->headButtons()[0]->inkWell()); }, RouteMap::tarroRanking, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row sets its own account state, so it does not depend on the row before.
        if (row.signedIn)
            signIn();
        else
            ASSERT_TRUE(AccountUtils::exitLogin().ok());
        // Taken after the account change, so only a toast caused by the action itself is counted.
        const auto before = RvToast::lastToast();
        row.act();
        ASSERT_EQ(currentRoute(), row.route);
        EXPECT_EQ(toastSince(before), row.toast);
        const int levels = requestsTo(kLevelPath);
        navigator->pop();
        // Coming back from the ranking refreshes nothing; coming back from the login or the daily
        // tasks asks for the level once more.
        const int expected = row.route == RouteMap::tarroRanking ? levels : levels + 1;
        ASSERT_TRUE(waitUntil([&] { return requestsTo(kLevelPath) == expected && settled(int(fake.requests().size())); }));
        EXPECT_EQ(requestsTo(kSignPath), 0) << "a refresh on return never signs in by itself";
    }

    // The help icon.
    press(page->headButtons()[1]->inkWell());
    ASSERT_NE(top<RvMsgDialog>(), nullptr);
}

TEST_F(MyTarroPageTest, TheCustomHeadIsChosenWornAndTakenOff)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"head.png"_s);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    ASSERT_TRUE(image.save(picture));
    // An answer without fields still counts as loaded, and the head does not depend on it.
    fake.on("GET", kLevelPath, levelAnswer(u"{}"_s));
    MyTarroPage* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(*page) && settled(1); }));
    MyTarroController& c = *page->controller();

    // Without a head: straight to the hint, whose button opens the picker.
    desktop.fileDialogs->answers = {picture};
    c.chooseCustomHead();
    auto* hint = top<RvMsgDialog>();
    ASSERT_NE(hint, nullptr);
    tap(hint->buttonWell());
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].extensions, (QStringList{u"png"_s, u"jpg"_s, u"jpeg"_s, u"webp"_s}));
    EXPECT_TRUE(c.tarro().hasCustomTarroHead());
    // The preference keeps the path of the chosen file, and an empty value means no custom head.
    EXPECT_EQ(RvSpUtil::getString(TarroController::kTarroHead), picture);

    // With a head: take it off.
    ASSERT_TRUE(waitUntil([&] { return top<RvMsgDialog>() == nullptr; }));
    c.chooseCustomHead();
    auto* choice = top<RvListDialog>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->rows().size(), 2);
    // The first of the two rows takes the head off, which also empties the preference.
    tap(choice->rows()[0]);
    EXPECT_FALSE(c.tarro().hasCustomTarroHead());
    EXPECT_TRUE(RvSpUtil::getString(TarroController::kTarroHead).isEmpty());

    // A cancelled picker changes nothing.
    ASSERT_TRUE(waitUntil([&] { return top<RvListDialog>() == nullptr; }));
    c.chooseCustomHead();
    ASSERT_NE(top<RvMsgDialog>(), nullptr);
    // The queued answer was used up by the first pick, so this picker returns without a file and
    // the pet stays without a custom head.
    tap(top<RvMsgDialog>()->buttonWell());
    EXPECT_FALSE(c.tarro().hasCustomTarroHead());
}

TEST_F(MyTarroPageTest, OnlyTheNewestRefreshIsShown)
{
    // Queued answers go out in the order of the requests. The first refresh gets level 7 after 400
    // ms and the second gets level 8 at once, so the older answer arrives last.
    fake.enqueue(levelAnswer(u"{\"tarroAge\":7}"_s).withDelay(400));
    fake.enqueue(levelAnswer(u"{\"tarroAge\":8}"_s));
    MyTarroPage* page = openPage();
    // The first request has to reach the server before the second is sent, or the two answers
    // would be swapped.
    ASSERT_TRUE(fake.waitForRequests(1));
    page->controller()->getTarroLevel();
    // Waits for both answers, so the late level 7 has come in by the time the level is read.
    ASSERT_TRUE(waitUntil([&] { return settled(2); }));
    QTest::qWait(0);
    EXPECT_EQ(page->controller()->state.level, 8);
    // The outdated answer must not reach the stored level either.
    EXPECT_EQ(app.settings.tarroLevel(), 8);
}

TEST_F(MyTarroPageTest, AnswersAfterThePageClosedChangeNothing)
{
    signIn();
    // Handled normally, this answer would store level 2 and food 9 and, with the user signed in,
    // send a sign-in. Each of these would show in the checks at the end.
    fake.on("GET", kLevelPath, levelAnswer(u"{\"tarroAge\":2,\"tarroFood\":9,\"signGetTime\":0}"_s).withDelay(300));

    // The page goes while its first refresh runs.
    openPage();
    ASSERT_TRUE(fake.waitForRequests(1));
    navigator->pop();

    // A controller closed, not yet deleted, when its answer comes.
    MyTarroController controller(app);
    int updates = 0;
    QObject::connect(&controller, &MyTarroController::updated, [&] { ++updates; });
    controller.start();
    ASSERT_TRUE(fake.waitForRequests(2));
    controller.dispose();
    // Covers the closed page's request and the controller's; both answers are over before the
    // checks.
    ASSERT_TRUE(waitUntil([&] { return settled(2); }));
    QTest::qWait(50);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(controller.state.loaded);
    // Level 1 and food 0 are what a context holds before any answer has been stored.
    EXPECT_EQ(app.settings.tarroLevel(), 1);
    EXPECT_EQ(app.darkRoom.cachedTarroFood, 0);
    EXPECT_EQ(requestsTo(kSignPath), 0);
}

// A pet of level 45 with food in the pond: the figures above the pond show whole.
TEST_F(MyTarroPageTest, TheFiguresOfALevel45PetShowWhole)
{
    // The cached level equals the answered one, so the pond is sized for 45 from the start and no
    // congratulation appears.
    ASSERT_TRUE(app.settings.setTarroLevel(45).ok());
    fake.on("GET", kLevelPath,
            levelAnswer(u"{\"tarroAge\":45,\"tarroExperience\":120,\"tarroExperienceTotal\":300,\"tarroFood\":36,\"signGetTime\":%1}"_s
                            .arg(QDateTime::currentMSecsSinceEpoch())));
    MyTarroPage* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(*page) && settled(1); }));
    page->controller()->tarro().addFood(6);
    // The head has no position until the animation has placed the pet, so this waits for a pond
    // that is really drawn.
    ASSERT_TRUE(waitUntil([&] { return page->controller()->tarro().animation().headPoint().has_value(); }));
    // Comparing with an empty list makes a failure print the texts that were cut off.
    EXPECT_EQ(cutOffTexts(page), QStringList());
}

} // namespace
