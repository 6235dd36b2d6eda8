#pragma once
// The whole-book find dialog's own undo stack: each "替换" or "整章" pushes the selected chapter's
// whole text before it and the index of the match that was current; "撤销" takes the newest back.
// It belongs to the selected chapter and is emptied whenever another chapter becomes selected.
#include <QList>
#include <QString>
#include <optional>

struct ReplaceAction {
    int index = 0;
    QString text;
    bool operator==(const ReplaceAction&) const = default;
};

class UndoManager {
public:
    void push(ReplaceAction action) { _actions.append(std::move(action)); }
    // The newest action, taken off the stack; none when the stack is empty.
    std::optional<ReplaceAction> undo()
    {
        if (_actions.isEmpty())
            return std::nullopt;
        return _actions.takeLast();
    }
    void clear() { _actions.clear(); }
    bool isEmpty() const { return _actions.isEmpty(); }
    qsizetype size() const { return _actions.size(); }

private:
    QList<ReplaceAction> _actions;
};
