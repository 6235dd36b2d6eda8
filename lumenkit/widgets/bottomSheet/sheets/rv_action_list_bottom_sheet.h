#pragma once
// The action list sheet: an optional title band, the rows (48 high, dividers between, scrolling beyond
// 312), an 8-high gap and the cancel row, on a surface with rounded top corners.
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_data.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class RvInkWell;

class RvActionListBottomSheet : public QWidget {
    Q_OBJECT
public:
    RvActionListBottomSheet(const QList<RvActionListData>& list, const QString& title,
                            std::function<void(int)> onRow, std::function<void()> onCancel,
                            QWidget* parent = nullptr);

    QLabel* titleLabel() const { return _title; }
    QList<RvInkWell*> rows() const { return _rows; }
    QScrollArea* rowArea() const { return _area; }
    RvInkWell* cancelRow() const { return _cancel; }
    QColor surfaceColor() const { return _surface; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* _title = nullptr;
    QList<RvInkWell*> _rows;
    QScrollArea* _area;
    RvInkWell* _cancel;
    QColor _surface;
    double _radius;
};
