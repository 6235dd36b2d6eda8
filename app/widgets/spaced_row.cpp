/*
 * Puts the given widgets into a horizontal or vertical box and becomes their parent. Stretch items
 * absorb the space left over, and the size policy tells the outer layout whether the box wants
 * more than its content needs.
 */
#include "app/widgets/spaced_row.h"

#include <QBoxLayout>

SpacedRow::SpacedRow(const QList<QWidget*>& children, int gap, Qt::Alignment alignment, bool mainAxisMin,
                     QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    const bool fill = !mainAxisMin;
    // Stretch before the children pushes them right, and stretch on both sides centres them: 200
    // of content in a width of 300 gets 50 on each side.
    if (fill && (alignment & (Qt::AlignRight | Qt::AlignHCenter)))
        row->addStretch(1);
    for (QWidget* child : children)
        row->addWidget(child, 0, Qt::AlignVCenter);
    if (fill && (alignment & (Qt::AlignLeft | Qt::AlignHCenter)))
        row->addStretch(1);
    setSizePolicy(mainAxisMin ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
}

SpacedColumn::SpacedColumn(const QList<QWidget*>& children, int gap, Qt::Alignment alignment, bool mainAxisMin,
                           QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    for (QWidget* child : children)
        column->addWidget(child, 0, alignment & Qt::AlignHorizontal_Mask);
    if (!mainAxisMin)
        column->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, mainAxisMin ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}
