#pragma once
// The main content field's own keys: a key map (EditShortcuts) from key combinations to requests
// and an action table (EditActions) from requests to the editor's operations. They act only while
// the field has the focus, and also on key repeat (holding Alt+Backspace keeps deleting back).
//
// Undo, redo and the other Ctrl keys answer to the Ctrl key only (Qt's Control modifier, which on a
// Mac is the Command key); the Meta key (the Windows key, or the Control key on a Mac) does not
// trigger them. Alt is the Option key on a Mac.
#include <QObject>
#include <QPointer>
#include <optional>

class EditChapterController;
class QWidget;

// What an in-field key asks for.
struct EditIntent {
    enum class Kind {
        insertTab,          // a full-width space at the caret
        optionNumber,       // onOptionNumberTap(index): phrases 0 … 8, add a phrase 9, side bars 10 and 11
        undo,
        redo,
        deleteToBiaoDian,
    };
    Kind kind;
    int index = 0;
    bool operator==(const EditIntent&) const = default;
};

class EditShortcuts {
public:
    // The request a key combination makes, if any.
    static std::optional<EditIntent> intentOf(int key, Qt::KeyboardModifiers modifiers);
};

class EditActions {
public:
    static inline const QString kFullWidthSpace = QStringLiteral("\u3000");
    static void act(EditChapterController& controller, const EditIntent& intent);
};

// Wraps `field` in the key map for as long as both live; its requests go to `controller`.
class EditShortcutsFilter : public QObject {
    Q_OBJECT
public:
    EditShortcutsFilter(EditChapterController& controller, QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<EditChapterController> _controller;
};
