/*
 * Builds the typesetting panel and keeps its widgets in step with FormatSettingViewState. Each
 * control passes a change to the state, which stores it and, where the setting calls for it, calls
 * back into refresh(); that reads the values from the state again and puts them into the widgets.
 * To make this possible the builder methods record what they create, in hashes by slider and flag
 * id, in the option list or in label pointers. ValueRow, at the top, is a small row that moves its
 * value line below the box when space runs out.
 */
#include "app/pages/my_book/edit_chapter/setting/format_setting_view.h"

#include "app/pages/my_book/edit_chapter/setting/setting_panel_parts.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/color_picker.h"
#include "app/widgets/setting_card_view.h"
#include "app/widgets/sideways_scroll_area.h"
#include "app/widgets/vn_check_box.h"
#include "app/widgets/vn_point.h"
#include "app/widgets/vn_seek_bar.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/text_input_format_utils.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using SliderId = FormatSettingViewState::SliderId;
using FlagId = FormatSettingViewState::FlagId;

namespace parts = setting_panel_parts;

namespace format_setting_view_detail {

ValueRow::ValueRow(QWidget* box, QLabel* line, QWidget* button) : _box(box), _line(line), _button(button)
{
    _grid = new QGridLayout(this);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setHorizontalSpacing(kGap);
    _grid->setVerticalSpacing(2);
    _grid->setColumnStretch(1, 1);
    // _oneRow is still empty here, so this first call passes the check in place() and fills the
    // grid.
    place(true);
}

// The three natural widths and two gaps must fit. With a box of 120, a line of 100 and a button of
// 60 that is 120 + 8 + 100 + 8 + 60 = 296, so a width of 300 keeps one row and 290 gives two.
bool ValueRow::fitsOnOneRow(int width) const
{
    // The text is measured unwrapped, since the size hint of a word-wrapping label may be narrower
    // than its text on one line.
    const int line = _line->fontMetrics().horizontalAdvance(_line->text());
    return _box->sizeHint().width() + kGap + line + kGap + _button->sizeHint().width() <= width;
}

void ValueRow::place(bool oneRow)
{
    // This also stops a loop: moving widgets in the grid causes another LayoutRequest, which comes
    // back here through event() and must find nothing left to do.
    if (_oneRow == oneRow)
        return;
    _oneRow = oneRow;
    // Removing a widget from the grid only frees its cell and does not delete it. On the first
    // call the widgets have no cells yet and this does nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{_box, _line, _button})
        _grid->removeWidget(w);
    if (oneRow) {
        _grid->addWidget(_box, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        _grid->addWidget(_line, 0, 1);
    } else {
        // In the two-row form the box takes the value's column as well and the line spans all
        // three columns below. The button stays in row 0, column 2 in both forms.
        _grid->addWidget(_box, 0, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
        _grid->addWidget(_line, 1, 0, 1, 3);
    }
    _grid->addWidget(_button, 0, 2, Qt::AlignVCenter);
}

bool ValueRow::event(QEvent* event)
{
    // A new width or a new value (the label asks for a new layout) may move the value.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        place(fitsOnOneRow(width()));
    return QWidget::event(event);
}

} // namespace format_setting_view_detail

// The state only keeps the callback during its own construction. It is the first member and the
// widget fields are initialised after it, so it must not call refresh() that early; the first
// refresh comes at the end of this constructor.
FormatSettingView::FormatSettingView(AppContext& app, const QColor& cardColor, std::optional<QColor> textColor,
                                     QWidget* parent)
    : QWidget(parent), _state(app, [this] { refresh(); }), _cardColor(cardColor), _textColor(textColor),
      _linesMenu(new RvDropDownMenuController(this))
{
    const QColor text = _textColor.value_or(QColor::fromRgba(parts::kDefaultText));
    auto card = [this](const QList<QWidget*>& children) { return new SettingCardView(_cardColor, children); };

    QList<QWidget*> first;
    for (SliderId id : {SliderId::FontSize, SliderId::LineSpacing, SliderId::CharSpacing, SliderId::LeftPadding,
                      SliderId::RightPadding, SliderId::EditorWidth, SliderId::AutoScroll})
        first.append(sliderRow(id));

    QWidget* typesetting = card({heading(QStringLiteral("一键排版设置")), blankLinesBox(), box(FlagId::Indent, true),
                                 box(FlagId::RemoveSpace, false), box(FlagId::ChEnSpace, false)});

    QList<QWidget*> runtime{heading(QStringLiteral("实时数据显示"))};
    const QList<FlagId> pairs{FlagId::ShowBookQty,      FlagId::ShowCurChapterQty, FlagId::ShowCurTimeQty,
                            FlagId::ShowTodayQty,     FlagId::ShowStopDuration,  FlagId::ShowActiveDuration,
                            FlagId::ShowIdleDuration, FlagId::ShowSysTime,       FlagId::ShowSpeed,
                            FlagId::SpeedHour};
    // The flags are taken two at a time, ten of them giving five rows, so the list must keep an
    // even length or pairs[i + 1] would run past its end.
    for (int i = 0; i < pairs.size(); i += 2)
        runtime.append(parts::row({box(pairs[i], true), box(pairs[i + 1], true)}));
    runtime.append(valueRow(FlagId::ShowFee, _fee, [this] { editFee(); }));
    runtime.append(valueRow(FlagId::ShowProgress, _target, [this] { editTarget(); }));
    runtime.append(sliderRow(SliderId::InfoFontSize));

    auto* justify = box(FlagId::Justify, true);
    QWidget* talk = parts::row({box(FlagId::HighlightTalk, true), talkColorChip()}, {0, 0});
    auto* talkRow = new SidewaysScrollArea(talk);
    // The scroll area is held to the natural height of the row it wraps.
    talkRow->setFixedHeight(talk->sizeHint().height());
    justify->setToolTip(QStringLiteral("不能与【正文居中】以及【段首缩进】同时使用"));

    const QColor labels = ThemeUtils::withOpacity(text, 0.8);
    auto option = [&](const QString& label, std::function<void()> onTap) {
        // The value the box passes is ignored: the tap changes the state, and refresh() then sets
        // the check marks of the whole group.
        auto* o = new VnCheckBox(false, label, [onTap](bool) { onTap(); },
                                 {.labelColor = labels, .round = true, .followValue = true});
        _options.append(o);
        return o;
    };
    // The order of these four calls matters, because the cards below and refresh() address the
    // options by index: 0 and 1 are the line types, 2 and 3 the focus modes.
    option(QStringLiteral("实线"), [this] { _state.setGapLineType(0); });
    option(QStringLiteral("虚线"), [this] { _state.setGapLineType(1); });
    // Both focus options flip the same stored flag, and refresh() shows it as one checked and one
    // unchecked box.
    option(QStringLiteral("高亮段落"), [this] { _state.toggleAttentionLine(); });
    option(QStringLiteral("高亮行"), [this] { _state.toggleAttentionLine(); });

    parts::fillPanel(
        this, {card(first), typesetting, card(runtime),
               card({heading(QStringLiteral("标题设置")),
                     parts::row({box(FlagId::HideTitle, false), box(FlagId::TitleCenter, false)})}),
               card({heading(QStringLiteral("正文设置")),
                     parts::row({box(FlagId::ContentCenter, true), box(FlagId::Bold, true)}), justify, talkRow}),
               card({heading(QStringLiteral("横格线")),
                     parts::row({box(FlagId::GridLine, false), _options[0], _options[1]}, {2, 1, 1}),
                     sliderRow(SliderId::GapLineOpacity)}),
               card({heading(QStringLiteral("专注模式选项")), parts::row({_options[2], _options[3]})})});
    refresh();
}

QWidget* FormatSettingView::heading(const QString& text) const
{
    return parts::label(text, _textColor.value_or(QColor::fromRgba(parts::kDefaultText)));
}

// Makes a label with a reset button above a seek bar. The bar works in shown units, so a
// percentage slider gets its value already multiplied by 100 and sends it back the same way; the
// state converts. The bar is recorded by id so that refresh() and seekBar() can find it.
QWidget* FormatSettingView::sliderRow(SliderId id)
{
    const FormatSettingViewState::SliderSetting& setting = FormatSettingViewState::setting(id);
    QLabel* label = parts::label(setting.label, _textColor.value_or(QColor::fromRgba(parts::kDefaultText)),
                                 id == SliderId::InfoFontSize ? 13 : 14);
    auto* reset = parts::smallButton(QStringLiteral("恢复默认"), [this, id] { _state.resetSlider(id); });
    auto* bar = new VnSeekBar({.value = _state.sliderValue(id),
                               .min = setting.min,
                               .max = setting.max,
                               .unit = setting.percent ? QStringLiteral("%") : QString(),
                               .color = _textColor,
                               .onChanged = [this, id](int value) { _state.setSlider(id, value); }});
    _seekBars.insert(int(id), bar);
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(parts::row({label, reset}, {1, 0}));
    layout->addWidget(bar);
    return w;
}

// follows is passed as false for exactly those flags whose steps in
// FormatSettingViewState::flags() contain no Rebuild, so a change to a flag's steps calls for a
// look at its box here too.
VnCheckBox* FormatSettingView::box(FlagId id, bool follows)
{
    const QColor text = _textColor.value_or(QColor::fromRgba(parts::kDefaultText));
    auto* b = new VnCheckBox(_state.flag(id), FormatSettingViewState::setting(id).label,
                             [this, id](bool value) { _state.setFlag(id, value); },
                             {.labelColor = ThemeUtils::withOpacity(text, 0.8), .followValue = follows});
    // One box per flag: a second one with the same id would replace the first in the hash, and
    // refresh() would no longer reach the first.
    _boxes.insert(int(id), b);
    return b;
}

QWidget* FormatSettingView::blankLinesBox()
{
    const QColor text = _textColor.value_or(QColor::fromRgba(parts::kDefaultText));
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("blankLinesFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the border on the frame; a bare rule would also apply to
    // the two labels inside it.
    frame->setStyleSheet(QStringLiteral("#blankLinesFrame { border: 1px solid %1; border-radius: 4px; }")
                             .arg(parts::css(ThemeUtils::withOpacity(text, 0.3))));
    _blankLines = new QLabel;
    _blankLines->setStyleSheet(QStringLiteral("color: %1;").arg(parts::css(text)));
    auto* arrow = new QLabel(QStringLiteral("▾"));
    arrow->setStyleSheet(QStringLiteral("color: %1;").arg(parts::css(text)));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(_blankLines, 1);
    layout->addWidget(arrow, 0);
    // The menu and the tap area below share _linesMenu: the tap opens the popup through it, and
    // the chosen entry comes back to this callback with its line count.
    auto* menu = new RvDropDownMenu(
        frame, [this](const RvDropMenuData& entry) { _state.setFormatLines(entry.intValue.value_or(0)); }, _linesMenu);
    auto* tap = new parts::TapArea([this] {
        QList<RvDropMenuData> entries;
        for (qint64 lines : FormatSettingViewState::blankLineChoices())
            entries.append({.text = FormatSettingViewState::blankLinesText(lines), .intValue = int(lines)});
        _linesMenu->showPopMenu(entries);
    });
    auto* tapLayout = new QHBoxLayout(tap);
    tapLayout->setContentsMargins(0, 0, 0, 0);
    tapLayout->addWidget(menu);
    // The menu lets mouse events through, so that a click lands on the tap area around it, which
    // fills the list and opens it.
    menu->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tap;
}

QWidget* FormatSettingView::talkColorChip()
{
    _talkChip = new parts::TapArea([this] {
        // The picker starts from the colour held at the time of the tap, not from the one the chip
        // was built with.
        pickColor(_state.talkColor().rgba(), [this](QRgb picked) { _state.setTalkColor(QColor::fromRgba(picked)); });
    });
    // refresh() sets the chip's style sheet with a selector on this name, so the two must match.
    _talkChip->setObjectName(QStringLiteral("talkChip"));
    _talkChip->setAttribute(Qt::WA_StyledBackground);
    _talkChip->setFixedSize(44, 24);
    _talkDot = new VnPoint(15, _state.talkColor());
    auto* layout = new QHBoxLayout(_talkChip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_talkDot, 0, Qt::AlignCenter);
    return _talkChip;
}

// Creates the value label and hands it back through line, which is a reference to _fee or _target.
// The label stays empty until refresh() writes the text.
QWidget* FormatSettingView::valueRow(FlagId id, QLabel*& line, std::function<void()> edit)
{
    const QColor text = _textColor.value_or(QColor::fromRgba(parts::kDefaultText));
    line = new QLabel;
    line->setStyleSheet(QStringLiteral("color: %1;").arg(parts::css(ThemeUtils::withOpacity(text, 0.6))));
    line->setWordWrap(true);
    return new format_setting_view_detail::ValueRow(box(id, true), line,
                                                    parts::smallButton(QStringLiteral("修改"), std::move(edit)));
}

// The dialog opens with the current fee. Its text goes to setFeeText() as typed, and that method
// decides what happens when it is not a number.
void FormatSettingView::editFee()
{
    RvInputDialogOptions options;
    options.defValue = _state.feeText();
    options.inputFormatters = TextInputFormatUtils::decimal();
    RvDialog::showInputDialog(QStringLiteral("设置千字预估稿费"), [this](const QString& text) { _state.setFeeText(text); },
                              options);
}

void FormatSettingView::editTarget()
{
    RvInputDialogOptions options;
    options.defValue = QString::number(_state.targetQty());
    options.inputFormatters = TextInputFormatUtils::integer();
    RvDialog::showInputDialog(QStringLiteral("设置章节目标字数"),
                              [this](const QString& text) { _state.setTargetText(text); }, options);
}

// Reads everything from the state again and is called after changes as well as once at the end of
// the constructor. The setters of the state call it while a control is still handling its own
// change.
void FormatSettingView::refresh()
{
    for (auto it = _seekBars.constBegin(); it != _seekBars.constEnd(); ++it) {
        const FormatSettingViewState::SliderSetting& setting = FormatSettingViewState::setting(SliderId(it.key()));
        const SliderId id = SliderId(it.key());
        // These arguments repeat those in sliderRow(), so a change to a range, unit or callback
        // has to be made in both places.
        it.value()->reconfigure({.value = _state.sliderValue(id),
                                 .currentValue = _state.sliderValue(id),
                                 .min = setting.min,
                                 .max = setting.max,
                                 .unit = setting.percent ? QStringLiteral("%") : QString(),
                                 .color = _textColor,
                                 .onChanged = [this, id](int value) { _state.setSlider(id, value); }});
    }
    for (auto it = _boxes.constBegin(); it != _boxes.constEnd(); ++it)
        it.value()->setValue(_state.flag(FlagId(it.key())));
    // The options are indexed only once all four exist. A line type other than 0 or 1 leaves both
    // line options unchecked.
    if (_options.size() == 4) {
        _options[0]->setValue(_state.gapLineType() == 0);
        _options[1]->setValue(_state.gapLineType() == 1);
        _options[2]->setValue(!_state.attentionLine());
        _options[3]->setValue(_state.attentionLine());
    }
    // The labels and the chip start as null and are filled by their builder methods, so each is
    // checked before use.
    if (_blankLines)
        _blankLines->setText(FormatSettingViewState::blankLinesText(_state.formatLines()));
    if (_fee)
        _fee->setText(QStringLiteral("千字稿费：¥") + _state.feeText());
    if (_target)
        _target->setText(QStringLiteral("章节目标字数：") + QString::number(_state.targetQty()));
    if (_talkChip) {
        _talkChip->setStyleSheet(QStringLiteral("#talkChip { background: %1; border-radius: 12px; }")
                                     .arg(parts::css(ThemeUtils::withOpacity(_state.talkColor(), 0.4))));
        // The dot gets its colour when it is constructed, so a new one replaces it. Deleting the
        // old widget also takes it out of the chip's layout, which therefore holds a single dot.
        delete _talkDot;
        _talkDot = new VnPoint(15, _state.talkColor());
        static_cast<QHBoxLayout*>(_talkChip->layout())->addWidget(_talkDot, 0, Qt::AlignCenter);
    }
}
