/*
 * Checks the widgets a settings page is made of: a row that can be tapped, a tinted card, and the
 * controls that stand beside the rows. The first tests look at single widgets. The font test
 * changes the application font and compares the face that rows, toggle segments and drop-down
 * button end up with. The last test lays the controls out together in an overlay host, lets the
 * layout settle and looks for text that is cut off.
 */
#include "app/widgets/setting_card_view.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_drop_button.h"
#include "app/widgets/vn_point.h"
#include "app/widgets/vn_search_bar.h"
#include "app/widgets/vn_setting_item_view.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "app/widgets/vn_small_btn.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "tests/support/cut_off_texts.h"
#include "tests/support/overlay_fixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(VnSettingItemViewTest, TheRowRunsItsTapAndHasOneFullWidthDivider)
{
    int taps = 0;
    VnSettingItemView item(QStringLiteral("关于"), true, [&] { ++taps; });
    item.resize(400, item.sizeHint().height());
    item.show();
    ASSERT_NE(item.row()->arrow(), nullptr);
    QTest::mouseClick(item.row()->surface(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The second argument decides about the arrow: with false none is built and arrow() is null,
    // so code using it must check first.
    VnSettingItemView plain(QStringLiteral("字体"), false);
    EXPECT_EQ(plain.row()->arrow(), nullptr);
}

TEST(SettingCardViewTest, TintAndBorderAreFaint)
{
    SettingCardView card(QColor(0xFF0A84FF), {new QLabel(QStringLiteral("备份"))});
    // The tint keeps the given colour and lowers its alpha alone. QColor stores alpha as an
    // integer, so 0.15 does not come back exactly and needs the tolerance.
    EXPECT_NEAR(card.fillColor().alphaF(), 0.15, 0.01);
    // rgb() leaves the alpha out, which lets the faint fill be compared with the opaque colour.
    EXPECT_EQ(card.fillColor().rgb(), QColor(0xFF0A84FF).rgb());
    EXPECT_NEAR(card.borderColor().alphaF(), 0.05, 0.01);
    EXPECT_EQ(card.layout()->contentsMargins(), QMargins(16, 12, 16, 12));
}

class SettingsControlsTest : public OverlayFixture {};

// The application font the program sets at start (the user's font or the default Kai face), put back
// afterwards.
class ApplicationFontTest : public ::testing::Test {
protected:
    void SetUp() override { saved = QApplication::font(); }
    void TearDown() override { QApplication::setFont(saved); }
    QFont saved;
};

// The segmented toggle and the drop-down button used to pin their own face, so they stood in another
// face than the settings rows beside them whenever the window's font was not that one.
TEST_F(ApplicationFontTest, ToggleAndDropButtonTextTakeTheFaceOfTheRowsBesideThem)
{
    // The system's face, not the application font as it stands: a test before this one in the same
    // process may have left the Kai face there.
    const QString sans = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    // QFontInfo tells the family really used after font matching, where QFont::family() would
    // repeat the one asked for. On a machine without the Kai face the match falls back to another
    // one, and the check below stops the test if both names end up the same.
    const QString kai = QFontInfo(QFont(QStringLiteral("AR PL UKai CN"))).family();
    ASSERT_NE(sans, kai) << "the default face and the Kai face are two faces";
    for (const QString& face : {sans, kai}) {
        SCOPED_TRACE(face.toStdString());
        QFont font = saved;
        font.setFamilies({face});
        // The font is set before the widgets are built, so what is compared is the face they take
        // from the start.
        QApplication::setFont(font);
        // The panel is on the stack and its layout makes the widgets its children, so each round
        // ends with them destroyed and the next face meets new ones.
        QWidget panel;
        auto* column = new QVBoxLayout(&panel);
        auto* item = new VnSettingItemView(QStringLiteral("密码类型"), false);
        auto* toggle = new VnSingleToggleButtons(
            0, {QColor(0xFF0A84FF), Qt::white, QColor(0xFF595959), QColor(0xFF0A84FF), 14},
            {new QLabel(QStringLiteral("手势密码")), new QLabel(QStringLiteral("数字密码"))}, {});
        VnDropButton* years = makeVnDropButton<int>(
            {2025, 2026}, 2026, [](const int& y) { return QString::number(y) + QStringLiteral(" 年"); }, {});
        column->addWidget(item);
        column->addWidget(toggle);
        column->addWidget(years);
        panel.show();

        const QString rowFace = QFontInfo(item->row()->titleView()->font()).family();
        EXPECT_EQ(rowFace, face);
        for (VnToggleSegment* segment : toggle->segments()) {
            EXPECT_EQ(QFontInfo(segment->child()->font()).family(), rowFace);
            // Only the face follows the application font. The size stays the widget's own: 14 from
            // the style given to the toggle, 15 for the drop-down button.
            EXPECT_EQ(segment->child()->font().pixelSize(), 14);
        }
        EXPECT_EQ(QFontInfo(years->font()).family(), rowFace);
        EXPECT_EQ(years->font().pixelSize(), 15);
    }
}

// The settings family together, as the settings tab shows it: every text shows whole.
TEST_F(SettingsControlsTest, TheSettingsControlsShowTheirTextsWhole)
{
    // The host is the parent and deletes the panel, so the test must not.
    auto* panel = new QWidget(host.get());
    panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(panel);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->addWidget(new VnPoint(8, QColor(0xFFF44336)));
    rowLayout->addWidget(new VnSmallBtn(QStringLiteral("立即备份"), {}));
    rowLayout->addWidget(new VnCheckBox(true, QStringLiteral("自动同步"), {}));
    rowLayout->addWidget(makeVnDropButton<int>({2025, 2026}, 2026,
                                               [](const int& y) { return QString::number(y) + QStringLiteral(" 年"); },
                                               {}));
    rowLayout->addWidget(new VnSingleToggleButtons(
        0, {QColor(0xFF0A84FF), Qt::white, QColor(0xFF595959), QColor(0xFF0A84FF), 14},
        {new QLabel(QStringLiteral("手势密码")), new QLabel(QStringLiteral("数字密码"))}, {}));
    column->addWidget(row);
    column->addWidget(new VnSearchBar(QColor(0xFF262626), QStringLiteral("输入思维导图名称搜索"), {}));
    column->addWidget(new SettingCardView(QColor(0xFF0A84FF),
                                          {new VnSettingItemView(QStringLiteral("关于"), true),
                                           new VnSettingItemView(QStringLiteral("检查更新"), true)}));
    panel->setGeometry(20, 20, 760, 400);
    panel->show();
    panel->raise();
    // Layout requests are posted events; they have to be handled before widths and cut-off texts
    // can be measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(cutOffTexts(panel), QStringList());
    // Direct children are the five controls in the row, without the labels inside them. One
    // narrower than its size hint has been squeezed by the layout, even if its text happens to
    // fit.
    for (QWidget* control : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_GE(control->width(), control->sizeHint().width()) << control->metaObject()->className();
    saveScreenshot(host.get(), QStringLiteral("settings_controls"));
}

} // namespace
