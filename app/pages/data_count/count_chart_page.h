#pragma once
// The statistics charts tab ("图表"): the mode buttons 按天 / 按月 / 按年 and the three range buttons
// over five line charts in cards (characters and stay time; active and idle time; speed). The tab
// makes its own controller, not registered by type, and every refresh builds the charts anew, so
// each shows its draw animation again.
#include <QWidget>

class CountChartController;
class RvChart;
class RvPageBuilderBase;
class VnSingleToggleButtons;

class CountChartPage : public QWidget {
    Q_OBJECT
public:
    explicit CountChartPage(QWidget* parent = nullptr);

    CountChartController* controller() const;
    // The shown charts in their order, and the two button rows.
    QList<RvChart*> charts() const;
    VnSingleToggleButtons* modeButtons() const { return _modeButtons; }
    VnSingleToggleButtons* rangeButtons() const { return _rangeButtons; }

private:
    QWidget* buildView(CountChartController& controller);

    RvPageBuilderBase* _builder = nullptr;
    VnSingleToggleButtons* _modeButtons = nullptr;
    VnSingleToggleButtons* _rangeButtons = nullptr;
};
