#pragma once
// Counts every loading overlay that appears on a window (even one hidden again in the same turn),
// with the message it showed; `onShown`, when set, runs as each one appears.
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <functional>

class OverlayWatcher : public QObject {
public:
    explicit OverlayWatcher(QWidget* host) { host->installEventFilter(this); }
    QStringList shown;
    std::function<void()> onShown;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Sent when a child is polished before its first show: the overlay is fully built then.
        if (event->type() == QEvent::ChildPolished) {
            if (auto* overlay = qobject_cast<RvLoadingOverlay*>(static_cast<QChildEvent*>(event)->child())) {
                shown << overlay->message();
                if (onShown)
                    onShown();
            }
        }
        return false;
    }
};
