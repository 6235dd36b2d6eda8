// The content field's key map and action table, and the filter that puts them before the field's
// own key handling.
#include "app/pages/my_book/edit_chapter/edit_chapter_shortcuts.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"

#include <QKeyEvent>
#include <QWidget>

namespace edit_chapter_shortcuts {

constexpr Qt::KeyboardModifiers kRelevantModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace edit_chapter_shortcuts

using namespace edit_chapter_shortcuts;

std::optional<EditIntent> EditShortcuts::intentOf(int key, Qt::KeyboardModifiers modifiers)
{
    using K = EditIntent::Kind;
    const Qt::KeyboardModifiers m = modifiers & kRelevantModifiers;
    if (m == Qt::NoModifier && key == Qt::Key_Tab)
        return EditIntent{K::insertTab};
    if (m == Qt::AltModifier) {
        if (key >= Qt::Key_1 && key <= Qt::Key_9)
            return EditIntent{K::optionNumber, key - Qt::Key_1};
        if (key == Qt::Key_0)
            return EditIntent{K::optionNumber, EditChapterController::kOptionAddPhrase};
        if (key == Qt::Key_Left)
            return EditIntent{K::optionNumber, EditChapterController::kOptionToggleLeft};
        if (key == Qt::Key_Right)
            return EditIntent{K::optionNumber, EditChapterController::kOptionToggleRight};
        if (key == Qt::Key_Backspace)
            return EditIntent{K::deleteToBiaoDian};
    }
    if (m == Qt::ControlModifier && key == Qt::Key_Z)
        return EditIntent{K::undo};
    if ((m == Qt::ControlModifier && key == Qt::Key_Y) || (m == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z))
        return EditIntent{K::redo};
    return std::nullopt;
}

void EditActions::act(EditChapterController& controller, const EditIntent& intent)
{
    switch (intent.kind) {
    case EditIntent::Kind::insertTab:
        controller.insertText(kFullWidthSpace);
        break;
    case EditIntent::Kind::optionNumber:
        controller.onOptionNumberTap(intent.index);
        break;
    case EditIntent::Kind::undo:
        controller.undo();
        break;
    case EditIntent::Kind::redo:
        controller.redo();
        break;
    case EditIntent::Kind::deleteToBiaoDian:
        controller.deleteToBiaoDian();
        break;
    }
}

EditShortcutsFilter::EditShortcutsFilter(EditChapterController& controller, QWidget* field)
    : QObject(field), _controller(&controller)
{
    field->installEventFilter(this);
}

bool EditShortcutsFilter::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // The title row lives in the field's viewport: a key it leaves to its parents reaches the
    // field too, and is not the text's.
    if (auto* field = qobject_cast<QWidget*>(watched); !field || !field->hasFocus())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<EditIntent> intent = EditShortcuts::intentOf(key->key(), key->modifiers());
    if (!intent)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The field takes the key before any shortcut of the window does.
        event->accept();
        return true;
    }
    // Every press acts, repeats included; the field never sees the key.
    if (_controller && _controller->isStarted() && !_controller->isClosed())
        EditActions::act(*_controller, *intent);
    return true;
}
