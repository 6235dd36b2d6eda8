/*
 * Shows a row of colour swatches that wraps to the width and lets one be chosen by mouse or
 * keyboard. Column count, height and swatch rectangles derive from perRow(), and painting and hit
 * testing both use swatchRect(), so a click lands on the swatch that is seen there. User input
 * ends in choose(), which stores the entry, repaints and reports it. An empty entry stands for
 * "all" and has no colour of its own.
 */
#include "app/pages/com_service/notes/note_swatch_row.h"

#include "app/utils/tools_util.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace note_swatch_row {

constexpr double kRadius = 4;

// A check mark filling a square of `size` centred in `box`.
void paintCheck(QPainter& p, const QRectF& box, double size, const QColor& color)
{
    const QRectF mark(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    QPainterPath path;
    path.moveTo(mark.left() + size * 0.18, mark.top() + size * 0.52);
    path.lineTo(mark.left() + size * 0.42, mark.top() + size * 0.74);
    path.lineTo(mark.left() + size * 0.84, mark.top() + size * 0.28);
    // The stroke grows with the mark, 2 wide at size 16, but does not get thinner than 1.5, which
    // is reached at size 12.
    p.setPen(QPen(color, std::max(1.5, size / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace note_swatch_row

NoteSwatchRow::NoteSwatchRow(QList<Entry> entries, Entry chosen, Look look, std::function<void(const Entry&)> onChoose,
                             QWidget* parent)
    : QWidget(parent), _entries(std::move(entries)), _chosen(std::move(chosen)), _look(std::move(look)),
      _onChoose(std::move(onChoose))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Its height is what its width needs (heightForWidth); a fixed height would be the one row of
    // the widest hint, and a narrow panel would cut the wrapped rows off.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Changes the mark without calling _onChoose, so an owner can follow a change made elsewhere
// without being called back.
void NoteSwatchRow::setChosen(const Entry& entry)
{
    if (entry == _chosen)
        return;
    _chosen = entry;
    update();
}

int NoteSwatchRow::perRow(int width) const
{
    const int room = width - _look.margins.left() - _look.margins.right();
    // The last swatch needs no gap after it, so one gap is added to the room: with size 24, gap 8
    // and a room of 200, 208 / 32 gives 6. These take 184, and a seventh would need 216. At least
    // one column is kept, which also keeps the divisions by this count valid.
    return std::max(1, (room + _look.gap) / (_look.size + _look.gap));
}

int NoteSwatchRow::heightForWidth(int width) const
{
    const int columns = perRow(width);
    // Rounds up for a partly filled row, so 14 entries in 6 columns need 3 rows. An empty list
    // still takes the height of one row.
    const int rows = std::max<int>(1, int((_entries.size() + columns - 1) / columns));
    return _look.margins.top() + _look.margins.bottom() + rows * _look.size + (rows - 1) * _look.rowGap;
}

QSize NoteSwatchRow::sizeHint() const
{
    const int n = int(_entries.size());
    // The preferred width has all entries side by side, with one gap fewer than there are
    // swatches.
    const int width = _look.margins.left() + _look.margins.right() + n * _look.size + std::max(0, n - 1) * _look.gap;
    return {width, heightForWidth(width)};
}

QSize NoteSwatchRow::minimumSizeHint() const
{
    // At its least width the row is one swatch a row and at its tallest: a layout reads this height
    // as the least it may give, which would leave the row (and what shares its column) hundreds of
    // pixels too tall. Its height follows its width through heightForWidth; the least is one row.
    const int width = _look.margins.left() + _look.margins.right() + _look.size;
    return {width, heightForWidth(sizeHint().width())};
}

QRect NoteSwatchRow::swatchRect(int index) const
{
    if (index < 0 || index >= _entries.size())
        return {};
    // Uses the current width, so the rectangles move when a resize changes the number of columns.
    // With 6 columns, index 8 is column 2 of row 1.
    const int columns = perRow(width());
    const int row = index / columns;
    const int column = index % columns;
    return {_look.margins.left() + column * (_look.size + _look.gap),
            _look.margins.top() + row * (_look.size + _look.rowGap), _look.size, _look.size};
}

int NoteSwatchRow::indexAt(QPoint point) const
{
    for (int i = 0; i < _entries.size(); ++i)
        if (swatchRect(i).contains(point))
            return i;
    // Points in the margins or between swatches belong to no entry, and choose() ignores -1.
    return -1;
}

void NoteSwatchRow::choose(int index)
{
    if (index < 0 || index >= _entries.size())
        return;
    // Unlike setChosen, this reports even when the entry was already chosen. The callback is
    // handed the member itself by reference, so a setChosen call inside it can change the value it
    // is reading.
    _chosen = _entries[index];
    update();
    if (_onChoose)
        _onChoose(_chosen);
}

void NoteSwatchRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont label = font();
    label.setPointSizeF(9);
    for (int i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        // The half-pixel inset centres the 1-pixel border on whole pixels, so it stays sharp under
        // antialiasing and within the swatch.
        const QRectF box = QRectF(swatchRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(_look.border ? QPen(*_look.border, 1) : QPen(Qt::NoPen));
        // Text that gives no colour is painted in the fallback colour; the "all" entry stays
        // transparent.
        p.setBrush(entry ? Tools::hexToColorOrNull(*entry).value_or(_look.fallback) : QColor(Qt::transparent));
        p.drawRoundedRect(box, note_swatch_row::kRadius, note_swatch_row::kRadius);
        // The check mark takes the place of the label, so "all" shows its text only while it is
        // not chosen.
        if (entry == _chosen)
            note_swatch_row::paintCheck(p, box, _look.checkSize,
                                        _look.checkColor ? _look.checkColor(entry) : QColor(Qt::white));
        else if (!entry) {
            p.setPen(_look.allLabelColor);
            p.setFont(label);
            p.drawText(box, Qt::AlignCenter, kAll);
        }
    }
    if (hasFocus()) {
        const int at = int(_entries.indexOf(_chosen));
        // A chosen entry that is not in the list has no swatch to outline. The ring lies outside
        // the swatch, in the gap or margin around it.
        if (at >= 0) {
            p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(swatchRect(at)).adjusted(-2.5, -2.5, 2.5, 2.5), note_swatch_row::kRadius + 2,
                              note_swatch_row::kRadius + 2);
        }
    }
}

void NoteSwatchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The position at release decides, so dragging off a swatch before letting go does not choose
    // it.
    if (event->button() == Qt::LeftButton)
        choose(indexAt(event->position().toPoint()));
}

void NoteSwatchRow::keyPressEvent(QKeyEvent* event)
{
    // If the chosen entry is not in the list this is -1, and an arrow key in either direction then
    // picks the first entry. Up and Down move by one entry like Left and Right, not by a row, and
    // the movement stops at both ends.
    const int at = int(_entries.indexOf(_chosen));
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
        choose(std::max(0, at - 1));
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
        choose(std::min(int(_entries.size()) - 1, at + 1));
    else
        QWidget::keyPressEvent(event);
}
