/*
 * Holds the logic of the typesetting panel: two tables describe the sliders and the flags, and the
 * setters write a new value to its store, then redraw the panel and tell the editor what to
 * update. Slider values and the highlight colour are also held in memory, while values such as the
 * line type, fee and target are read from the store at each call. What follows a change is a list
 * of steps that run() carries out in order. The panel works without an editor; the steps meant for
 * one are then skipped.
 */
#include "app/pages/my_book/edit_chapter/setting/format_setting_view_state.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/edit_chapter/setting/panel_store.h"
#include "app/pages/my_book/edit_chapter/setting/settings_panel_editor.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"

namespace format_setting_view_state {

using Status = platform::Status;
using SliderId = FormatSettingViewState::SliderId;

// Plain function pointers are enough, as each slider's value is read and written as a double by
// static functions.
struct SliderStore {
    double (*get)();
    Status (*set)(double);
};

// Maps a slider to its getter and setter. A new slider needs a case here as well as a row in
// sliders(), since running past the switch is undefined behaviour.
SliderStore storeOf(SliderId id)
{
    switch (id) {
    case SliderId::FontSize: return {&WriteSpUtil::getFontSizeEdit, &WriteSpUtil::setFontSizeEdit};
    case SliderId::LineSpacing: return {&WriteSpUtil::getLineSpacing, &WriteSpUtil::setLineSpacing};
    case SliderId::CharSpacing: return {&WriteSpUtil::getCharSpacing, &WriteSpUtil::setCharSpacing};
    case SliderId::LeftPadding:
        return {&WriteSpUtil::getPaddingHorizontalLeftEdit, &WriteSpUtil::setPaddingHorizontalLeftEdit};
    case SliderId::RightPadding:
        return {&WriteSpUtil::getPaddingHorizontalRightEdit, &WriteSpUtil::setPaddingHorizontalRightEdit};
    case SliderId::EditorWidth: return {&WriteSpUtil::getEditorWidthPercent, &WriteSpUtil::setEditorWidthPercent};
    case SliderId::AutoScroll:
        return {&WriteSpUtil::getEditorAutoScrollPercent, &WriteSpUtil::setEditorAutoScrollPercent};
    case SliderId::InfoFontSize: return {&WriteSpUtil::getFontSizeInfo, &WriteSpUtil::setFontSizeInfo};
    case SliderId::GapLineOpacity: return {&WriteSpUtil::getGapLineOpacity, &WriteSpUtil::setGapLineOpacity};
    }
    Q_UNREACHABLE();
}

} // namespace format_setting_view_state

using namespace format_setting_view_state;

// The rows must stand in the order of the SliderId values, because setting() and _sliders are
// indexed by int(id). The ranges are in shown units: the editor width runs from 30 to 100 here and
// from 0.3 to 1 in the store.
const QList<FormatSettingViewState::SliderSetting>& FormatSettingViewState::sliders()
{
    static const QList<SliderSetting> list{
        {SliderId::FontSize, QStringLiteral("字体大小"), 12, 60, 18, false},
        {SliderId::LineSpacing, QStringLiteral("行间距"), 0, 25, 4, false},
        {SliderId::CharSpacing, QStringLiteral("字间距"), 0, 10, 2, false},
        {SliderId::LeftPadding, QStringLiteral("左边距"), 0, 100, 20, false},
        {SliderId::RightPadding, QStringLiteral("右边距"), 0, 100, 20, false},
        {SliderId::EditorWidth, QStringLiteral("编辑区域宽度"), 30, 100, 100, true},
        {SliderId::AutoScroll, QStringLiteral("光标下方自动滚动高度"), 0, 95, 50, true},
        {SliderId::InfoFontSize, QStringLiteral("实时数据字体大小"), 10, 30, 12, false},
        {SliderId::GapLineOpacity, QStringLiteral("横格线不透明度"), 10, 100, 35, true},
    };
    return list;
}

const FormatSettingViewState::SliderSetting& FormatSettingViewState::setting(SliderId id) { return sliders()[int(id)]; }

