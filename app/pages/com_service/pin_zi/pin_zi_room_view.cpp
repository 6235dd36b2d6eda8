/*
 * Builds the room page in one of two layouts, a single column for the side panel or three columns
 * for the full page, and keeps it in step with the room. The constructor creates the widgets once;
 * after that apply() stores each snapshot and pushes it into the labels, the list models and the
 * visibility flags. Buttons and menus read the stored snapshot when used and answer through the
 * callbacks in _actions, where an unset callback does nothing. Some widgets exist in one layout
 * only, so their pointers stay null in the other. The last result dialog is built apart from this
 * by a static method that needs no room view.
 */
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"

#include "app/pages/com_service/pin_zi/pin_zi_lists.h"
#include "app/pages/com_service/pin_zi/pin_zi_texts.h"
#include "app/utils/tools_util.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/page_scroll_area.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_divider.h"
#include "lumenkit/widgets/view/rv_tag_view.h"
#include "lumenkit/widgets/view/rv_web_pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pin_zi_room_view {

// A box with a 1-wide frame of radius 8 in the text colour at 10 %.
class FramedBox : public QWidget {
public:
    FramedBox(const QColor& frame, QWidget* parent = nullptr) : QWidget(parent), _frame(frame) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(_frame, 1));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so the half unit inset keeps the whole line inside the
        // widget: in a box 100 wide the path runs from 0.5 to 99.5 and the stroke covers 0 to 1
        // and 99 to 100. Without it half of the line would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), PinZiLook::kFrameRadius,
                          PinZiLook::kFrameRadius);
    }

private:
    QColor _frame;
};

// A thin vertical line between the full page's columns.
class ColumnDivider : public QWidget {
public:
    explicit ColumnDivider(const QColor& color) : _color(color) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

// The last result dialog: as wide as the dialog, its content inset on both sides, at most this high.
constexpr int kLastResultWidth = 400;
constexpr int kLastResultMargin = 16;
constexpr int kLastResultMaxHeight = 400;

// Neither the area nor its viewport fills its background, so what lies behind them shows through
// around the content.
QScrollArea* scrollOf(QWidget* content)
{
    QScrollArea* area = makePageScrollArea(content);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    return area;
}

} // namespace pin_zi_room_view

using namespace pin_zi_room_view;

// The models are made in the initialiser list because the build methods called below hand them to
// their list views. The panel branch returns early and leaves _resultColumn, _endReason,
// _resultRows and _motto null; the full page leaves _lastResultButton null. Code that touches
// these must check first, as apply() does.
PinZiRoomView::PinZiRoomView(bool inPanel, const PinZiLook& look, PinZiRoomActions actions,
                             RvTextEditingController* chatInput, QWidget* parent)
    : QWidget(parent), _inPanel(inPanel), _look(look), _actions(std::move(actions)), _chatInput(chatInput),
      _memberModel(new PinZiMemberModel(this)), _rankModel(new PinZiRankModel(this)),
      _resultModel(new PinZiRankModel(this)), _chatModel(new PinZiChatModel(this))
{
    setObjectName(QStringLiteral("pinZiRoomView"));
    const auto actionButton = [this] {
        RvSmallButtonStyle style;
        style.fontSize = 14;
        style.verticalPadding = 8;
        // The role is read from _snapshot at the click, not when the button is made, so a member
        // who becomes owner starts the race with the same button. Preparing and cancelling share
        // the one prepare callback, which gets no hint which of the two is meant.
        _action = new RvSmallButton(QStringLiteral("准备"), false, [this](bool) {
            if (_snapshot.selfOwner) {
                if (_actions.start)
                    _actions.start();
            } else if (_actions.prepare) {
                _actions.prepare();
            }
        }, style);
        _action->setObjectName(QStringLiteral("pinZiAction"));
        return _action;
    };
    if (inPanel) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        column->addWidget(buildHeader());
        column->addWidget(buildGoalBox());
        _membersLine = label(13, look.text());
        _membersLine->setWordWrap(true); // the side panel may be narrower than the line
        column->addWidget(_membersLine);
        // Stretch factors 2 and 1 share the height that the other widgets leave: of 300 spare,
        // about 200 go to the people and 100 to the chat, as far as minimum sizes allow.
        column->addWidget(buildPeopleBox(), 2);
        column->addWidget(buildChatBox(), 1);
        column->addWidget(buildChatInput());
        column->addSpacing(8);
        column->addWidget(actionButton());
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    auto* left = new QWidget;
    left->setFixedWidth(350);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(10);
    leftColumn->addWidget(buildHeader());
    leftColumn->addWidget(buildGoalBox());
    _membersLine = label(13, look.text());
    leftColumn->addWidget(_membersLine);
    leftColumn->addWidget(buildPeopleBox(), 1);
    leftColumn->addWidget(actionButton());
    row->addWidget(left);
    // The divider and the result list share this wrapper, so hiding _resultColumn removes both and
    // the chat column, the only one with a stretch factor, takes the freed width.
    _resultColumn = new QWidget;
    auto* result = new QHBoxLayout(_resultColumn);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(16);
    result->addWidget(new ColumnDivider(look.frame()));
    result->addWidget(buildResultColumn());
    row->addWidget(_resultColumn);
    row->addWidget(new ColumnDivider(look.frame()));
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(10);
    rightColumn->addWidget(buildMottoRow());
    rightColumn->addWidget(buildChatBox(), 1);
    rightColumn->addWidget(buildChatInput());
    row->addWidget(right, 1);
}

