#pragma once
// The editor title bar's toolbar: one button per chosen action (buildView, also used in passive
// form by the customisation dialog) and the more button listing the unused actions and the three
// fixed entries. The buttons are made afresh when the page rebuilds; only the undo and redo icons
// follow their reactive flags by themselves.
#include "app/pages/my_book/edit_chapter/entity/edit_action_menu_data.h"
#include "platform/state/rx.h"

#include <QColor>
#include <QList>
#include <functional>

class EditChapterController;
class QWidget;
class VnHeadButton;

struct EditActionViewOptions {
    QColor color;                       // icon and label
    QString blackHouseTooltip;          // the dark-room button's tooltip in the title bar
    const platform::state::Rx<bool>* canRedo = nullptr;
    const platform::state::Rx<bool>* canUndo = nullptr;
    bool hasChapter = true;
    bool showText = false;
    // False: the passive form of the customisation dialog (tooltip the long label, no dimming,
    // no action of its own).
    bool canOpt = true;
    // Replaces the click action; receives the action's id.
    std::function<void(const QString& id)> customOnTap;
    std::function<void()> onTap;
    std::function<void()> onSecondaryTap;
};

class EditChapterToolbar {
public:
    static constexpr double kIconSize = 22;
    static constexpr double kUndoIconSize = 24;
    static constexpr double kLabelledIconSize = 18;
    static constexpr QRgb kDefaultColor = 0xFF333333;

    // The action's button, or nullptr when none stands for it (no chapter open: all but full
    // screen, and that one too in the dark room).
    static VnHeadButton* buildView(const EditActionMenuData& data, const EditActionViewOptions& options);
    // The title bar's actions: the chosen buttons in order, then the more button. A click runs the
    // controller's action while the controller is open.
    static QList<QWidget*> actions(EditChapterController& controller);
    // The face of a button: the icon and, with labels, the label under it.
    static QWidget* face(const QString& iconPath, const QString& label, const QColor& color, double iconSize,
                         bool showText);
    static QString blackHouseTooltip(const EditChapterController& controller);
    // Everything the toolbar is built from: the title bar is made again when it changes.
    static QString stateKey(const EditChapterController& controller);
};
