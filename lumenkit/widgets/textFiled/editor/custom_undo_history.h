#pragma once
// The undo controller of a text field: undo, redo and clear from outside the field, and whether
// undo and redo are possible. A multi-line field keeps its history in its QTextDocument; the
// controller drives that stack, so a key and the corrections applied with it are one step.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTextCursor;
class QTextDocument;

struct MyUndoHistoryValue {
    bool canUndo = false;
    bool canRedo = false;
    bool operator==(const MyUndoHistoryValue&) const = default;
    QString toString() const;
};

class MyUndoHistoryController : public QObject {
    Q_OBJECT
public:
    explicit MyUndoHistoryController(QObject* parent = nullptr) : QObject(parent) {}

    // Follows `document`'s undo stack from now on (nullptr: none).
    void bind(QTextDocument* document);

    const MyUndoHistoryValue& value() const { return _value; }
    void undo();
    void redo();
    // Forgets every step, so that undo cannot bring back a text that was replaced as a whole
    // (another chapter loaded into the same field).
    void clear();

Q_SIGNALS:
    void valueChanged();

private:
    void refresh();
    QPointer<QTextDocument> _document;
    MyUndoHistoryValue _value;
};

// The recording rhythm of a field's undo history: a step holds every change made within 500 ms of
// the first change after a quiet spell (a throttle, not a debounce: continuous typing still makes
// a step every 500 ms). Each change is wrapped in begin()/end() on a cursor of the field's
// document, which either opens a new edit block or joins the one still open. An undo or redo in
// between, a cleared history or another document always opens a new step.
class MyUndoRhythm {
public:
    static constexpr qint64 kStepMs = 500;
    using Clock = std::function<qint64()>;  // a monotonic reading in milliseconds

    // `clock` empty: the process's monotonic clock.
    explicit MyUndoRhythm(Clock clock = {});

    void begin(QTextCursor& cursor);
    void end(QTextCursor& cursor);

private:
    Clock _clock;
    QPointer<QTextDocument> _document;
    qint64 _stepStartedAt = 0;
    int _stepsAfterLastChange = -1;  // the document's undo steps when the last change ended
    int _stepsBefore = 0;
    qint64 _now = 0;
    bool _joining = false;
};