// Plain text format matters here because room texts come from users: a goal or motto holding "<b>"
// shows those characters instead of being read as rich text. The label has no parent yet; the
// layout it is added to gives it one.
QLabel* PinZiRoomView::label(double size, const QColor& color)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(PinZiLook::font(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget* PinZiRoomView::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _mode = label(14, _look.text());
    row->addWidget(_mode, 1);
    // An empty holder for the state tag. setStateTag() replaces the tag inside it, so the tag
    // keeps its place in the row before the buttons that follow.
    _stateTagSlot = new QWidget;
    auto* slot = new QHBoxLayout(_stateTagSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_stateTagSlot);
    // The full page stops here: it offers sharing in the motto row and shows the last result in
    // its own column, so it needs no icons for them.
    if (!_inPanel)
        return header;
    const auto icon = [this](const QString& asset, const QString& tooltip, std::function<void()> onTap) {
        VnHeadButtonOptions options;
        options.tooltip = tooltip;
        options.onTap = std::move(onTap);
        auto* button = new VnHeadButton(new VnSvgImage(asset, _look.text(), 16), options);
        // The tooltip doubles as the object name, so changing a tooltip also changes the name by
        // which the button can be found.
        button->setObjectName(tooltip);
        return button;
    };
    _lastResultButton = icon(QStringLiteral("assets/images/svg/ic_svg_history.svg"), QStringLiteral("上一轮战绩"),
                             [this] { if (_actions.showLastResult) _actions.showLastResult(); });
    row->addWidget(_lastResultButton);
    row->addWidget(icon(QStringLiteral("assets/images/svg/ic_svg_share.svg"), QStringLiteral("分享房间"),
                        [this] { if (_actions.share) _actions.share(); }));
    row->addWidget(icon(QStringLiteral("assets/images/svg/ic_svg_exit_house.svg"), QStringLiteral("退出房间"),
                        [this] { if (_actions.exit) _actions.exit(); }));
    return header;
}

QWidget* PinZiRoomView::buildGoalBox()
{
    auto* box = new FramedBox(_look.frame());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    _goal = label(_inPanel ? 13 : 14, _look.text());
    _goal->setObjectName(QStringLiteral("pinZiGoal"));
    row->addWidget(_goal, 1);
    _clock = label(14, _look.secondary());
    _clock->setObjectName(QStringLiteral("pinZiClock"));
    row->addWidget(_clock);
    return box;
}

QWidget* PinZiRoomView::buildPeopleBox()
{
    auto* box = new FramedBox(_look.frame());
    auto* column = new QVBoxLayout(box);
    // The side margins of 1 keep the list off the frame line, which the box paints itself and a
    // child would otherwise cover.
    column->setContentsMargins(1, 4, 1, 4);
    _people = new QStackedWidget;
    RvWebPictures& pictures = RvWebPictures::shared();
    _members = new PinZiListView(_memberModel, new PinZiMemberDelegate(_look, pictures), false);
    _members->setObjectName(QStringLiteral("pinZiMembers"));
    // The flag for the menu key is dropped: a member row opens the same menu whether it was asked
    // for by mouse or by keyboard.
    connect(_members, &PinZiListView::secondaryTapped, this,
            [this](const QModelIndex& index, QPoint point, bool) { memberSecondaryTap(index.row(), point); });
    _ranking = new PinZiListView(_rankModel, new PinZiRankDelegate(_look, true, pictures), false);
    _ranking->setObjectName(QStringLiteral("pinZiRanking"));
    // The order fixes the page numbers, members 0 and ranking 1, on which apply() and
    // showsRanking() rely.
    _people->addWidget(_members);
    _people->addWidget(_ranking);
    column->addWidget(_people);
    return box;
}

QWidget* PinZiRoomView::buildChatBox()
{
    auto* box = new FramedBox(_look.frame());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(1, 4, 1, 4);
    _chat = new PinZiListView(_chatModel, new PinZiChatDelegate(_look, RvWebPictures::shared()), true);
    _chat->setObjectName(QStringLiteral("pinZiChat"));
    connect(_chat, &PinZiListView::secondaryTapped, this, &PinZiRoomView::chatSecondaryTap);
    column->addWidget(_chat);
    return box;
}

QWidget* PinZiRoomView::buildChatInput()
{
    auto* box = new FramedBox(_look.frame());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 6, 4);
    row->setSpacing(6);
    RvTextFiledOptions options;
    options.fontSize = 14;
    options.maxLines = 1;
    options.hintText = QStringLiteral("输入消息内容...");
    // The typed text lives in the controller given to the constructor. Both ways of sending, Enter
    // and the button, call send without the text, so the receiver has to read it from that
    // controller.
    options.controller = _chatInput;
    options.textColor = _look.text();
    options.hintColor = _look.secondary();
    options.onSubmitted = [this](const QString&) { if (_actions.send) _actions.send(); };
    _chatField = new RvTextFiled(options);
    row->addWidget(_chatField, 1);
    row->addWidget(new RvSmallButton(QStringLiteral("发送"), false, [this](bool) {
        if (_actions.send)
            _actions.send();
    }));
    return box;
}

