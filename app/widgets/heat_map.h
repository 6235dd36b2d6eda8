#pragma once
// The writing heat map: one column of seven squares (Monday at the top) per week over nine
// calendar months, each coloured by its day's level, month numbers above the weeks that hold a
// month's first day, and below a legend with the button that changes the maximum. The grid and
// legend are painted in one widget (tooltips answer the tooltip event); only the button is a child.
// It knows nothing of day records: its owner answers the level and characters of every shown date
// in one call (so that it can read them in one go), again at each reload().
#include "app/widgets/heat_grid.h"

#include <QList>
#include <QWidget>
#include <functional>

class VnSmallBtn;

class HeatMap : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        // The dates from first to last, in order, one answer each.
        std::function<QList<HeatOfDate>(QDate first, QDate last)> heatsOfDates;
        qint64 maxQty = 8000;
        std::function<void()> onMaxQtyTap;
    };

    explicit HeatMap(Settings settings, QWidget* parent = nullptr);

    // Reads every shown date again from the owner (the weeks follow the clock's today).
    void reload();
    // A new maximum: the label beside the button, the legend texts, and a reload.
    void setMaxQty(qint64 maxQty);

    const QList<QDate>& weeks() const { return _weeks; }
    QDate today() const { return _today; }
    // Geometry, for painting, tooltips and tests.
    QRectF cellRect(QDate date) const;  // empty outside the shown weeks
    QRectF swatchRect(int level) const;
    VnSmallBtn* maxQtyButton() const { return _button; }
    // The tooltip at a point, empty where there is none.
    QString toolTipAt(QPointF at) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double columnWidth(int width) const;
    double legendTop() const;
    int legendWidth() const;
    void placeButton();

    Settings _settings;
    QDate _today;
    QList<QDate> _weeks;
    QList<HeatOfDate> _heats;  // seven a week, Monday first
    VnSmallBtn* _button = nullptr;
};
