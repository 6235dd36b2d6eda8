/*
 * Nests a navigator in a page and lets a controller, made beforehand, drive it. The widget's
 * constructor pushes the content as the first page and then hands over the navigator; before that,
 * and once the navigator is destroyed, the controller's pop() and canPop() answer false.
 */
#include "app/router/inner_navigator.h"

#include "platform/state/navigator.h"

#include <QEasingCurve>
#include <QPalette>
#include <QPropertyAnimation>
#include <QVBoxLayout>

void InnerNavigatorController::pushPage(QWidget* page, platform::state::ResultCallback onResult)
{
    Q_ASSERT_X(_navigator, "InnerNavigatorController::pushPage", "the nested navigator is not built");
    if (!_navigator)
        return;
    _navigator->pushPage(page, QString(), {}, std::move(onResult));

    const int width = _navigator->width();
    // Being the page's child, the animation goes when the page does, even in mid-slide.
    auto* slide = new QPropertyAnimation(page, "pos", page);
    slide->setDuration(kTransitionMs);
    // With a navigator 800 px wide the page travels from x = 800 to 0.
    slide->setStartValue(QPoint(width, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool InnerNavigatorController::pop(const QVariant& result)
{
    if (!_navigator || !_navigator->canPop())
        return false;
    return _navigator->pop(result);
}

bool InnerNavigatorController::canPop() const
{
    return _navigator && _navigator->canPop();
}

InnerNavigator::InnerNavigator(QWidget* content, InnerNavigatorController* controller, QWidget* parent)
    : QWidget(parent), _controller(controller), _navigator(new platform::state::Navigator(nullptr, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_navigator);
    // The list appears without a transition.
    _navigator->pushPage(content);
    if (_controller)
        _controller->_navigator = _navigator;
}