// The rows must follow the order of FlagId, as setting() uses the id as an index. The last entry
// of a row lists what is done after the flag is stored, in that order; an empty list means that
// storing it is all that happens.
const QList<FormatSettingViewState::FlagSetting>& FormatSettingViewState::flags()
{
    const QList<Step> runtime{Step::Rebuild, Step::RuntimeData};
    static const QList<FlagSetting> list{
        {FlagId::Indent, QStringLiteral("段首缩进2格"), &WriteSpUtil::isFormatIndent, &WriteSpUtil::setFormatIndent,
         {Step::Rebuild}},
        {FlagId::RemoveSpace, QStringLiteral("删除所有空格"), &WriteSpUtil::isAutoRemoveSpace,
         &WriteSpUtil::setAutoRemoveSpace, {}},
        {FlagId::ChEnSpace, QStringLiteral("中英文之间插入空格"), &WriteSpUtil::isAutoChEnSpace,
         &WriteSpUtil::setAutoChEnSpace, {}},
        {FlagId::ShowBookQty, QStringLiteral("全书字数"), &WriteSpUtil::isShowBookQty, &WriteSpUtil::setShowBookQty,
         runtime},
        {FlagId::ShowCurChapterQty, QStringLiteral("本文字数"), &WriteSpUtil::isShowCurChapterQty,
         &WriteSpUtil::setShowCurChapterQty, runtime},
        {FlagId::ShowCurTimeQty, QStringLiteral("本次字数"), &WriteSpUtil::isShowCurTimeQty,
         &WriteSpUtil::setShowCurTimeQty, runtime},
        {FlagId::ShowTodayQty, QStringLiteral("今日字数"), &WriteSpUtil::isShowTodayQty, &WriteSpUtil::setShowTodayQty,
         runtime},
        {FlagId::ShowStopDuration, QStringLiteral("停留时长"), &WriteSpUtil::isShowStopDuration,
         &WriteSpUtil::setShowStopDuration, runtime},
        {FlagId::ShowActiveDuration, QStringLiteral("活跃时长"), &WriteSpUtil::isShowActiveDuration,
         &WriteSpUtil::setShowActiveDuration, runtime},
        {FlagId::ShowIdleDuration, QStringLiteral("空闲时长"), &WriteSpUtil::isShowIdleDuration,
         &WriteSpUtil::setShowIdleDuration, runtime},
        {FlagId::ShowSysTime, QStringLiteral("系统时间"), &WriteSpUtil::isShowSysTime, &WriteSpUtil::setShowSysTime,
         runtime},
        {FlagId::ShowSpeed, QStringLiteral("码字速度"), &WriteSpUtil::isShowSpeed, &WriteSpUtil::setShowSpeed, runtime},
        {FlagId::SpeedHour, QStringLiteral("速度按小时显示"), &WriteSpUtil::isSpeedHour, &WriteSpUtil::setSpeedHour,
         runtime},
        {FlagId::ShowFee, QStringLiteral("预估稿费"), &WriteSpUtil::isShowFee, &WriteSpUtil::setShowFee, runtime},
        {FlagId::ShowProgress, QStringLiteral("码字进度"), &WriteSpUtil::isShowProgress, &WriteSpUtil::setShowProgress,
         runtime},
        {FlagId::HideTitle, QStringLiteral("隐藏章节标题"), &WriteSpUtil::getHideTitle, &WriteSpUtil::setHideTitle,
         {Step::InitFormat}},
        {FlagId::TitleCenter, QStringLiteral("标题居中"), &WriteSpUtil::getTitleGravityCenter,
         &WriteSpUtil::setTitleGravityCenter, {Step::InitFormat}},
        {FlagId::ContentCenter, QStringLiteral("正文居中"), &WriteSpUtil::getContentGravityCenter,
         &WriteSpUtil::setContentGravityCenter, {Step::InitFormat, Step::Rebuild}},
        {FlagId::Bold, QStringLiteral("加粗显示"), &WriteSpUtil::isBoldText, &WriteSpUtil::setBoldText,
         {Step::Rebuild, Step::InitFormat}},
        {FlagId::Justify, QStringLiteral("正文两端对齐"), &WriteSpUtil::getContentGravityJustify,
         &WriteSpUtil::setContentGravityJustify, {Step::InitFormat, Step::Rebuild}},
        {FlagId::HighlightTalk, QStringLiteral("对话内容高亮显示"), &WriteSpUtil::isHighLightJuHao,
         &WriteSpUtil::setHighLightJuHao, {Step::Rebuild, Step::BiaoJi}},
        {FlagId::GridLine, QStringLiteral("显示横格线"), &WriteSpUtil::getGridLineEnable,
         &WriteSpUtil::setGridLineEnable, {Step::InitFormat}},
    };
    return list;
}

const FormatSettingViewState::FlagSetting& FormatSettingViewState::setting(FlagId id) { return flags()[int(id)]; }

// A negative number means that blank lines are left as they are: -1 gives "段落间不处理空行", 0 gives
// "段落间无空行" and 2 gives "段落间空 2 行".
QString FormatSettingViewState::blankLinesText(qint64 lines)
{
    const QString middle = lines < 0    ? QStringLiteral("不处理空")
                           : lines == 0 ? QStringLiteral("无空")
                                        : QStringLiteral("空 ") + QString::number(lines) + u' ';
    return QStringLiteral("段落间") + middle + QStringLiteral("行");
}

FormatSettingViewState::FormatSettingViewState(AppContext& app, std::function<void()> rebuild)
    : _app(app), _rebuild(std::move(rebuild))
{
    // Reading in table order puts each value at the index int(id), which sliderValue() and
    // setSlider() rely on.
    for (const SliderSetting& s : sliders())
        _sliders.append(storeOf(s.id).get());
    // If the stored text yields no colour, the theme's light colour is used.
    _talkColor = Tools::hexToColorOrNull(WriteSpUtil::getHighlightTalkColor())
                     .value_or(QColor::fromRgba(ThemeUtils::getLightColor()));
}

