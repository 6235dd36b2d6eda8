/*
 * Keeps one child view in step with a controller. The controller's listener only schedules work; a
 * zero timer later calls rebuild(), which asks buildView() for a widget and swaps it into the
 * layout if it differs from the shown one. The first build takes a direct path through
 * ensureBuilt(), and _buildCount tells whether it has run.
 */
#include "lumenkit/page/rv_page_builder.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>

RvPageBuilderBase::RvPageBuilderBase(QWidget* parent) : QWidget(parent), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

RvPageBuilderBase::~RvPageBuilderBase()
{
    unsubscribe();
}

void RvPageBuilderBase::subscribe(platform::state::Controller* controller)
{
    unsubscribe();
    if (!controller)
        return;
    QPointer<RvPageBuilderBase> self(this);
    _remover = controller->addListener([self] {
        if (self)
            self->scheduleRebuild();
    });
}

void RvPageBuilderBase::unsubscribe()
{
    if (_remover) {
        // Emptied before the call, so a nested unsubscribe() finds nothing to remove twice.
        auto remover = std::move(_remover);
        _remover = nullptr;
        remover();
    }
}

namespace {
constexpr const char* kSharesProperty = "rvPageBuilderShares";
}

void RvPageBuilderBase::addShare(QObject* controller)
{
    controller->setProperty(kSharesProperty, controller->property(kSharesProperty).toInt() + 1);
}

int RvPageBuilderBase::dropShare(QObject* controller)
{
    // With two sharing copies the first drop returns 1 and the second 0; a missing property reads
    // as 0 and stays there.
    const int left = std::max(0, controller->property(kSharesProperty).toInt() - 1);
    controller->setProperty(kSharesProperty, left);
    return left;
}

void RvPageBuilderBase::scheduleRebuild()
{
    if (_pending)
        return;
    _pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before building, so an update made during the build schedules another one.
        _pending = false;
        rebuild();
    });
}

void RvPageBuilderBase::ensureBuilt()
{
    if (_buildCount == 0)
        rebuild();
}

bool RvPageBuilderBase::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        ensureBuilt();
    return QWidget::event(event);
}

void RvPageBuilderBase::rebuild()
{
    // Counted before buildView() runs, so a builder that calls view() gets the current pointer
    // instead of recursing.
    ++_buildCount;
    QWidget* next = buildView();
    if (next == _view)
        return;
    if (_view) {
        _layout->removeWidget(_view);
        _view->hide();
        _view->deleteLater();
    }
    _view = next;
    if (!next)
        return;
    _layout->addWidget(next);
    // The layout would show the new view one event-loop turn later; a frame painted in between had
    // no page at all. A view the builder hid on purpose stays hidden.
    if (isVisible() && !(next->isHidden() && next->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        next->show();
}
