#pragma once
// A row of items that scrolls sideways: no scroll bars, a transparent ground, and the mouse wheel
// turned sideways, as a mouse without a tilt wheel could not reach the items beyond the edge.
#include <QScrollArea>

class SidewaysScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit SidewaysScrollArea(QWidget* row, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
