// The writing rooms' rule-bound texts: the chat time label by day, the goal with "无限", the tile
// and members lines, the invitation with and without a password, and the rules text.
#include "app/pages/com_service/pin_zi/pin_zi_texts.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The current time is passed in beside the timestamp, so the choice between a bare time and a
// dated label never depends on when the test runs.
TEST(PinZiTexts, ChatTimeLabelByDay)
{
    // Built without a zone, so it is local time, as are the `now` values, and the same labels are
    // expected wherever the test runs. The 30 seconds must not show: 09:05:30 gives 09:05.
    const QDateTime sent(QDate(2026, 3, 7), QTime(9, 5, 30));
    const qint64 seconds = sent.toSecsSinceEpoch();
    struct Case {
        const char* what;
        QDateTime now;
        QString label;
    } cases[] = {
        {"nominal: the same day shows the time only", QDateTime(QDate(2026, 3, 7), QTime(23, 59)), u"09:05"_s},
        {"nominal: the next day shows the date", QDateTime(QDate(2026, 3, 8), QTime(0, 1)), u"03月07日 09:05"_s},
        {"edge: the same day of another year shows the date", QDateTime(QDate(2025, 3, 7), QTime(9, 0)),
         u"03月07日 09:05"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PinZiTexts::formatTimestamp(seconds, c.now), c.label);
    }
    // Month 12 and day 25 need no padding, unlike 03 and 07 above, and 18:30 pins the 24-hour
    // clock.
    EXPECT_EQ(PinZiTexts::formatTimestamp(QDateTime(QDate(2026, 12, 25), QTime(18, 30)).toSecsSinceEpoch(),
                                          QDateTime(QDate(2026, 12, 26), QTime(8, 0))),
              u"12月25日 18:30"_s);
}

TEST(PinZiTexts, GoalsAndCounts)
{
    // A goal of 0 means no limit here, and the flag still picks the unit: false counts characters,
    // true counts minutes.
    EXPECT_EQ(PinZiTexts::goalText(0, false), u"无限字"_s);
    EXPECT_EQ(PinZiTexts::goalText(0, true), u"无限分钟"_s);
    EXPECT_EQ(PinZiTexts::goalText(500, false), u"500字"_s);
    EXPECT_EQ(PinZiTexts::goalText(30, true), u"30分钟"_s);
    EXPECT_EQ(PinZiTexts::tileGoalText(0, false), u"拼字目标：0字"_s) << "a tile shows the number as it is";
    EXPECT_EQ(PinZiTexts::tileGoalText(45, true), u"拼字目标：45分钟"_s);
    EXPECT_EQ(PinZiTexts::tileUsersText(1, 3, 10), u"在线 1 / 3 / 10 人"_s);
    // The argument order differs from tileUsersText: there the online count comes first (1, then 3
    // of 10), here it is third, after members and limit.
    EXPECT_EQ(PinZiTexts::membersText(3, 10, 2, 1), u"房间成员：3/10人，2人在线，1人已准备"_s);
}

TEST(PinZiTexts, Invitation)
{
    // A password is passed but the flag is false, so it must stay out of the text: the flag
    // decides, not whether the password is empty.
    EXPECT_EQ(PinZiTexts::invitation(u"小明"_s, u"小明的拼字房间"_s, false, u"123456"_s),
              u"小明 邀请你来Pennova拼字啦～ 房间名字：小明的拼字房间"_s);
    EXPECT_EQ(PinZiTexts::invitation(u"小明"_s, u"房"_s, true, u"123456"_s),
              u"小明 邀请你来Pennova拼字啦～ 房间名字：房，房间密码：123456"_s);
    // With the flag set, an empty password still leaves its label, followed by nothing.
    EXPECT_EQ(PinZiTexts::invitation(u"小明"_s, u"房"_s, true, QString()),
              u"小明 邀请你来Pennova拼字啦～ 房间名字：房，房间密码："_s);
}

TEST(PinZiTexts, Rules)
{
    const QString rules = PinZiTexts::rules();
    EXPECT_TRUE(rules.startsWith(u"Pennova拼字分为两种模式：\n(1) 拼字数"_s));
    EXPECT_TRUE(rules.contains(u"谁码的字多，谁胜利\n\n其他规则：\n1. 最少需要 2 人"_s)) << "an empty line after the modes";
    EXPECT_TRUE(rules.endsWith(u"8. 拼字只为激励自己码字，没有任何奖惩机制\n"_s));
    // One heading, two modes, the empty line, the second heading and eight rules: 1 + 2 + 1 + 1 +
    // 8 = 13 line ends.
    EXPECT_EQ(rules.count(u'\n'), 13);
}

} // namespace
