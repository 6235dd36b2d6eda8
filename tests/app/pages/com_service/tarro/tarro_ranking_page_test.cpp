// The Tarro ranking against a loopback server: the empty view until rows arrive, places by list
// position whatever the server's sortIndex, the user's own place in the footer (the last marked
// row wins, kept when a later list marks none), answers that are not a success keep what is shown,
// other users' names shown literally and avatars loaded only from web addresses, and an answer
// that arrives after the page closed changes nothing.
#include "app/pages/com_service/tarro/tarro_ranking_page.h"

#include "app/pages/com_service/tarro/tarro_ranking_controller.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"
#include "tests/app/network/server_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Every test registers a canned answer for this one path, opens the page or a bare controller, and
// polls until the answer has taken effect. Row values become JSON through rowJson and listAnswer,
// and the result is read back from the page's child widgets by object name. The answer must be
// registered first, because opening the page already sends the request. The server's request log
// grows through a whole test, so later steps count from a size taken just before them.
const QString kTopPath = u"/Orvex/v1/vipUserWriter/getTarroLevelTop50"_s;

// The defaults let a test write only name, level and sortIndex. A null avatar means the server
// sends no such key.
struct Row {
    QString nickname;
    qint64 level;
    qint64 sortIndex;
    bool isMe = false;
    QString avatar;
};

// isMe goes out as the number 1 and only for a marked row; other rows have no such key at all.
QJsonObject rowJson(const Row& row)
{
    QJsonObject json{{u"nickname"_s, row.nickname}, {u"tarroLevel"_s, row.level}, {u"sortIndex"_s, row.sortIndex}};
    if (row.isMe)
        json.insert(u"isMe"_s, 1);
    // isNull, not isEmpty: an empty but non-null avatar is still sent as an empty string.
    if (!row.avatar.isNull())
        json.insert(u"avatar"_s, row.avatar);
    return json;
}

