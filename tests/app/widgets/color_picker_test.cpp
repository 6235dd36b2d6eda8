/*
 * Checks colour entry from the hex code up to the whole dialog. Codes are parsed to ARGB values
 * and formatted back; the input field builds on this and reports a colour once the typed text has
 * a valid length, while the HSVA type turns positions in a square or along a bar into components.
 * In the dialog the picker and the code field follow one working colour, which reaches the caller
 * on confirming and is dropped on an outside tap.
 */
#include "app/widgets/color_input.h"
#include "app/widgets/color_picker.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "tests/support/overlay_fixture.h"
#include "tests/support/wait_until.h"

#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ColorCodeTest, ReadsThreeSixOrEightDigitsAndNothingElse)
{
    struct Row {
        const char* text;
        std::optional<QRgb> color;
    };
    // Three digits are doubled and six taken as they are, both with full alpha: 0F0 becomes 00FF00
    // under FF. Eight digits carry their own alpha in front. The leading # may be missing, but a
    // second one makes the code invalid.
    const Row rows[] = {
        {"#0F0", 0xFF00FF00},     {"#00FF00", 0xFF00FF00}, {"#8000FF00", 0x8000FF00},
        {"0f0", 0xFF00FF00},      {"3366cc", 0xFF3366CC},  {"#FFF", 0xFFFFFFFF},
        {"#0F00", std::nullopt},  {"#0F000", std::nullopt}, {"#0F00000", std::nullopt},
        {"", std::nullopt},       {"#", std::nullopt},      {"#GGG", std::nullopt},
        {"#123456789", std::nullopt}, {"##0F0", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ColorCode::parse(QString::fromLatin1(row.text)), row.color);
    }
    EXPECT_EQ(ColorCode::format(0xFF3366CC), QStringLiteral("#FF3366CC"));
    EXPECT_EQ(ColorCode::format(0x0000000A), QStringLiteral("#0000000A")) << "alpha first, zero-padded";
}

class ColorInputTest : public ::testing::Test {
protected:
    // Keys go through the line edit one at a time, so the field reacts to each intermediate text
    // as it does for a user. That matters to the tests below, which look at the lengths in
    // between.
    void type(VnColorPickerInput& input, const QString& keys)
    {
        QLineEdit* edit = input.field()->lineEdit();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, keys);
    }
    // Filled by the callbacks the tests hand to the input, in the order the colours are reported.
    std::vector<QRgb> reported;
};

TEST_F(ColorInputTest, OnlyValidLengthsReportAColourAndLettersTurnUpperCase)
{
    VnColorPickerInput input(0xFF112233, [&](QRgb c) { reported.push_back(c); });
    EXPECT_EQ(input.text(), QStringLiteral("#FF112233"));
    input.field()->lineEdit()->clear();
    // Emptied after the field is cleared, so that the counts below cover typed keys alone.
    reported.clear();

    // One or two digits are no valid length, so nothing is reported yet. The third digit completes
    // 0F0 and gives the first report.
    type(input, QStringLiteral("#0f"));
    EXPECT_TRUE(reported.empty());
    type(input, QStringLiteral("0"));
    EXPECT_EQ(input.text(), QStringLiteral("#0F0"));
    EXPECT_EQ(reported, std::vector<QRgb>{0xFF00FF00});
    type(input, QStringLiteral("0"));   // four digits
    type(input, QStringLiteral("f"));   // five
    EXPECT_EQ(reported.size(), 1u) << "four and five digits change nothing";
    type(input, QStringLiteral("0"));   // six
    // The digits are now 0F00F0, read as red 0F, green 00 and blue F0 with full alpha.
    EXPECT_EQ(reported.back(), 0xFF0F00F0u);
    type(input, QStringLiteral("a"));   // seven
    EXPECT_EQ(reported.size(), 2u) << "seven digits change nothing";
    type(input, QStringLiteral("b"));   // eight
    EXPECT_EQ(input.text(), QStringLiteral("#0F00F0AB"));
    // With eight digits the same leading 0F has become the alpha, and the colour is 00F0AB.
    EXPECT_EQ(reported.back(), 0x0F00F0ABu);
    // The c would be a ninth digit, and z and ! are no hex digits, so all three keys leave the
    // text alone.
    type(input, QStringLiteral("cz!"));
    EXPECT_EQ(input.text(), QStringLiteral("#0F00F0AB")) << "never more than eight hex digits";
}

TEST_F(ColorInputTest, ATypedCodeStaysAsTypedWhenTheSameColourComesBack)
{
    VnColorPickerInput input(0xFF000000, [&](QRgb c) { reported.push_back(c); });
    input.field()->lineEdit()->clear();
    type(input, QStringLiteral("#0F0"));
    // An owner may hand the reported colour straight back. Rewriting the text as #FF00FF00 at that
    // moment would disturb someone still typing, so an equal colour leaves it alone; a different
    // one replaces it in the eight-digit form.
    input.setColor(reported.back());
    EXPECT_EQ(input.text(), QStringLiteral("#0F0"));
    input.setColor(0xFF123456);
    EXPECT_EQ(input.text(), QStringLiteral("#FF123456"));
}

