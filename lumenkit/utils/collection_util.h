#pragma once
#include <QList>

class CollectionUtil {
public:
    // A move, not an exchange: takes the element at `from` out, then inserts it at `to` of the
    // shortened list. [A, B, C, D]: swap(0, 2) gives [B, C, A, D]; swap(3, 0) gives [D, A, B, C].
    template <class T>
    static void swap(QList<T>& list, qsizetype from, qsizetype to)
    {
        Q_ASSERT(from >= 0 && from < list.size() && to >= 0 && to < list.size());
        T item = list.takeAt(from);
        list.insert(to, std::move(item));
    }
};
