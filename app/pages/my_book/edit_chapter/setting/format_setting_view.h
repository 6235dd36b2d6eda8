#pragma once
// The editor's side-bar panel "排版": seven cards of sliders, check boxes and options over a
// scrolling column. The logic is FormatSettingViewState; this widget shows it and redraws what
// follows the store after each change.
#include "app/pages/my_book/edit_chapter/setting/format_setting_view_state.h"

#include <QColor>
#include <QHash>
#include <QWidget>
#include <optional>

struct AppContext;
class QGridLayout;
class QLabel;
class VnCheckBox;
class VnSeekBar;
class VnPoint;
class RvDropDownMenuController;

namespace format_setting_view_detail {

// A check box, its value line and a "修改" button: side by side while the line fits there on one
// line, else the line goes under the box and the button, so it never wraps crowded between them.
class ValueRow : public QWidget {
public:
    static constexpr int kGap = 8;
    ValueRow(QWidget* box, QLabel* line, QWidget* button);
    bool onOneRow() const { return _oneRow.value_or(true); }

protected:
    bool event(QEvent* event) override;

private:
    bool fitsOnOneRow(int width) const;
    void place(bool oneRow);

    QWidget* _box;
    QLabel* _line;
    QWidget* _button;
    QGridLayout* _grid = nullptr;
    std::optional<bool> _oneRow;
};

} // namespace format_setting_view_detail

class FormatSettingView : public QWidget {
    Q_OBJECT
public:
    FormatSettingView(AppContext& app, const QColor& cardColor, std::optional<QColor> textColor,
                      QWidget* parent = nullptr);

    FormatSettingViewState& state() { return _state; }
    VnSeekBar* seekBar(FormatSettingViewState::SliderId id) const { return _seekBars.value(int(id)); }
    VnCheckBox* checkBox(FormatSettingViewState::FlagId id) const { return _boxes.value(int(id)); }
    QLabel* blankLinesLabel() const { return _blankLines; }
    QLabel* feeLabel() const { return _fee; }
    QLabel* targetLabel() const { return _target; }
    // "实线", "虚线", "高亮段落", "高亮行".
    VnCheckBox* option(int index) const { return _options.value(index); }

    // Opens the fee and target dialogs (the "修改" buttons).
    void editFee();
    void editTarget();

private:
    void refresh();
    QWidget* heading(const QString& text) const;
    QWidget* sliderRow(FormatSettingViewState::SliderId id);
    VnCheckBox* box(FormatSettingViewState::FlagId id, bool follows);
    QWidget* blankLinesBox();
    QWidget* talkColorChip();
    QWidget* valueRow(FormatSettingViewState::FlagId id, QLabel*& line, std::function<void()> edit);

    FormatSettingViewState _state;
    QColor _cardColor;
    std::optional<QColor> _textColor;
    QHash<int, VnSeekBar*> _seekBars;
    QHash<int, VnCheckBox*> _boxes;
    QList<VnCheckBox*> _options;
    QLabel* _blankLines = nullptr;
    QLabel* _fee = nullptr;
    QLabel* _target = nullptr;
    VnPoint* _talkDot = nullptr;
    QWidget* _talkChip = nullptr;
    RvDropDownMenuController* _linesMenu = nullptr;
};
