#pragma once
// A navigator nested inside a page: a list page opens its detail pages inside its own area, over
// the list, while the rest of the window stays in place. The back action pops the nested pages
// first (platform::state::Navigator::back), then leaves the list page.
#include "platform/state/navigator.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class InnerNavigatorController : public QObject {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 300;

    using QObject::QObject;

    // Pushes the page over the list, sliding in from the right; onResult gets what it closes with.
    // The nested navigator must be built.
    void pushPage(QWidget* page, platform::state::ResultCallback onResult = {});
    // False when the nested navigator is not built or holds only the list.
    bool pop(const QVariant& result = {});
    bool canPop() const;

    platform::state::Navigator* navigator() const { return _navigator; }

private:
    friend class InnerNavigator;
    QPointer<platform::state::Navigator> _navigator;
};

class InnerNavigator : public QWidget {
    Q_OBJECT
public:
    // Shows `content` as the nested navigator's first page.
    InnerNavigator(QWidget* content, InnerNavigatorController* controller, QWidget* parent = nullptr);

    platform::state::Navigator* navigator() const { return _navigator; }

private:
    QPointer<InnerNavigatorController> _controller;
    platform::state::Navigator* _navigator;
};
