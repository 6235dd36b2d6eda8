#pragma once
// The steps of the lock dialogs, without a window: what the title, message, hint and link say, and
// what happens to a code the pad reports. Setting takes a code twice ("重新设置" forgets the first);
// verifying compares with the stored code, and after too many wrong codes in a row the input waits
// (AppLockBackOff), the time left shown as the message. The gesture and the PIN dialogs differ in
// their texts and in what the pad does after a code.
#include <QString>
#include <optional>

// The kind of code: stored as "app_lock_type".
enum class LockKind { gesture = 0, number = 1 };

// What a dialog is for: choose a new code, unlock the program, prove the code before the lock is
// removed.
enum class LockAction { setting, verifyStart, verifyClose };

class LockDialogSteps {
public:
    static constexpr int kMinGestureDots = 4;
    static constexpr int kNumberLength = 6;

    // What the pad does after a code.
    enum class Input {
        keep,       // the drawing or the typed code stays
        showError,  // gesture: drawn red, cleared after 1 s
        clearLater, // gesture: stays as drawn, cleared after 1 s
        clear,      // PIN: emptied and focused
    };
    struct Outcome {
        Input input = Input::keep;
        bool succeeded = false;
        bool operator==(const Outcome&) const = default;
    };

    LockDialogSteps(LockKind kind, LockAction action);

    LockKind kind() const { return _kind; }
    LockAction action() const { return _action; }
    QString title() const;
    const QString& message() const { return _message; }
    bool messageIsError() const { return _messageIsError; }
    const QString& hint() const { return _hint; }
    const QString& link() const { return _link; }

    // The pad reported a code (a gesture's dot numbers as digits).
    Outcome complete(const QString& code);
    // The link was tapped: "重新设置" forgets the first code; any other link does nothing.
    Outcome relink();
    // Whether input waits now; the message shows the time left, and goes back to the first message
    // once the wait is over. Only verification waits.
    bool refreshWait();

private:
    Outcome refused(const QString& message, bool asError);
    Outcome verify(const QString& code);
    Outcome setting(const QString& code);
    QString firstMessage() const;

    LockKind _kind;
    LockAction _action;
    QString _message;
    bool _messageIsError = false;
    bool _waiting = false;
    QString _hint;
    QString _link;
    std::optional<QString> _firstCode;
};
