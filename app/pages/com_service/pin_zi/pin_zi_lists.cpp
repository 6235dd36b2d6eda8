/*
 * Paints the rows of the member, ranking and chat lists and provides the list view that holds
 * them. Each delegate measures and paints from the same fonts and, for the ranking and the chat,
 * from the same layout function, so a row's height matches what is drawn in it. Fonts, nickname
 * widths, round avatars and chat layouts are cached, since rows are measured and repainted often.
 * The view remembers the heights its rows were laid out at, lays out again only when a height or
 * the width changes, and can keep a chat at its bottom end.
 */
#include "app/pages/com_service/pin_zi/pin_zi_lists.h"

#include "app/utils/text_lines.h"
#include "app/widgets/web_socket_status_indicator.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "lumenkit/widgets/view/rv_tag_view.h"
#include "lumenkit/widgets/view/rv_web_pictures.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

namespace pin_zi_lists {

constexpr int kPadH = 10;
constexpr int kPadV = 6;
constexpr int kGap = 8;
constexpr int kPositionBox = 20;
constexpr int kChatGap = 4;
constexpr int kNameGap = 6;
constexpr int kBubblePadH = 10;
constexpr int kBubblePadV = 6;
constexpr int kBubbleRadius = 8;
// A message no longer than this many lines at the width is shown whole (pinZiShownText has
// already cut it to 2000 characters).
constexpr int kMaxChatLines = 2000;
// Breaks at words where possible and inside them otherwise, so a long run without spaces still
// stays within the width.
constexpr auto kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

const QImage& defaultAvatar()
{
    static const QImage image(QStringLiteral(":/") + PinZiAvatar::kDefault);
    return image;
}

// The rows' fonts and their metrics, made once (a metrics object costs a font lookup) and again
// when the application's font changes.
struct RowFonts {
    QFont base;
    QFont f12 = PinZiLook::font(12);
    QFont f12Bold = PinZiLook::font(12, true);
    QFont f13 = PinZiLook::font(13);
    QFont f14 = PinZiLook::font(14);
    // Members are initialised in the order they are declared, so the metrics must stay below the
    // fonts they are made from, and tagSize below tag.
    QFontMetrics m12{f12};
    QFontMetrics m13{f13};
    QFontMetrics m14{f14};
    QFont tag = RvTagView::font(10);
    QSize tagSize = RvTagView::paintedSize(QStringLiteral("房主"), tag);
    // Nicknames come back with every ranking update: their widths are measured once.
    mutable QHash<QString, int> nameWidths;

