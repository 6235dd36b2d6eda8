#pragma once
// The format panel's logic, without a window: the values it shows and every change in its order
// (store the preference, rebuild the panel, then tell the open editor, each control in its own
// order). The values are read once, when the panel is made; the sliders do not follow changes
// made elsewhere while the panel lives. The check boxes and option pairs show the store.
#include "platform/core/result.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

struct AppContext;

class FormatSettingViewState {
public:
    // The sliders, top to bottom.
    enum class SliderId { FontSize, LineSpacing, CharSpacing, LeftPadding, RightPadding, EditorWidth, AutoScroll,
                        InfoFontSize, GapLineOpacity };
    struct SliderSetting {
        SliderId id;
        QString label;
        double min;
        double max;
        double reset;   // as shown (percent for the percentage sliders)
        bool percent;   // stored as a fraction of 1, shown ×100 with "%"
    };
    static const QList<SliderSetting>& sliders();
    static const SliderSetting& setting(SliderId id);

    // The check boxes and option pairs that store a flag, and what follows their write.
    enum class Step { Rebuild, InitFormat, RuntimeData, BiaoJi };
    enum class FlagId { Indent, RemoveSpace, ChEnSpace,
                      ShowBookQty, ShowCurChapterQty, ShowCurTimeQty, ShowTodayQty, ShowStopDuration,
                      ShowActiveDuration, ShowIdleDuration, ShowSysTime, ShowSpeed, SpeedHour, ShowFee, ShowProgress,
                      HideTitle, TitleCenter, ContentCenter, Bold, Justify, HighlightTalk, GridLine };
    struct FlagSetting {
        FlagId id;
        QString label;
        bool (*get)();
        platform::Status (*set)(bool);
        QList<Step> after;
    };
    static const QList<FlagSetting>& flags();
    static const FlagSetting& setting(FlagId id);

    static constexpr double kDefaultFee = 20;
    static constexpr qint64 kDefaultTarget = 3500;
    // The blank-lines choices, by value, and the text each shows.
    static QList<qint64> blankLineChoices() { return {-1, 0, 1, 2, 3, 4}; }
    static QString blankLinesText(qint64 lines);

    // `rebuild` redraws the panel (none: nothing to redraw).
    explicit FormatSettingViewState(AppContext& app, std::function<void()> rebuild = {});

    // A slider's value as shown (whole percent for the percentage ones).
    double sliderValue(SliderId id) const;
    // A slider report or its reset, as shown: stored (÷100 for a percentage), held, rebuilt, then
    // the editor re-reads its format (the status-bar size: its status-bar font).
    void setSlider(SliderId id, double shown);
    void resetSlider(SliderId id) { setSlider(id, setting(id).reset); }

    bool flag(FlagId id) const { return setting(id).get(); }
    void setFlag(FlagId id, bool value);

    // "实线" 0 / "虚线" 1: the tapped option is stored.
    qint64 gapLineType() const;
    void setGapLineType(qint64 type);
    // "高亮段落" false / "高亮行" true: either tap stores the opposite of the value in force.
    bool attentionLine() const;
    void toggleAttentionLine();

    qint64 formatLines() const;
    void setFormatLines(qint64 lines);

    QColor talkColor() const { return _talkColor; }
    void setTalkColor(const QColor& color);

    double feePrice() const;
    QString feeText() const { return QString::number(feePrice(), 'f', 2); }
    // The dialog's text: a real number, else (empty or unreadable) 20.
    void setFeeText(const QString& text);
    qint64 targetQty() const;
    // The dialog's text: a whole number, else (empty or unreadable) 3500.
    void setTargetText(const QString& text);

private:
    void run(const QList<Step>& steps);
    void rebuild();

    AppContext& _app;
    std::function<void()> _rebuild;
    QList<double> _sliders; // by SliderId, as stored
    QColor _talkColor;
};
