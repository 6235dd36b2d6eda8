/*
 * Shows the notes as cards, either in a grid or as a single column for the side form. NotesModel
 * holds the notes, NoteCellDelegate measures and paints them, and NotesListView gives the delegate
 * its cell width and turns mouse, keyboard and context menu input into signals. Text is laid out
 * by layoutNoteText and kept in the delegate's cache, which sizeHint and paint share in the side
 * form, so both must arrive at the same text width and line limit. fitGrid has to run before sizes
 * are asked for, which resizeEvent sees to. The delegate paints only indexes of a NotesModel.
 */
#include "app/pages/com_service/notes/notes_list.h"

#include "app/utils/theme_utils.h"
#include "app/utils/tools_util.h"
#include "app/widgets/text_highlight.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace notes_list_detail {

constexpr int kPinSize = 15;
constexpr int kCornerInset = 8;
constexpr int kBookTextSize = 12;

QFont bookFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(kBookTextSize);
    // The book name stays without a strike even if the base font carries one.
    f.setStrikeOut(false);
    return f;
}

// At most `lines` lines of `shown` laid out in `width`.
NoteTextBlock layOut(const QString& shown, const QString& keyword, const NoteTextLook& look, int width, int lines)
{
    QFont base = look.font;
    base.setStrikeOut(look.done);
    QFont big = base;
    // Matches are one pixel larger than the text, 15 for a text of 14. A font sized in points
    // reports a pixel size of -1, which the max turns into 1. The strike is set on `base` before
    // this copy, so matches in a done note are struck out too.
    big.setPixelSize(std::max(1, base.pixelSize()) + 1);
    auto layout = std::make_shared<QTextLayout>(shown, base);
    QList<QTextLayout::FormatRange> marks;
    // Counts the characters of the pieces passed so far, which is where the next one starts: after
    // an unmarked piece of 3 characters a match begins at 3. This needs the pieces to follow each
    // other without a hole.
    int at = 0;
    for (const TextHighlightPiece& piece : TextHighlight::pieces(shown, keyword)) {
        if (piece.highlighted) {
            QTextLayout::FormatRange mark;
            mark.start = at;
            mark.length = int(piece.text.size());
            mark.format.setFont(big);
            mark.format.setForeground(look.highlight);
            marks.append(mark);
        }
        at += int(piece.text.size());
    }
    // The formats are set before any line is made, because the larger font changes where lines
    // break.
    layout->setFormats(marks);
    QTextOption option;
    // Breaking at any character keeps a long run without spaces inside the width.
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout->setTextOption(option);
    // Keeps the shaped text after endLayout, so that repeated draws of a cached block need not
    // shape it again.
    layout->setCacheEnabled(true);
    NoteTextBlock block;
    qreal y = 0;
    layout->beginLayout();
    // Ends at the line limit or when the text is used up, which createLine tells with an invalid
    // line. block.lines counts the lines that were given a width and a place.
    for (QTextLine line = layout->createLine(); line.isValid() && block.lines < lines; line = layout->createLine()) {
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++block.lines;
    }
    layout->endLayout();
    block.layout = std::move(layout);
    // Rounded up so that the last line does not lose a part of a pixel: 56.4 becomes 57.
    block.height = int(std::ceil(y));
    return block;
}

} // namespace notes_list_detail

// ---- Model ----------------------------------------------------------------------------------------

void NotesModel::setNotes(const QList<NoteBox>& notes)
{
    // A reset voids persistent indexes, so a press held during a reload finds `_pressed` invalid
    // and leads to neither a click nor a long press.
    beginResetModel();
    _notes = notes;
    endResetModel();
}

const NoteBox* NotesModel::noteAt(const QModelIndex& index) const
{
    // The pointer returned below leads into `_notes` and holds only until the next setNotes.
    if (!index.isValid() || index.row() < 0 || index.row() >= _notes.size())
        return nullptr;
    return &_notes[index.row()];
}

QVariant NotesModel::data(const QModelIndex& index, int role) const
{
    const NoteBox* note = noteAt(index);
    if (!note)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return note->content;
    return {};
}

// ---- Text -----------------------------------------------------------------------------------------