    // Measures with the 14-point row font, so it serves only text drawn in f14. The map is mutable
    // because rowFonts() hands out a const reference.
    int nameWidth(const QString& text) const
    {
        auto it = nameWidths.constFind(text);
        if (it != nameWidths.constEnd())
            return *it;
        // Bounds the map: at 2000 names it is emptied and fills again from the names still in use.
        if (nameWidths.size() >= 2000)
            nameWidths.clear();
        return *nameWidths.insert(text, m14.horizontalAdvance(text));
    }
};

// The reference is valid until a later call finds another application font and replaces the
// object, so fetch it where it is used and don't store it.
const RowFonts& rowFonts()
{
    static std::unique_ptr<RowFonts> fonts;
    const QFont base = QGuiApplication::font();
    if (!fonts || fonts->base != base) {
        fonts = std::make_unique<RowFonts>();
        fonts->base = base;
    }
    return *fonts;
}

// A round avatar of the picture at the device's pixel ratio, kept by address (the default picture
// under an empty one), so a row that repaints draws a ready pixmap instead of scaling and clipping.
QPixmap roundAvatar(const QString& address, const QImage& picture, qreal ratio)
{
    // The address is filled in last, so a "%" sequence inside it isn't taken for a placeholder.
    // The ratio is part of the key because screens of different density need different pixmaps.
    const QString key = QStringLiteral("pinZiAvatar:%1:%2").arg(ratio).arg(address);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Rounded up so a fractional ratio never leaves the pixmap short: a side of 25 at ratio 1.25
    // is 31.25 and becomes 32 pixels.
    const int side = int(std::ceil(PinZiAvatar::kSide * ratio));
    QImage round(side, side, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    if (!picture.isNull()) {
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, side, side));
        painter.setClipPath(circle);
        // Expanding keeps the proportions and covers the whole square; what sticks out of a
        // picture that isn't square is cut off by the circle.
        painter.drawImage(RvImage::fittedRect(QSizeF(picture.size()), QRectF(0, 0, side, side),
                                              Qt::KeepAspectRatioByExpanding),
                          picture);
    }
    pixmap = QPixmap::fromImage(std::move(round));
    // Set only after painting, which works in device pixels. From here on the pixmap draws at its
    // logical size.
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Puts one line in each strip of lineSpacing() height, starting at the area's top. The area's
// height isn't checked, so callers size it as line count times lineSpacing().
void drawLines(QPainter* painter, const QStringList& lines, const QRect& area, const QFont& font,
               const QFontMetrics& metrics, Qt::Alignment align)
{
    painter->setFont(font);
    const int step = metrics.lineSpacing();
    QRect line(area.left(), area.top(), area.width(), step);
    for (const QString& text : lines) {
        painter->drawText(line, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        line.translate(0, step);
    }
}

// Gives 0 for an empty list.
int widestLine(const QStringList& lines, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The lines of a text wrapped at the width, at most maxLines, the last cut with "…"; a text that
// fits on one line is not laid out.
QStringList wrapped(const QString& text, const QFont& font, int textWidth, int width, int maxLines)
{
    // textWidth is the text's width on a single line, measured by the caller so that a cached
    // value can be used. A line break forces a layout even when the text is narrow enough. Empty
    // text comes back as one empty line, so it still takes up a line's height.
    if (text.isEmpty() || (!text.contains(QLatin1Char('\n')) && textWidth <= width))
        return {text};
    return TextLines::fit(text, font, width, maxLines, kWrap).lines;
}

} // namespace pin_zi_lists

using namespace pin_zi_lists;

// --- PinZiAvatar

bool PinZiAvatar::isLoadable(const QString& address) { return StrUtil::isWebAddress(address); }

// True only once the picture itself can be drawn; while it loads or after it failed, paint() shows
// the default one.
bool PinZiAvatar::showsPicture(const QString& address, RvWebPictures& pictures)
{
    return isLoadable(address) && pictures.picture(address.trimmed()).state == RvWebPictures::State::Ready;
}

// An online value of nullopt draws no dot at all, while false draws the dot in its disconnected
// look. The dot sits in the bottom right corner of the avatar's square and is painted after the
// picture so that it lies on top.
void PinZiAvatar::paint(QPainter* painter, QPoint topLeft, const QString& address, std::optional<bool> online,
                        RvWebPictures& pictures)
{
    // The default picture stands in while the picture loads and when it fails (placeholder and
    // error image alike).
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap shown;
    if (isLoadable(address)) {
        // The trimmed address is used both for the lookup and as the cache key, so the same
        // address with stray spaces shares one pixmap.
        const QString trimmed = address.trimmed();
        const RvWebPictures::Picture web = pictures.picture(trimmed);
        if (web.state == RvWebPictures::State::Ready)
            shown = roundAvatar(trimmed, web.image, ratio);
    }
    if (shown.isNull())
        shown = roundAvatar(QString(), defaultAvatar(), ratio);
    painter->drawPixmap(topLeft, shown);
    if (online) {
        const QRectF dot(topLeft.x() + kSide - kDot, topLeft.y() + kSide - kDot, kDot, kDot);
        WebSocketStatusIndicator::paintDot(painter, dot,
                                           *online ? WebSocketConnectionStatus::connected
                                                   : WebSocketConnectionStatus::disconnected);
    }
}

// --- PinZiRowDelegate

PinZiRowDelegate::PinZiRowDelegate(const PinZiLook& look, RvWebPictures& pictures, QObject* parent)
    : QAbstractItemDelegate(parent), _look(look), _pictures(pictures)
{
}

// While a row is being measured its rectangle may not be set yet, so the view's viewport gives the
// width. The option's own rectangle serves when there is no item view.
int PinZiRowDelegate::rowWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

void PinZiRowDelegate::paintFocus(QPainter* painter, const QStyleOptionViewItem& option) const
{
    // Only when the focus came by the keyboard: a row the mouse made current is not marked.
    if (!(option.state & QStyle::State_HasFocus) || !(option.state & QStyle::State_KeyboardFocusChange) ||
        !option.widget || !option.widget->hasFocus())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(_look.secondary(), 1));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel insets centre the one-pixel pen on a pixel: an edge at 2.5 covers 2 to 3 and
    // stays sharp.
    painter->drawRoundedRect(QRectF(option.rect).adjusted(2.5, 1.5, -2.5, -1.5), 4, 4);
    painter->restore();
}

// --- PinZiMemberDelegate

QSize PinZiMemberDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const RowFonts& fonts = rowFonts();
    const int tag = fonts.tagSize.height();
    const int text = std::max(fonts.m14.height(), fonts.m13.height());
    return QSize(rowWidth(option), 2 * kPadV + std::max({PinZiAvatar::kSide, tag, text}));
}

