#pragma once
// The look the painted planning lists share: the tab's text colour, the tiles' border and fill in
// the book detail and side-panel forms, fonts in pixels and text wrapped to a few lines.
#include <QColor>
#include <QFont>
#include <QStringList>
#include <optional>

// The host's colour, else white at night and black by day.
QColor planningTextColor(const std::optional<QColor>& host);
QColor planningBorderColor(const std::optional<QColor>& host);
// Transparent in the side panel, the theme's card colour (white without one) otherwise.
QColor planningTileFill(const std::optional<QColor>& host);
QFont planningFont(int pixels, QFont::Weight weight = QFont::Normal);
// Up to `maxLines` lines of the text wrapped at `width` (anywhere: Chinese has no spaces), the last
// one cut with an ellipsis when the text goes on.
QStringList planningWrapLines(const QString& text, const QFont& font, int width, int maxLines);
