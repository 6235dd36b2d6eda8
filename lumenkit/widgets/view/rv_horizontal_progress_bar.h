#pragma once
// A rounded bar: the background across the whole width, the progress (a percentage) over it.
#include <QColor>
#include <QWidget>

class RvHorizontalProgressBar : public QWidget {
    Q_OBJECT
public:
    RvHorizontalProgressBar(double height, double progress, const QColor& bgColor, const QColor& progressColor,
                            double radius, QWidget* parent = nullptr);

    void setProgress(double progress);
    // The progress part's width for the bar's width: min(width × progress / 100, width).
    double progressWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _progress;
    QColor _bg;
    QColor _fg;
    double _radius;
};
