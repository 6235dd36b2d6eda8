#pragma once
// The view wrapper a page builds around its controller.
//
// On construction it attaches the controller (global: the registered instance of T, or `init`
// registered now; not global: `init` started here and never registered). It shows what the builder
// callback returns for it at the first build, which never runs inside the constructor: the page
// that makes the builder holds it (and reaches its controller through it) before its build
// callback first runs. The first build runs at ensureBuilt(), at the first view(), or when the
// builder is polished before it is first shown, whichever comes first; a page whose widgets must
// exist once it is made calls ensureBuilt() at the end of its own constructor. Every update() of
// the controller schedules one rebuild on the
// next event-loop turn (several updates in one turn rebuild once): the callback runs again, and
// when it returns another widget, that one replaces the shown one (a page may also keep its
// widgets and refresh them, returning the same one). On destruction its controller, when it is the
// registered T, is deleted from the registry (its onClose runs once); a controller of its own that
// was never registered is disposed; another page's registered T stays.
//
// A page whose route may stand twice on the navigator (pushed with duplicates allowed) lets its
// copies share the registered controller: each copy calls shareRegistration() on its builder, and
// the controller then stays registered until the last sharing copy goes, so closing the upper copy
// does not leave the lower one without a controller.
//
//   auto* page = new RvPageBuilder<BookDetailController>(new BookDetailController, true,
//       [](BookDetailController& c) { return c.view(); });
#include "lumenkit/page/rv_page_controller.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

class RvPageBuilderBase : public QWidget {
    Q_OBJECT
public:
    explicit RvPageBuilderBase(QWidget* parent = nullptr);
    ~RvPageBuilderBase() override;

    // The shown view; builds first when nothing was built yet.
    QWidget* view()
    {
        ensureBuilt();
        return _view;
    }
    // Runs the first build unless one already ran.
    void ensureBuilt();
    int buildCount() const { return _buildCount; }
    bool rebuildPending() const { return _pending; }

protected:
    // Subscribes to the controller's rebuild list (dropping an earlier subscription).
    void subscribe(platform::state::Controller* controller);
    void unsubscribe();
    // The number of sharing copies kept on the controller: after adding one, and left after
    // dropping one.
    static void addShare(QObject* controller);
    static int dropShare(QObject* controller);
    // Builds now.
    void rebuild();
    virtual QWidget* buildView() = 0;
    // The first build before the builder is first shown.
    bool event(QEvent* event) override;

private:
    void scheduleRebuild();

    QVBoxLayout* _layout;
    QPointer<QWidget> _view;
    platform::state::Controller::Remover _remover;
    bool _pending = false;
    int _buildCount = 0;
};

template <class T>
class RvPageBuilder : public RvPageBuilderBase {
    static_assert(std::is_base_of_v<RvPageController, T>, "T must derive from RvPageController");

public:
    using Builder = std::function<QWidget*(T& controller)>;

    RvPageBuilder(T* init, bool global, Builder builder, QWidget* parent = nullptr)
        : RvPageBuilderBase(parent), _builder(std::move(builder)), _global(global)
    {
        auto& registry = platform::state::Registry::instance();
        if (!global) {
            _controller = init;
            if (init) {
                if (!init->parent())
                    init->setParent(this);
                init->start();
            }
        } else if (registry.isRegistered<T>()) {
            _controller = registry.find<T>();
            discardOffered(init);
        } else {
            Q_ASSERT_X(init, "RvPageBuilder", "global page without a registered controller or init");
            _controller = registry.put(init);
        }
        subscribe(_controller);
    }

    ~RvPageBuilder() override
    {
        if (_sharing && _controller && dropShare(_controller) > 0) {
            // Another copy of the page still shows the registered controller.
            unsubscribe();
            _controller = nullptr;
            return;
        }
        // Only its own registration goes: a page with a controller of its own (not global), or one
        // whose registration was already replaced, leaves another page's registered T alone.
        auto& registry = platform::state::Registry::instance();
        if (_controller && registry.findOrNull<T>() == _controller.data())
            registry.remove<T>();
        else if (_controller && !_global)
            _controller->dispose();
        unsubscribe();
        _controller = nullptr;
    }

    T* controller() const { return _controller; }

    // See the file comment; a second call changes nothing.
    void shareRegistration()
    {
        if (_sharing || !_controller)
            return;
        _sharing = true;
        addShare(_controller);
    }

    // A page that is its builder and nothing else: the builder fills `page` edge to edge. The
    // page keeps the returned builder, then runs the first build (ensureBuilt), so that build
    // finds the builder the page holds.
    static RvPageBuilder* fill(QWidget* page, T* init, bool global, Builder builder)
    {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* made = new RvPageBuilder(init, global, std::move(builder));
        layout->addWidget(made);
        return made;
    }

    // A rebuilt page hands a new configuration: the new builder is used from now on; the
    // offered controller and `global` are ignored (the offered controller is dropped unstarted).
    void reconfigure(T* init, bool global, Builder builder)
    {
        Q_UNUSED(global);
        _builder = std::move(builder);
        if (init != _controller)
            discardOffered(init);
    }

protected:
    QWidget* buildView() override { return _controller && _builder ? _builder(*_controller) : nullptr; }

private:
    static void discardOffered(T* offered)
    {
        if (offered && !offered->parent() && !offered->isStarted())
            offered->deleteLater();
    }

    QPointer<T> _controller;
    Builder _builder;
    bool _global;
    bool _sharing = false;
};