TEST_F(ColorInputTest, ATransparentBlackStartLeavesTheFieldEmpty)
{
    // Zero in all four components is shown as no code at all, both at the start and when set
    // again. Another colour fills the field as usual.
    VnColorPickerInput input(0x00000000, {});
    EXPECT_EQ(input.text(), QString());
    input.setColor(0x00000000);
    EXPECT_EQ(input.text(), QString());
    input.setColor(0x80FF0000);
    EXPECT_EQ(input.text(), QStringLiteral("#80FF0000"));
}

TEST(HsvaColorTest, PositionsMapToComponentsAndBack)
{
    const HsvaColor red = HsvaColor::fromRgba(0xFFFF0000);
    EXPECT_EQ(red.toRgba(), 0xFFFF0000u);
    // A grey has no hue of its own, so the caller passes the one to keep; without it the hue would
    // be lost whenever a colour passes through grey.
    const HsvaColor grey = HsvaColor::fromRgba(0xFF808080, 200);
    EXPECT_EQ(grey.hue, 200) << "a grey keeps the hue it had";
    // Saturation grows to the right and value grows upwards. The point lies left of and below the
    // square, so x is held at 0 and y at 200, which makes both components 0.
    const HsvaColor corner = red.withSaturationValueAt(QPointF(-5, 500), QSizeF(200, 200));
    EXPECT_EQ(corner.saturation, 0);
    EXPECT_EQ(corner.value, 0) << "clamped into the square";
    // Positions along a bar are fractions of its length: 100 of 200 is half of 360 degrees, and 50
    // of 200 is an alpha of 0.25.
    EXPECT_EQ(red.withHueAt(100, 200).hue, 180);
    EXPECT_EQ(red.withAlphaAt(50, 200).alpha, 0.25);
    EXPECT_EQ(red.withSaturationValueAt(QPointF(50, 150), QSizeF(200, 200)).saturationValuePoint(QSizeF(200, 200)),
              QPointF(50, 150));
}

class ColorPickerDialogTest : public OverlayFixture {};

TEST_F(ColorPickerDialogTest, PickerAndCodeFollowEachOtherAndConfirmReportsOnce)
{
    std::vector<QRgb> picked;
    pickColor(0xFF3366CC, [&](QRgb c) { picked.push_back(c); });
    auto* panel = top<ColorPickerPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->codeField()->text(), QStringLiteral("#FF3366CC"));
    EXPECT_EQ(panel->picker()->rgbLabel(), QStringLiteral("R 51   G 102   B 204"));
    saveScreenshot(host.get(), QStringLiteral("color_picker"));

    // A click in the square's top-right corner: full saturation and value of the hue.
    ColorPickerArea* picker = panel->picker();
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->squareRect().topRight());
    const QString code = panel->codeField()->text();
    // The # and eight digits.
    EXPECT_EQ(code.size(), 9);
    EXPECT_TRUE(code.startsWith(QStringLiteral("#FF"))) << qPrintable(code);
    EXPECT_EQ(ColorCode::parse(code), panel->workingColor());

    QLineEdit* edit = panel->codeField()->field()->lineEdit();
    // With everything selected, the first key replaces the old code instead of adding to its eight
    // digits.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("#8000ff00"));
    EXPECT_EQ(panel->workingColor(), 0x8000FF00u);
    EXPECT_EQ(picker->color(), 0x8000FF00u) << "the picker moves to the typed colour";
    EXPECT_EQ(edit->text(), QStringLiteral("#8000FF00"));

    RvMultiClickUtil::reset(); // an earlier test's guarded click must not swallow this one
    tap(panel->confirmButton()->inkWell());
    EXPECT_EQ(overlay->topRoute(), nullptr) << "closed before the caller hears";
    EXPECT_EQ(picked, std::vector<QRgb>{0x8000FF00});
}

TEST_F(ColorPickerDialogTest, AnOutsideTapNeverPicks)
{
    std::vector<QRgb> picked;
    pickColor(0xFF3366CC, [&](QRgb c) { picked.push_back(c); });
    auto* panel = top<ColorPickerPanel>();
    ASSERT_NE(panel, nullptr);
    // A point low on the left of the picker, which changes the working colour first, so that the
    // outside tap has something to discard.
    QTest::mouseClick(panel->picker(), Qt::LeftButton, {}, QPoint(10, 190));
    EXPECT_NE(panel->workingColor(), 0xFF3366CCu);
    clickAt(QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // A zero timer runs on a later turn of the event loop. Waiting for it gives a report queued
    // while closing the chance to arrive before the list is checked.
    bool drained = false;
    QTimer::singleShot(0, [&] { drained = true; });
    ASSERT_TRUE(waitUntil([&] { return drained; }));
    EXPECT_TRUE(picked.empty());
}

} // namespace
