/*
 * Turns the author's format and theme settings into the fonts, palettes and alignment that text
 * widgets take. fromPreferences copies the settings into a PageLook, and line height and alignment
 * are then worked out from that copy. The custom font family is not part of the copy: textFont
 * asks for it on each call, so fonts made from one look can differ if the family changes in
 * between.
 */
#include "app/pages/my_book/edit_chapter/editor_text_look.h"

#include "app/my_app.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"

#include <QWidget>
#include <cmath>

namespace editor_text_look {

namespace {

// The Kai-style faces the chapter text falls back to, in the order they are looked for.
QStringList kaiFamilies()
{
    return {QStringLiteral("KaiTi"), QStringLiteral("STKaiti"), QStringLiteral("AR PL UKai CN"),
            QStringLiteral("AR PL UKai")};
}

} // namespace

QFont textFont(const QFont& base, double size, bool bold, double letterSpacing)
{
    QFont f = base;
    QStringList families = kaiFamilies();
    if (const QString custom = MyApp::customFontFamily(); !custom.isEmpty())
        families.prepend(custom);
    f.setFamilies(families);
    // Pixel sizes are whole and must be above zero. A font size of 18 makes a title of 1.2 × 18 =
    // 21.6, which becomes 22.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

QPalette textPalette(QPalette p, const QColor& text, const QColor& hint)
{
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, hint);
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Highlight, ThemeUtils::withOpacity(text, 0.45));
    // Selected text keeps its colour, so a selection shows only as a tint behind it.
    p.setColor(QPalette::HighlightedText, text);
    return p;
}

void setFontIfChanged(QWidget* widget, const QFont& font)
{
    if (widget->font() != font)
        widget->setFont(font);
}

void setPaletteIfChanged(QWidget* widget, const QPalette& palette)
{
    if (widget->palette() != palette)
        widget->setPalette(palette);
}

// `night` chooses between the two sets of colours; the sizes, margins and switches are read the
// same way for both modes.
PageLook PageLook::fromPreferences(bool night)
{
    PageLook look;
    look.text = QColor::fromRgba(WriteSpUtil::getTextColor(night));
    look.background = QColor::fromRgba(WriteSpUtil::getBgColor(night));
    look.fontSize = WriteSpUtil::getFontSizeEdit();
    look.lineSpacing = WriteSpUtil::getLineSpacing();
    look.charSpacing = WriteSpUtil::getCharSpacing();
    look.leftMargin = WriteSpUtil::getPaddingHorizontalLeftEdit();
    look.rightMargin = WriteSpUtil::getPaddingHorizontalRightEdit();
    look.titleCenter = WriteSpUtil::getTitleGravityCenter();
    look.contentCenter = WriteSpUtil::getContentGravityCenter();
    look.contentJustify = WriteSpUtil::getContentGravityJustify();
    look.gridLines = WriteSpUtil::getGridLineEnable();
    return look;
}

Qt::Alignment PageLook::contentAlignment() const
{
    // Justify wins when both switches are on.
    return contentJustify ? Qt::AlignJustify : contentCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

} // namespace editor_text_look
