/*
 * Wraps a tray icon and a separate menu, and turns their Qt signals into trayEvent and
 * menuItemClicked. init() must succeed before there is an icon to click, while the menu can be set
 * independently of it. Nothing here opens the menu on a right click: the owner hears the event and
 * calls popUpContextMenu().
 */
#include "platform/desktop/qt_system_tray.h"

#include <QCursor>
#include <QIcon>

namespace platform::desktop {

QtSystemTray::QtSystemTray(QObject* parent) : SystemTray(parent) {}

QtSystemTray::~QtSystemTray() = default;

bool QtSystemTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

Status QtSystemTray::init(const QString& iconPath, const QString& toolTip)
{
    if (!isAvailable())
        return Status::failure(QStringLiteral("系统托盘不可用"));
    QIcon icon(iconPath);
    if (icon.isNull())
        return Status::failure(QStringLiteral("托盘图标无法读取"));
    _icon = std::make_unique<QSystemTrayIcon>(icon);
    _icon->setToolTip(toolTip);
    connect(_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger: Q_EMIT trayEvent(QStringLiteral("click")); break;
        case QSystemTrayIcon::Context: Q_EMIT trayEvent(QStringLiteral("right-click")); break;
        case QSystemTrayIcon::DoubleClick: Q_EMIT trayEvent(QStringLiteral("double-click")); break;
        default: break;
        }
    });
    _icon->show();
    return Status::success();
}

void QtSystemTray::setContextMenu(const QStringList& items)
{
    // Replacing the menu deletes the old one with its actions and their connections, so indexes
    // from an earlier list can no longer be emitted.
    _menu = std::make_unique<QMenu>();
    for (int i = 0; i < items.size(); ++i) {
        QAction* action = _menu->addAction(items.at(i));
        connect(action, &QAction::triggered, this, [this, i] { Q_EMIT menuItemClicked(i); });
    }
}

void QtSystemTray::popUpContextMenu()
{
    // popup() returns at once; the choice arrives later through menuItemClicked.
    if (_menu)
        _menu->popup(QCursor::pos());
}

// Works before init() and when repeated, as both pointers may be null.
void QtSystemTray::destroy()
{
    if (_icon)
        _icon->hide();
    _icon.reset();
    _menu.reset();
}

} // namespace platform::desktop
