// The editor's online background pictures: the server's rows read into pictures, their JSON form,
// and the cached-then-fresh delivery against a loopback server.
#include "app/pages/my_book/edit_chapter/setting/theme_setting_online_pics.h"

#include "../../../../network/server_fixture.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <gtest/gtest.h>

using namespace theme_setting_view;

namespace {

// Builds one server row from its three texts. std::nullopt leaves a field absent, which the cases
// keep apart from an empty string.
GetDicByTypeEntity row(std::optional<QString> url, std::optional<QString> left, std::optional<QString> right)
{
    GetDicByTypeEntity entity;
    entity.dicNote = std::move(url);
    entity.dicNote2 = std::move(left);
    entity.dicNote3 = std::move(right);
    return entity;
}

const QString kPic = QStringLiteral("https://cdn.example.test/a.webp");

} // namespace

TEST(OnlineBgPicRows, OneRowEachWay)
{
    // One row in and the picture it must become. An expected value of std::nullopt means the row
    // is dropped, not that it yields a picture made of defaults.
    struct Case {
        const char* name;
        GetDicByTypeEntity row;
        std::optional<OnlineBgPic> expected;
    };
    // A share is the first number over the second: 300:1920 gives 0.15625 and 360:1920 gives
    // 0.1875. With the colon present, an unusable part falls back to 360 or 1920, so "12.5:abc"
    // and ":" both give 0.1875, while "360" without a colon drops the row. Two shares of 960:1920
    // add up to 1, leave no middle and are refused.
    const Case cases[] = {
        {"800:1920 and 300:1920", row(kPic, "800:1920", "300:1920"), OnlineBgPic{800.0 / 1920, 0.15625, kPic}},
        {"360:1920 both sides", row(kPic, "360:1920", "360:1920"), OnlineBgPic{0.1875, 0.1875, kPic}},
        {"plain http", row("http://h.test/p.png", "360:1920", "360:1920"),
         OnlineBgPic{0.1875, 0.1875, "http://h.test/p.png"}},
        {"parts that are not whole numbers take their defaults", row(kPic, "12.5:abc", ":"),
         OnlineBgPic{360.0 / 1920, 360.0 / 1920, kPic}},
        {"empty dicNote", row("", "360:1920", "360:1920"), std::nullopt},
        {"no dicNote", row(std::nullopt, "360:1920", "360:1920"), std::nullopt},
        {"not a web address", row("file:///etc/passwd", "360:1920", "360:1920"), std::nullopt},
        {"a bare name", row("01.webp", "360:1920", "360:1920"), std::nullopt},
        {"no colon", row(kPic, "360", "360:1920"), std::nullopt},
        {"no share at all", row(kPic, "360:1920", std::nullopt), std::nullopt},
        {"zero divisor", row(kPic, "360:0", "360:1920"), std::nullopt},
        {"shares fill the window", row(kPic, "960:1920", "960:1920"), std::nullopt},
        {"a negative share", row(kPic, "-360:1920", "360:1920"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<OnlineBgPic> pictures = onlineBgPicsFromRows({c.row});
        if (!c.expected) {
            EXPECT_TRUE(pictures.isEmpty());
            continue;
        }
        // A fatal check, because the lines below index the first element.
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_DOUBLE_EQ(pictures[0].leftRatio, c.expected->leftRatio);
        EXPECT_DOUBLE_EQ(pictures[0].rightRadio, c.expected->rightRadio);
        EXPECT_EQ(pictures[0].url, c.expected->url);
    }
}

TEST(OnlineBgPicRows, SkippedRowsLeaveTheOthersInOrder)
{
    // The middle row has an empty address and falls out without shifting or stopping its
    // neighbours. The last row divides by 1000, so 200:1000 gives 0.2 and shows that 1920 is not
    // built in as the divisor.
    const QList<OnlineBgPic> pictures = onlineBgPicsFromRows(
        {row("https://h.test/1.jpg", "360:1920", "360:1920"), row("", "360:1920", "360:1920"),
         row("https://h.test/3.jpg", "100:1000", "200:1000")});
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].url, "https://h.test/1.jpg");
    EXPECT_EQ(pictures[1].url, "https://h.test/3.jpg");
    EXPECT_DOUBLE_EQ(pictures[1].rightRadio, 0.2);
}

