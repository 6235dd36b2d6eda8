/*
 * Reads the server's room list answer into a RoomsResponse and renders one as debug text.
 * Everything is read into locals first, and the response is filled once the reads have succeeded.
 */
#include "app/pages/com_service/pin_zi/entity/rooms_response.h"

#include "platform/core/result_try.h"

#include <QStringList>

platform::Result<RoomsResponse> RoomsResponse::fromJson(const QJsonObject& json)
{
    return read(StrictJsonReader(json));
}

platform::Result<RoomsResponse> RoomsResponse::read(const StrictJsonReader& json)
{
    RoomsResponse response;
    LET(success, json.flag("success"));
    // One unreadable room fails the whole answer; there is no partial list.
    LET(rooms, json.list<Room>("rooms"));
    LET(total, json.integer("total"));
    LET(current, json.optionalRecord<Room>("current_user_room"));
    response.success = success;
    response.rooms = std::move(rooms);
    // currentUserRoom comes from its own key and is a separate Room, so this loop leaves its
    // password alone even when the same room is also listed.
    for (Room& room : response.rooms)
        room.password.reset();
    response.total = total;
    response.currentUserRoom = std::move(current);
    return response;
}

QString RoomsResponse::toDebugString() const
{
    QStringList listed;
    listed.reserve(rooms.size());
    for (const Room& room : rooms)
        listed.append(room.toDebugString());
    return QStringLiteral("RoomsResponse{success: %1, rooms: [%2], total: %3, currentUserRoom: %4}")
        .arg(success ? QStringLiteral("true") : QStringLiteral("false"), listed.join(QStringLiteral(", ")))
        .arg(total)
        .arg(currentUserRoom ? currentUserRoom->toDebugString() : QStringLiteral("null"));
}
