/*
 * Gathers and stores the create dialog's starting values, which lie in two places: the preferences
 * and, through PinZiPassword, the credential store.
 */
#include "app/pages/com_service/pin_zi/pin_zi_room_settings.h"

#include "app/pages/com_service/pin_zi/pin_zi_create_room.h"
#include "app/pages/com_service/pin_zi/pin_zi_password.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QJsonValue>

PinZiRoomDefaults PinZiRoomSettings::read()
{
    PinZiRoomDefaults defaults;
    defaults.mode = RvSpUtil::getString(kMode, PinZiCreateRoom::kCount);
    // Goal and maximum stay unset when nothing is found, so a missing number differs from a stored
    // 0.
    defaults.goal = RvSpUtil::findInt(kGoal);
    defaults.maxUsers = RvSpUtil::findInt(kMaxUsers);
    defaults.password = PinZiPassword::read();
    return defaults;
}

void PinZiRoomSettings::store(const QString& mode, int goal, int maxUsers, const QString& password)
{
    // An empty mode is stored as the same default that read() falls back to. The password is
    // written whatever becomes of these values.
    platform::ignoreResult(RvSpUtil::setValues({{kMode, mode.isEmpty() ? PinZiCreateRoom::kCount : mode},
                                                {kGoal, goal},
                                                {kMaxUsers, maxUsers}}),
                           "the values only pre-fill the next dialog");
    PinZiPassword::write(password);
}
