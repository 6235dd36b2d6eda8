#pragma once
// The events page's list, painted without a widget per event: the place centred above (or an
// 8-high space), then the card on the event's side and its time on the other, with the dot on
// the centre line and dashed segments above (not for a first event without a place) and below
// (not for the last event). The dashes are those of VerticalDashedLine.
#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class QPainter;
class TimelineEventController;
struct TimeLineEventBox;

// Short vertical strokes through the box's centre, 1.5 wide, each `dash` long, starting at the
// top and repeated while the next one starts above the bottom. The gap between strokes is always
// 3, whatever `gap` holds.
struct VerticalDashedLine {
    double dash = 4;
    double gap = 3;
    QColor color;
    void paint(QPainter* painter, const QRectF& box) const;
    // The starts of the strokes in a box of that height.
    static QList<double> strokeStarts(double dash, double height);
};

class TimelineEventModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TimelineEventModel(TimelineEventController* controller, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const TimeLineEventBox* eventAt(const QModelIndex& index) const;
    void reset();

private:
    QPointer<TimelineEventController> _controller;
};

class TimelineEventDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