QWidget* PinZiRoomView::buildResultColumn()
{
    auto* column = new QWidget;
    column->setFixedWidth(300);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label(15.5, _look.text()));
    // label() sets no text, so the heading is fetched back as item 0 of the layout. This holds
    // only while the heading is the first thing added to it.
    static_cast<QLabel*>(layout->itemAt(0)->widget())->setText(QStringLiteral("🏆上一轮拼字结果"));
    layout->addSpacing(8);
    _endReason = label(14, _look.secondary80());
    _endReason->setWordWrap(true);
    layout->addWidget(_endReason);
    layout->addSpacing(8);
    auto* box = new FramedBox(_look.frame());
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 4, 1, 4);
    _resultRows = new PinZiListView(_resultModel, new PinZiRankDelegate(_look, true, RvWebPictures::shared()), false);
    _resultRows->setObjectName(QStringLiteral("pinZiResult"));
    boxColumn->addWidget(_resultRows);
    layout->addWidget(box, 1);
    return column;
}

QWidget* PinZiRoomView::buildMottoRow()
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    _motto = label(14, _look.secondary80());
    // With the Ignored policy the width of the motto does not count in the layout, so a long one
    // is cut at the edge of its space instead of pushing the share button out or widening the
    // column.
    _motto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_motto, 1);
    row->addWidget(new RvOutlineButton(QStringLiteral("分享房间"), [this] { if (_actions.share) _actions.share(); }));
    return holder;
}

