#pragma once
// The dialog "创建拼字房间": mode, goal, maximum and password, filled with what the last created
// room used. Its confirm button checks the values (PinZiCreateRoom::check) and asks for the room;
// a refused value or a refused request shows its toast and keeps the dialog open with its values.
// Once the room was asked for, the dialog closes and remembers the values for the next time.
#include "app/pages/com_service/pin_zi/pin_zi_create_room.h"
#include "lumenkit/widgets/form/rv_form_entity.h"

#include <QWidget>
#include <functional>

class PinZiCreateRoomDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("创建拼字房间");
    static inline const QString kModeId = QStringLiteral("mode");
    static inline const QString kGoalId = QStringLiteral("goal");
    static inline const QString kMaxId = QStringLiteral("maxPerson");
    static inline const QString kPasswordId = QStringLiteral("password");

    // Asks the server for the room; a failure's text is shown as the toast.
    using Create = std::function<platform::Status(const PinZiRoomRequest&)>;

    // The four rows filled from the remembered values.
    static RvFormEntities buildForm();
    // The values as the rows hold them now.
    static PinZiRoomForm formValues(const RvFormEntities& form);
    // What the confirm button does; true when the dialog may close.
    static bool confirm(const RvFormEntities& form, const Create& create);

    // Opens the dialog.
    static void show(Create create);

    explicit PinZiCreateRoomDialog(RvFormEntities form, QWidget* parent = nullptr);
    const RvFormEntities& form() const { return _form; }

private:
    RvFormEntities _form;
};
