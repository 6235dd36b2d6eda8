/*
 * Builds the room's rows as real widgets: the avatar, a member row, a ranking row, a chat row and
 * a column that stacks rows from the top or the bottom. The rows are made once and refilled
 * through set(), which compares before it writes and so leaves unchanged parts alone. Parts that
 * are not changed in place, namely the picture, the member's tag and the sides of a chat row, are
 * replaced or rearranged only when their input differs. Right clicks leave the rows as signals,
 * with the position in the clicked widget's own coordinates.
 */
#include "app/pages/com_service/pin_zi/pin_zi_rows.h"

#include "app/pages/com_service/pin_zi/pin_zi_texts.h"
#include "app/widgets/web_socket_status_indicator.h"
#include "lumenkit/widgets/view/rv_elided_label.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "lumenkit/widgets/view/rv_tag_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace pin_zi_rows {

// Upper limits on what is handed to the labels, so one huge text cannot make a row costly to lay
// out. A nickname of 70 shows its first 64 and an ellipsis.
constexpr int kNicknameMax = 64;
constexpr int kMessageMax = 2000;

QLabel* plainLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

void setTextIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace pin_zi_rows

using namespace pin_zi_rows;

// The limit counts UTF-16 units, in which most emoji take two. A text of exactly max stays whole;
// a cut one ends up max + 1 long because the ellipsis is added after the cut, so 501 units with a
// limit of 500 give 500 and "…".
QString pinZiShownText(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    return text.left(max) + QStringLiteral("…");
}

// --- PinZiAvatar

PinZiAvatar::PinZiAvatar(bool withDot, QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    if (withDot) {
        _dot = new WebSocketStatusIndicator(WebSocketConnectionStatus::disconnected, 6, this);
        _dot->move(kSide - 6, kSide - 6);
    }
}

// Decides between the web picture and the built-in one. A relative path such as "/a.png" has no
// scheme and an empty address has neither scheme nor host, so both lead to the default picture.
bool PinZiAvatar::isLoadable(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The dot is set before the early return, so a user going online or offline with the same picture
// changes the dot without loading the image again.
void PinZiAvatar::set(const QString& address, bool online)
{
    if (_dot)
        _dot->setStatus(online ? WebSocketConnectionStatus::connected : WebSocketConnectionStatus::disconnected);
    // _made marks the first call. Without it, a first address equal to the initial value of
    // _address would return here and leave the avatar with no picture at all.
    if (_made && address == _address)
        return;
    _made = true;
    _address = address;
    if (_image)
        delete _image;
    RvImageOptions options;
    options.width = kSide;
    options.height = kSide;
    options.radius = kSide / 2.0;
    options.placeholder = kDefault;
    options.errorImage = kDefault;
    const bool web = isLoadable(address);
    options.imageType = web ? ImageType::http : ImageType::assets;
    _image = new RvImage(web ? address : kDefault, options, this);
    _image->setGeometry(0, 0, kSide, kSide);
    // A child created after its parent is on screen stays hidden until shown, which is the case
    // when the address changes later.
    _image->show();
    if (_dot)
        _dot->raise();
}

// --- PinZiMemberRow

PinZiMemberRow::PinZiMemberRow(const PinZiLook& look, QWidget* parent) : QWidget(parent), _look(look)
{
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(10, 6, 10, 6);
    _row->setSpacing(8);
    _device = plainLabel(PinZiLook::font(13), look.text());
    _row->addWidget(_device);
    _avatar = new PinZiAvatar(true);
    _row->addWidget(_avatar);
    _nickname = new RvElidedLabel(QString());
    _nickname->setFont(PinZiLook::font(14));
    QPalette palette = _nickname->palette();
    palette.setColor(QPalette::WindowText, look.text());
    _nickname->setPalette(palette);
    _row->addWidget(_nickname, 1);
}

// One tag is shown per member, and the owner mark wins: an owner with ready 1 still gets the owner
// tag, not the ready one.
void PinZiMemberRow::set(const RoomUser& user)
{
    _user = user;
    setTextIfChanged(_device, user.isDesktop() ? QStringLiteral("💻") : QStringLiteral("📱"));
    _avatar->set(user.avatar, user.isOnline());
    const QString name = pinZiShownText(user.nickname, kNicknameMax);
    if (_nickname->text() != name)
        _nickname->setText(name);
    if (user.isOwner == 1)
        setTag(QStringLiteral("房主"), PinZiLook::kRed);
    else if (user.ready == 1)
        setTag(QStringLiteral("已准备"), PinZiLook::kGreen);
    else
        setTag(QStringLiteral("未准备"), PinZiLook::kOrange);
}

void PinZiMemberRow::setTag(const QString& text, const QColor& color)
{
    // Only the text is compared, so each text needs a fixed colour, as the calls in set() give it.
    if (_tag && text == _tagText)
        return;
    delete _tag;
    _tagText = text;
    _tag = new RvTagView(text, color, color, 10);
    // The deleted tag has left the layout by itself, so adding at the end puts the new one back at
    // the right of the nickname.
    _row->addWidget(_tag);
}

void PinZiMemberRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        Q_EMIT secondaryTapped(event->position());
    QWidget::mouseReleaseEvent(event);
}

