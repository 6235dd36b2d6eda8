#pragma once
// Life cycle of a screen's logic: start runs onInit at once and onReady on the next event-loop
// turn; dispose runs onClose once and then reports closed(). update() reaches every listener (the
// page builders) attached.
#include <QObject>
#include <functional>
#include <map>

namespace platform::state {

class Controller : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void()>;
    using Remover = std::function<void()>;

    explicit Controller(QObject* parent = nullptr);
    ~Controller() override;

    // Runs onInit once and schedules onReady; a second call does nothing.
    void start();
    // Runs onClose once; a second call (or one before start) does nothing more.
    void dispose();

    bool isStarted() const { return _started; }
    bool isClosed() const { return _closed; }

    // Adds a rebuild callback; the returned remover takes it out again (safe after destruction).
    Remover addListener(Listener listener);
    int listenerCount() const { return int(_listeners.size()); }

    // Calls every listener and emits updated().
    void update();

Q_SIGNALS:
    void updated();
    // After onClose: what was opened for the screen (its dialogs) can go with it.
    void closed();

protected:
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

private:
    std::map<quint64, Listener> _listeners;
    quint64 _nextListenerId = 1;
    bool _started = false;
    bool _closed = false;
};

} // namespace platform::state