// Replaces the tag only when its text changes. The colour is not compared, so a given text must
// come with the same colour each time, as the two calls in apply() do. Deleting the old tag also
// takes it out of the slot's layout, and on the first call the delete of a null pointer does
// nothing.
void PinZiRoomView::setStateTag(const QString& text, const QColor& color)
{
    if (_stateTag && text == _stateTagText)
        return;
    delete _stateTag;
    _stateTagText = text;
    _stateTag = new RvTagView(text, color, color, 10);
    _stateTagSlot->layout()->addWidget(_stateTag);
}

// Brings the whole view to the given state and can be called again with the same one, since
// unchanged texts are left alone. The snapshot is stored first because the action button and the
// context menus look at it later, long after this call has returned.
void PinZiRoomView::apply(const PinZiRoomSnapshot& snapshot)
{
    _snapshot = snapshot;
    _applied = true;
    const Room& room = snapshot.room;
    const bool timeMode = room.isTimeMode();
    const bool started = snapshot.started();
    // Skips labels that the current layout lacks, and spares a new layout and repaint when the
    // text is the same.
    const auto setText = [](QLabel* label, const QString& text) {
        if (label && label->text() != text)
            label->setText(text);
    };
    setText(_mode, timeMode ? QStringLiteral("时长模式") : QStringLiteral("字数模式"));
    if (started)
        setStateTag(QStringLiteral("正在拼字"), PinZiLook::kGreen);
    else
        setStateTag(QStringLiteral("休息状态"), PinZiLook::kOrange);
    setText(_goal, PinZiTexts::goalText(room.goal, timeMode));
    // Visibility comes before the time: setElapsedSeconds() writes nothing to a hidden clock, so
    // in the other order a clock that has just appeared would show its old text until the next
    // tick.
    _clock->setVisible(started && timeMode);
    setElapsedSeconds(_elapsed);
    setText(_membersLine, PinZiTexts::membersText(room.currentUsers, room.maxUsers, room.onlineUsers, room.readyUsers));
    _people->setCurrentIndex(started ? 1 : 0);
    // The hidden list keeps its rows until it shows again: the ranking of the last race stays
    // with the result column, the members come back when the race is over.
    if (started)
        _rankModel->setRows(pinZiRankItems(snapshot.leaderboard));
    else
        _memberModel->setRows(pinZiMemberItems(room.users));
    _chatModel->setRows(pinZiChatItems(snapshot.chat, snapshot.selfUserId, snapshot.now));

    _action->setVisible(!started);
    // Ownership is tested before the ready mark, so an owner who is also marked as prepared still
    // sees the start text. The text is updated even while the button is hidden, but actionText()
    // then reports an empty string.
    const QString actionText = snapshot.selfOwner ? QStringLiteral("开始拼字")
                               : snapshot.selfPrepared ? QStringLiteral("取消准备")
                                                       : QStringLiteral("准备");
    setText(_action->label(), actionText);

    // A result needs both the status "ended" and at least one ranking row; a race that ended with
    // an empty leaderboard shows neither the button nor the column.
    const bool result = snapshot.endedWithResult();
    if (_lastResultButton)
        _lastResultButton->setVisible(result);
    if (_resultColumn) {
        _resultColumn->setVisible(result);
        // Without a result the hidden column keeps its former reason and rows until the next
        // result replaces them.
        if (result) {
            // A missing end reason becomes an empty text; one longer than 500 is cut and given an
            // ellipsis.
            setText(_endReason, pinZiShownText(snapshot.endReason.value_or(QString()), 500));
            _resultModel->setRows(pinZiRankItems(snapshot.leaderboard));
        }
    }
    setText(_motto, pinZiShownText(room.motivation, 200));
}

