/*
 * Keeps a window's routes, its loading overlay and its toasts as sized and stacked children of the
 * host widget. Adding an overlay ends in restack(), and the event filter repeats the sizing when
 * the host is resized and the stacking when it gains a child. The members are guarded pointers, so
 * an overlay deleted elsewhere turns null and is skipped.
 */
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include "lumenkit/config/rv_global.h"
#include "lumenkit/config/rv_loading_hook.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include <QEvent>
#include <QWidget>

RvOverlayHost::RvOverlayHost(QWidget* host) : QObject(host), _host(host)
{
    setObjectName(QStringLiteral("RvOverlayHost"));
    host->installEventFilter(this);
    // A closing page controller hides the loading overlay through this hook.
    RvLoadingHook::setDismiss([] {
        // Looked up when the hook runs, with no host captured, so the hook cannot hold a pointer
        // to a host that is gone.
        if (auto* global = RvOverlayHost::global())
            global->closeLoading();
    });
}

RvOverlayHost::~RvOverlayHost() = default;

RvOverlayHost* RvOverlayHost::global()
{
    return of(RvGlobal::globalContext());
}

RvOverlayHost* RvOverlayHost::of(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        // Direct children only: a host is a child of its own widget, and a recursive search could
        // pick one from another branch below an ancestor.
        if (auto* found = w->findChild<RvOverlayHost*>(QString(), Qt::FindDirectChildrenOnly))
            return found;
    }
    return nullptr;
}

void RvOverlayHost::push(RvModalRoute* route)
{
    route->attach(this);
    _routes.append(route);
    restack();
    route->activate();
}

QList<RvModalRoute*> RvOverlayHost::routes() const
{
    QList<RvModalRoute*> open;
    for (const auto& r : _routes) {
        // close() marks a route closed before it leaves this list, so code run by its hide() must
        // not see it as open.
        if (r && !r->isClosed())
            open.append(r);
    }
    return open;
}

RvModalRoute* RvOverlayHost::topRoute() const
{
    const auto open = routes();
    return open.isEmpty() ? nullptr : open.last();
}

bool RvOverlayHost::popTop()
{
    RvModalRoute* top = topRoute();
    if (!top)
        return false;
    top->close();
    return true;
}

void RvOverlayHost::routeClosed(RvModalRoute* route)
{
    _routes.removeAll(QPointer<RvModalRoute>(route));
}

void RvOverlayHost::showLoading(const QString& message)
{
    closeLoading();
    _loading = new RvLoadingOverlay(message, _host);
    _loading->setGeometry(_host->rect());
    _loading->show();
    restack();
}

void RvOverlayHost::showProgress(double fraction, const QString& message)
{
    if (!_loading)
        showLoading(message);
    _loading->setMessage(message);
    _loading->setProgress(fraction);
}

void RvOverlayHost::closeLoading()
{
    if (_loading) {
        // Hidden at once, since deletion waits for the event loop; clearing the pointer lets
        // showLoading() build the next overlay right away.
        _loading->hide();
        _loading->deleteLater();
        _loading = nullptr;
    }
}

void RvOverlayHost::insertToast(QWidget* entry)
{
    entry->setParent(_host);
    entry->setAttribute(Qt::WA_TransparentForMouseEvents);
    entry->setGeometry(_host->rect());
    _toasts.append(entry);
    entry->show();
    restack();
}

void RvOverlayHost::removeToast(QWidget* entry)
{
    _toasts.removeAll(QPointer<QWidget>(entry));
    if (entry) {
        entry->hide();
        entry->deleteLater();
    }
}

QList<QWidget*> RvOverlayHost::toasts() const
{
    QList<QWidget*> shown;
    for (const auto& t : _toasts) {
        if (t)
            shown.append(t);
    }
    return shown;
}

void RvOverlayHost::restack()
{
    // raise() puts a widget on top, so the last call wins: routes A and B, the loading overlay and
    // toast T end up as A < B < loading < T.
    for (const auto& r : _routes) {
        if (r)
            r->raise();
    }
    if (_loading)
        _loading->raise();
    for (const auto& t : _toasts) {
        if (t)
            t->raise();
    }
}

bool RvOverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _host && event->type() == QEvent::Resize) {
        const QRect area = _host->rect();
        for (const auto& r : _routes) {
            if (r)
                r->setGeometry(area);
        }
        if (_loading)
            _loading->setGeometry(area);
        for (const auto& t : _toasts) {
            if (t)
                t->setGeometry(area);
        }
    } else if (watched == _host && event->type() == QEvent::ChildAdded) {
        // A page or strip added to the window later must still lie below the overlays.
        restack();
    }
    return QObject::eventFilter(watched, event);
}