TEST(OnlineBgPicJson, KeysInOrderAndBack)
{
    // Both ratios are exact in binary (3/16 and 5/32), so they print with the same few digits and
    // the texts below can be compared literally.
    const OnlineBgPic picture{0.1875, 0.15625, kPic};
    EXPECT_EQ(picture.toJson().toJson(),
              QByteArray(R"({"leftRatio":0.1875,"rightRadio":0.15625,"url":"https://cdn.example.test/a.webp"})"));
    EXPECT_EQ(OnlineBgPic::toJsonList({}), QByteArray("[]"));
    EXPECT_EQ(picture.toString(),
              "OnlineBgPic{leftRatio: 0.1875, rightRadio: 0.15625, url: https://cdn.example.test/a.webp}");

    // An integer is taken as a real.
    const QJsonArray array =
        QJsonDocument::fromJson(R"([{"leftRatio":0,"rightRadio":1,"url":"u"},{"leftRatio":0.5,"rightRadio":0.25,"url":"v"}])")
            .array();
    const QList<OnlineBgPic> back = OnlineBgPic::fromJsonList(array);
    ASSERT_EQ(back.size(), 2);
    // Reading the JSON checks neither the address nor the sum: "u" is kept, and so are shares of 0
    // and 1. Such limits belong to cachedOnlineBgPics, which turns down a local path or shares
    // above the whole.
    EXPECT_EQ(back[0], (OnlineBgPic{0.0, 1.0, "u"}));
    EXPECT_EQ(back[1], (OnlineBgPic{0.5, 0.25, "v"}));
    EXPECT_EQ(OnlineBgPic::fromJsonList(QJsonDocument::fromJson(OnlineBgPic::toJsonList(back)).array()), back);
}

class OnlineBgPicFetch : public ServerFixture {
protected:
    const QString path = QStringLiteral("/Orvex/v1/dic/getDicByType");

    // Tests that loop call this again for the same path and count on the newest answer being the
    // one served.
    void answer(const QByteArray& body, int status = 200) { fake.on("GET", path, FakeAnswer(status, body)); }

    // Calls getOnlineBgPic and records what it delivers: the lists delivered before it returned,
    // then all of them once the server's request has ended.
    void fetch()
    {
        // Counted before the call, since requests of earlier rounds in the same test stay in the
        // list. A check for "at least one request" would pass at once in a second round.
        const qsizetype asked = fake.requests().size();
        getOnlineBgPic(&context, [this](const QList<OnlineBgPic>& list) { delivered.append(list); });
        // This is the total length of the list, so a test that fetches repeatedly has to clear
        // `delivered` first, or older deliveries would count as immediate ones.
        deliveredAtOnce = delivered.size();
        // Both conditions are needed: the request count alone is reached while the answer is still
        // on its way, and an idle client alone could also mean that nothing has started yet.
        ASSERT_TRUE(waitFor([&] { return fake.requests().size() > asked && network::Http::client().inFlight() == 0; }));
        QCoreApplication::processEvents();
    }

    QObject context;
    QList<QList<OnlineBgPic>> delivered;
    qsizetype deliveredAtOnce = 0;
};

TEST_F(OnlineBgPicFetch, NoCacheThenTheServersListWhichIsCached)
{
    answer(R"({"code":"1","msg":"ok","data":[
        {"dicNote":"https://h.test/1.jpg","dicNote2":"800:1920","dicNote3":"300:1920"},
        {"dicNote":"","dicNote2":"360:1920","dicNote3":"360:1920"},
        {"dicNote":"https://h.test/2.jpg","dicNote2":"360:1920","dicNote3":"360:1920"}]})");
    fetch();
    EXPECT_EQ(deliveredAtOnce, 0);
    ASSERT_EQ(delivered.size(), 1);
    // Three rows were sent, and the one with an empty address is gone.
    ASSERT_EQ(delivered[0].size(), 2);
    // The literal is cut after six places; 800/1920 is 0.4166667, about 0.0000007 away and so
    // within the tolerance.
    EXPECT_NEAR(delivered[0][0].leftRatio, 0.416666, 1e-6);
    EXPECT_DOUBLE_EQ(delivered[0][0].rightRadio, 0.15625);
    EXPECT_EQ(delivered[0][1].url, "https://h.test/2.jpg");

    const FakeRequest& request = fake.requests().last();
    EXPECT_EQ(param(request, "dicType"), "writerPcBgPic");
    EXPECT_EQ(param(request, "isNight"), "false");

    // The cache holds the pictures already read and filtered, in their own JSON form, not the
    // server's body.
    EXPECT_EQ(RvSpUtil::getString(kCacheOnlinePicData).toUtf8(), OnlineBgPic::toJsonList(delivered[0]));
    EXPECT_EQ(cachedOnlineBgPics(), delivered[0]);
}

