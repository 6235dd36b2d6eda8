/*
 * Shows rooms as painted tiles and passes a click on one to the callback given at construction.
 * setRooms matches the number of tiles to the list, hands out the rooms by position and calls
 * place(), which a resize calls too. heightForWidth and place() share columnsFor and the same
 * rounding of the tile height, so the height reported to a layout is the one the tiles fill;
 * change them together. A tile keeps its own copy of its room and paints all its parts from it,
 * without child widgets.
 */
#include "app/pages/com_service/pin_zi/pin_zi_room_grid.h"

#include "app/pages/com_service/pin_zi/pin_zi_texts.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/web_socket_status_indicator.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace pin_zi_room_grid {

// The first two are margins around the whole grid; kInner is the margin inside a tile.
constexpr int kPadding = 16;
constexpr int kBottomPadding = 80;
constexpr int kInner = 14;

} // namespace pin_zi_room_grid

using namespace pin_zi_room_grid;

PinZiRoomTile::PinZiRoomTile(const PinZiLook& look, double height, QWidget* parent)
    : QAbstractButton(parent), _look(look), _height(height)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PinZiRoomTile::setRoom(const Room& room)
{
    // A refresh that brings the same room costs no repaint. This relies on Room's ==: a painted
    // field it did not compare would stay stale on screen.
    if (room == _room)
        return;
    _room = room;
    setAccessibleName(room.roomName);
    update();
}

QSize PinZiRoomTile::sizeHint() const { return {PinZiRoomGrid::kMaxTileWidth, int(std::ceil(_height))}; }

void PinZiRoomTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_look.tile());
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    // The pen is 2 wide and centred on its path, so insetting by 1 keeps the whole ring inside the
    // widget.
    if (hasFocus()) {
        p.setPen(QPen(_look.frame(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }

    const int left = kInner;
    const int right = width() - kInner;
    // Head row: the status tag at the right, the lock before it, the name in the rest.
    const QFont tagFont = PinZiLook::font(10);
    const QFontMetrics tagMetrics(tagFont);
    const QString status = _room.statusName();
    // The text's width plus 4 on either side. The tag is measured before the name because its left
    // edge limits how far the name may run.
    const QRect tagBox(right - tagMetrics.horizontalAdvance(status) - 8, kInner + 2,
                       tagMetrics.horizontalAdvance(status) + 8, tagMetrics.height() + 4);
    p.setPen(QPen(PinZiLook::kStatusOrange, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(tagBox).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.setFont(tagFont);
    p.drawText(tagBox, Qt::AlignCenter, status);
    int nameRight = tagBox.left() - 6;
    const QFont nameFont = PinZiLook::font(15.5);
    const QFontMetrics nameMetrics(nameFont);
    const int headHeight = std::max(nameMetrics.height(), tagBox.height());
    if (_room.hasPassword) {
        const QImage lock = VnSvgImage::render(QStringLiteral("assets/images/svg/ic_svg_lock.svg"), _look.text(), 14,
                                               devicePixelRatioF());
        // The lock takes 14 and a gap of 6 from the name's width; without a password the name
        // keeps those 20.
        nameRight -= 14;
        p.drawImage(QRectF(nameRight, kInner + (headHeight - 14) / 2.0, 14, 14), lock);
        nameRight -= 6;
    }
    p.setPen(_look.text());
    p.setFont(nameFont);
    // A long status can leave no width at all, so the name's width is held at 0 or more.
    p.drawText(QRect(left, kInner, std::max(0, nameRight - left), headHeight), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(pinZiShownText(_room.roomName, 200), Qt::ElideRight, std::max(0, nameRight - left)));

    // The motto 8 below.
    const QFont mottoFont = PinZiLook::font(14);
    const QFontMetrics mottoMetrics(mottoFont);
    p.setFont(mottoFont);
    p.setPen(_look.secondary80());
    p.drawText(QRect(left, kInner + headHeight + 8, right - left, mottoMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mottoMetrics.elidedText(pinZiShownText(_room.motivation, 200), Qt::ElideRight, right - left));

    // At the bottom: the goal, then 6 below the green dot and the head count.
    const QFont countFont = PinZiLook::font(13.5);
    const QFontMetrics countMetrics(countFont);
    // The bottom lines are placed upwards from the lower edge, so a taller tile gains its extra
    // space between the motto and the goal.
    const int countTop = height() - kInner - countMetrics.height();
    const QFont goalFont = PinZiLook::font(13);
    const QFontMetrics goalMetrics(goalFont);
    const int goalTop = countTop - 6 - goalMetrics.height();
    p.setFont(goalFont);
    p.setPen(_look.text());
    p.drawText(QRect(left, goalTop, right - left, goalMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               PinZiTexts::tileGoalText(_room.goal, _room.isTimeMode()));
    p.setPen(Qt::NoPen);
    p.setBrush(WebSocketStatusIndicator::colorOf(WebSocketConnectionStatus::connected));
    p.drawEllipse(QRectF(left, countTop + (countMetrics.height() - 6) / 2.0, 6, 6));
    p.setFont(countFont);
    p.setPen(_look.text());
    p.drawText(QRect(left + 12, countTop, right - left - 12, countMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               PinZiTexts::tileUsersText(_room.onlineUsers, _room.currentUsers, _room.maxUsers));
}

PinZiRoomGrid::PinZiRoomGrid(const PinZiLook& look, double textScale, std::function<void(const Room&)> onTap,
                             QWidget* parent)
    : QWidget(parent), _look(look), _tileHeight(kTileHeight * textScale), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("pinZiRoomGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PinZiRoomGrid::setRooms(const QList<Room>& rooms)
{
    // Tiles are reused by position, not by room: surplus ones go from the end, and the rest may
    // show another room after a refresh.
    while (_tiles.size() > rooms.size())
        delete _tiles.takeLast();
    while (_tiles.size() < rooms.size()) {
        auto* tile = new PinZiRoomTile(_look, _tileHeight, this);
        connect(tile, &QAbstractButton::clicked, this, [this, tile] {
            // Asks the tile for its room at the moment of the click, since the room may have
            // changed after the connection was made.
            if (_onTap)
                _onTap(tile->room());
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
        _tiles.append(tile);
    }
    for (int i = 0; i < rooms.size(); ++i)
        _tiles[i]->setRoom(rooms[i]);
    // The row count may have changed, so the layout must ask for the height again. place() is
    // called directly because no resize event comes when the size stays the same.
    updateGeometry();
    place();
}

int PinZiRoomGrid::columnsFor(int width)
{
    const int usable = std::max(1, width - 2 * kPadding);
    // Rounds up: a width of 900 leaves 868 usable, 868 / 416 is about 2.09, so there are 3
    // columns. The lower bounds of 1 keep very narrow widths from giving zero columns.
    return std::max(1, int(std::ceil(double(usable) / (kMaxTileWidth + kSpacing))));
}

int PinZiRoomGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Division rounded up: 7 tiles in 3 columns make 3 rows, at text scale 1 a height of 16 + 3 *
    // 135 + 2 * 16 + 80 = 533. Without tiles only the margins remain, 96.
    const int rows = int((_tiles.size() + columns - 1) / columns);
    const int tile = int(std::ceil(_tileHeight));
    return kPadding + rows * tile + std::max(0, rows - 1) * kSpacing + kBottomPadding;
}

QSize PinZiRoomGrid::sizeHint() const { return {kMaxTileWidth + 2 * kPadding, heightForWidth(kMaxTileWidth + 2 * kPadding)}; }

void PinZiRoomGrid::resizeEvent(QResizeEvent*) { place(); }

void PinZiRoomGrid::place()
{
    const int columns = columnsFor(width());
    const int usable = std::max(1, width() - 2 * kPadding);
    const double tileWidth = double(usable - (columns - 1) * kSpacing) / columns;
    const int tileHeight = int(std::ceil(_tileHeight));
    for (int i = 0; i < _tiles.size(); ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // Each x is rounded from the exact product, so rounding errors do not add up along a row.
        // At a width of 900 the tiles are 278.67 wide and start at 16, 311 and 605; rounding their
        // width down to 278 ends the last at 883, inside the right margin.
        const int x = kPadding + int(std::lround(column * (tileWidth + kSpacing)));
        const int y = kPadding + row * (tileHeight + kSpacing);
        _tiles[i]->setGeometry(x, y, int(std::floor(tileWidth)), tileHeight);
    }
}
