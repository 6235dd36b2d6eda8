/*
 * Drives a document's undo stack and groups edits into undo steps. The controller rereads the
 * document after each command and availability signal. The rhythm carries the time, the step count
 * and the join decision from begin() to end(), so the two must be paired around one edit of the
 * same document.
 */
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include "platform/core/monotonic_clock.h"

#include <QTextCursor>
#include <QTextDocument>

QString MyUndoHistoryValue::toString() const
{
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("MyUndoHistoryValue(canUndo: ") + flag(canUndo) + QStringLiteral(", canRedo: ")
        + flag(canRedo) + QLatin1Char(')');
}

void MyUndoHistoryController::bind(QTextDocument* document)
{
    // Otherwise the former document would go on triggering refresh().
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
    // undo() can arrive here twice, through the document's signal and its own call; the second
    // finds no difference and stays silent.
    if (next == _value)
        return;
    _value = next;
    Q_EMIT valueChanged();
}

MyUndoRhythm::MyUndoRhythm(Clock clock)
    : _clock(clock ? std::move(clock) : Clock(&platform::monotonicMs))
{
}

void MyUndoRhythm::begin(QTextCursor& cursor)
{
    QTextDocument* document = cursor.document();
    // A step opened at 1000 ms still takes a change at 1499; one at 1500 opens a new step.
    _now = _clock();
    _stepsBefore = document->availableUndoSteps();
    // The last change is still the newest step (nothing undone, redone or cleared since) and
    // its step started less than 500 ms ago.
    _joining = document == _document && _stepsBefore > 0 && _stepsBefore == _stepsAfterLastChange
        && document->availableRedoSteps() == 0 && _now - _stepStartedAt < kStepMs;
    if (_joining)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
}

void MyUndoRhythm::end(QTextCursor& cursor)
{
    cursor.endEditBlock();
    QTextDocument* document = cursor.document();
    const int steps = document->availableUndoSteps();
    // Joined changes leave the start time alone, which keeps the 500 ms from stretching, and an
    // edit that added no step does not count as a start.
    if (!_joining && steps != _stepsBefore) {
        _document = document;
        _stepStartedAt = _now;
    }
    if (steps != _stepsBefore || _joining)
        _stepsAfterLastChange = steps;
}
