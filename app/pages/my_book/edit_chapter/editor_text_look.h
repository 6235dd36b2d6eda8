#pragma once
// The look every chapter text field of the editor shares (the main column, the floating window and
// the pinned panes): the Kai-style face (or the author's own font) at a size with a letter
// spacing, the text, hint and selection colours on a transparent ground, and setters that leave a
// widget alone when nothing changed, since a new font lays a whole chapter out again. PageLook is
// the editor's page as the author set it up, for the screens that show a text the way the editor
// does (the long picture, the outline viewer).
#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace editor_text_look {

// The height of a text's line box, in font sizes.
constexpr double kLineBoxFactor = 1.2;

// The chapter face at `size` pixels: the custom font when one is set, else the Kai-style faces.
QFont textFont(const QFont& base, double size, bool bold, double letterSpacing);
// Text and hint colours, the selection in the text colour at 45 %, no ground of its own.
QPalette textPalette(QPalette palette, const QColor& text, const QColor& hint);
void setFontIfChanged(QWidget* widget, const QFont& font);
void setPaletteIfChanged(QWidget* widget, const QPalette& palette);

// The editor's format and theme settings of the current mode, read once.
struct PageLook {
    QColor text;
    QColor background;
    double fontSize = 18;
    double lineSpacing = 0;
    double charSpacing = 0;
    double leftMargin = 20;
    double rightMargin = 20;
    bool titleCenter = false;
    bool contentCenter = false;
    bool contentJustify = false;
    bool gridLines = false;

    static PageLook fromPreferences(bool night);

    // Every content line is forced to 1.2 × the font size + the line spacing.
    double lineHeight() const { return kLineBoxFactor * fontSize + lineSpacing; }
    // Justified, else centred, else at the start.
    Qt::Alignment contentAlignment() const;
    QFont contentFont(const QFont& base) const { return textFont(base, fontSize, false, charSpacing); }
    QFont titleFont(const QFont& base) const { return textFont(base, kLineBoxFactor * fontSize, false, 0); }
};

} // namespace editor_text_look
