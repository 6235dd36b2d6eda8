#pragma once
// The notification-area icon with a tooltip, a context menu of text items and click events. A
// desktop without a tray reports itself unavailable and init fails; callers go on without one.
#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform::desktop {

class SystemTray : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    virtual Status init(const QString& iconPath, const QString& toolTip) = 0;
    // Enabled text items, in order; a choice emits menuItemClicked with its index.
    virtual void setContextMenu(const QStringList& items) = 0;
    virtual void popUpContextMenu() = 0;
    virtual void destroy() = 0;

Q_SIGNALS:
    // "click" (left button), "right-click", "double-click".
    void trayEvent(const QString& eventName);
    void menuItemClicked(int index);
};

} // namespace platform::desktop