TEST_F(OnlineBgPicFetch, CacheAtOnceThenFresh)
{
    const QList<OnlineBgPic> old{{0.1, 0.2, "https://h.test/old.jpg"}};
    ASSERT_TRUE(RvSpUtil::setString(kCacheOnlinePicData, QString::fromUtf8(OnlineBgPic::toJsonList(old))).ok());
    answer(R"({"code":"1","data":[{"dicNote":"https://h.test/new.jpg","dicNote2":"360:1920","dicNote3":"360:1920"}]})");
    fetch();
    // The stored list arrives during the call itself, before the event loop has had a chance to
    // bring the server's answer.
    EXPECT_EQ(deliveredAtOnce, 1);
    ASSERT_EQ(delivered.size(), 2);
    EXPECT_EQ(delivered[0], old);
    EXPECT_EQ(delivered[1], (QList<OnlineBgPic>{{0.1875, 0.1875, "https://h.test/new.jpg"}}));
    EXPECT_EQ(cachedOnlineBgPics(), delivered[1]);
}

TEST_F(OnlineBgPicFetch, SuccessWithoutRowsEmptiesTheCache)
{
    const QList<OnlineBgPic> old{{0.1, 0.2, "https://h.test/old.jpg"}};
    // An empty array and a null are both a success without rows, and both must replace what was
    // cached.
    for (const QByteArray& body : {QByteArray(R"({"code":"1","data":[]})"), QByteArray(R"({"code":"1","data":null})")}) {
        SCOPED_TRACE(body.constData());
        delivered.clear();
        ASSERT_TRUE(RvSpUtil::setString(kCacheOnlinePicData, QString::fromUtf8(OnlineBgPic::toJsonList(old))).ok());
        answer(body);
        fetch();
        ASSERT_EQ(delivered.size(), 2);
        EXPECT_TRUE(delivered[1].isEmpty());
        // The key is kept with an empty list instead of being removed. Reading it back gives an
        // engaged optional holding no pictures, which differs from the std::nullopt of an
        // unreadable cache.
        EXPECT_EQ(RvSpUtil::getString(kCacheOnlinePicData), "[]");
        EXPECT_EQ(cachedOnlineBgPics(), QList<OnlineBgPic>());
    }
}

TEST_F(OnlineBgPicFetch, FailureKeepsTheCache)
{
    const QList<OnlineBgPic> old{{0.1, 0.2, "https://h.test/old.jpg"}};
    const QString stored = QString::fromUtf8(OnlineBgPic::toJsonList(old));
    // The first case carries an empty data array under a failing code, so judging by the rows
    // alone would wrongly empty the cache.
    const struct {
        const char* name;
        int status;
        QByteArray body;
    } cases[] = {
        {"code other than 1", 200, R"({"code":"0","msg":"维护中","data":[]})"},
        {"server error", 500, "oops"},
        {"not JSON", 200, "<html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        ASSERT_TRUE(RvSpUtil::setString(kCacheOnlinePicData, stored).ok());
        answer(c.body, c.status);
        fetch();
        // One delivery, the cached one: a failure does not report an empty list to the caller.
        EXPECT_EQ(delivered, (QList<QList<OnlineBgPic>>{old}));
        EXPECT_EQ(RvSpUtil::getString(kCacheOnlinePicData), stored);
    }
}

TEST_F(OnlineBgPicFetch, AnUnreadableCacheCountsAsNone)
{
    // In order: empty text, no JSON, an object instead of an array, elements that are not objects,
    // a ratio of the wrong type, a local path, and shares adding up to 1.2.
    const char* caches[] = {
        "", "not json", R"({"leftRatio":0.1})", R"([1,2])", R"([{"leftRatio":"a","rightRadio":0.1,"url":"https://h.test/x"}])",
        R"([{"leftRatio":0.1,"rightRadio":0.1,"url":"C:/x.jpg"}])", R"([{"leftRatio":0.6,"rightRadio":0.6,"url":"https://h.test/x"}])",
    };
    for (const char* cache : caches) {
        SCOPED_TRACE(cache);
        ASSERT_TRUE(RvSpUtil::setString(kCacheOnlinePicData, QString::fromUtf8(cache)).ok());
        EXPECT_EQ(cachedOnlineBgPics(), std::nullopt);
    }
    answer(R"({"code":"1","data":[]})");
    // The last text of the loop is still stored here, so the fetch itself meets an unusable cache
    // and has nothing to deliver at once.
    fetch();
    EXPECT_EQ(deliveredAtOnce, 0);
    EXPECT_EQ(delivered, (QList<QList<OnlineBgPic>>{QList<OnlineBgPic>()}));
}

TEST_F(OnlineBgPicFetch, NothingArrivesOnceTheCallerIsGone)
{
    // Shares of 1:4 are 0.25 each, so the row is a valid one and the silence can only come from
    // the destroyed caller.
    answer(R"({"code":"1","data":[{"dicNote":"https://h.test/1.jpg","dicNote2":"1:4","dicNote3":"1:4"}]})");
    bool called = false;
    {
        // Destroyed at the end of the block, before the event loop runs again, so the answer comes
        // back to a receiver that no longer exists. `called` is declared outside because the
        // callback refers to it.
        QObject panel;
        getOnlineBgPic(&panel, [&](const QList<OnlineBgPic>&) { called = true; });
    }
    ASSERT_TRUE(waitFor([] { return network::Http::client().inFlight() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
