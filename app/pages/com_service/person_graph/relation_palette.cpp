/*
 * Paints and hit-tests the swatches itself, without child widgets. The geometry follows from
 * columns() and the width, and painting, clicks and the height given to the layout share it, so a
 * change to one of these functions must be carried into the others. The choice and the custom
 * colour are read and written through the caller's two pointers, and update() then repaints the
 * check mark.
 */
#include "app/pages/com_service/person_graph/relation_palette.h"

#include "app/utils/tools_util.h"
#include "app/widgets/color_picker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace relation_palette_detail {

// The points are offsets from the exact centre: for a 26 wide box at the origin that is (13, 13),
// and the stroke runs (7.5, 13.5), (11.5, 17.5), (19, 9).
void drawCheck(QPainter& painter, const QRect& box)
{
    QPainterPath tick;
    const QPointF c = QRectF(box).center();
    tick.moveTo(c + QPointF(-5.5, 0.5));
    tick.lineTo(c + QPointF(-1.5, 4.5));
    tick.lineTo(c + QPointF(6, -4));
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

} // namespace relation_palette_detail

RelationPalette::RelationPalette(const QStringList& colors, std::optional<QString>* choice,
                                 std::optional<QString>* custom, bool linkDialog, QWidget* parent)
    : QWidget(parent), _colors(colors), _choice(choice), _custom(custom), _linkDialog(linkDialog)
{
    setObjectName(u"relationPalette"_s);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// n swatches take n * 26 + (n - 1) * 12 = n * 38 - 12 pixels, hence the added spacing: width 368
// gives 380 / 38 = 10 columns, 367 gives 9. At least 1, because the callers divide by the result.
int RelationPalette::columns(int width) const
{
    return std::max(1, (width + kSpacing) / (kSwatch + kSpacing));
}

// With 10 columns, index 11 is column 1 of row 1, at (38, 38). An index past the palette gives the
// custom swatch, set 2 pixels to the right in the link dialog.
QRect RelationPalette::swatchRect(int index) const
{
    if (index >= _colors.size())
        return QRect(customRowRect().left() + (_linkDialog ? 2 : 0), customRowRect().top(), kSwatch, kSwatch);
    const int n = columns(width());
    return QRect((index % n) * (kSwatch + kSpacing), (index / n) * (kSwatch + kSpacing), kSwatch, kSwatch);
}

// The row count is rounded up: 20 colours in 9 columns give 28 / 9 = 3 rows and a top of 78 + 24 +
// 16 = 118. The row spans the full width, so its label can be clicked too.
QRect RelationPalette::customRowRect() const
{
    const int n = columns(width());
    const int rows = (int(_colors.size()) + n - 1) / n;
    const int top = rows * kSwatch + (rows - 1) * kSpacing + kCustomGap;
    return QRect(0, top, width(), kSwatch);
}

// Works from the width asked about, not the current one, and must match the bottom of
// customRowRect(): 368 gives 52 + 12 + 16 + 26 = 106.
int RelationPalette::heightForWidth(int width) const
{
    const int n = columns(width);
    const int rows = (int(_colors.size()) + n - 1) / n;
    return rows * kSwatch + (rows - 1) * kSpacing + kCustomGap + kSwatch;
}

QSize RelationPalette::sizeHint() const
{
    const int w = 10 * kSwatch + 9 * kSpacing;
    return QSize(w, heightForWidth(w));
}

// A palette colour takes effect at once and leaves the custom colour alone. The custom row changes
// nothing until the picker reports a colour; it starts from the last custom colour, else from the
// first of the palette.
void RelationPalette::choose(int index)
{
    if (index < 0)
        return;
    if (index < _colors.size()) {
        *_choice = _colors[index];
        update();
        return;
    }
    const QString start = _custom->value_or(_colors.value(0));
    QPointer<RelationPalette> self(this);
    std::optional<QString>* choice = _choice;
    std::optional<QString>* custom = _custom;
    pickColor(Tools::hexToColor(start).rgba(), [self, choice, custom](QRgb picked) {
        // The controller's fields outlive the dialog; the palette may be gone already.
        if (!self)
            return;
        const QString text = Tools::colorToHex(picked);
        *choice = text;
        *custom = text;
        self->update();
    });
}

// A click in the gaps between swatches hits nothing and keeps the choice.
void RelationPalette::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < _colors.size(); ++i) {
        if (swatchRect(i).contains(at)) {
            choose(i);
            return;
        }
    }
    if (customRowRect().contains(at))
        choose(int(_colors.size()));
}

void RelationPalette::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto swatch = [&](const QRect& box, const std::optional<QString>& colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tools::hexToColor(colour.value_or(QString()), Qt::white));
        // A missing or unreadable colour is drawn white, so it gets a faint outline to stand out
        // from a white ground.
        if (!colour || !Tools::hexToColorOrNull(*colour))
            painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Compares the colour texts, so a custom colour with the same text as a palette colour
        // gets a check mark on both. The first test keeps an unset custom colour unmarked while
        // there is no choice.
        if (colour && *_choice == colour)
            relation_palette_detail::drawCheck(painter, box);
    };
    for (int i = 0; i < _colors.size(); ++i)
        swatch(swatchRect(i), _colors[i]);
    const QRect custom = swatchRect(int(_colors.size()));
    swatch(custom, *_custom);
    QFont font = this->font();
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(0xFF262626));
    // QRect::right() is the last pixel inside: a swatch at 0 ends at 25, the text starts at 34,
    // and 8 pixels stay free between them.
    painter.drawText(QRect(custom.right() + 9, custom.top(), width() - custom.right() - 9, kSwatch),
                     Qt::AlignLeft | Qt::AlignVCenter, u"选择自定义颜色"_s);
}