// --- PinZiRankRow

PinZiRankRow::PinZiRankRow(const PinZiLook& look, bool withDot, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    _position = plainLabel(PinZiLook::font(12, true), look.secondary80());
    // The fixed box gives 1 and 12 the same width, so the avatars of all rows line up.
    _position->setFixedSize(20, 20);
    _position->setAlignment(Qt::AlignCenter);
    row->addWidget(_position);
    _avatar = new PinZiAvatar(withDot);
    row->addWidget(_avatar);
    _nickname = plainLabel(PinZiLook::font(14), look.text());
    _nickname->setWordWrap(true);
    // The name's own width is ignored and it gets what the avatar and the score leave, where it
    // wraps. The maximum height below allows two lines: a line spacing of 18 gives 38, and further
    // lines are cut off.
    _nickname->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _nickname->setMaximumHeight(QFontMetrics(_nickname->font()).lineSpacing() * 2 + 2);
    row->addWidget(_nickname, 1);
    _score = plainLabel(PinZiLook::font(12), look.secondary80());
    row->addWidget(_score);
}

void PinZiRankRow::set(int position, const LeaderboardUser& user)
{
    setTextIfChanged(_position, QString::number(position));
    _avatar->set(user.avatar, user.isOnline());
    setTextIfChanged(_nickname, pinZiShownText(user.nickname, kNicknameMax));
    setTextIfChanged(_score, QString::number(user.score) + QStringLiteral("字"));
}

QString PinZiRankRow::positionText() const { return _position->text(); }
QString PinZiRankRow::nicknameText() const { return _nickname->text(); }
QString PinZiRankRow::scoreText() const { return _score->text(); }

// --- PinZiChatRow

PinZiChatRow::PinZiChatRow(const PinZiLook& look, QWidget* parent) : QWidget(parent), _look(look)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(4);
    _system = plainLabel(PinZiLook::font(12), look.secondary());
    _system->setAlignment(Qt::AlignCenter);
    _system->setWordWrap(true);
    column->addWidget(_system);

    _normal = new QWidget;
    auto* normal = new QVBoxLayout(_normal);
    normal->setContentsMargins(0, 0, 0, 0);
    normal->setSpacing(4);
    _time = plainLabel(PinZiLook::font(12), look.secondary());
    _time->setAlignment(Qt::AlignCenter);
    normal->addWidget(_time);
    _author = new QWidget;
    _authorRow = new QHBoxLayout(_author);
    _authorRow->setContentsMargins(0, 0, 0, 0);
    _authorRow->setSpacing(6);
    // Placed in the row by set(), which knows whose message it is.
    _avatar = new PinZiAvatar(false, _author);
    _name = plainLabel(PinZiLook::font(12), look.secondary(), _author);
    _author->installEventFilter(this);
    normal->addWidget(_author);
    auto* bubbleHolder = new QWidget;
    _bubbleRow = new QHBoxLayout(bubbleHolder);
    _bubbleRow->setContentsMargins(0, 0, 0, 0);
    _bubble = plainLabel(PinZiLook::font(14), look.secondary80(), bubbleHolder);
    _bubble->setWordWrap(true);
    _bubble->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _bubble->setContentsMargins(10, 6, 10, 6);
    _bubble->setAutoFillBackground(true);
    QPalette palette = _bubble->palette();
    palette.setColor(QPalette::Window, look.bubble());
    _bubble->setPalette(palette);
    // The Maximum policy lets the bubble be no wider than its text asks, so a short message gets a
    // small bubble and the stretch beside it takes the rest.
    _bubble->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    normal->addWidget(bubbleHolder);
    column->addWidget(_normal);
}