NoteTextBlock layoutNoteText(const QString& note, const QString& keyword, const NoteTextLook& look, int width)
{
    // A text layout breaks lines only at the line separator.
    QString text = note;
    // Removing the carriage returns first makes a Windows line end, two characters, into one
    // separator and not a break with a stray character.
    text.remove(u'\r').replace(u'\n', QChar::LineSeparator);
    const int lines = std::max(1, look.maxLines);
    // Asks for one line more than allowed, which is how an overflow shows: with a limit of 5, a
    // sixth line means the text must be cut.
    NoteTextBlock probe = notes_list_detail::layOut(text, keyword, look, width, lines + 1);
    if (probe.lines <= lines)
        return probe;
    // The text runs on: the last line keeps what fits of the rest, cut with "…".
    const int start = probe.layout->lineAt(lines - 1).textStart();
    QString rest = text.mid(start);
    // A separator left in the rest would break the last line again, so the following lines are
    // joined to it with spaces.
    rest.replace(QChar::LineSeparator, u' ');
    QFont base = look.font;
    base.setStrikeOut(look.done);
    // Room for the larger matches, so that the cut line stays one line.
    const QString cut = QFontMetrics(base).elidedText(rest, Qt::ElideRight, std::max(1, width - 2 * base.pixelSize()));
    // The lines before `start` are kept whole. Matches are looked for again in the shortened text,
    // since their pieces may differ after the cut.
    return notes_list_detail::layOut(text.left(start) + cut, keyword, look, width, lines);
}

// ---- Delegate ----------------------------------------------------------------------------------

NoteCellDelegate::NoteCellDelegate(bool side, QObject* parent) : QStyledItemDelegate(parent), _side(side) { }

void NoteCellDelegate::setSearchText(const QString& text)
{
    // The cache needs no clearing, as the search text is part of its key; laying the cells out
    // again is left to the caller.
    _searchText = text;
}

QRect NoteCellDelegate::cellRect(const QRect& item) const
{
    // sizeHint counts these margins as 2 * 16 and 12, so the numbers must change together.
    if (_side)
        return item.adjusted(16, 6, -16, -6);
    // Each card gives up half a gap on every side, and two neighbours together make the whole gap.
    return item.adjusted(kGap / 2, kGap / 2, -kGap / 2, -kGap / 2);
}

NoteTextLook NoteCellDelegate::lookOf(const NoteBox& note) const
{
    NoteTextLook look;
    look.font = QApplication::font();
    look.font.setPixelSize(kTextSize);
    const QColor ink = ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
    look.done = note.isDone == 1;
    look.color = look.done ? ThemeUtils::withOpacity(ink, 0.5) : ink;
    look.maxLines = kMaxLines;
    return look;
}

const NoteTextBlock& NoteCellDelegate::textOf(const NoteBox& note, int width, int maxLines) const
{
    const NoteTextLook look = lookOf(note);
    // The key names what the block depends on: the note's text, the width, the line limit, the
    // done state, the ink and the search text. The content hash catches a text that changed while
    // the update time did not. Anything new that alters the layout has to be added here, or old
    // blocks would be shown.
    const QString key = QString::number(note.id) + u'|' + QString::number(note.updateTime) + u'|'
        + QString::number(qHash(note.content)) + u'|' + QString::number(width) + u'|' + QString::number(maxLines) + u'|'
        + (look.done ? u'1' : u'0') + u'|' + look.color.name(QColor::HexArgb) + u'|' + _searchText;
    if (NoteTextBlock* cached = _texts.object(key))
        return *cached;
    NoteTextLook limited = look;
    limited.maxLines = maxLines;
    auto* block = new NoteTextBlock(layoutNoteText(note.content, _searchText, limited, width));
    // The cache owns the block from here and may drop it on a later insert, so a caller uses the
    // reference at once and does not keep it across another textOf.
    _texts.insert(key, block);
    return *block;
}

QColor NoteCellDelegate::fillOf(const NoteBox& note)
{
    const QColor card = QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
    // No colour and a colour text that cannot be read both fall back to the card colour, which is
    // white when the theme sets none. The opacity below applies to the fallback as well.
    const QColor color = note.bgColor ? Tools::hexToColorOrNull(*note.bgColor).value_or(card) : card;
    return ThemeUtils::withOpacity(color, 0.45);
}

const QImage& NoteCellDelegate::pinImage(double ratio) const
{
    const QColor ink = ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
    // Rendered again only when the ink changes with the theme or the pixel ratio with the screen;
    // otherwise the last image is used.
    if (_pin.isNull() || ink != _pinInk || !qFuzzyCompare(ratio, _pinRatio)) {
        _pin = VnSvgImage::render(u"assets/images/svg/ic_menu_push_pin.svg"_s, ink, notes_list_detail::kPinSize, ratio);
        _pinInk = ink;
        _pinRatio = ratio;
    }
    return _pin;
}

