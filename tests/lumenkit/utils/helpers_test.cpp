/*
 * Covers small helpers for text, numbers, lists, click guarding, widget positions and drag
 * scrolling. Most of them hold no state, so their tests pass values in and compare the result. The
 * click guard is different: its clock and last accepted click are shared by the whole process, so
 * its test resets them between scenarios and puts the clock back at the end. The view tests create
 * real widgets, and there showing a widget is what makes a position available or a late scroll
 * view configured.
 */
#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/extentions/rv_extentions.h"
#include "lumenkit/utils/collection_util.h"
#include "lumenkit/utils/ex/num_ex.h"
#include "lumenkit/utils/ex/string_ex.h"
#include "lumenkit/utils/num_util.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/utils/str_util.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(StrUtilTest, IsEmptyOfValuesOfEveryKind)
{
    EXPECT_TRUE(StrUtil::isEmpty(QVariant()));
    EXPECT_TRUE(StrUtil::isEmpty(QVariant::fromValue(nullptr)));
    EXPECT_TRUE(StrUtil::isEmpty(QString("")));
    EXPECT_TRUE(StrUtil::isEmpty(QVariantList{}));
    EXPECT_TRUE(StrUtil::isEmpty(QVariant::fromValue(QSet<int>{})));
    EXPECT_TRUE(StrUtil::isEmpty(QStringList{}));
    // Only missing content counts as empty: text is not trimmed, and the number 0 is a value like
    // any other.
    EXPECT_FALSE(StrUtil::isEmpty(QString(" ")));
    EXPECT_FALSE(StrUtil::isEmpty(0));
    EXPECT_FALSE(StrUtil::isEmpty(QVariantList{1}));
    EXPECT_FALSE(StrUtil::isEmpty(QVariant::fromValue(QSet<int>{1})));
}

TEST(StrUtilTest, DateTimeTexts)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(StrUtil::formatDatetimeYMD(t), "2024-03-05");
    // The default separators differ: the date alone uses "-", while the forms with a time use "/".
    EXPECT_EQ(StrUtil::formatDatetimeYMD(t, "/"), "2024/03/05");
    EXPECT_EQ(StrUtil::formatDatetimeYMDHm(t), "2024/03/05 14:07");
    EXPECT_EQ(StrUtil::formatDatetimeYMDHms(t), "2024/03/05 14:07:09");
    EXPECT_EQ(StrUtil::formatDatetimeYMD(QDate(2024, 1, 9)), "2024-01-09");
    // The year is padded to four digits, so 987 becomes "0987" and the text keeps its fixed width.
    EXPECT_TRUE(StrUtil::formatDatetimeYMD(QDate(987, 6, 1)).startsWith("0987"));
    // The value's own fields, with no conversion: a UTC time stays as it is.
    EXPECT_EQ(StrUtil::formatDatetimeYMDHm(QDateTime(QDate(2024, 12, 31), QTime(23, 59), Qt::UTC)), "2024/12/31 23:59");
}

TEST(StrUtilTest, ConcatStringAndConcatDynamic)
{
    // The separator appears only when both parts have text, so an empty or absent part never
    // leaves a stray "/" at either end.
    EXPECT_EQ(StrUtil::concatString("", std::nullopt, "/"), "");
    EXPECT_EQ(StrUtil::concatString("", QString("b"), "/"), "b");
    EXPECT_EQ(StrUtil::concatString("a", QString(""), "/"), "a");
    EXPECT_EQ(StrUtil::concatString("a", std::nullopt, "/"), "a");
    EXPECT_EQ(StrUtil::concatString("a", QString("b"), "/"), "a/b");

    std::function<std::optional<QString>(const int&)> number = [](const int& n) { return QString::number(n); };
    EXPECT_EQ(StrUtil::concatDynamic(QList<int>{1, 5, 9}, number), QString("159"));
    EXPECT_EQ(StrUtil::concatDynamic(QList<int>{}, number), std::nullopt);
    // Gives nullopt for 0 and a null string for negatives; both add nothing to the result. If no
    // item adds text the whole result is nullopt rather than "", while 0, 3, -1, 4 gives "3" + "4"
    // = "34".
    std::function<std::optional<QString>(const int&)> sparse = [](const int& n) -> std::optional<QString> {
        if (n == 0)
            return std::nullopt;
        return n < 0 ? QString() : QString::number(n);
    };
    EXPECT_EQ(StrUtil::concatDynamic(QList<int>{0, -1, 0}, sparse), std::nullopt);
    EXPECT_EQ(StrUtil::concatDynamic(QList<int>{0, 3, -1, 4}, sparse), QString("34"));
}

