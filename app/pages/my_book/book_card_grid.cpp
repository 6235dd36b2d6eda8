/*
 * Shows books and folders as a grid of painted cards and turns mouse and keyboard input into
 * signals. The model keeps the records and their cover paths in step, the delegate paints a card
 * from them, and the view tracks the hovered row and stores it in the delegate. Painting and hit
 * testing share the delegate's rectangle functions, so what is drawn and what reacts stay aligned.
 * Covers come from a cache that may not have them yet; its ready signal repaints the viewport.
 * Clicks act on release, not on press.
 */
#include "app/pages/my_book/book_card_grid.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_cover_cache.h"
#include "app/widgets/highlight_text_painter.h"
#include "app/widgets/rounded_image_with_shadow.h"
#include "app/widgets/vn_bandage.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QFileInfo>
#include <algorithm>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace book_card_grid_detail {

constexpr int kNameTop = 8;
// Used for the height reserved in nameRect and cardSize and for the step between painted lines, so
// the name fits its area only while all of them use this value.
constexpr int kLineHeight = 18;
constexpr double kRadius = 6;

QColor themeColor(std::optional<QRgb> value, QRgb fallback)
{
    return QColor::fromRgba(value.value_or(fallback));
}

QFont nameFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

// The name in at most `lines` lines, the last cut with an ellipsis.
QStringList nameLines(const QString& text, const QFont& font, int width, int lines)
{
    QStringList out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QFontMetrics metrics(font);
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's length is read, because it decides where the
        // line breaks.
        line.setLineWidth(width);
        QString part = text.mid(line.textStart(), line.textLength());
        // On the last allowed line the whole remaining text is elided, not just the part that
        // fitted; otherwise the cut would fall at a word break with no ellipsis.
        if (out.size() == lines - 1 && line.textStart() + line.textLength() < text.size())
            part = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        out << part.trimmed();
    }
    layout.endLayout();
    return out;
}

// The "置顶" ribbon across the cover's top-left corner, as every pinned book carries it.
void paintRibbon(QPainter* p, const QRect& cover)
{
    VnBandageStyle style;
    style.font.setPixelSize(10);
    style.font.setWeight(QFont::Black);
    p->save();
    // Keeps the slanted ribbon from painting beyond the cover's edges.
    p->setClipRect(cover);
    p->translate(cover.topLeft());
    VnBandagePainter{u"置顶"_s, -10, VnBandageLocation::topStart, style}.paint(*p, cover.size(), Qt::LeftToRight);
    p->restore();
}

} // namespace book_card_grid_detail

using namespace book_card_grid_detail;

void paintFolderIcon(QPainter* p, const QRectF& area, double opacity)
{
    // The icon is rendered for the target's pixel ratio so that it stays sharp on scaled screens;
    // without a device the ratio is 1.
    const qreal ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const QImage icon = VnSvgImage::render(u"assets/images/svg/ic_svg_folder.svg"_s,
                                           themeColor(RvThemeManager::getCommonConfig().primaryColor, 0xFF40A9FF),
                                           area.width(), ratio);
    p->save();
    p->setOpacity(opacity);
    p->drawImage(area.topLeft(), icon);
    p->restore();
}

// ---- Model ---------------------------------------------------------------------------------

void BookGridModel::setRecords(const QList<WriteBookBox>& records, const QString& coverFolder)
{
    // The reset also makes the grid forget its hovered row, which is connected to modelReset.
    beginResetModel();
    _records = records;
    _coverPaths.clear();
    // Folders get an empty path instead of being skipped, so that a row number indexes both lists.
    for (WriteBookBox& record : _records)
        _coverPaths << (record.isType ? QString() : RecordHelpers::getBgPicUrl(record, coverFolder));
    endResetModel();
}

int BookGridModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(_records.size());
}

QVariant BookGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _records.size())
        return {};
    const WriteBookBox& record = _records.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return record.name;
    if (role == RecordRole)
        return record.id;
    return {};
}

// ---- Delegate ------------------------------------------------------------------------------

BookCardDelegate::BookCardDelegate(BookCoverCache* covers, const BookCardStyle& style, QObject* parent)
    : QStyledItemDelegate(parent), _covers(covers), _style(style)
{
}

QRect BookCardDelegate::coverRect(const QRect& card)
{
    return QRect(card.left(), card.top(), kCardWidth, kCoverHeight);
}

QRect BookCardDelegate::continueRect(const QRect& card)
{
    const QRect cover = coverRect(card);
    // Only the rectangle's top-left corner matters, so passing the card or its cover gives the
    // same result. paintBook passes the cover and the release handler the card, and both must meet
    // the same button.
    return QRect(cover.left() + (kCardWidth - 84) / 2, cover.top() + 116, 84, 30);
}

