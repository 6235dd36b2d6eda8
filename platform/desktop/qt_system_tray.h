#pragma once
// The tray on QSystemTrayIcon. The context menu is popped up on request (the owner decides on a
// right click), so the menu is not attached to the icon.
#include "platform/desktop/system_tray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <memory>

namespace platform::desktop {

class QtSystemTray : public SystemTray {
    Q_OBJECT
public:
    explicit QtSystemTray(QObject* parent = nullptr);
    ~QtSystemTray() override;

    bool isAvailable() const override;
    Status init(const QString& iconPath, const QString& toolTip) override;
    void setContextMenu(const QStringList& items) override;
    void popUpContextMenu() override;
    void destroy() override;

private:
    std::unique_ptr<QSystemTrayIcon> _icon;
    std::unique_ptr<QMenu> _menu;
};

} // namespace platform::desktop
