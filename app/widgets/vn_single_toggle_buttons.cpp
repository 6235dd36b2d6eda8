/*
 * Lays out segments and 1-wide dividers in a row, draws the border around them and turns each
 * click into a callback with the segment's index. A click alone changes no look: the caller has to
 * pass the index to setSelectedIndex(), which restyles each segment through setLook(). A segment
 * paints only its fill, pressed shade and focus outline, while the child widget on top draws the
 * content.
 */
#include "app/widgets/vn_single_toggle_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The 1-wide line between two segments.
class SegmentDivider : public QWidget {
public:
    explicit SegmentDivider(const QColor& color) : _color(color) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

} // namespace

VnToggleSegment::VnToggleSegment(QWidget* child, QWidget* parent) : QAbstractButton(parent), _child(child)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(30);
    // Mouse events pass through the child to the button, so a press on the text counts as a press
    // on the segment.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(child, 0, Qt::AlignCenter);
    // The button has no text of its own, so assistive tools get the label's text as its name. It
    // is read once, here.
    if (auto* label = qobject_cast<QLabel*>(child))
        setAccessibleName(label->text());
}

QSize VnToggleSegment::sizeHint() const
{
    // The 24 is the left and right margin of 12 each: a child 28 wide gives a segment of 52 by 30.
    return QSize(_child->sizeHint().width() + 24, 30);
}

void VnToggleSegment::setLook(bool selected, const VnToggleStyle& style)
{
    _selected = selected;
    _fill = selected ? style.selectedBgColor : QColor(Qt::transparent);
    // Only the size is the segment's own: the face comes from the window, as for the settings rows
    // beside it (the application font holds the user's font or the default one).
    QFont font;
    font.setPixelSize(qRound(style.fontSize));
    _child->setFont(font);
    QPalette palette = _child->palette();
    palette.setColor(QPalette::WindowText, selected ? style.selectedTextColor : style.textColor);
    _child->setPalette(palette);
    // Its own colour, whatever text role the button around it would give.
    _child->setForegroundRole(QPalette::WindowText);
    update();
}

void VnToggleSegment::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _fill);
    // Black at alpha 0x14 (20 of 255, about 8%) darkens the fill below it, so it has to be painted
    // after the fill.
    if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 0x14));
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

VnSingleToggleButtons::VnSingleToggleButtons(int selectedIndex, const VnToggleStyle& style,
                                             const QList<QWidget*>& children, std::function<void(int)> onSelect,
                                             QWidget* parent)
    : QWidget(parent), _style(style), _selected(selectedIndex)
{
    auto* row = new QHBoxLayout(this);
    // Inside the 1-px border.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    // Ties the row's size to its size hint, so a surrounding layout cannot stretch it.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < children.size(); ++i) {
        if (i > 0) {
            row->addWidget(new SegmentDivider(style.borderColor));
            ++_dividers;
        }
        auto* segment = new VnToggleSegment(children.at(i));
        // The index is captured by value, so each segment keeps reporting its own position after
        // the loop has ended.
        connect(segment, &QAbstractButton::clicked, this, [onSelect, i] {
            if (onSelect)
                onSelect(i);
        });
        row->addWidget(segment);
        _segments.append(segment);
    }
    setSelectedIndex(selectedIndex);
}

void VnSingleToggleButtons::setSelectedIndex(int index)
{
    // The index is not checked against the range: with -1, for example, no segment matches and
    // none looks selected.
    _selected = index;
    for (int i = 0; i < _segments.size(); ++i)
        _segments.at(i)->setLook(i == index, _style);
}

void VnSingleToggleButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The segments are clipped to the rounded box.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void VnSingleToggleButtons::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(_style.borderColor, 1));
    p.setBrush(Qt::NoBrush);
    // A 1-wide pen is centred on its path, so the inset of 0.5 puts the whole line inside the
    // widget, on the margin the layout keeps free.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}
