#pragma once
// The rows of the room view: members, ranking and chat. Each row is made once and then given new
// data, which changes its texts (and its picture only when the address changes), so that a
// ranking update of a running race repaints texts instead of making widgets. PinZiRowColumn keeps
// the rows of one list and grows or shrinks them to the list's length.
#include "app/pages/com_service/pin_zi/entity/chat_message.h"
#include "app/pages/com_service/pin_zi/entity/leaderboard_user.h"
#include "app/pages/com_service/pin_zi/entity/room_user.h"
#include "app/pages/com_service/pin_zi/pin_zi_look.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class RvElidedLabel;
class RvImage;
class RvTagView;
class WebSocketStatusIndicator;

// Peer text as shown: at most `max` characters, cut with an ellipsis (a huge nickname or message
// from the server must not stall the layout).
QString pinZiShownText(const QString& text, int max);

// A 25 × 25 round avatar, loaded only from an http(s) address (else the default picture), with an
// optional presence dot at its bottom right.
class PinZiAvatar : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDefault = QStringLiteral("assets/images/setting/ic_avatar_default.png");
    static constexpr int kSide = 25;

    explicit PinZiAvatar(bool withDot, QWidget* parent = nullptr);
    void set(const QString& address, bool online);
    QString address() const { return _address; }
    // Whether the address is one the avatar loads from.
    static bool isLoadable(const QString& address);
    WebSocketStatusIndicator* dot() const { return _dot; }

private:
    QString _address;
    bool _made = false;
    QPointer<RvImage> _image;
    WebSocketStatusIndicator* _dot = nullptr;
};

// A member: device, avatar with presence, nickname and the owner or ready tag.
class PinZiMemberRow : public QWidget {
    Q_OBJECT
public:
    explicit PinZiMemberRow(const PinZiLook& look, QWidget* parent = nullptr);
    void set(const RoomUser& user);
    const RoomUser& user() const { return _user; }
    QString tagText() const { return _tagText; }
    RvElidedLabel* nickname() const { return _nickname; }

Q_SIGNALS:
    // A right click was released on the row, at a point local to it.
    void secondaryTapped(QPointF local);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTag(const QString& text, const QColor& color);

    PinZiLook _look;
    RoomUser _user;
    QLabel* _device;
    PinZiAvatar* _avatar;
    RvElidedLabel* _nickname;
    QHBoxLayout* _row;
    QPointer<RvTagView> _tag;
    QString _tagText;
};

// A ranking row: position, avatar (with presence unless left out), nickname and score.
class PinZiRankRow : public QWidget {
    Q_OBJECT
public:
    PinZiRankRow(const PinZiLook& look, bool withDot, QWidget* parent = nullptr);
    void set(int position, const LeaderboardUser& user);
    QString positionText() const;
    QString nicknameText() const;
    QString scoreText() const;

private:
    QLabel* _position;
    PinZiAvatar* _avatar;
    QLabel* _nickname;
    QLabel* _score;
};

// A chat message: a system notice alone, or the time, the author's avatar and name (to the right
// for one's own messages) and the bubble.
class PinZiChatRow : public QWidget {
    Q_OBJECT
public:
    explicit PinZiChatRow(const PinZiLook& look, QWidget* parent = nullptr);
    void set(const ChatMessage& message, bool own, const QDateTime& now);
    const ChatMessage& message() const { return _message; }
    bool isOwn() const { return _own; }
    QString timeText() const;
    QString bubbleText() const;
    QWidget* authorGroup() const { return _author; }
    PinZiAvatar* avatar() const { return _avatar; }

Q_SIGNALS:
    // A right click was released on someone else's avatar and name, at a point local to the group.
    void authorSecondaryTapped(QPointF local);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PinZiLook _look;
    ChatMessage _message;
    bool _own = false;
    QLabel* _system;
    QWidget* _normal;
    QLabel* _time;
    QWidget* _author;
    QHBoxLayout* _authorRow;
    QHBoxLayout* _bubbleRow;
    PinZiAvatar* _avatar;
    QLabel* _name;
    QLabel* _bubble;
};

// A column of rows kept between updates: resize() adds rows made by the factory or drops rows
// from the end, and rows at the same position are reused.
class PinZiRowColumn : public QWidget {
    Q_OBJECT
public:
    // fromBottom: the rows sit at the bottom of a taller column (the chat) instead of the top.
    PinZiRowColumn(int spacing, bool fromBottom, QWidget* parent = nullptr);
    // Makes the column `count` rows long; returns the rows in order.
    template <class Row>
    QList<Row*> resize(int count, const std::function<Row*()>& make)
    {
        while (_rows.size() > count)
            dropLast();
        while (_rows.size() < count)
            append(make());
        QList<Row*> rows;
        rows.reserve(_rows.size());
        for (QWidget* row : _rows)
            rows.append(static_cast<Row*>(row));
        return rows;
    }
    int count() const { return int(_rows.size()); }
    QWidget* row(int index) const { return _rows.value(index); }
    int indexOf(const QWidget* row) const { return int(_rows.indexOf(const_cast<QWidget*>(row))); }

private:
    void append(QWidget* row);
    void dropLast();

    bool _fromBottom;
    QVBoxLayout* _layout;
    QList<QWidget*> _rows;
};
