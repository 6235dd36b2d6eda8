#pragma once
// A stack of routes shown inside a widget (the main window's page area, or a nested area of a
// page). The top route's page is visible; popping deletes the page (and with it its controller)
// and hands the result to the push's callback.
#include "platform/state/route.h"
#include "platform/state/route_observer.h"

#include <QStackedWidget>
#include <memory>
#include <vector>

namespace platform::state {

class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    explicit Navigator(const RouteTable* table = nullptr, QWidget* parent = nullptr);
    ~Navigator() override;

    // The application's own navigator, set by the main window (route arguments are read from it).
    static Navigator* root();
    static void setRoot(Navigator* navigator);

    void setRouteTable(const RouteTable* table) { _table = table; }
    const RouteTable* routeTable() const { return _table; }

    // Pushes the named route; false when the table has no page for the name.
    bool pushNamed(const QString& name, const QVariantMap& arguments = {}, ResultCallback onResult = {});
    // Pushes a page that is not in the table (nested pages, tests).
    void pushPage(QWidget* page, const QString& name = {}, const QVariantMap& arguments = {},
                  ResultCallback onResult = {});
    // Replaces the top route; the replaced route's callback then gets no result (an invalid
    // QVariant), as after a pop without one. False for an unknown name.
    bool replaceNamed(const QString& name, const QVariantMap& arguments = {}, ResultCallback onResult = {});
    // Removes every route, then pushes the named one.
    bool offAllNamed(const QString& name, const QVariantMap& arguments = {});
    // Deletes every page, newest first, telling no observer and calling no result callback: the
    // program ends, and its pages must go while what their controllers use still exists.
    void closeAll();

    bool canPop() const { return _routes.size() > 1; }
    // Pops the top route when another lies below it; its callback gets the result.
    bool pop(const QVariant& result = {});
    // The back action of a page: the innermost navigator around `from` that can pop pops (so a
    // nested navigator gives up its own pages before the page that holds it goes); with none,
    // the root navigator pops. False when nothing could pop.
    static bool back(QWidget* from = nullptr, const QVariant& result = {});
    // Pops routes above the first one with this name; false when there is none.
    bool popUntil(const QString& name);

    const Route* current() const { return _routes.empty() ? nullptr : _routes.back().get(); }
    const Route* routeAt(int index) const;
    int depth() const { return int(_routes.size()); }
    bool containsRoute(const QString& name) const;

    void addObserver(RouteObserver* observer);
    void removeObserver(RouteObserver* observer);

Q_SIGNALS:
    void currentRouteChanged();

private:
    void pushRoute(std::unique_ptr<Route> route);
    std::unique_ptr<Route> takeTop();

    const RouteTable* _table = nullptr;
    std::vector<std::unique_ptr<Route>> _routes;
    std::vector<RouteObserver*> _observers;
    quint64 _nextId = 1;
};

} // namespace platform::state