// Lays the row out from both ends: device sign and avatar from the left, the tag from the right,
// and the nickname cut with "…" in what remains.
void PinZiMemberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row = option.rect.adjusted(kPadH, kPadV, -kPadH, -kPadV);
    painter->save();
    const RowFonts& fonts = rowFonts();
    const QString device = index.data(PinZiRole::Device).toString();
    const int deviceWidth = fonts.m13.horizontalAdvance(device);
    painter->setFont(fonts.f13);
    painter->setPen(_look.text());
    painter->drawText(QRect(row.left(), row.top(), deviceWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter, device);
    int x = row.left() + deviceWidth + kGap;
    PinZiAvatar::paint(painter, QPoint(x, row.top() + (row.height() - PinZiAvatar::kSide) / 2),
                       index.data(PinZiRole::Avatar).toString(), index.data(PinZiRole::Online).toBool(), _pictures);
    x += PinZiAvatar::kSide + kGap;

    const QFont& tagFont = fonts.tag;
    const QString tag = index.data(PinZiRole::Tag).toString();
    const QSize tagSize = RvTagView::paintedSize(tag, tagFont);
    // QRect::right() is the last pixel inside, hence the + 1: in a row covering 0 to 299, a tag 40
    // wide starts at 260.
    const QRect tagRect(row.right() + 1 - tagSize.width(), row.top() + (row.height() - tagSize.height()) / 2,
                        tagSize.width(), tagSize.height());
    const QColor tagColor = index.data(PinZiRole::TagColor).value<QColor>();
    RvTagView::paint(painter, tagRect, tag, tagFont, tagColor, tagColor);

    // In a very narrow row the name's width stops at 0 instead of turning negative.
    const QRect name(x, row.top(), std::max(0, tagRect.left() - kGap - x), row.height());
    painter->setFont(fonts.f14);
    painter->setPen(_look.text());
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fonts.m14.elidedText(index.data().toString(), Qt::ElideRight, name.width()));
    painter->restore();
    paintFocus(painter, option);
}

// --- PinZiRankDelegate

namespace pin_zi_lists {

// Where the parts of a ranking row go, and the nickname's wrapped lines, so measuring and painting
// work from the same numbers.
struct RankParts {
    QRect position;
    QPoint avatar;
    QRect name;
    QRect score;
    QStringList lines;
};

// The score takes its full width at the right, and the nickname gets what is left between it and
// the avatar, on two lines at most. With a row starting at 10 the position box covers 10 to 29, so
// the avatar starts at 29 + 1 + 8 = 38.
RankParts rankParts(const QModelIndex& index, const QRect& rect)
{
    RankParts parts;
    const QRect row = rect.adjusted(kPadH, kPadV, -kPadH, -kPadV);
    const QString score = index.data(PinZiRole::Score).toString();
    const RowFonts& fonts = rowFonts();
    const int scoreWidth = fonts.m12.horizontalAdvance(score);
    parts.position = QRect(row.left(), row.top() + (row.height() - kPositionBox) / 2, kPositionBox, kPositionBox);
    const int avatarLeft = parts.position.right() + 1 + kGap;
    parts.avatar = QPoint(avatarLeft, row.top() + (row.height() - PinZiAvatar::kSide) / 2);
    parts.score = QRect(row.right() + 1 - scoreWidth, row.top(), scoreWidth, row.height());
    const int nameLeft = avatarLeft + PinZiAvatar::kSide + kGap;
    // At least one pixel, so the wrapping is never asked for a zero or negative width.
    const int nameWidth = std::max(1, parts.score.left() - kGap - nameLeft);
    const QString name = index.data().toString();
    parts.lines = wrapped(name, fonts.f14, fonts.nameWidth(name), nameWidth, 2);
    const int nameHeight = int(std::max<qsizetype>(1, parts.lines.size())) * fonts.m14.lineSpacing();
    parts.name = QRect(nameLeft, row.top() + (row.height() - nameHeight) / 2, nameWidth, nameHeight);
    return parts;
}

int rankHeight(const QModelIndex& index, int width)
{
    // The height of 100 is arbitrary: it only moves the parts vertically, while the line count
    // depends on the width alone.
    const RankParts parts = rankParts(index, QRect(0, 0, width, 100));
    const int nameHeight = int(std::max<qsizetype>(1, parts.lines.size())) * rowFonts().m14.lineSpacing();
    return 2 * kPadV + std::max(PinZiAvatar::kSide, nameHeight);
}

} // namespace pin_zi_lists

