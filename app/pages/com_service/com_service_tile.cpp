/*
 * Measures and paints a button of fixed width: one title line over at most two description lines
 * on a card. The size hint and the painting use the same fonts, paddings and line breaking, so the
 * natural height fits what is drawn; a change to one side must be made on the other. A height
 * given at construction replaces the natural one, and the hover mark affects the painting alone.
 */
#include "app/pages/com_service/com_service_tile.h"

#include "app/widgets/tappable_card.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

ComServiceTileButton::ComServiceTileButton(const QString& title, const QString& description,
                                           std::optional<double> height, QWidget* parent)
    : QAbstractButton(parent), _description(description), _height(height)
{
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedWidth(kWidth);
    // Rounded up so that a fraction never cuts the text: 83.2 becomes 84. sizeHint() rounds the
    // same way, so the layout sees one height.
    if (_height)
        setFixedHeight(int(std::ceil(*_height)));
}

QFont ComServiceTileButton::titleFont()
{
    QFont font;
    font.setPointSizeF(16);
    return font;
}

QFont ComServiceTileButton::descriptionFont()
{
    QFont font;
    font.setPointSizeF(14);
    return font;
}

QStringList ComServiceTileButton::descriptionLines() const
{
    // The text width is 295 - 2 × 12 = 271, the same as the inner width used for painting.
    const int width = kWidth - 2 * kPadding;
    QTextLayout layout(_description, descriptionFont());
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines << _description.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.size() == 2) {
        // Counts the characters the two lines cover. With 60 characters and lines of 22 and 20, 42
        // < 60, so the second line is made again from character 22 to the end of the text and cut
        // there. Eliding the 20 characters alone would show no ellipsis, because they already fit
        // the width.
        const int shown = int(lines[0].size() + lines[1].size());
        if (shown < _description.size())
            lines[1] = QFontMetrics(descriptionFont()).elidedText(_description.mid(lines[0].size()), Qt::ElideRight, width);
    }
    return lines;
}

QSize ComServiceTileButton::sizeHint() const
{
    // Room for at least one description line is kept even if the breaking yields none.
    const int lines = std::max<qsizetype>(1, descriptionLines().size());
    const int natural = kPadding + QFontMetrics(titleFont()).height() + kGap
                        + lines * QFontMetrics(descriptionFont()).lineSpacing() + kPadding;
    return {kWidth, _height ? int(std::ceil(*_height)) : natural};
}

void ComServiceTileButton::enterEvent(QEnterEvent* event)
{
    _hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ComServiceTileButton::leaveEvent(QEvent* event)
{
    _hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ComServiceTileButton::paintEvent(QPaintEvent*)
{
    const auto& theme = RvThemeManager::getCommonConfig();
    QPainter painter(this);
    paintTappableCard(painter, *this, 8, _hovered);

    const int inner = kWidth - 2 * kPadding;
    const QFontMetrics titleMetrics(titleFont());
    painter.setFont(titleFont());
    painter.setPen(QColor::fromRgba(theme.mainTextColor.value_or(0xFF262626)));
    painter.drawText(QRect(kPadding, kPadding, inner, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(text(), Qt::ElideRight, inner));

    const QFontMetrics lineMetrics(descriptionFont());
    painter.setFont(descriptionFont());
    painter.setPen(QColor::fromRgba(theme.secondaryTextColor.value_or(0xFF8C8C8C)));
    // Starts at the offset sizeHint() counts with. Text is laid from the top, so in a tile taller
    // than its natural height the spare room stays below it.
    int y = kPadding + titleMetrics.height() + kGap;
    for (const QString& line : descriptionLines()) {
        painter.drawText(QRect(kPadding, y, inner, lineMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineMetrics.lineSpacing();
    }
}