// The value is kept even when the clock is hidden, so apply() can write it once the clock shows.
// isHidden() looks at the clock's own flag and not at whether the page is on screen, so a clock in
// a page not yet shown is still updated.
void PinZiRoomView::setElapsedSeconds(qint64 seconds)
{
    _elapsed = seconds;
    if (!_clock->isHidden()) {
        const QString text = Tools::formatDurationSeconds(seconds);
        if (_clock->text() != text)
            _clock->setText(text);
    }
}

void PinZiRoomView::scrollChatToNewest()
{
    // Lays out rows just given before it takes the end.
    _chat->scrollToBottom();
}

void PinZiRoomView::focusChatInput()
{
    if (QWidget* editor = _chatField->editor())
        editor->setFocus(Qt::OtherFocusReason);
}

QString PinZiRoomView::modeText() const { return _mode->text(); }
QString PinZiRoomView::goalText() const { return _goal->text(); }
QString PinZiRoomView::clockText() const { return _clock->text(); }
bool PinZiRoomView::clockShown() const { return !_clock->isHidden(); }
QString PinZiRoomView::membersText() const { return _membersLine->text(); }
bool PinZiRoomView::showsRanking() const { return _people->currentIndex() == 1; }
QString PinZiRoomView::actionText() const { return _action->isHidden() ? QString() : _action->label()->text(); }
QString PinZiRoomView::endReasonText() const { return _endReason ? _endReason->text() : QString(); }
QString PinZiRoomView::mottoText() const { return _motto ? _motto->text() : QString(); }

// The row number is used directly as an index into the snapshot's users, so the member rows must
// stay in the order of that list, one row per user. The range check also covers an invalid index,
// whose row is -1.
void PinZiRoomView::memberSecondaryTap(int index, QPoint viewportPoint)
{
    // Only the owner kicks, never the owner's own row, and only before the race.
    const QList<RoomUser>& users = _snapshot.room.users;
    if (index < 0 || index >= users.size() || !_snapshot.selfOwner || users.at(index).isOwner == 1 || _snapshot.started())
        return;
    // A copy, because the menu may still be open when apply() replaces _snapshot; a reference into
    // the old list would then dangle. The kick goes to the user who was clicked, even if the rows
    // have moved since.
    const RoomUser user = users.at(index);
    RvDropMenuData kick;
    kick.text = QStringLiteral("踢出房间");
    kick.value = QStringLiteral("0");
    const QColor ink = _look.text();
    QWidget* viewport = _members->viewport();
    RvDropDownMenu::showPopMenu(
        viewport, RvDropDownMenu::positionAt(viewport, viewportPoint),
        [ink](const RvDropMenuData&) -> QWidget* {
            return new VnSvgImage(QStringLiteral("assets/images/svg/ic_menu_exit.svg"), ink, 18);
        },
        {kick},
        [this, user](const RvDropMenuData&) {
            if (_actions.kick)
                _actions.kick(user);
        },
        this);
}

// authorRect() works from the row's own corner while the click is in viewport coordinates, hence
// the translation: in a row starting at y 120, an author area at 24 is tested at 144.
void PinZiRoomView::chatSecondaryTap(const QModelIndex& index, QPoint viewportPoint, bool byKeyboard)
{
    const QRect row = _chat->visualRect(index);
    const QRect author =
        PinZiChatDelegate::authorRect(_chatModel->rowAt(index.row()), row.width()).translated(row.topLeft());
    // A right click asks only on the avatar and name; the menu key on the row asks for its author.
    if (byKeyboard || author.contains(viewportPoint))
        chatAuthorSecondaryTap(index.row());
}