// withDot decides whether avatars carry the presence dot; without it paint() passes nullopt.
PinZiRankDelegate::PinZiRankDelegate(const PinZiLook& look, bool withDot, RvWebPictures& pictures, QObject* parent)
    : PinZiRowDelegate(look, pictures, parent), _withDot(withDot)
{
}

int PinZiRankDelegate::heightAt(const QModelIndex& index, int width) const { return rankHeight(index, width); }

QSize PinZiRankDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = rowWidth(option);
    return QSize(width, rankHeight(index, width));
}

void PinZiRankDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Works from the rectangle the view gives. Its width has to equal the one used for measuring,
    // or the name could wrap into more lines than the row has room for.
    const RankParts parts = rankParts(index, option.rect);
    painter->save();
    painter->setPen(_look.secondary80());
    const RowFonts& fonts = rowFonts();
    painter->setFont(fonts.f12Bold);
    painter->drawText(parts.position, Qt::AlignCenter, index.data(PinZiRole::Position).toString());
    painter->setFont(fonts.f12);
    painter->drawText(parts.score, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(PinZiRole::Score).toString());
    painter->setPen(_look.text());
    drawLines(painter, parts.lines, parts.name, fonts.f14, fonts.m14, Qt::AlignLeft);
    painter->restore();
    PinZiAvatar::paint(painter, parts.avatar, index.data(PinZiRole::Avatar).toString(),
                       _withDot ? std::optional<bool>(index.data(PinZiRole::Online).toBool()) : std::nullopt,
                       _pictures);
    paintFocus(painter, option);
}

// --- PinZiChatDelegate

PinZiChatDelegate::Layout PinZiChatDelegate::layout(const PinZiChatItem& item, int width)
{
    Layout out;
    const RowFonts& fonts = rowFonts();
    const int inner = std::max(1, width - 2 * kPadH);
    // A notice uses only the bubble rectangle, as a plain text area across the row. The time,
    // avatar and name rectangles stay null.
    if (item.system) {
        out.lines = wrapped(item.text, fonts.f12, fonts.m12.horizontalAdvance(item.text), inner, kMaxChatLines);
        const int height = int(std::max<qsizetype>(1, out.lines.size())) * fonts.m12.lineSpacing();
        out.bubble = QRect(kPadH, kPadV, inner, height);
        out.height = height + 2 * kPadV;
        return out;
    }
    int y = kPadV;
    out.time = QRect(kPadH, y, inner, fonts.m12.height());
    y = out.time.bottom() + 1 + kChatGap;

    const int nameRoom = std::max(0, inner - PinZiAvatar::kSide - kNameGap);
    const QFontMetrics& nameMetrics = fonts.m12;
    // The author's name takes its natural width up to the room beside the avatar; paint() cuts a
    // longer one with "…".
    const int nameWidth = std::min(nameRoom, nameMetrics.horizontalAdvance(item.author));
    const int nameTop = y + (PinZiAvatar::kSide - nameMetrics.height()) / 2;
    // One's own messages are mirrored: avatar at the right edge and the name to its left.
    if (item.own) {
        out.avatar = QRect(kPadH + inner - PinZiAvatar::kSide, y, PinZiAvatar::kSide, PinZiAvatar::kSide);
        out.name = QRect(out.avatar.left() - kNameGap - nameWidth, nameTop, nameWidth, nameMetrics.height());
    } else {
        out.avatar = QRect(kPadH, y, PinZiAvatar::kSide, PinZiAvatar::kSide);
        out.name = QRect(out.avatar.right() + 1 + kNameGap, nameTop, nameWidth, nameMetrics.height());
    }
    y += PinZiAvatar::kSide + kChatGap;

    // A bubble takes at most four fifths of the row, so one's own and others' stay apart.
    const int textRoom = std::max(20, inner * 4 / 5 - 2 * kBubblePadH);
    out.lines = wrapped(item.text, fonts.f14, fonts.m14.horizontalAdvance(item.text), textRoom, kMaxChatLines);
    // The bubble shrinks to its widest line. With 100 pixels of text it is 120 wide, and in a row
    // of 320 it starts at 190 if it is one's own and at 10 otherwise.
    const int textWidth = std::min(textRoom, widestLine(out.lines, fonts.m14));
    const int textHeight = int(std::max<qsizetype>(1, out.lines.size())) * fonts.m14.lineSpacing();
    const QSize bubble(textWidth + 2 * kBubblePadH, textHeight + 2 * kBubblePadV);
    const int left = item.own ? kPadH + inner - bubble.width() : kPadH;
    out.bubble = QRect(QPoint(left, y), bubble);
    out.height = out.bubble.bottom() + 1 + kPadV;
    return out;
}

