// The format panel on screen (offscreen): a box ticked by the mouse, a slider dragged and moved to
// a fractional position, the reset button, the boxes that follow the store after an exclusion,
// the blank-lines text, and a picture of the panel at a side bar's width.
#include "app/pages/my_book/edit_chapter/setting/format_setting_view.h"

#include "app/config/app_context.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_seek_bar.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "app/pages/my_book/edit_chapter/setting/recording_settings_editor.h"
#include "app/my_app.h"
#include "support/cut_off_texts.h"
#include "support/scoped_application_face.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using SliderId = FormatSettingViewState::SliderId;
using FlagId = FormatSettingViewState::FlagId;

class FormatSettingViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        app.settingsEditor = &editor;
        view = std::make_unique<FormatSettingView>(app, QColor(0xFF4CAF50), std::nullopt);
        view->resize(320, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        view.reset();
        RvGlobal::reset();
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    QTemporaryDir prefs;
    AppContext app;
    QStringList log;
    RecordingSettingsEditor editor{log};
    std::unique_ptr<FormatSettingView> view;
};

TEST_F(FormatSettingViewTest, TickingABoxStoresItAndTellsTheEditor)
{
    VnCheckBox* bookQty = view->checkBox(FlagId::ShowBookQty);
    ASSERT_NE(bookQty, nullptr);
    EXPECT_FALSE(bookQty->isChecked());
    click(bookQty);
    EXPECT_TRUE(WriteSpUtil::isShowBookQty());
    EXPECT_TRUE(bookQty->isChecked());
    EXPECT_EQ(log, QStringList{u"runtime"_s});
}

TEST_F(FormatSettingViewTest, DraggingASliderStoresWholeNumbersAndShowsThem)
{
    VnSeekBar* font = view->seekBar(SliderId::FontSize);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->number()->text(), u"16"_s);

    Q_EMIT font->slider()->valueChanged(17.9);
    EXPECT_DOUBLE_EQ(WriteSpUtil::getFontSizeEdit(), 17);
    EXPECT_EQ(font->number()->text(), u"17"_s);
    EXPECT_DOUBLE_EQ(font->slider()->value(), 17);

    // A real drag to the track's end gives the maximum.
    Slider* track = view->seekBar(SliderId::EditorWidth)->slider();
    const int y = track->height() / 2;
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(track->width() / 2, y));
    QTest::mouseMove(track, QPoint(track->width() - 1, y));
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(track->width() - 1, y));
    EXPECT_DOUBLE_EQ(WriteSpUtil::getEditorWidthPercent(), 1.0);
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(track->width() / 2, y));
    QTest::mouseMove(track, QPoint(0, y));
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(0, y));
    EXPECT_DOUBLE_EQ(WriteSpUtil::getEditorWidthPercent(), 0.3);
    EXPECT_EQ(view->seekBar(SliderId::EditorWidth)->number()->text(), u"30%"_s);
    EXPECT_TRUE(log.contains(u"initFormat"_s));
}

TEST_F(FormatSettingViewTest, JustifyUnticksCentreAndIndentAtOnce)
{
    click(view->checkBox(FlagId::ContentCenter));
    EXPECT_TRUE(view->checkBox(FlagId::ContentCenter)->isChecked());
    EXPECT_TRUE(view->checkBox(FlagId::Indent)->isChecked());
    click(view->checkBox(FlagId::Justify));
    EXPECT_TRUE(view->checkBox(FlagId::Justify)->isChecked());
    EXPECT_FALSE(view->checkBox(FlagId::ContentCenter)->isChecked());
    EXPECT_FALSE(view->checkBox(FlagId::Indent)->isChecked());
    click(view->checkBox(FlagId::Indent));
    EXPECT_FALSE(view->checkBox(FlagId::Justify)->isChecked());
}

TEST_F(FormatSettingViewTest, OptionsFeeAndBlankLinesShowTheStore)
{
    EXPECT_TRUE(view->option(1)->isChecked()); // 虚线
    click(view->option(0));
    EXPECT_TRUE(view->option(0)->isChecked());
    EXPECT_FALSE(view->option(1)->isChecked());
    click(view->option(2)); // 高亮段落, selected: selects 高亮行
    EXPECT_TRUE(view->option(3)->isChecked());
    EXPECT_FALSE(view->option(2)->isChecked());

    EXPECT_EQ(view->feeLabel()->text(), u"千字稿费：¥20.00"_s);
    view->state().setFeeText(QString());
    EXPECT_EQ(view->feeLabel()->text(), u"千字稿费：¥20.00"_s);
    EXPECT_EQ(view->targetLabel()->text(), u"章节目标字数：3500"_s);
    EXPECT_EQ(view->blankLinesLabel()->text(), u"段落间无空行"_s);
    view->state().setFormatLines(-1);
    EXPECT_EQ(view->blankLinesLabel()->text(), u"段落间不处理空行"_s);
}

TEST_F(FormatSettingViewTest, theValueRowsShowTheirWholeTextAtThePanelsWidth)
{
    // In the program's own (wider) face, where the lines first wrapped crowded beside their boxes.
    ScopedApplicationFace face(MyApp::kDefaultFontFamily);
    view = std::make_unique<FormatSettingView>(app, QColor(0xFF4CAF50), std::nullopt);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->resize(320, 900);
    view->state().setTargetText(u"3500"_s);
    QTest::qWait(50);
    for (QLabel* label : {view->feeLabel(), view->targetLabel()}) {
        SCOPED_TRACE(label->text().toStdString());
        // On one line: the text's width fits the label.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        // And nothing cut: the label is as tall as its text needs at its width.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
    // A value too long for one line wraps, and its row grows to show every line.
    view->state().setTargetText(u"123456789012345678"_s);
    QTest::qWait(50);
    QLabel* target = view->targetLabel();
    EXPECT_GE(target->height(), target->heightForWidth(target->width()));
}

// In the program's face at the right side bar's default width and wider, every card shown whole
// (tall enough for all of them): no text is cut off, the crowded value rows included.
TEST_F(FormatSettingViewTest, NothingIsCutOffAtTheSideBarsWidths)
{
    ScopedApplicationFace face(MyApp::kDefaultFontFamily);
    view = std::make_unique<FormatSettingView>(app, QColor(0xFF4CAF50), std::nullopt);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    for (const int width : {270, 320, 400}) {
        SCOPED_TRACE(width);
        view->resize(width, 1600);
        QCoreApplication::processEvents();
        EXPECT_EQ(cutOffTexts(view.get()), QStringList());
    }
}

} // namespace
