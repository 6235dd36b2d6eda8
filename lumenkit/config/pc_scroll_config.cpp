/*
 * Wraps a child widget and turns the scroll areas below it into drag-to-scroll ones without scroll
 * bars. The constructor handles those that already exist; an application-wide event filter catches
 * others as they are shown. Both ways end in configure(), which asks appliesTo() and marks the
 * area with a property, so repeated calls change nothing.
 */
#include "lumenkit/config/pc_scroll_config.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScroller>
#include <QTextEdit>
#include <QVBoxLayout>

namespace pc_scroll_config_detail {
constexpr const char* kDone = "rvPcScrollConfigured";
}

PcScrollConfig::PcScrollConfig(QWidget* child, QWidget* parent) : QWidget(parent), _child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    // Installed on the application because areas created later could not be given a filter of
    // their own here.
    qApp->installEventFilter(this);
    configureAll();
}

PcScrollConfig::~PcScrollConfig()
{
    qApp->removeEventFilter(this);
}

bool PcScrollConfig::appliesTo(QAbstractScrollArea* area)
{
    if (!area || area->property("rvKeepScrollBehavior").toBool())
        return false;
    if (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area))
        return false;
    // Read at the time of the call: enabling item dragging afterwards does not undo the
    // configuration.
    if (auto* view = qobject_cast<QAbstractItemView*>(area); view && view->dragEnabled())
        return false;
    return true;
}

bool PcScrollConfig::configure(QAbstractScrollArea* area)
{
    if (!appliesTo(area) || area->property(pc_scroll_config_detail::kDone).toBool())
        return false;
    area->setProperty(pc_scroll_config_detail::kDone, true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    return true;
}

void PcScrollConfig::configureAll()
{
    for (auto* area : findChildren<QAbstractScrollArea*>())
        configure(area);
}

bool PcScrollConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        // isAncestorOf() is true only within the same window, so areas in separate dialogs are
        // passed over here.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(watched); area && isAncestorOf(area))
            configure(area);
    }
    return QWidget::eventFilter(watched, event);
}
