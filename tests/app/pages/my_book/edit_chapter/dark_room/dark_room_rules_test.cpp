// The dark room's rules with counters the test sets: what "开始" accepts and starts with, the
// progress in all three modes (whole minutes shown, exact minutes judged), the percent and the
// judge's trigger rule.
#include "app/pages/my_book/edit_chapter/dark_room/dark_room_rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DarkRoomRulesTest : public ::testing::Test {
protected:
    DarkRoomRules rules{{[this] { return visit; }, [this] { return stay; }, [this] { return active; }}};
    qint64 visit = 0;
    qint64 stay = 0;
    qint64 active = 0;
};

TEST_F(DarkRoomRulesTest, StartAcceptsTheModesRangeAndRefusesTheRest)
{
    visit = 120;
    stay = 5000;
    active = 7000;
    struct Row {
        QString mode, typed;
        QString refused; // empty: accepted
        qint64 mode_, start, target;
        QString unit;
    };
    const Row rows[] = {
        {u"0"_s, u""_s, u"请输入目标字数"_s},
        {u"0"_s, u"0"_s, u"请输入目标字数"_s},
        {u"0"_s, u"abc"_s, u"请输入目标字数"_s},
        {u"0"_s, u"9"_s, u"目标字数需要在 10 ～ 20000 之间"_s},
        {u"0"_s, u"20001"_s, u"目标字数需要在 10 ～ 20000 之间"_s},
        {u"0"_s, u"10"_s, {}, 0, 120, 10, u"字"_s},
        {u"0"_s, u"20000"_s, {}, 0, 120, 20000, u"字"_s},
        {u"1"_s, u""_s, u"请输入目标停留时长"_s},
        {u"1"_s, u"361"_s, u"目标停留时长需要在 1 ～ 360 之间"_s},
        {u"1"_s, u"1"_s, {}, 1, 5000, 1, u"分钟"_s},
        {u"1"_s, u"360"_s, {}, 1, 5000, 360, u"分钟"_s},
        {u"2"_s, u"0"_s, u"请输入目标活跃时长"_s},
        {u"2"_s, u"400"_s, u"目标活跃时长需要在 1 ～ 360 之间"_s},
        {u"2"_s, u"30"_s, {}, 2, 7000, 30, u"分钟"_s},
        // No radio value: the word target.
        {QString(), u"9"_s, u"目标字数需要在 10 ～ 20000 之间"_s},
        {QString(), u"100"_s, {}, 0, 120, 100, u"字"_s},
        {u"0"_s, u"-5"_s, u"目标字数需要在 10 ～ 20000 之间"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.mode + u" "_s + row.typed).toStdString());
        const auto started = rules.start(row.mode, row.typed);
        if (!row.refused.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<QString>(started));
            EXPECT_EQ(std::get<QString>(started), row.refused);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<DarkRoomTarget>(started));
        const DarkRoomTarget& room = std::get<DarkRoomTarget>(started);
        EXPECT_EQ(room.mode, row.mode_);
        EXPECT_EQ(room.start, row.start);
        EXPECT_EQ(room.target, row.target);
        EXPECT_EQ(room.unit, row.unit);
    }
}

TEST_F(DarkRoomRulesTest, TargetFieldAndModeNamesFollowTheMode)
{
    EXPECT_EQ(DarkRoomRules::targetField(0).hint, u"10 ～ 20000"_s);
    EXPECT_EQ(DarkRoomRules::targetField(0).cap, 20000);
    EXPECT_EQ(DarkRoomRules::targetField(0).unit, u"字"_s);
    for (qint64 mode : {1, 2}) {
        EXPECT_EQ(DarkRoomRules::targetField(mode).hint, u"1 ～ 360"_s);
        EXPECT_EQ(DarkRoomRules::targetField(mode).cap, 360);
        EXPECT_EQ(DarkRoomRules::targetField(mode).unit, u"分钟"_s);
    }
    EXPECT_EQ(DarkRoomRules::modeName(0), u"码字字数"_s);
    EXPECT_EQ(DarkRoomRules::modeName(1), u"停留时长"_s);
    EXPECT_EQ(DarkRoomRules::modeName(2), u"活跃时长"_s);
    EXPECT_TRUE(DarkRoomRules::modeName(3).isEmpty());
}

TEST_F(DarkRoomRulesTest, ProgressShowsWholeMinutesAndCompletionCountsExactOnes)
{
    struct Row {
        const char* what;
        DarkRoomTarget room;
        qint64 visit, stay, active;
        qint64 value;
        QString text;
        bool complete;
        double percent;
    };
    const Row rows[] = {
        {"words short", {0, 100, 30, u"字"_s}, 112, 0, 0, 12, u"12 / 30"_s, false, 40},
        {"words reached", {0, 100, 30, u"字"_s}, 130, 0, 0, 30, u"30 / 30"_s, true, 100},
        {"words beyond", {0, 100, 30, u"字"_s}, 160, 0, 0, 60, u"60 / 30"_s, true, 200},
        {"stay 59 s of one minute", {1, 0, 1, u"分钟"_s}, 0, 59000, 0, 0, u"0 / 1"_s, false, 0},
        {"stay 60 s of one minute", {1, 0, 1, u"分钟"_s}, 0, 60000, 0, 1, u"1 / 1"_s, true, 100},
        {"stay from a later start", {1, 30000, 2, u"分钟"_s}, 0, 120000, 0, 1, u"1 / 2"_s, false, 50},
        {"active 12 of 30 minutes", {2, 0, 30, u"分钟"_s}, 0, 0, 12 * 60000 + 59000, 12, u"12 / 30"_s, false, 40},
        {"active 1.5 of 2 minutes shows 1", {2, 0, 2, u"分钟"_s}, 0, 0, 90000, 1, u"1 / 2"_s, false, 50},
        {"unknown mode", {5, 0, 10, QString()}, 50, 50, 50, 0, QString(), false, 0},
        {"no target", {0, 0, 0, QString()}, 50, 0, 0, 50, u"50 / 0"_s, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        visit = row.visit;
        stay = row.stay;
        active = row.active;
        EXPECT_EQ(rules.progressValue(row.room), row.value);
        EXPECT_EQ(rules.progressText(row.room), row.text);
        EXPECT_EQ(rules.isComplete(row.room), row.complete);
        EXPECT_DOUBLE_EQ(rules.percent(row.room), row.percent);
    }
}

TEST_F(DarkRoomRulesTest, TheJudgeClosesOnlyAtTheModesTriggerWhileOnAndReached)
{
    const DarkRoomTarget words{0, 0, 10, u"字"_s};
    visit = 10;
    EXPECT_TRUE(rules.shouldClose(words, 0, true));
    EXPECT_FALSE(rules.shouldClose(words, 1, true)) << "a tick does not judge a word target";
    EXPECT_FALSE(rules.shouldClose(words, 2, true));
    EXPECT_FALSE(rules.shouldClose(words, 0, false)) << "nothing to close while off";
    visit = 9;
    EXPECT_FALSE(rules.shouldClose(words, 0, true));

    const DarkRoomTarget stayRoom{1, 0, 1, u"分钟"_s};
    stay = 60000;
    EXPECT_TRUE(rules.shouldClose(stayRoom, 1, true));
    EXPECT_FALSE(rules.shouldClose(stayRoom, 0, true));
    const DarkRoomTarget activeRoom{2, 0, 1, u"分钟"_s};
    active = 60000;
    EXPECT_TRUE(rules.shouldClose(activeRoom, 2, true));
    EXPECT_FALSE(rules.shouldClose(activeRoom, 1, true));
}

} // namespace
