// The create dialog's check: the goal and maximum ranges with their toasts, the defaults, and the
// mottos.
#include "app/pages/com_service/pin_zi/pin_zi_create_room.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The last three fields have defaults because a refused row ends at its toast; they are compared
// for accepted rows alone.
struct CheckCase {
    const char* what;
    PinZiRoomForm form;
    QString toast;          // empty: accepted
    QString mode;
    int goal = 0;
    int maxUsers = 0;
};

TEST(PinZiCreateRoomCheck, RangesAndToasts)
{
    // The form's values stand in the order mode, goal, maximum, password. Both sides of each limit
    // are covered: 200 and 20000 pass while 199 and 20001 fail, 10 and 720 pass while 9 and 721
    // fail, 2 and 50 pass while 1 and 51 fail. Text that is no number is treated differently per
    // field: as a maximum, "x" becomes 2, but as a goal, "1a" is refused. An empty mode means
    // count, while an unknown one gets the minute range, so 800 fails there although it would pass
    // as a word count.
    const QList<CheckCase> cases{
        {"nominal: a count room", {u"count"_s, u"200"_s, u"50"_s, u"123456"_s}, {}, u"count"_s, 200, 50},
        {"nominal: the highest count goal", {u"count"_s, u"20000"_s, u"2"_s, {}}, {}, u"count"_s, 20000, 2},
        {"nominal: a time room", {u"time"_s, u"720"_s, u"10"_s, {}}, {}, u"time"_s, 720, 10},
        {"nominal: no mode counts as count", {{}, u"500"_s, u"3"_s, {}}, {}, u"count"_s, 500, 3},
        {"nominal: an empty maximum is 2", {u"count"_s, u"300"_s, {}, {}}, {}, u"count"_s, 300, 2},
        {"nominal: a maximum that is no number is 2", {u"time"_s, u"10"_s, u"x"_s, {}}, {}, u"time"_s, 10, 2},
        {"robustness: an empty goal", {u"count"_s, {}, u"5"_s, {}}, u"请输入码字目标"_s},
        {"robustness: a goal that is no number", {u"time"_s, u"1a"_s, u"5"_s, {}}, u"请输入码字目标"_s},
        {"robustness: 199 in count mode", {u"count"_s, u"199"_s, u"5"_s, {}}, u"码字目标必须在200～20000字"_s},
        {"robustness: 20001 in count mode", {u"count"_s, u"20001"_s, u"5"_s, {}}, u"码字目标必须在200～20000字"_s},
        {"robustness: 721 in time mode", {u"time"_s, u"721"_s, u"5"_s, {}}, u"码字目标必须在10～720分钟"_s},
        {"robustness: 9 in time mode", {u"time"_s, u"9"_s, u"5"_s, {}}, u"码字目标必须在10～720分钟"_s},
        {"robustness: another mode takes the minute range", {u"other"_s, u"800"_s, u"5"_s, {}},
         u"码字目标必须在10～720分钟"_s},
        {"robustness: a maximum of 1", {u"count"_s, u"300"_s, u"1"_s, {}}, u"最大人数必须在2～50人"_s},
        {"robustness: a maximum of 51", {u"count"_s, u"300"_s, u"51"_s, {}}, u"最大人数必须在2～50人"_s},
        {"robustness: the goal is checked before the maximum", {u"count"_s, u"1"_s, u"1"_s, {}},
         u"码字目标必须在200～20000字"_s},
    };
    for (const CheckCase& c : cases) {
        // Names the row in any failure message, since every row runs through the same lines.
        SCOPED_TRACE(c.what);
        const auto checked = PinZiCreateRoom::check(c.form);
        if (!c.toast.isEmpty()) {
            ASSERT_FALSE(checked.ok());
            EXPECT_EQ(checked.error(), c.toast);
            // A refused result holds an error and no value, so the comparisons below must not run
            // for it.
            continue;
        }
        ASSERT_TRUE(checked.ok()) << checked.error().toStdString();
        EXPECT_EQ(checked->mode, c.mode);
        EXPECT_EQ(checked->goal, c.goal);
        EXPECT_EQ(checked->maxUsers, c.maxUsers);
        EXPECT_EQ(checked->password, c.form.password);
    }
}

// These texts repeat the limits that check enforces; a change to a range has to reach the hint,
// the toast and the table above together.
TEST(PinZiCreateRoomCheck, GoalRowFollowsTheMode)
{
    EXPECT_EQ(PinZiCreateRoom::goalTitle(u"count"_s), u"拼字目标(字)"_s);
    EXPECT_EQ(PinZiCreateRoom::goalHint(u"count"_s), u"200～20000字"_s);
    EXPECT_EQ(PinZiCreateRoom::goalTitle(u"time"_s), u"拼字目标(分钟)"_s);
    EXPECT_EQ(PinZiCreateRoom::goalHint(u"time"_s), u"10～720分钟"_s);
}

TEST(PinZiCreateRoomCheck, TwentyMottosChosenAmongAll)
{
    ASSERT_EQ(PinZiCreateRoom::mottos().size(), 20);
    EXPECT_EQ(PinZiCreateRoom::mottos().first(), u"挑战极限，突破自我"_s);
    EXPECT_EQ(PinZiCreateRoom::mottos().last(), u"万丈高楼起于一字"_s);
    // The fixed seed makes the draws the same on each run, so the test cannot fail by chance.
    QRandomGenerator random(7);
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(PinZiCreateRoom::pickMotto(random));
    // With 2000 draws over 20 mottos each should come up about 100 times. Because a set drops
    // duplicates, 20 entries also show that no two mottos share a text.
    EXPECT_EQ(seen.size(), 20);
}

} // namespace