QRect BookCardDelegate::moreRect(const QRect& card)
{
    // Right-aligned with the card and starting 2 pixels above the top of a book's name. nameRect
    // keeps the name clear of this column.
    return QRect(card.left() + kCardWidth - kMoreSize, card.top() + kCoverHeight + kNameTop - 2, kMoreSize, kMoreSize);
}

// Returns whether anything changed and does not repaint; that is left to the caller.
bool BookCardDelegate::setHighlight(const QString& keyword, const QColor& color)
{
    if (keyword == _keyword && color == _keywordColor)
        return false;
    _keyword = keyword;
    _keywordColor = color;
    return true;
}

QRect BookCardDelegate::nameRect(const QRect& card, bool isType) const
{
    // The name sits under the picture, beside the more button when there is one.
    const int top = card.top() + (isType ? _style.categoryHeight : kCoverHeight) + kNameTop;
    // With a more button the name gives up the button's width and 2 pixels of gap.
    return QRect(card.left(), top, kCardWidth - (_style.moreButton ? kMoreSize + 2 : 0), kLineHeight * _style.nameLines);
}

QSize BookCardDelegate::cardSize() const
{
    // The taller of the two pictures sets the height, so books and folders share one size, as the
    // view's uniform item sizes require. With two name lines, 8 + 18 * 2 + 4 = 48 pixels are added
    // below the picture.
    const int picture = std::max<int>(kCoverHeight, _style.categoryHeight);
    return QSize(kCardWidth, picture + kNameTop + kLineHeight * _style.nameLines + 4);
}

QSize BookCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return cardSize();
}

void BookCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cover path and record are read through BookGridModel, so with another model, such as a
    // proxy, nothing is painted.
    const auto* model = qobject_cast<const BookGridModel*>(index.model());
    if (!model)
        return;
    // Only the position comes from the option; the size is the delegate's own.
    paintCard(p, QRect(option.rect.topLeft(), cardSize()), model->recordAt(index.row()),
              model->coverPathAt(index.row()), index.row() == _hoveredRow, option.state & QStyle::State_HasFocus);
}

void BookCardDelegate::paintCard(QPainter* p, const QRect& card, const WriteBookBox& record, const QString& coverPath,
                                 bool hovered, bool focused) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect cover = coverRect(card);
    // A folder's tile has its own height, and the ribbon is clipped to this rectangle as well.
    const QRect picture = record.isType ? QRect(cover.topLeft(), QSize(kCardWidth, _style.categoryHeight)) : cover;
    if (record.isType)
        paintCategory(p, picture, record);
    else
        paintBook(p, cover, record, coverPath, hovered && _style.hoverVeil);
    // Painted after the picture so that it lies on top, including over the hover veil.
    if (record.isTop)
        paintRibbon(p, picture);

    const QFont font = nameFont();
    p->setFont(font);
    p->setPen(themeColor(RvThemeManager::getCommonConfig().mainTextColor, 0xFF262626));
    const QRect name = nameRect(card, record.isType);
    // The match is case-sensitive. A name without the keyword takes the plain path below.
    if (!_keyword.isEmpty() && record.name.contains(_keyword)) {
        HighlightTextPainter marked;
        marked.font = font;
        marked.color = p->pen().color();
        marked.highlight = _keywordColor;
        marked.maxLines = _style.nameLines;
        // One name line is a line box high: the marked text sits in it as the plain lines do.
        const int top = name.top() + std::max(0, (kLineHeight - marked.height() / std::max(1, _style.nameLines)) / 2);
        // For two lines and a marked height of 32, the text moves down by (18 - 32 / 2) / 2 = 1
        // pixel. The lower bound of 0 keeps taller text from starting above the name area.
        marked.paint(*p, QRect(name.left(), top, name.width(), name.height()), record.name, _keyword);
    } else {
        const QStringList lines = nameLines(record.name, font, name.width(), _style.nameLines);
        for (int i = 0; i < lines.size(); ++i)
            p->drawText(QRect(name.left(), name.top() + i * kLineHeight, name.width(), kLineHeight),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines.at(i));
    }

    if (_style.moreButton) {
        // The more button: three grey dots.
        const QRect more = moreRect(card);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgb(0x99, 0x99, 0x99));
        // The three dots sit 5 pixels apart, the middle one at the button's centre.
        for (int i = -1; i <= 1; ++i)
            p->drawEllipse(QPointF(more.center().x() + 0.5 + i * 5, more.center().y() + 0.5), 1.6, 1.6);
    }

    if (focused) {
        p->setPen(QPen(QGuiApplication::palette().highlight().color(), 1.5, Qt::DashLine));
        // The brush must be cleared: the more button leaves a grey one set, which would fill the
        // whole card.
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(card).adjusted(-3, -3, 3, 3), kRadius, kRadius);
    }
    p->restore();
}

