#pragma once
// A text whose colours (blue, purple, red, purple, blue) sweep across it from left to right, one
// box width every 3 s, for as long as it is shown.
#include <QFont>
#include <QVariantAnimation>
#include <QWidget>

class ShimmerText : public QWidget {
    Q_OBJECT
public:
    ShimmerText(QString text, QFont font = {}, int maxLines = 1, QWidget* parent = nullptr);

    // The gradient's span for an animation value v: from s − 1 to s + 1 with s = 2v − 1, in
    // units of half the box width around its centre (−1 left edge, +1 right edge).
    static std::pair<double, double> gradientSpan(double v);
    double phase() const { return _phase; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString elided(int width) const;

    QString _text;
    int _maxLines;
    double _phase = 0;
    QVariantAnimation _animation;
};