const PinZiChatDelegate::Layout& PinZiChatDelegate::cachedLayout(const PinZiChatItem& item, int width) const
{
    // Laid out once per message and width: a list lays its rows out and paints them many times.
    const QString key = QString::number(width) + QLatin1Char(item.system ? 's' : item.own ? 'o' : 'x') + item.time +
                        QChar(0x1f) + item.author + QChar(0x1f) + item.text;
    auto it = _layouts.constFind(key);
    if (it != _layouts.constEnd())
        return *it;
    // Emptied as a whole when full. The returned reference lasts only until a later call changes
    // the hash, so paint() takes a copy.
    if (_layouts.size() >= kKeptLayouts)
        _layouts.clear();
    return *_layouts.insert(key, layout(item, width));
}

// The area covering avatar and name together, at the avatar's full height, relative to the row's
// top left corner. A notice has no author and gives a null rectangle.
QRect PinZiChatDelegate::authorRect(const PinZiChatItem& item, int width)
{
    if (item.system)
        return {};
    const Layout parts = layout(item, width);
    return parts.avatar.united(QRect(parts.name.left(), parts.avatar.top(), parts.name.width(), parts.avatar.height()));
}

QSize PinZiChatDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = rowWidth(option);
    return QSize(width, cachedLayout(PinZiChatItem::fromIndex(index), width).height);
}

// Uses the same cached layout as sizeHint(), provided the row is as wide as the viewport. The
// bubble is drawn before its text, which would otherwise be covered.
void PinZiChatDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const PinZiChatItem item = PinZiChatItem::fromIndex(index);
    const Layout parts = cachedLayout(item, option.rect.width());
    const QPoint origin = option.rect.topLeft();
    const RowFonts& fonts = rowFonts();
    painter->save();
    if (item.system) {
        painter->setPen(_look.secondary());
        drawLines(painter, parts.lines, parts.bubble.translated(origin), fonts.f12, fonts.m12, Qt::AlignHCenter);
        painter->restore();
        paintFocus(painter, option);
        return;
    }
    painter->setFont(fonts.f12);
    painter->setPen(_look.secondary());
    painter->drawText(parts.time.translated(origin), Qt::AlignCenter | Qt::TextSingleLine, item.time);
    const QRect name = parts.name.translated(origin);
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fonts.m12.elidedText(item.author, Qt::ElideRight, name.width()));
    const QRect bubble = parts.bubble.translated(origin);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(_look.bubble());
    painter->drawRoundedRect(QRectF(bubble), kBubbleRadius, kBubbleRadius);
    painter->setPen(_look.secondary80());
    // Takes off the padding that layout() added around the text, so the lines start exactly where
    // they were measured.
    drawLines(painter, parts.lines, bubble.adjusted(kBubblePadH, kBubblePadV, -kBubblePadH, -kBubblePadV),
              fonts.f14, fonts.m14, Qt::AlignLeft);
    painter->restore();
    PinZiAvatar::paint(painter, parts.avatar.translated(origin).topLeft(), item.avatar, std::nullopt, _pictures);
    paintFocus(painter, option);
}