// Percentages are held as fractions and shown as whole numbers: a held 0.35 comes out as 35.
double FormatSettingViewState::sliderValue(SliderId id) const
{
    const double held = _sliders[int(id)];
    return setting(id).percent ? held * 100 : held;
}

// Takes the value in shown units, so 35 on a percentage slider is stored as 0.35, while 18 for the
// font size stays 18.
void FormatSettingViewState::setSlider(SliderId id, double shown)
{
    const double value = setting(id).percent ? shown / 100 : shown;
    panel_store::stored(storeOf(id).set(value));
    // The held value has to change before rebuild(), because the panel reads it back through
    // sliderValue() and would otherwise set the bar to the old position.
    _sliders[int(id)] = value;
    rebuild();
    if (SettingsPanelEditor* editor = _app.settingsEditor) {
        // The size of the live data text has its own update; the other sliders change the editor's
        // format.
        if (id == SliderId::InfoFontSize)
            editor->updateInfoFontSize(true);
        else
            editor->initFormat(true);
    }
}

void FormatSettingViewState::setFlag(FlagId id, bool value)
{
    const FlagSetting& s = setting(id);
    panel_store::stored(s.set(value));
    run(s.after);
}

qint64 FormatSettingViewState::gapLineType() const { return WriteSpUtil::getGapLineType(); }

void FormatSettingViewState::setGapLineType(qint64 type)
{
    // gapLineType() reads the store each time, so the setter has to come before the Rebuild step
    // that shows the new choice.
    panel_store::stored(WriteSpUtil::setGapLineType(type));
    run({Step::Rebuild, Step::InitFormat});
}

bool FormatSettingViewState::attentionLine() const { return WriteSpUtil::getAttentionLine(); }

// There is no value to pass: the stored flag is read and written back inverted.
void FormatSettingViewState::toggleAttentionLine()
{
    panel_store::stored(WriteSpUtil::setAttentionLine(!attentionLine()));
    run({Step::Rebuild, Step::InitFormat});
}

qint64 FormatSettingViewState::formatLines() const { return _app.settings.formatLines(); }

void FormatSettingViewState::setFormatLines(qint64 lines)
{
    // The held value is what the Enter key and one-key typesetting read; its store is not waited for.
    panel_store::stored(_app.settings.setFormatLines(lines));
    rebuild();
}

void FormatSettingViewState::setTalkColor(const QColor& color)
{
    // The panel shows the new colour from the held copy at once. The editor's marks are updated
    // only after the setter has been called.
    _talkColor = color;
    rebuild();
    panel_store::stored(WriteSpUtil::setHighlightTalkColor(color.rgba()));
    run({Step::BiaoJi});
}

double FormatSettingViewState::feePrice() const { return WriteSpUtil::getFeePrice(); }

// Spaces around the number are dropped, so " 12.5 " is stored as 12.5. Empty text or text that is
// not a number stores kDefaultFee instead of leaving the old fee.
void FormatSettingViewState::setFeeText(const QString& text)
{
    bool ok = false;
    const double fee = text.trimmed().toDouble(&ok);
    panel_store::stored(WriteSpUtil::setFeePrice(ok ? fee : kDefaultFee));
    run({Step::Rebuild, Step::RuntimeData});
}

qint64 FormatSettingViewState::targetQty() const { return WriteSpUtil::getChapterTargetQty(); }

// Only whole numbers count: "3000" is stored as 3000, while empty text, "3.5" or a number too
// large for 64 bits stores kDefaultTarget.
void FormatSettingViewState::setTargetText(const QString& text)
{
    bool ok = false;
    const qint64 target = text.trimmed().toLongLong(&ok);
    panel_store::stored(WriteSpUtil::setChapterTargetQty(ok ? target : kDefaultTarget));
    run({Step::Rebuild, Step::RuntimeData});
}

// Runs the steps in the order given. Rebuild concerns the panel alone and is handled before the
// editor is looked up, so the panel is redrawn even when no editor is there.
void FormatSettingViewState::run(const QList<Step>& steps)
{
    for (Step step : steps) {
        if (step == Step::Rebuild) {
            rebuild();
            continue;
        }
        SettingsPanelEditor* editor = _app.settingsEditor;
        // Only this step is skipped; a Rebuild later in the list must still run.
        if (!editor)
            continue;
        switch (step) {
        case Step::InitFormat: editor->initFormat(true); break;
        case Step::RuntimeData: editor->updateRuntimeDataVisible(true); break;
        case Step::BiaoJi: editor->updateBiaoJi(true); break;
        // Already handled above; the case is here so that the switch names this step too.
        case Step::Rebuild: break;
        }
    }
}

void FormatSettingViewState::rebuild()
{
    // The callback may be empty, and calling an empty std::function would throw.
    if (_rebuild)
        _rebuild();
}
