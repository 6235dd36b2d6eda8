#pragma once
// Driving text fields from code: setting a controller's text with a chosen caret, and taking the
// focus away from every text field of a window.
#include <optional>

class QString;
class QWidget;
class RvTextEditingController;

class TextFiledUtil {
public:
    // Sets the text, then a collapsed caret at offset when given, else at the old selection's base
    // when keepOffset, else at the end; a position beyond the text is lowered to its length.
    static void setValue(RvTextEditingController* controller, const QString& text, bool keepOffset = false,
                         std::optional<int> offset = std::nullopt);
    // No text field of context's window keeps the keyboard focus.
    static void clearFocus(QWidget* context);
};
