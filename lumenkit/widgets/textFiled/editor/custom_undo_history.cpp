#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QTextDocument>

QString MyUndoHistoryValue::toString() const
{
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("MyUndoHistoryValue(canUndo: ") + flag(canUndo) + QStringLiteral(", canRedo: ")
        + flag(canRedo) + QLatin1Char(')');
}

void MyUndoHistoryController::bind(QTextDocument* document)
{
    if (_document)
        disconnect(_document, nullptr, this, nullptr);
    _document = document;
    if (document) {
        connect(document, &QTextDocument::undoAvailable, this, &MyUndoHistoryController::refresh);
        connect(document, &QTextDocument::redoAvailable, this, &MyUndoHistoryController::refresh);
    }
    refresh();
}

void MyUndoHistoryController::undo()
{
    if (_document)
        _document->undo();
    refresh();
}

void MyUndoHistoryController::redo()
{
    if (_document)
        _document->redo();
    refresh();
}

void MyUndoHistoryController::clear()
{
    if (_document)
        _document->clearUndoRedoStacks();
    refresh();
}

void MyUndoHistoryController::refresh()
{
    MyUndoHistoryValue next;
    if (_document) {
        next.canUndo = _document->isUndoAvailable();
        next.canRedo = _document->isRedoAvailable();
    }
    if (next == _value)
        return;
    _value = next;
    Q_EMIT valueChanged();
}