void PinZiRoomView::chatAuthorSecondaryTap(int index)
{
    if (index < 0 || index >= _chatModel->rowCount())
        return;
    const PinZiChatItem& item = _chatModel->rowAt(index);
    // Nobody mentions themselves, and a system message has no author to mention.
    if (item.own || item.system)
        return;
    // The nickname as the server gave it (the row shows it cut).
    const QList<ChatMessage>& chat = _snapshot.chat;
    // The snapshot has the newest message first and the rows have the oldest first, so the index
    // is mirrored: of 5 messages row 0 is chat.at(4) and row 4 is chat.at(0). This needs one row
    // per message and a model filled from this same snapshot, which apply() ensures by setting
    // both.
    const QString name = chat.at(chat.size() - 1 - index).nickname;
    const QRect row = _chat->visualRect(_chatModel->index(index));
    const QRect author = PinZiChatDelegate::authorRect(item, row.width()).translated(row.topLeft());
    // The menu opens at the centre of the author area, not at the pointer, so mouse and keyboard
    // bring it up in the same place. The name is captured by value and outlives a change of
    // snapshot.
    showRightPop(_chat->viewport(), author.center(),
                 {RightPopMenuData{QStringLiteral("@Ta"), {}, [this, name] {
                                       if (_actions.mention)
                                           _actions.mention(name);
                                   }}});
}

// Measures before it lays out: the list gets a fixed height that fits its rows, so only the outer
// area scrolls. Rows may need more height when narrower, so the method first finds out whether a
// scroll bar will appear and then measures the rows at the width that remains.
QWidget* PinZiRoomView::lastResultContent(const PinZiLook& look, const PinZiRoomSnapshot& snapshot)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pinZiLastResult"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kLastResultMargin, 0, kLastResultMargin, 0);
    column->setSpacing(8);
    auto* reason = new QLabel(pinZiShownText(snapshot.endReason.value_or(QString()), 500));
    reason->setTextFormat(Qt::PlainText);
    reason->setWordWrap(true);
    reason->setFont(PinZiLook::font(14));
    QPalette palette = reason->palette();
    palette.setColor(QPalette::WindowText, look.text());
    reason->setPalette(palette);
    column->addWidget(reason);
    auto* box = new FramedBox(look.frame());
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 4, 1, 4);
    // Every row laid out at once: the list is as high as its rows and the content scrolls.
    auto* model = new PinZiRankModel(content);
    model->setRows(pinZiRankItems(snapshot.leaderboard));
    auto* delegate = new PinZiRankDelegate(look, false, RvWebPictures::shared());
    auto* rows = new PinZiListView(model, delegate, false);
    rows->setObjectName(QStringLiteral("pinZiLastResultRows"));
    rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows->setFocusPolicy(Qt::NoFocus); // nothing to do on a row; the content scrolls
    boxColumn->addWidget(rows);
    // Adds up the delegate's height for the rows at a given width; an empty leaderboard gives 0.
    const auto rowsHeight = [model, delegate](int width) {
        int height = 0;
        for (int i = 0; i < model->rowCount(); ++i)
            height += delegate->heightAt(model->index(i), width);
        return height;
    };
    // The width inside the frame: 400 less two margins of 16 and the frame's 1 on both sides, so
    // 366.
    const int rowsWidth = kLastResultWidth - 2 * kLastResultMargin - 2;
    // The reason stands outside the frame and has the 2 back, so it is measured at 368. The 8 is
    // the box's top and bottom margin of 4 each and must change with them. A reason of 20 and rows
    // of 440 make 20 + 8 + 8 + 440 = 476, which is over 400 and will scroll.
    const int whole = reason->heightForWidth(rowsWidth + 2) + column->spacing() + 8 + rowsHeight(rowsWidth);
    // When the content scrolls, its bar takes from the rows' width.
    rows->setFixedHeight(whole > kLastResultMaxHeight
                             ? rowsHeight(rowsWidth - content->style()->pixelMetric(QStyle::PM_ScrollBarExtent))
                             : rowsHeight(rowsWidth));
    column->addWidget(box);
    column->addStretch(1);
    QScrollArea* area = scrollOf(content);
    area->setFixedWidth(kLastResultWidth);
    area->setMaximumHeight(kLastResultMaxHeight);
    // Makes a short result ask for just its own height and a long one for the full limit: a
    // content of 180 gives 180, one of 700 gives 400.
    area->setMinimumHeight(std::min(kLastResultMaxHeight, content->sizeHint().height()));
    return area;
}
