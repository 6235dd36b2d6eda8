#pragma once
// The overlays of one window: modal routes (dialogs and bottom sheets), the loading overlay and
// toasts, stacked above the window's pages in one order (page < sheet or dialog < loading < toast).
// The overlays are child widgets of the host, so they follow the window and work offscreen. The main
// window installs one host; the library's facades open on the one of RvGlobal::globalContext().
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"

class RvOverlayHost : public QObject {
    Q_OBJECT
public:
    explicit RvOverlayHost(QWidget* host);
    ~RvOverlayHost() override;

    // The host of RvGlobal::globalContext(), on which the library's dialogs, sheets and toasts open.
    static RvOverlayHost* global();
    // The host of the nearest enclosing widget that has one; nullptr when there is none.
    static RvOverlayHost* of(const QWidget* context);

    QWidget* host() const { return _host; }

    // Shows a route above the pages and any earlier route; the host keeps it until it closes.
    void push(RvModalRoute* route);
    QList<RvModalRoute*> routes() const;
    RvModalRoute* topRoute() const;
    // Closes the top route (its completion still runs); false when none is open.
    bool popTop();

    // At most one loading overlay: showing it again replaces the one on screen.
    void showLoading(const QString& message);
    void closeLoading();
    // The loading overlay's progress form (fraction 0…1 and a status text); an overlay already on
    // screen is updated in place, so a stream of progress steps does not flicker.
    void showProgress(double fraction, const QString& message);
    RvLoadingOverlay* loading() const { return _loading; }

    // Toast entries lie above everything and let every click through.
    void insertToast(QWidget* entry);
    void removeToast(QWidget* entry);
    QList<QWidget*> toasts() const;

    // Raises the overlays into their order; called after every change.
    void restack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RvModalRoute;
    void routeClosed(RvModalRoute* route);

    QWidget* _host;
    QList<QPointer<RvModalRoute>> _routes;
    QPointer<RvLoadingOverlay> _loading;
    QList<QPointer<QWidget>> _toasts;
};
