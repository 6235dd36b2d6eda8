/*
 * Wraps one child without margins and passes its own new size to a callback, skipping a resize to
 * the size reported last.
 */
#include "lumenkit/widgets/view/rv_size_reporting_widget.h"

#include <QHBoxLayout>
#include <QResizeEvent>

RvSizeReportingWidget::RvSizeReportingWidget(QWidget* child, std::function<void(QSize)> onSizeChange, QWidget* parent)
    : QWidget(parent), _onSizeChange(std::move(onSizeChange))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void RvSizeReportingWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_reported == event->size())
        return;
    // Stored before the call, so a resize made inside the callback is compared with this size.
    _reported = event->size();
    if (_onSizeChange)
        _onSizeChange(event->size());
}
