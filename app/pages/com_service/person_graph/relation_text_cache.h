#pragma once
// Laid-out texts of the relation graph (labels and names), kept between paints: every drag step
// paints the whole graph again, and laying out a thousand labels each time costs more than the
// rest of the paint. Keyed by text, font and wrapping width; emptied when it grows past a few
// thousand entries (texts that were renamed away).
#include <QFont>
#include <QStaticText>
#include <QString>

namespace relation_text_cache {

// The text laid out in one line (width 0) or wrapped and centred within `width`.
const QStaticText& text(const QString& text, const QFont& font, double width = 0);

} // namespace relation_text_cache
