#pragma once
// A row and a column of children with a fixed gap between every two consecutive children (none
// before the first or after the last). The row centres its children vertically.
#include <QList>
#include <QWidget>

class SpacedRow : public QWidget {
    Q_OBJECT
public:
    // mainAxisMin: as wide as the children; otherwise it fills the width and places them by
    // `alignment`.
    SpacedRow(const QList<QWidget*>& children, int gap, Qt::Alignment alignment = Qt::AlignLeft,
              bool mainAxisMin = false, QWidget* parent = nullptr);
};

class SpacedColumn : public QWidget {
    Q_OBJECT
public:
    // Laid out from the top; `alignment` places each child across.
    SpacedColumn(const QList<QWidget*>& children, int gap, Qt::Alignment alignment = Qt::AlignLeft,
                 bool mainAxisMin = true, QWidget* parent = nullptr);
};
