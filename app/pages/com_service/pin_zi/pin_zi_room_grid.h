#pragma once
// The room list as a grid of tiles at most 400 wide, 16 apart, each 135 high times the text
// scale, with room at the bottom for the floating button. A tile shows the room's name (with a
// lock for a room with a password) and status, its motto, its goal and its head count; tapping it
// asks to join. Tiles are kept and given the new rooms at each refresh.
#include "app/pages/com_service/pin_zi/entity/room.h"
#include "app/pages/com_service/pin_zi/pin_zi_look.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>

class PinZiRoomTile : public QAbstractButton {
    Q_OBJECT
public:
    PinZiRoomTile(const PinZiLook& look, double height, QWidget* parent = nullptr);
    void setRoom(const Room& room);
    const Room& room() const { return _room; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PinZiLook _look;
    double _height;
    Room _room;
};

class PinZiRoomGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTileWidth = 400;
    static constexpr int kSpacing = 16;
    static constexpr int kTileHeight = 135;

    PinZiRoomGrid(const PinZiLook& look, double textScale, std::function<void(const Room&)> onTap,
                  QWidget* parent = nullptr);
    void setRooms(const QList<Room>& rooms);
    QList<PinZiRoomTile*> tiles() const { return _tiles; }
    // Columns for a width: as many as keep each tile at most 400 wide.
    static int columnsFor(int width);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    PinZiLook _look;
    double _tileHeight;
    std::function<void(const Room&)> _onTap;
    QList<PinZiRoomTile*> _tiles;
};