QSize NoteCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The same size as the grid step set in fitGrid, whatever the note holds.
    if (!_side)
        return {_cellWidth + kGap, kCellHeight + kGap};
    const auto* model = qobject_cast<const NotesModel*>(index.model());
    const NoteBox* note = model ? model->noteAt(index) : nullptr;
    if (!note)
        return {_cellWidth, 0};
    // Must equal the width of `textBox` in paint: a cell width of 360 leaves 328 after the margins
    // of cellRect, less the padding on both sides. Another width would miss the cache and could
    // wrap to a different height.
    const int textWidth = _cellWidth - 2 * 16 - 2 * kPadH;
    int height = textOf(*note, textWidth, kMaxLines).height + 2 * kPadV + 12;
    // A search result needs one more line at the bottom for its book name, under the same
    // condition as in paint.
    if (!_searchText.isEmpty() && note->bookName)
        height += QFontMetrics(notes_list_detail::bookFont(QApplication::font())).height();
    return {_cellWidth, height};
}

void NoteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const NotesModel*>(index.model());
    const NoteBox* note = model ? model->noteAt(index) : nullptr;
    if (!note)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect cell = cellRect(option.rect);
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->setPen(QPen(QColor(0, 0, 0, hovered ? 70 : 31), 1));
    painter->setBrush(fillOf(*note));
    // The half pixel puts the one-pixel border on whole pixels and keeps it inside the cell.
    painter->drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QRect textBox = cell.adjusted(kPadH, kPadV, -kPadH, -kPadV);
    // In the grid the cell's height bounds the lines as well.
    const int lineHeight = QFontMetrics(lookOf(*note).font).lineSpacing();
    // A text box 130 high with a line spacing of 20 gives 6 lines, or kMaxLines if that is lower,
    // and a very low box still gives 1. The side form uses kMaxLines as sizeHint did, so it finds
    // the same cached block.
    const int maxLines = _side ? kMaxLines : std::clamp(textBox.height() / std::max(1, lineHeight), 1, kMaxLines);
    const NoteTextBlock& text = textOf(*note, textBox.width(), maxLines);
    // Lines with larger matches can be higher than the spacing counted above, so what runs over is
    // cut at the cell's edge.
    painter->setClipRect(cell);
    // Colours the plain text only; the matches bring their own foreground in the layout's formats.
    painter->setPen(lookOf(*note).color);
    text.layout->draw(painter, textBox.topLeft());

    const QColor ink = ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
    if (note->isTop == 1) {
        // Rendered at the device's pixel ratio to stay sharp, then drawn into a square of kPinSize
        // logical pixels over the text.
        const QImage& pin = pinImage(painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
        painter->drawImage(QRect(cell.right() - notes_list_detail::kCornerInset - notes_list_detail::kPinSize,
                                 cell.top() + notes_list_detail::kCornerInset, notes_list_detail::kPinSize,
                                 notes_list_detail::kPinSize),
                           pin);
    }
    if (!_searchText.isEmpty() && note->bookName) {
        const QFont f = notes_list_detail::bookFont(option.font);
        painter->setFont(f);
        painter->setPen(ThemeUtils::withOpacity(ink, 0.6));
        const QRect corner = cell.adjusted(notes_list_detail::kCornerInset, notes_list_detail::kCornerInset,
                                           -notes_list_detail::kCornerInset, -notes_list_detail::kCornerInset);
        // Cutting in the middle keeps both book title marks and the two ends of a long name
        // visible.
        const QString label
            = QFontMetrics(f).elidedText(u"《"_s + *note->bookName + u"》"_s, Qt::ElideMiddle, corner.width());
        painter->drawText(corner, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, label);
    }
    // Selection is switched off in the view, so this dotted ring is what shows the current note to
    // someone using the keyboard.
    if (option.state & QStyle::State_HasFocus) {
        painter->setClipping(false);
        painter->setPen(QPen(option.palette.highlight().color(), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(cell).adjusted(2.5, 2.5, -2.5, -2.5), kRadius - 2, kRadius - 2);
    }
    painter->restore();
}

// ---- View -------------------------------------------------------------------------------------------

NotesListView::NotesListView(NotesModel* model, NoteCellDelegate* delegate, QWidget* parent)
    : BatchedListView(parent), _delegate(delegate), _longPress(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(u"QListView { background: transparent; }"_s);
    setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the cards be dragged about.
    setMovement(QListView::Static);
    if (delegate->isSide()) {
        setViewMode(QListView::ListMode);
        // Cells are as high as their text: the first screen is laid out first, the rest after.
        setLayoutMode(QListView::Batched);
        setBatchSize(50);
        setViewportMargins(0, 0, 0, kBottomRoom);
    } else {
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        // Holds because the grid's sizeHint ignores the note, so the view may measure one item for
        // all. The side form must not set this, as its heights differ.
        setUniformItemSizes(true);
        setViewportMargins(NoteCellDelegate::kGap / 2, 0, NoteCellDelegate::kGap / 2, kBottomRoom);
    }
    setItemDelegate(delegate);
    setModel(model);
    _longPress->setSingleShot(true);
    _longPress->setInterval(kLongPressMs);
    connect(_longPress, &QTimer::timeout, this, [this] {
        if (!_pressed.isValid())
            return;
        // Set before the signal goes out, so the release that ends this hold is not taken for a
        // click as well.
        _longPressed = true;
        Q_EMIT noteLongPressed(_pressed);
    });
}

void NotesListView::fitGrid()
{
    const int width = std::max(1, viewport()->width());
    if (_delegate->isSide()) {
        _delegate->setCellWidth(width);
        return;
    }
    // The grid is laid out in the widest viewport less a scroll bar's room, whether or not the
    // scroll bar shows.
    const int room = std::max(1,
                              maximumViewportSize().width()
                                  - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()));
    constexpr int step = NoteCellDelegate::kMaxCellWidth + NoteCellDelegate::kGap;
    // Rounds up, so that a cell does not grow beyond kMaxCellWidth. With a step of 310, for
    // example, a room of 1000 gives (1000 + 309) / 310 = 4 columns of 250 each, and the gap comes
    // off that.
    const int columns = std::max(1, (room + step - 1) / step);
    const int cell = std::max(1, room / columns - NoteCellDelegate::kGap);
    _delegate->setCellWidth(cell);
    setGridSize(QSize(cell + NoteCellDelegate::kGap, NoteCellDelegate::kCellHeight + NoteCellDelegate::kGap));
}

