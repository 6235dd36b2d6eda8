#pragma once
// The undo controller of a text field: undo, redo and clear from outside the field, and whether
// undo and redo are possible. A multi-line field keeps its history in its QTextDocument; the
// controller drives that stack, so a key and the corrections applied with it are one step.
#include <QObject>
#include <QPointer>
#include <QString>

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
