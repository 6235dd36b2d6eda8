#pragma once
// "拼字": the one screen of the writing rooms. Outside a room it lists the open rooms (search,
// rules, refresh, the floating "+" that creates a room); inside one it shows the room view. As the
// route "/PinZiHomePage" it is a full page with a head bar; in the chapter editor's side panel
// (tab "pinzi") it is narrow, has no head bar and draws in the panel's text colour on the panel.
//
// The controller is registered while a page shows it (the full page and the side panel share it).
// The page's widgets are made once and refreshed in place at each rebuild, which the state kit
// runs at most once per event-loop turn, however many events asked for it.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

struct AppContext;
class PinZiHomeController;
class PinZiRoomGrid;
class PinZiRoomView;
class QStackedWidget;
class RvHeadBar;
class WebSocketStatusIndicator;

class PinZiHomePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("暂无拼字房间，自己创建一个吧～");

    PinZiHomePage(AppContext& context, bool inPanel, std::optional<QColor> panelTextColor = std::nullopt,
                  QWidget* parent = nullptr);
    ~PinZiHomePage() override;

    PinZiHomeController* controller() const;
    bool inPanel() const { return _inPanel; }
    // Shown parts (tests look at them).
    RvHeadBar* headBar() const;
    WebSocketStatusIndicator* connectionDot() const;
    PinZiRoomGrid* roomGrid() const { return _grid; }
    QWidget* emptyView() const { return _empty; }
    PinZiRoomView* roomView() const { return _roomView; }
    QWidget* currentBody() const;
    QWidget* floatingButton() const { return _floating; }
    QString title() const { return _title; }

private:
    QWidget* build(PinZiHomeController& controller);
    void refresh(PinZiHomeController& controller);
    void refreshHead(PinZiHomeController& controller);
    QWidget* makeHeadBar(PinZiHomeController& controller);

    AppContext& _context;
    bool _inPanel;
    std::optional<QColor> _panelTextColor;
    QWidget* _builder = nullptr;
    QWidget* _root = nullptr;
    QWidget* _headSlot = nullptr;
    QPointer<RvHeadBar> _head;
    QPointer<WebSocketStatusIndicator> _dot;
    QString _headKey;
    QString _title;
    QStackedWidget* _body = nullptr;
    QWidget* _gridScroll = nullptr;
    PinZiRoomGrid* _grid = nullptr;
    QWidget* _empty = nullptr;
    PinZiRoomView* _roomView = nullptr;
    QWidget* _floating = nullptr;
};
