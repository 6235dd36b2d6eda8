#pragma once
// The room view, shown in place of the room list while the user is in a room: the race settings,
// the members with their ready marks before the race, the live ranking during it, the clock in
// time mode, the last race's result, the chat and the owner's and members' actions. It is made
// once per room page and then given each new state of the room (apply), which updates its texts
// in place and gives its lists (painted rows over list models, pin_zi_lists.h) their new rows, so
// only changed rows repaint. It knows no connection: the page hands it the state and the actions.
//
// The chat's bubbles are painted, so their text cannot be selected with the mouse.
#include "app/pages/com_service/pin_zi/entity/chat_message.h"
#include "app/pages/com_service/pin_zi/entity/leaderboard_user.h"
#include "app/pages/com_service/pin_zi/entity/room.h"
#include "app/pages/com_service/pin_zi/pin_zi_list_models.h"
#include "app/pages/com_service/pin_zi/pin_zi_look.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class PinZiListView;
class QLabel;
class QStackedWidget;
class RvSmallButton;
class RvTextEditingController;
class RvTextFiled;

// What the room view shows.
struct PinZiRoomSnapshot {
    Room room;
    QList<LeaderboardUser> leaderboard;
    std::optional<QString> endReason;
    QList<ChatMessage> chat; // newest first
    bool selfOwner = false;
    bool selfPrepared = false;
    QString selfUserId;      // the logged-in user: their messages sit at the right
    QDateTime now;           // for the chat's time labels

    bool started() const { return room.gameStarted; }
    bool endedWithResult() const { return room.status == QStringLiteral("ended") && !leaderboard.isEmpty(); }
};

// What the room view's controls do.
struct PinZiRoomActions {
    std::function<void()> showLastResult;
    std::function<void()> share;
    std::function<void()> exit;
    std::function<void()> start;
    std::function<void()> prepare;
    std::function<void()> send;
    std::function<void(const RoomUser&)> kick;
    // "@Ta" on someone's message: their nickname.
    std::function<void(const QString&)> mention;
};

class PinZiRoomView : public QWidget {
    Q_OBJECT
public:
    PinZiRoomView(bool inPanel, const PinZiLook& look, PinZiRoomActions actions, RvTextEditingController* chatInput,
                  QWidget* parent = nullptr);

    void apply(const PinZiRoomSnapshot& snapshot);
    // The last result dialog's content: the end reason and, framed, every ranking row without
    // presence dots, scrolling past 400 high.
    static QWidget* lastResultContent(const PinZiLook& look, const PinZiRoomSnapshot& snapshot);
    void setElapsedSeconds(qint64 seconds);
    // Jumps the chat to its newest end.
    void scrollChatToNewest();
    void focusChatInput();

    // For tests and the page.
    const PinZiRoomSnapshot& snapshot() const { return _snapshot; }
    QString modeText() const;
    QString stateTagText() const { return _stateTagText; }
    QString goalText() const;
    QString clockText() const;
    bool clockShown() const;
    QString membersText() const;
    bool showsRanking() const;
    // The lists and the rows they show (the chat's oldest first: its last row is the bottom one).
    PinZiListView* members() const { return _members; }
    PinZiListView* ranking() const { return _ranking; }
    PinZiListView* resultRanking() const { return _resultRows; }
    PinZiListView* chat() const { return _chat; }
    const PinZiMemberModel& memberRows() const { return *_memberModel; }
    const PinZiRankModel& rankingRows() const { return *_rankModel; }
    const PinZiRankModel& resultRows() const { return *_resultModel; }
    const PinZiChatModel& chatRows() const { return *_chatModel; }
    QWidget* resultColumn() const { return _resultColumn; }
    QWidget* lastResultButton() const { return _lastResultButton; }
    RvSmallButton* actionButton() const { return _action; }
    QString actionText() const;
    RvTextFiled* chatField() const { return _chatField; }
    QString endReasonText() const;
    QString mottoText() const;
    // Opens the kick menu for the member row at `index` as a right click at `viewportPoint` of the
    // member list would.
    void memberSecondaryTap(int index, QPoint viewportPoint);
    // Opens "@Ta" for the chat row at `index` (0 the oldest shown) as a right click on its author
    // would.
    void chatAuthorSecondaryTap(int index);

private:
    QWidget* buildHeader();
    QWidget* buildGoalBox();
    QWidget* buildPeopleBox();
    QWidget* buildChatBox();
    QWidget* buildChatInput();
    QWidget* buildResultColumn();
    QWidget* buildMottoRow();
    QLabel* label(double size, const QColor& color);
    void chatSecondaryTap(const QModelIndex& index, QPoint viewportPoint, bool byKeyboard);
    void setStateTag(const QString& text, const QColor& color);

    bool _inPanel;
    PinZiLook _look;
    PinZiRoomActions _actions;
    RvTextEditingController* _chatInput;
    PinZiRoomSnapshot _snapshot;
    bool _applied = false;
    qint64 _elapsed = 0;

    QLabel* _mode = nullptr;
    QWidget* _stateTagSlot = nullptr;
    QWidget* _stateTag = nullptr;
    QString _stateTagText;
    QWidget* _lastResultButton = nullptr;
    QLabel* _goal = nullptr;
    QLabel* _clock = nullptr;
    QLabel* _membersLine = nullptr;
    QStackedWidget* _people = nullptr;
    PinZiMemberModel* _memberModel;
    PinZiRankModel* _rankModel;
    PinZiRankModel* _resultModel;
    PinZiChatModel* _chatModel;
    PinZiListView* _members = nullptr;
    PinZiListView* _ranking = nullptr;
    PinZiListView* _chat = nullptr;
    RvTextFiled* _chatField = nullptr;
    RvSmallButton* _action = nullptr;
    QWidget* _resultColumn = nullptr;
    QLabel* _endReason = nullptr;
    PinZiListView* _resultRows = nullptr;
    QLabel* _motto = nullptr;
};
