#pragma once
// Named routes: a table of page factories by name, and the record of one route on a navigator.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>

class QWidget;

namespace platform::state {

using ResultCallback = std::function<void(const QVariant& result)>;

struct Route {
    quint64 id = 0;               // unique per push, for observers that key on a route
    QString name;                 // "/BookDetail"; empty for an anonymous page
    QVariantMap arguments;        // the argument map the push attached (may be empty)
    QMap<QString, QString> parameters;
    QWidget* page = nullptr;      // owned by the navigator
    ResultCallback onResult;      // called with the result when the route is popped
};

class RouteTable {
public:
    using Factory = std::function<QWidget*()>;

    void add(const QString& name, Factory factory);
    // True when the name has a page factory.
    bool contains(const QString& name) const
    {
        auto it = _factories.find(name);
        return it != _factories.end() && bool(it->second);
    }
    QWidget* build(const QString& name) const;   // nullptr for an unknown name
    QStringList names() const;                    // in the order they were added

private:
    std::map<QString, Factory> _factories;
    QStringList _order;
};

} // namespace platform::state