void BookCardDelegate::paintBook(QPainter* p, const QRect& cover, const WriteBookBox& book, const QString& coverPath,
                                 bool hovered) const
{
    QPainterPath clip;
    clip.addRoundedRect(QRectF(cover), kRadius, kRadius);
    p->save();
    p->setClipPath(clip);
    // The cache's answer has three cases: no value means the picture is not decoded yet, a null
    // image means there is none to show, and anything else is drawn. Only the null image leads to
    // the placeholder picture, so a cover still loading shows the plain fill and not a wrong
    // picture.
    std::optional<QImage> picture = _covers->cover(coverPath);
    if (picture && picture->isNull()) {
        // No cover of its own (or an unreadable one): the placeholder picture.
        picture = _covers->cover(u":/assets/images/book/ic_cover_add.png"_s);
    }
    if (!picture || picture->isNull()) {
        // A plain placeholder until the cover is decoded.
        p->fillRect(cover, QColor::fromRgb(0xEE, 0xF0, 0xF3));
    } else {
        // The picture is scaled to cover the whole area with its proportions kept, so it may stick
        // out on two sides; the rounded clip cuts that off.
        p->drawImage(RvImage::fittedRect(picture->deviceIndependentSize(), cover, Qt::KeepAspectRatioByExpanding),
                     *picture);
    }
    RoundedImageWithShadow::paintSpine(*p, cover);

    if (hovered) {
        p->fillRect(cover, QColor(0, 0, 0, 140));
        QFont font;
        font.setPixelSize(12);
        p->setFont(font);
        p->setPen(Qt::white);
        const QStringList lines{QString::number(book.juanCount) + u"分卷"_s,
                                QString::number(book.chapterCount) + u"章节"_s, RecordHelpers::getCount(book)};
        // The rows start 28, 50 and 72 pixels below the cover's top and are 20 high, so the last
        // ends at 92, above the button at 116.
        for (int i = 0; i < lines.size(); ++i)
            p->drawText(QRect(cover.left(), cover.top() + 28 + i * 22, cover.width(), 20), Qt::AlignCenter,
                        lines.at(i));
        if (_style.continueButton) {
            const QRect button = continueRect(cover);
            p->setPen(QPen(Qt::white, 1));
            p->setBrush(Qt::NoBrush);
            // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps its
            // straight edges crisp.
            p->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
            p->drawText(button, Qt::AlignCenter, u"继续码字"_s);
        }
    }
    p->restore();
}

void BookCardDelegate::paintCategory(QPainter* p, const QRect& cover, const WriteBookBox& category) const
{
    // `cover` is the folder tile.
    p->save();
    p->setPen(Qt::NoPen);
    p->setBrush(themeColor(RvThemeManager::getCommonConfig().cardBgColor, 0xFFFFFFFF));
    p->drawRoundedRect(QRectF(cover), kRadius, kRadius);
    // The icon is centred vertically only: in a tile 121 high it starts (121 - 81) / 2 = 20 pixels
    // down.
    paintFolderIcon(p, QRectF(cover.left() + 24, cover.top() + (cover.height() - 81) / 2, 81, 81), 0.5);
    // The badge: books in the category and all its sub-categories.
    QFont font;
    font.setPixelSize(11);
    p->setFont(font);
    const QString badge = QString::number(category.childBookCount) + u"本"_s;
    // The 14 extra pixels leave 7 on each side of the centred text, so the pill grows with the
    // number.
    const int width = QFontMetrics(font).horizontalAdvance(badge) + 14;
    // The pill is placed from the bottom-right corner, 6 pixels in from both edges, so a longer
    // text extends it to the left.
    const QRectF pill(cover.right() - width - 6, cover.bottom() - 26, width, 20);
    p->setBrush(themeColor(RvThemeManager::getCommonConfig().primaryColor, 0xFF40A9FF));
    p->drawRoundedRect(pill, 10, 10);
    p->setPen(Qt::white);
    p->drawText(pill, Qt::AlignCenter, badge);
    p->restore();
}

// ---- View ----------------------------------------------------------------------------------

