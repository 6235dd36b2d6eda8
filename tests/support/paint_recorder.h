#pragma once
// The paints an object receives (one widget, or the application for every widget): how many, and
// the region they covered together.
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QObject* watched) { watched->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};
