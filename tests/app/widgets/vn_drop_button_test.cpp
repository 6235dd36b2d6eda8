/*
 * A drop button over a list of years is given a pick and new initial values, then placed in a wide
 * row. The pick is reported and kept until an initial value arrives that differs from the one
 * before; such a change replaces the choice silently.
 */
#include "app/widgets/vn_drop_button.h"

#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VnDropButtonTest, RebuildsKeepTheChoiceUnlessTheInitialValueChanges)
{
    std::vector<int> reported;
    VnDropButton* years = makeVnDropButton<int>(
        {2024, 2025, 2026}, 2026, [](const int& y) { return QString::number(y) + QStringLiteral(" 年"); },
        [&](const int& y) { reported.push_back(y); });
    // The button is created without a parent, so the test has to own it.
    std::unique_ptr<VnDropButton> owned(years);
    EXPECT_EQ(years->currentText(), QStringLiteral("2026 年"));
    EXPECT_EQ(years->count(), 3);

    // The user picks 2024 from the list.
    years->activated(0);
    EXPECT_EQ(reported, std::vector<int>{2024});
    EXPECT_EQ(years->currentValue().toInt(), 2024);

    // The comparison is with the earlier initial value, 2026, not with the chosen 2024; comparing
    // with the choice would undo the user's pick on every rebuild.
    years->setInitialValue(QVariant::fromValue(2026));
    EXPECT_EQ(years->currentValue().toInt(), 2024) << "the same initial value keeps the user's choice";
    years->setInitialValue(QVariant::fromValue(2025));
    EXPECT_EQ(years->currentValue().toInt(), 2025);
    EXPECT_EQ(years->currentText(), QStringLiteral("2025 年"));
    EXPECT_EQ(reported.size(), 1u) << "a rebuild reports nothing";
}

TEST(VnDropButtonTest, AWideRowLeavesTheButtonAsWideAsItsContent)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    VnDropButton* years = makeVnDropButton<int>(
        {2025, 2026}, 2026, [](const int& y) { return QString::number(y) + QStringLiteral(" 年"); }, {});
    layout->addWidget(years);
    row.resize(600, 60);
    row.show();
    EXPECT_EQ(years->width(), years->sizeHint().width()) << "the row's spare width is not given to the button";
    EXPECT_LT(years->width(), 300);
}

} // namespace
