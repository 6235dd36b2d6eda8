#pragma once
// The bookkeeping of one drag in a reorderable wrap, apart from any widget: which item is
// dragged, the order the items are shown in, the slot the dragged item occupies (current), the
// slot it is leaving while the slot animation runs (ghost) and the slot the latest accepted hover
// asked for (next). A hover on the first or second half of an item asks for the slot before or
// after it; a move to a neighbouring slot is held while the 200 ms slot animation runs, a far one
// is carried out right after it. The drag reports at most one move, at its end.
#include <QList>
#include <optional>
#include <utility>

class ReorderableWrapDrag {
public:
    void resize(int itemCount);
    int itemCount() const { return _count; }

    bool isDragging() const { return _dragStartIndex >= 0; }
    int dragStartIndex() const { return _dragStartIndex; }
    int ghostDisplayIndex() const { return _ghostDisplayIndex; }
    int currentDisplayIndex() const { return _currentDisplayIndex; }
    int nextDisplayIndex() const { return _nextDisplayIndex; }
    bool slotAnimationRunning() const { return !_entranceCompleted; }

    // The item shown at each display position, and the display position of each item.
    QList<int> displayToIndex() const;
    QList<int> indexToDisplay() const;

    void start(int index);
    // A hover of the dragged item (`data`, another wrap's item never equals ours) on the before
    // or after half of the item `index`. True when accepted; `startsAnimation` tells whether the
    // slot animation starts now.
    bool willAccept(int data, int index, bool before, bool* startsAnimation = nullptr);
    // The slot animation ended; true when another one starts at once (a far hover held meanwhile).
    bool slotAnimationCompleted();
    // Ends the drag (dropped or cancelled): the move (old index, new index) when the slot changed.
    std::optional<std::pair<int, int>> end();

private:
    bool requestAnimationToNextIndex(bool isAcceptingNewTarget);

    int _count = 0;
    int _dragStartIndex = -1;
    int _ghostDisplayIndex = -1;
    int _currentDisplayIndex = -1;
    int _nextDisplayIndex = -1;
    bool _entranceCompleted = true;
};