void NotesListView::resizeEvent(QResizeEvent* event)
{
    // Runs before the base class lays the items out, since that asks the delegate for sizes made
    // from the new width.
    fitGrid();
    QListView::resizeEvent(event);
}

void NotesListView::mousePressEvent(QMouseEvent* event)
{
    // Every press starts afresh. With another button `_pressed` stays invalid, so a timer still
    // running from a left press finds nothing to report.
    _longPressed = false;
    _pressed = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton) {
        _pressed = indexAt(event->position().toPoint());
        _pressAt = event->position().toPoint();
        if (_pressed.isValid())
            _longPress->start();
    }
    QListView::mousePressEvent(event);
}

void NotesListView::mouseMoveEvent(QMouseEvent* event)
{
    // Moving farther than the drag distance ends the wait for a long press, but `_pressed` is
    // kept: a release over the same note still counts as a click.
    if (_longPress->isActive()
        && (event->position().toPoint() - _pressAt).manhattanLength() > QApplication::startDragDistance())
        _longPress->stop();
    QListView::mouseMoveEvent(event);
}

void NotesListView::mouseReleaseEvent(QMouseEvent* event)
{
    _longPress->stop();
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Both fields are cleared before the signal, so a receiver that reloads the list or opens a
    // dialog leaves no old press behind.
    const QPersistentModelIndex pressed = std::exchange(_pressed, QPersistentModelIndex());
    if (std::exchange(_longPressed, false))
        return;
    // A press that slid to another note or to empty ground is no click.
    if (pressed.isValid() && indexAt(event->position().toPoint()) == pressed)
        Q_EMIT noteClicked(pressed);
}

void NotesListView::keyPressEvent(QKeyEvent* event)
{
    // Enter acts as a click on the current note, and the return keeps the base class from handling
    // the key too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT noteClicked(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void NotesListView::contextMenuEvent(QContextMenuEvent* event)
{
    // Stops the timer so that one hold does not bring up both the menu and the long-press list.
    _longPress->stop();
    QPoint at = event->pos();
    QModelIndex index = indexAt(at);
    // The menu key has no pointer position to go by, so the menu opens at the centre of the
    // current note. On empty ground no signal is sent.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid()) {
        index = currentIndex();
        at = visualRect(index).center();
    }
    if (index.isValid())
        Q_EMIT noteMenuRequested(index, at);
}