BookCardGrid::BookCardGrid(BookGridModel* model, BookCoverCache* covers, const BookCardStyle& style, QWidget* parent)
    : QListView(parent), _model(model), _delegate(new BookCardDelegate(covers, style, this))
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Static movement keeps the cards from being dragged out of the grid.
    setMovement(QListView::Static);
    // The view may then take one item's size for all, which holds because sizeHint ignores the
    // index.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // Without tracking, move events arrive only while a button is held, and hovering would not be
    // noticed.
    viewport()->setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    const QSize card = _delegate->cardSize();
    // Each cell is larger than its card by the gap, so a position inside a cell may still be off
    // the card; the mouse handlers check cardRect for that reason.
    setGridSize(QSize(card.width() + kGap, card.height() + kGap));
    // Free space below the last row, so the last cards are not hidden under the add button.
    setViewportMargins(0, 0, 0, style.bottomSpace);
    setContentsMargins(0, 0, 0, 0);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setItemDelegate(_delegate);
    setModel(model);
    // The whole viewport is repainted, so the handler needs no mapping from a decoded cover to its
    // row.
    connect(covers, &BookCoverCache::coverReady, viewport(), qOverload<>(&QWidget::update));
    // After a reset the old row number may belong to another card or to none.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { _delegate->setHoveredRow(-1); });
}

// Gives the card's area in viewport coordinates, the same ones mouse positions use. Hovering,
// clicks and the keyboard menu position are all based on it.
QRect BookCardGrid::cardRect(int row) const
{
    const QRect item = visualRect(_model->index(row));
    const QSize card = _delegate->cardSize();
    // The grid centres each card horizontally in its cell.
    return QRect(item.left() + (item.width() - card.width()) / 2, item.top(), card.width(), card.height());
}

void BookCardGrid::setHovered(int row)
{
    if (_delegate->hoveredRow() == row)
        return;
    const int old = _delegate->hoveredRow();
    _delegate->setHoveredRow(row);
    // The old row is checked against the current count before it is repainted, as the model may
    // have shrunk since. Repainting just these two cards is enough, since the others do not depend
    // on the hover.
    if (old >= 0 && old < _model->rowCount())
        update(_model->index(old));
    if (row >= 0)
        update(_model->index(row));
}

void BookCardGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The gap around a card counts as empty, so the veil disappears between cards.
    const bool onCard = index.isValid() && cardRect(index.row()).contains(event->position().toPoint());
    setHovered(onCard ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void BookCardGrid::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QListView::leaveEvent(event);
}

// Only makes the item current, which moves the keyboard focus there. The base handler is not
// called, so its own press handling does not run; the signals come from the release.
void BookCardGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        setCurrentIndex(index);
    event->accept();
}

void BookCardGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Swallowed so that the base class does not start its own double-click handling. Both releases
    // of a double click still reach mouseReleaseEvent.
    event->accept();
}

void BookCardGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // -1 stands for a release beside the cards: a right click there asks for the empty-area menu,
    // a left click does nothing.
    const int row = index.isValid() && cardRect(index.row()).contains(pos) ? index.row() : -1;
    if (event->button() == Qt::RightButton) {
        if (row >= 0)
            Q_EMIT cardMenuRequested(row, pos);
        else
            Q_EMIT emptyMenuRequested(pos);
        return;
    }
    if (event->button() != Qt::LeftButton || row < 0)
        return;
    const QRect card = cardRect(row);
    // The small buttons are tested before the card because they lie inside it; tested later, their
    // clicks would count as card clicks. The menu is placed at the button's bottom-left corner,
    // not at the mouse.
    if (_delegate->style().moreButton && BookCardDelegate::moreRect(card).contains(pos)) {
        Q_EMIT cardMenuRequested(row, BookCardDelegate::moreRect(card).bottomLeft());
        return;
    }
    const WriteBookBox& record = _model->recordAt(row);
    // Repeats the conditions under which the button is painted: a book, with both the veil and the
    // button enabled. Otherwise the same spot counts as a normal card click.
    if (!record.isType && _delegate->style().hoverVeil && _delegate->style().continueButton
        && BookCardDelegate::continueRect(card).contains(pos)) {
        Q_EMIT continueClicked(row);
        return;
    }
    Q_EMIT cardClicked(row);
}

void BookCardGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    // Enter does what a card click does for the current item. Returning here keeps the base class
    // from handling the key too; other keys, such as the arrows, go on to it.
    if (index.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT cardClicked(index.row());
        return;
    }
    if (index.isValid() && event->key() == Qt::Key_Menu) {
        // There is no mouse position to use, so the menu is requested at the card's centre.
        Q_EMIT cardMenuRequested(index.row(), cardRect(index.row()).center());
        return;
    }
    QListView::keyPressEvent(event);
}