void PinZiChatRow::set(const ChatMessage& message, bool own, const QDateTime& now)
{
    // Must be worked out before _message and _own are overwritten. The kind counts as well as the
    // side: if someone else's message gives way to a system message with own set, and then to an
    // own one, the last step sees the same own value, and only the change of kind triggers the
    // move to the right. The empty author row covers the first normal message.
    const bool layoutChanged = own != _own || message.isSystem() != _message.isSystem() || _authorRow->count() == 0;
    _message = message;
    _own = own;
    _system->setVisible(message.isSystem());
    _normal->setVisible(!message.isSystem());
    if (message.isSystem()) {
        setTextIfChanged(_system, pinZiShownText(message.message, kMessageMax));
        return;
    }
    setTextIfChanged(_time, PinZiTexts::formatTimestamp(message.timestamp, now));
    _avatar->set(message.avatar, false);
    setTextIfChanged(_name, pinZiShownText(message.nickname, kNicknameMax));
    setTextIfChanged(_bubble, pinZiShownText(message.message, kMessageMax));
    if (!layoutChanged)
        return;
    // Own messages sit at the right with the name before the avatar; others' at the left.
    while (_authorRow->count() > 0)
        delete _authorRow->takeAt(0);
    while (_bubbleRow->count() > 0)
        delete _bubbleRow->takeAt(0);
    if (own) {
        _authorRow->addStretch(1);
        _authorRow->addWidget(_name);
        _authorRow->addWidget(_avatar);
        _bubbleRow->addStretch(1);
        _bubbleRow->addWidget(_bubble);
    } else {
        _authorRow->addWidget(_avatar);
        _authorRow->addWidget(_name);
        _authorRow->addStretch(1);
        _bubbleRow->addWidget(_bubble);
        _bubbleRow->addStretch(1);
    }
}

// A system row hides the time label but may leave an earlier message's time in it, so the stored
// message decides and not the label.
QString PinZiChatRow::timeText() const { return _message.isSystem() ? QString() : _time->text(); }
QString PinZiChatRow::bubbleText() const { return _message.isSystem() ? _system->text() : _bubble->text(); }

// Watches the author line only, so a right click on the bubble does not raise the signal. A
// handled click returns true and goes no further; own and system messages fall through to the
// default.
bool PinZiChatRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _author && event->type() == QEvent::MouseButtonRelease && !_own && !_message.isSystem()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            Q_EMIT authorSecondaryTapped(mouse->position());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- PinZiRowColumn

PinZiRowColumn::PinZiRowColumn(int spacing, bool fromBottom, QWidget* parent) : QWidget(parent), _fromBottom(fromBottom)
{
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(spacing);
    // With rows added before this stretch they gather at the top, with rows added after it at the
    // bottom.
    _layout->addStretch(1);
}

void PinZiRowColumn::append(QWidget* row)
{
    // The one stretch stays after the rows (top stacking) or before them (bottom stacking).
    if (_fromBottom)
        _layout->addWidget(row);
    else
        _layout->insertWidget(_layout->count() - 1, row);
    _rows.append(row);
}

// Removes the row appended last, whichever way the column stacks, and deletes it, so pointers to
// it must not be kept. There must be at least one row, since takeLast() may not be called on an
// empty list.
void PinZiRowColumn::dropLast()
{
    QWidget* row = _rows.takeLast();
    _layout->removeWidget(row);
    delete row;
}
