/*
 * Static predicates that treat an absent value, be it a null QString, an unset optional or a null
 * list pointer, like an empty one. Each negative form negates its positive overload, so the two
 * cannot disagree.
 */
#pragma once
// Emptiness tests on nullable texts and lists.
#include <QList>
#include <QString>
#include <optional>

class StringEx {
public:
    static bool isNullOrEmpty(const QString& text) { return text.isEmpty(); }
    // The missing case is tested first, so an unset optional is not dereferenced.
    static bool isNullOrEmpty(const std::optional<QString>& text) { return !text || text->isEmpty(); }
    static bool isNotNullOrEmpty(const QString& text) { return !isNullOrEmpty(text); }
    static bool isNotNullOrEmpty(const std::optional<QString>& text) { return !isNullOrEmpty(text); }
};

class ListEx {
public:
    template <class T>
    static bool isNullOrEmpty(const QList<T>* list) { return !list || list->isEmpty(); }
    template <class T>
    static bool isNullOrEmpty(const std::optional<QList<T>>& list) { return !list || list->isEmpty(); }
    template <class T>
    static bool isNotNullOrEmpty(const QList<T>* list) { return !isNullOrEmpty(list); }
    template <class T>
    static bool isNotNullOrEmpty(const std::optional<QList<T>>& list) { return !isNullOrEmpty(list); }
};