// The success envelope carries its code as the string "1", and an empty row list still sends an
// empty data array.
FakeAnswer listAnswer(const QList<Row>& rows)
{
    QJsonArray data;
    for (const Row& row : rows)
        data.append(rowJson(row));
    const QJsonObject body{{u"code"_s, u"1"_s}, {u"msg"_s, u"ok"_s}, {u"data"_s, data}};
    return FakeAnswer(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Levels fall by one from 100 while sortIndex rises: numberedRows(50, 7) gives the fourth row
// level 97 and sortIndex 10.
QList<Row> numberedRows(int count, int firstSortIndex)
{
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({u"作者%1"_s.arg(i + 1), 100 - i, firstSortIndex + i});
    return rows;
}

class TarroRankingPageTest : public OverlayFixtureOn<ServerFixtureOn<::testing::Test>> {
protected:
    // The caller owns the page, so resetting the pointer closes it at a chosen moment.
    std::unique_ptr<TarroRankingPage> openPage()
    {
        auto page = std::make_unique<TarroRankingPage>();
        page->resize(800, 700);
        page->show();
        return page;
    }
    // Both halves are needed: nothing is in flight before the request is sent either, and a
    // request seen by the server may not have been handled by the client yet.
    bool answered(int requests) const
    {
        return fake.requests().size() >= requests && network::Http::client().inFlight() == 0;
    }
    static QStringList shown(const TarroRankingPage& page, const QString& name)
    {
        QStringList out;
        for (QLabel* label : page.findChildren<QLabel*>(name))
            out << label->text();
        return out;
    }
    // Gives a null string while the label does not exist, so it can be polled from the start.
    static QString myPlace(const TarroRankingPage& page)
    {
        auto* label = page.findChild<QLabel*>(u"rankingMyPlace"_s);
        return label ? label->text() : QString();
    }
};

TEST_F(TarroRankingPageTest, PlacesFollowTheListAndTheFooterTellsTheUsersOwnPlace)
{
    QList<Row> fifty = numberedRows(50, 7); // the server's sortIndex starts at 7: places still 1 … 50
    // The footer takes the row's sortIndex, not its position: index 3 has sortIndex 7 + 3 = 10,
    // hence 第10名, although its entry in the list shows place 4.
    fifty[3].isMe = true;
    QList<Row> twoMarked = numberedRows(3, 1);
    twoMarked[0].isMe = true;
    twoMarked[2].isMe = true;
    QList<Row> oversized = numberedRows(60, 1);
    // Index 55 lies beyond the fifty entries shown, yet its sortIndex 1 + 55 = 56 still reaches
    // the footer.
    oversized[55].isMe = true;
    struct Case {
        const char* what;
        QList<Row> rows;
        int entries;
        QString place;
    };
    const Case cases[] = {
        {"nominal: no row marked as the user's", numberedRows(3, 1), 3, u"未上榜"_s},
        {"nominal: fifty rows, the user's listed like any other", fifty, 50, u"第10名"_s},
        {"edge: two rows marked, the last wins", twoMarked, 3, u"第3名"_s},
        {"robustness: more than fifty rows show the top fifty", oversized, 50, u"第56名"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.on("GET", kTopPath, listAnswer(c.rows));
        const int before = int(fake.requests().size());
        auto page = openPage();
        // The entries are awaited as well as the answer, because the widgets may be built after
        // the request has ended.
        ASSERT_TRUE(waitUntil([&] { return answered(before + 1) && !page->findChildren<QWidget*>(u"rankingEntry"_s).isEmpty(); }));
        const QStringList places = shown(*page, u"rankingPlace"_s);
        ASSERT_EQ(places.size(), c.entries);
        for (int i = 0; i < places.size(); ++i)
            EXPECT_EQ(places[i], QString::number(i + 1));
        EXPECT_EQ(shown(*page, u"rankingLevel"_s).first(), u"100级"_s);
        EXPECT_EQ(myPlace(*page), c.place);
        EXPECT_EQ(page->findChild<RvEmptyView*>(), nullptr);
    }
}

TEST_F(TarroRankingPageTest, AnEmptyOrFailedListKeepsWhatIsShown)
{
    // A success whose body has no data key at all.
    fake.on("GET", kTopPath, FakeAnswer(200, R"({"code":"1","msg":"ok"})"));
    auto page = openPage();
    ASSERT_TRUE(waitUntil([&] { return answered(1); }));
    QTest::qWait(0);
    EXPECT_NE(page->findChild<RvEmptyView*>(), nullptr) << "an absent list counts as empty";

    QList<Row> rows = numberedRows(2, 1);
    rows[1].isMe = true;
    fake.on("GET", kTopPath, listAnswer(rows));
    // Asks again on the open page, so what is shown has to change in place.
    page->controller()->refreshData();
    ASSERT_TRUE(waitUntil([&] { return myPlace(*page) == u"第2名"_s; }));

    // A refusal and a list of something else than rows both leave the list and the footer alone.
    for (const FakeAnswer& answer : {FakeAnswer(200, R"({"code":"0","msg":"服务器忙"})"),
                                     FakeAnswer(200, R"({"code":"1","msg":"ok","data":[1,2]})"),
                                     FakeAnswer(500, "<html>down</html>")}) {
        const int before = int(fake.requests().size());
        fake.on("GET", kTopPath, answer);
        page->controller()->refreshData();
        ASSERT_TRUE(waitUntil([&] { return answered(before + 1); }));
        // These answers change nothing visible that could be awaited. Waiting for the request to
        // end and then running the pending events keeps the checks from passing merely because the
        // answer was not handled yet.
        QTest::qWait(0);
        EXPECT_EQ(shown(*page, u"rankingPlace"_s).size(), 2);
        EXPECT_EQ(myPlace(*page), u"第2名"_s);
    }

    // A later list without the user's row keeps the place found before.
    fake.on("GET", kTopPath, listAnswer(numberedRows(1, 1)));
    page->controller()->refreshData();
    // The shorter list proves that the new answer was taken, so the footer below is checked after
    // it and not before.
    ASSERT_TRUE(waitUntil([&] { return shown(*page, u"rankingPlace"_s).size() == 1; }));
    EXPECT_EQ(myPlace(*page), u"第2名"_s);
}

TEST_F(TarroRankingPageTest, NamesAreShownLiterallyAndAvatarsComeOnlyFromWebAddresses)
{
    struct Case {
        const char* what;
        // nullopt stands for a missing value, which is a separate case from an empty string.
        std::optional<QString> avatar;
        bool web;
    };
    const Case cases[] = {
        {"nominal: https", u"https://img.example.com/a.png"_s, true},
        {"nominal: http", u"http://127.0.0.1:9/a.png"_s, true},
        {"robustness: absent", std::nullopt, false},
        {"robustness: empty", u""_s, false},
        {"robustness: a local file", u"file:///etc/passwd"_s, false},
        {"robustness: a bare path", u"/home/someone/a.png"_s, false},
        {"robustness: script", u"javascript:alert(1)"_s, false},
        {"robustness: ftp", u"ftp://example.com/a.png"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = TarroRankingPage::avatarSource(c.avatar);
        // Anything but a web address must turn into the default picture's path, so a refused
        // address never becomes an image source.
        EXPECT_EQ(source != u"assets/images/setting/ic_avatar_default.png"_s, c.web) << source.toStdString();
    }

    // The first avatar is a local file and the second is left out; both must end up as the default
    // picture.
    QList<Row> rows = {{u"<b>你好</b>"_s, 3, 1, false, u"file:///etc/passwd"_s}, {QString(), 2, 2}};
    fake.on("GET", kTopPath, listAnswer(rows));
    auto page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<RvElidedLabel*>(u"rankingName"_s).size() == 2; }));
    const auto names = page->findChildren<RvElidedLabel*>(u"rankingName"_s);
    EXPECT_EQ(names[0]->text(), u"<b>你好</b>"_s);
    EXPECT_EQ(names[1]->text(), QString()) << "a missing name shows an empty text";
    for (RvImage* avatar : page->findChildren<RvImage*>(u"rankingAvatar"_s))
        EXPECT_EQ(avatar->shown(), RvImage::Shown::Image) << "the default picture, not a failed load";
    EXPECT_EQ(TarroRankingPage::levelText(std::nullopt), u"-"_s);
}

TEST_F(TarroRankingPageTest, AnAnswerAfterThePageClosedChangesNothing)
{
    QList<Row> rows = numberedRows(2, 1);
    rows[0].isMe = true;
    // The delay keeps the request open long enough for its receiver to go first.
    fake.on("GET", kTopPath, listAnswer(rows).withDelay(300));

    // The page goes while its request runs.
    auto page = openPage();
    // Waits until the server has the request, so the page is destroyed during it and not before it
    // is sent.
    ASSERT_TRUE(fake.waitForRequests(1));
    page.reset();

    // A controller closed but not yet deleted when its answer comes.
    TarroRankingController controller;
    int updates = 0;
    QObject::connect(&controller, &TarroRankingController::updated, [&] { ++updates; });
    controller.start();
    // Two in total: the first request was the page's.
    ASSERT_TRUE(fake.waitForRequests(2));
    // Unlike the page above, the controller object is still alive, so it has to ignore the late
    // answer itself.
    controller.dispose();
    ASSERT_TRUE(waitUntil([&] { return answered(2); }));
    QTest::qWait(0);
    EXPECT_TRUE(controller.state.rows.isEmpty());
    EXPECT_FALSE(controller.state.mine);
    EXPECT_EQ(updates, 0);
}

TEST_F(TarroRankingPageTest, Screenshot)
{
    // The second name is far too long for its row, so the picture shows how it is cut.
    QList<Row> rows = {{u"晚风"_s, 100, 1, false, u"http://127.0.0.1:9/none.png"_s},
                       {u"一个名字很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的作者"_s, 87, 2},
                       {u"码字小能手"_s, 64, 3, true},
                       {u"Tarro"_s, 12, 4}};
    fake.on("GET", kTopPath, listAnswer(rows));
    auto page = openPage();
    ASSERT_TRUE(waitUntil([&] { return myPlace(*page) == u"第3名"_s; }));
    // Waits until the first avatar has loaded or failed, so the picture is not taken in the
    // loading state.
    ASSERT_TRUE(waitUntil([&] {
        const auto avatars = page->findChildren<RvImage*>(u"rankingAvatar"_s);
        return !avatars.isEmpty() && avatars.first()->shown() != RvImage::Shown::Placeholder;
    }));
    QTest::qWait(0);
    EXPECT_TRUE(page->grab().save(u"/tmp/tarro_ranking_page.png"_s));
}

} // namespace
