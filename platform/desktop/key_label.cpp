/*
 * Turns a Qt key code and the text it typed into a label, trying fixed names first, then the key
 * code itself, then the typed text, with Qt's portable key name as the last resort.
 */
#include "platform/desktop/key_label.h"

#include <QKeySequence>

namespace platform::desktop {

QString keyLabel(int qtKey, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Space: return QStringLiteral("Space");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Left: return QStringLiteral("Arrow Left");
    case Qt::Key_Right: return QStringLiteral("Arrow Right");
    case Qt::Key_Up: return QStringLiteral("Arrow Up");
    case Qt::Key_Down: return QStringLiteral("Arrow Down");
    case Qt::Key_Shift: return QStringLiteral("Shift");
    case Qt::Key_Control: return QStringLiteral("Control");
    case Qt::Key_Alt: return QStringLiteral("Alt");
    case Qt::Key_Meta: return QStringLiteral("Meta");
    case Qt::Key_CapsLock: return QStringLiteral("Caps Lock");
    default: break;
    }
    // Qt's codes for these keys equal their character codes: Qt::Key_A is 0x41 and gives "A",
    // whatever the text holds while Control is down.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return QString(QChar(qtKey));
    // Control characters are not printable, so they fall through to the key's name.
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.toUpper();
    return QKeySequence(qtKey).toString(QKeySequence::PortableText);
}

} // namespace platform::desktop
