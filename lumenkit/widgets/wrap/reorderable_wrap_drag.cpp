/*
 * Keeps the state of one drag as slot numbers, while the order of the owner's items stays
 * untouched. start puts every slot at the dragged index, willAccept turns hovers into a wanted
 * slot, and slotAnimationCompleted must follow each started animation so that a held slot gets its
 * turn. end returns the move and resets everything to idle.
 */
#include "lumenkit/widgets/wrap/reorderable_wrap_drag.h"

void ReorderableWrapDrag::resize(int itemCount)
{
    _count = itemCount;
    if (_dragStartIndex >= _count) // the dragged item is gone
        end();
}

QList<int> ReorderableWrapDrag::displayToIndex() const
{
    QList<int> order;
    order.reserve(_count);
    for (int i = 0; i < _count; ++i)
        order.append(i);
    // Moving item 0 of four to slot 2 shows 1, 2, 0, 3, and the inverse is then 2, 0, 1, 3. A
    // current slot beyond the count leaves the plain order.
    if (_dragStartIndex >= 0 && _currentDisplayIndex >= 0 && _dragStartIndex != _currentDisplayIndex &&
        _currentDisplayIndex < _count)
        order.move(_dragStartIndex, _currentDisplayIndex);
    return order;
}

QList<int> ReorderableWrapDrag::indexToDisplay() const
{
    const QList<int> order = displayToIndex();
    QList<int> inverse(order.size());
    for (int d = 0; d < order.size(); ++d)
        inverse[order.at(d)] = d;
    return inverse;
}

void ReorderableWrapDrag::start(int index)
{
    Q_ASSERT(index >= 0 && index < _count);
    _dragStartIndex = index;
    _ghostDisplayIndex = _currentDisplayIndex = _nextDisplayIndex = index; // the identity before any move
    _entranceCompleted = true;
}

bool ReorderableWrapDrag::willAccept(int data, int index, bool before, bool* startsAnimation)
{
    if (startsAnimation)
        *startsAnimation = false;
    if (!isDragging() || index < 0 || index >= _count)
        return false;
    const int d = indexToDisplay().at(index);
    const int c = _currentDisplayIndex;
    // Taking the dragged item out shifts the items after it by one. From slot 1, hovering the item
    // in slot 3 asks for 2 (before) or 3 (after); from slot 3, hovering slot 1 asks for 1 or 2.
    const int n = c < d ? (before ? d - 1 : d) : (before ? d : d + 1);
    const bool adjacent = n >= c - 1 && n <= c + 1;
    if (data != _dragStartIndex || data == index || n == c || (!_entranceCompleted && adjacent))
        return false;
    if (displayToIndex().at(c) == index || c == d)
        return false;
    // Kept even if the animation cannot start now: a far slot waits here, and a later far hover
    // replaces it.
    _nextDisplayIndex = n;
    const bool starts = requestAnimationToNextIndex(true);
    if (startsAnimation)
        *startsAnimation = starts;
    return true;
}

bool ReorderableWrapDrag::requestAnimationToNextIndex(bool isAcceptingNewTarget)
{
    if (!_entranceCompleted)
        return false;
    // Set before the current slot changes; when no new move follows, ghost and current become
    // equal and no slot is being left.
    _ghostDisplayIndex = _currentDisplayIndex;
    if (isAcceptingNewTarget || _currentDisplayIndex != _nextDisplayIndex) {
        _currentDisplayIndex = _nextDisplayIndex;
        _entranceCompleted = false;
        return true;
    }
    return false;
}

bool ReorderableWrapDrag::slotAnimationCompleted()
{
    _entranceCompleted = true;
    if (!isDragging())
        return false;
    return requestAnimationToNextIndex(false);
}

std::optional<std::pair<int, int>> ReorderableWrapDrag::end()
{
    std::optional<std::pair<int, int>> move;
    // The second number is the index in the finished order, with the item already taken out of its
    // old place.
    if (_dragStartIndex >= 0 && _currentDisplayIndex >= 0 && _dragStartIndex != _currentDisplayIndex)
        move = std::make_pair(_dragStartIndex, _currentDisplayIndex);
    _dragStartIndex = _ghostDisplayIndex = _currentDisplayIndex = _nextDisplayIndex = -1;
    _entranceCompleted = true;
    return move;
}
