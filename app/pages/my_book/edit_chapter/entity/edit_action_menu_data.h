#pragma once
// The editor toolbar's actions as plain data: the fixed table of seventeen actions, the three
// entries that only the more menu offers, the default choice, and the list rules the toolbar, the
// more menu and the customisation dialog share. The stored choice may hold ids this table does not
// know (a backup of another version) and ids twice; every rule here says how it treats them. What
// a click does lives with the controller (edit_chapter_controller_toolbar.cpp).
#include <QList>
#include <QString>
#include <QStringList>

struct EditActionMenuData {
    QString id;
    QString shortLabel;   // under the icon when labels are shown
    QString longLabel;    // in the more menu; the tooltip inside the customisation dialog
    QString icon;         // file name under "assets/images/svg/"
    QString tooltip;      // hover text of the toolbar button
    bool hasSecondaryTap = false;

    QString iconPath() const { return QStringLiteral("assets/images/svg/") + icon; }
};

namespace edit_action_menus {

inline const QString kUndo = QStringLiteral("undo");
inline const QString kRedo = QStringLiteral("redo");
inline const QString kFullScreen = QStringLiteral("fullScreen");
inline const QString kBlackHouse = QStringLiteral("blackHouse");

// The table, in its fixed order.
const QList<EditActionMenuData>& allMenuMap();
// The table's entry, or nullptr for an id it does not hold.
const EditActionMenuData* find(const QString& id);
// "shortcut", "customSideTab", "customMenu": offered after the unused actions in the more menu.
const QList<EditActionMenuData>& fixedMoreEntries();
// The eleven actions in use when nothing is stored.
QStringList defaultValue();

// The toolbar's buttons: the known ids of the choice in its order, a repeated id twice. With no
// chapter open only the full-screen action stays, and not even that while the dark room is on.
QList<EditActionMenuData> inUseActions(const QStringList& actionMenus, bool hasChapter, bool isBlackHouse);
// The table's entries whose id is not chosen, in table order.
QList<EditActionMenuData> notInUse(const QStringList& actionMenus);
// The more menu: notInUse followed by the three fixed entries.
QList<EditActionMenuData> unUseActions(const QStringList& actionMenus);

// The changes of the customisation dialog. Positions count the shown (known) actions only, so an
// unknown id neither shows nor shifts them; it keeps its place in the stored list.
QStringList removeShown(const QStringList& actionMenus, int shownIndex);
QStringList moveShown(const QStringList& actionMenus, int from, int to);
// The text stored for a choice: each id once, at its first place, joined by ",".
QString toStoredText(const QStringList& actionMenus);

// The dark-room button's tooltip: "小黑屋", and while the dark room is on its mode, target and
// progress.
QString blackHouseTooltip(bool isOn, qint64 mode, qint64 target, const QString& unit, const QString& progressText);

} // namespace edit_action_menus
