#pragma once
// The heat-map tab of the statistics page: the writing heat map of the last nine months filling the
// width inside a margin. The tab keeps its own controller (not registered) for as long as it lives;
// every build reads the shown window again.
#include <QWidget>

class CountHeatController;
class HeatMap;
class RvPageBuilderBase;

class CountHeatPage : public QWidget {
    Q_OBJECT
public:
    explicit CountHeatPage(QWidget* parent = nullptr);

    CountHeatController* controller() const;
    HeatMap* heatMap() const { return _heatMap; }

private:
    QWidget* buildView(CountHeatController& controller);

    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    HeatMap* _heatMap = nullptr;
};