// --- PinZiListView

PinZiListView::PinZiListView(QAbstractItemModel* model, QAbstractItemDelegate* delegate, bool fromBottom,
                             QWidget* parent)
    : QListView(parent), _fromBottom(fromBottom)
{
    // The view takes ownership of the delegate but not of the model, which has to be kept alive
    // elsewhere.
    setModel(model);
    delegate->setParent(this);
    setItemDelegate(delegate);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    // Reached with the Tab key only: a click on a row doesn't take the focus from another widget,
    // such as a text field.
    setFocusPolicy(Qt::TabFocus);
    // A picture that arrives may be on any row shown.
    connect(&RvWebPictures::shared(), &RvWebPictures::arrived, viewport(), qOverload<>(&QWidget::update));
    if (!fromBottom)
        return;
    // A list read from the bottom stays at its end while it is there (new rows, a new width),
    // and stays where the reader scrolled to otherwise.
    QScrollBar* bar = verticalScrollBar();
    // Growing the range doesn't by itself change the value, so _atEnd still tells where the reader
    // was before the new rows. At 500 of 500, a new maximum of 560 moves the bar to 560; at 300 of
    // 500 the flag is false and the bar stays.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { _atEnd = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (_atEnd)
            bar->setValue(maximum);
    });
}

// Goes to QAbstractItemView directly, on purpose skipping QListView's own handling.
void PinZiListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // QListView lays every row out again after any change of data (a row's size may have changed),
    // which repaints the whole list. Here the item view repaints the changed rows, and only a row
    // whose new content needs another height (a nickname on two lines now), moving the rows under
    // it, asks for a new layout.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // Rows beyond the recorded heights haven't been laid out yet and aren't compared. The first
    // differing height is enough, as the new layout covers all rows: one laid out at 34 that now
    // needs 50 ends the loop.
    for (int row = topLeft.row(); row <= bottomRight.row() && row < _laidOut.size(); ++row) {
        if (sizeHintForIndex(model()->index(row, 0)).height() != _laidOut.at(row)) {
            scheduleDelayedItemsLayout();
            return;
        }
    }
}

// Recorded after the base class has done its layout, so _laidOut holds one height per model row
// for dataChanged() to compare with.
void PinZiListView::doItemsLayout()
{
    QListView::doItemsLayout();
    // The heights the rows were laid out at (a row's own rectangle takes its height from the
    // delegate at once, so the view cannot tell a changed height by itself).
    const int rows = model() ? model()->rowCount() : 0;
    _laidOut.resize(rows);
    for (int row = 0; row < rows; ++row)
        _laidOut[row] = sizeHintForIndex(model()->index(row, 0)).height();
}

// A change of height alone needs no new layout. That includes the change updateGeometries() causes
// when it sets the top margin.
void PinZiListView::resizeEvent(QResizeEvent* event)
{
    // Rows wrap their text at the width, so a new width lays them out again.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
    QListView::resizeEvent(event);
}

// Pushes a short list down to the bottom edge with a top margin on the viewport.
void PinZiListView::updateGeometries()
{
    QListView::updateGeometries();
    if (!_fromBottom)
        return;
    // The room left above rows that do not fill the view.
    const int room = viewport()->height() + _gap;
    const int gap = std::max(0, room - contentsSize().height());
    // Setting the margins resizes the viewport and can lead back into this function. Storing _gap
    // first and acting only on a difference makes that inner call end here.
    if (gap != _gap) {
        _gap = gap;
        setViewportMargins(0, gap, 0, 0);
    }
}

// Reports the row under the pointer, with the position in viewport coordinates and false for "not
// by keyboard". A click on empty space reports nothing.
void PinZiListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            Q_EMIT secondaryTapped(index, event->position().toPoint(), false);
    }
    QListView::mouseReleaseEvent(event);
}

// Accepted in either case, so the request doesn't travel on to the parent widget. For the mouse,
// emitting here as well would report the same click twice.
void PinZiListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse asks on release (above); the keyboard asks for the current row.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->accept();
        return;
    }
    const QModelIndex index = currentIndex();
    // There is no pointer position to go by, so the middle of the current row stands for it, and
    // true marks the keyboard. Without a current row nothing is emitted.
    if (index.isValid())
        Q_EMIT secondaryTapped(index, visualRect(index).center(), true);
    event->accept();
}
