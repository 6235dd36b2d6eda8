#pragma once
// The look the painted planning lists share: the tab's text colour, the tiles' border and fill in
// the book detail and side-panel forms, fonts in pixels and text wrapped to a few lines.
#include "app/pages/my_book/book_detail/entity/card_attr_entity.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <optional>

class QPainter;
class QRect;

// The host's colour, else white at night and black by day.
QColor planningTextColor(const std::optional<QColor>& host);
QColor planningBorderColor(const std::optional<QColor>& host);
// Transparent in the side panel, the theme's card colour (white without one) otherwise.
QColor planningTileFill(const std::optional<QColor>& host);
QFont planningFont(int pixels, QFont::Weight weight = QFont::Normal);
// Up to `maxLines` lines of the text wrapped at `width` (anywhere: Chinese has no spaces), the last
// one cut with an ellipsis when the text goes on.
QStringList planningWrapLines(const QString& text, const QFont& font, int width, int maxLines);
// Lines (as planningWrapLines gave them) from the top of `box`, one line spacing apart.
void planningPaintLines(QPainter& painter, const QRect& box, const QStringList& lines, const QFont& font,
                        const QColor& color);
// A card attribute on one row: its name (cut at half the row) in `ink`, `gap` further its value at
// 70 % opacity, cut at the row's end.
void planningPaintAttr(QPainter& painter, const QRect& row, const CardAttrEntity& attr, const QFont& font,
                       const QColor& ink, int gap);