TEST(StrUtilTest, UuidAndMd5HaveTheirFixedForms)
{
    // The fixed 4 is the UUID version and the [89ab] its variant. The anchors also rule out the
    // braces that QUuid::toString() adds by default.
    static const QRegularExpression v4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const QString a = StrUtil::uuid();
    EXPECT_TRUE(v4.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, StrUtil::uuid());
    EXPECT_EQ(StrUtil::md5Crypto(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StrUtil::md5Crypto("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Only the length is checked here, so this line does not pin down which byte encoding of
    // non-ASCII text is hashed.
    EXPECT_EQ(StrUtil::md5Crypto(QString::fromUtf8("密码")).size(), 32);
}

TEST(NumberHelpers, RandomIntFormatAndSwap)
{
    // The upper bound is exclusive: the range 1 to 2 holds the single value 1, whatever is drawn.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(NumberUtil::randomInt(1, 2), 1);
    for (int i = 0; i < 200; ++i) {
        const qint64 v = NumberUtil::randomInt(200, 700);
        EXPECT_GE(v, 200);
        EXPECT_LT(v, 700);
    }
    struct Row { double in; const char* out; };
    // At most two decimals are kept and trailing zeros go: 1.256 rounds to "1.26", 2.5 stays
    // "2.5", and 0.004 rounds to 0.00 and shows as "0".
    for (const Row r : {Row{3, "3"}, Row{2.5, "2.5"}, Row{1.256, "1.26"}, Row{0.004, "0"}, Row{-1.5, "-1.5"},
                        Row{12345.678, "12345.68"}, Row{0.1, "0.1"}})
        EXPECT_EQ(NumEx::format(r.in), r.out) << r.in;

    QStringList list{"A", "B", "C", "D"};
    // Despite its name this moves one item: "A" is taken out at index 0 and put in at index 2,
    // giving B C A D. Exchanging the two would give C B A D.
    CollectionUtil::swap(list, 0, 2);
    EXPECT_EQ(list, (QStringList{"B", "C", "A", "D"}));
    list = {"A", "B", "C", "D"};
    CollectionUtil::swap(list, 3, 0);
    EXPECT_EQ(list, (QStringList{"D", "A", "B", "C"}));
}

TEST(NullableHelpers, StringAndListEmptiness)
{
    EXPECT_TRUE(StringEx::isNullOrEmpty(std::optional<QString>()));
    EXPECT_TRUE(StringEx::isNullOrEmpty(QString()));
    EXPECT_TRUE(StringEx::isNotNullOrEmpty(QString("a")));
    const QList<int> empty, one{1};
    // The element type is spelled out because it cannot be deduced from nullptr.
    EXPECT_TRUE(ListEx::isNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(ListEx::isNullOrEmpty(&empty));
    EXPECT_TRUE(ListEx::isNotNullOrEmpty(&one));
}

TEST(MultiClickGuard, FiveHundredMillisecondsAreBlockedAndBlockedClicksDoNotMoveTheClock)
{
    // The clock counts microseconds, so adding 500000 moves it by 500 ms. The guard reads this
    // local by reference, so the clock must be replaced before the test returns.
    qint64 now = 1000000;
    RvMultiClickUtil::setClock([&] { return now; });
    RvMultiClickUtil::reset();
    EXPECT_FALSE(RvMultiClickUtil::isMultiClick());
    now += 500000;
    EXPECT_TRUE(RvMultiClickUtil::isMultiClick()) << "500 ms apart";
    RvMultiClickUtil::reset();
    EXPECT_FALSE(RvMultiClickUtil::isMultiClick());
    now += 501000;
    EXPECT_FALSE(RvMultiClickUtil::isMultiClick()) << "501 ms apart";

    RvMultiClickUtil::reset();
    const qint64 start = now;
    QList<bool> answers;
    // The click at 300 ms is blocked and not remembered, so the one at 600 ms is measured from 0
    // and passes. Had the blocked click been stored, the gap would be 300 ms and steady clicking
    // could stay blocked for good.
    for (qint64 at : {0, 300, 600}) {
        now = start + at * 1000;
        answers << RvMultiClickUtil::isMultiClick();
    }
    EXPECT_EQ(answers, (QList<bool>{false, true, false}));
    // An empty function takes away the lambda that refers to the local, and the reset clears the
    // click times recorded with the fake clock, which later tests would otherwise inherit.
    RvMultiClickUtil::setClock({});
    RvMultiClickUtil::reset();
}

TEST(ViewHelpers, PositionInWindowAndKeyboardTest)
{
    // The limit is strict: an inset of exactly 200 does not yet count as a keyboard.
    EXPECT_FALSE(BuildContextExt::keyboardVisible(200));
    EXPECT_TRUE(BuildContextExt::keyboardVisible(201));

    QWidget window;
    window.resize(300, 200);
    auto* child = new QWidget(&window);
    child->setGeometry(40, 30, 50, 50);
    EXPECT_FALSE(BuildContextExt::position(child).has_value()) << "not laid out yet";
    EXPECT_FALSE(BuildContextExt::position(nullptr).has_value());
    window.show();
    EXPECT_EQ(BuildContextExt::position(child), QPoint(40, 30));
    // The point is given in the child's own coordinates and added to its place in the window: 40 +
    // 5 and 30 + 5.
    EXPECT_EQ(BuildContextExt::position(child, QPoint(5, 5)), QPoint(45, 35));
}

TEST(ViewHelpers, PcScrollConfigMakesScrollViewsDraggableButLeavesEditorsAlone)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* area = new QScrollArea;
    auto* editor = new QPlainTextEdit;
    auto* reorderable = new QListWidget;
    // In such a list a drag already moves items, so drag scrolling would compete for the same
    // gesture; appliesTo must leave it out.
    reorderable->setDragEnabled(true);
    layout->addWidget(area);
    layout->addWidget(editor);
    layout->addWidget(reorderable);
    // Built after the three views are in the layout, because the constructor configures the scroll
    // views it finds at that moment.
    PcScrollConfig config(content);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(PcScrollConfig::appliesTo(reorderable));

    // A scroll view that appears later is configured when first shown.
    config.show();
    auto* later = new QListWidget;
    layout->addWidget(later);
    later->show();
    EXPECT_EQ(later->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}
