/*
 * Guards each life-cycle step with a flag and keeps listeners in a map under rising ids, so
 * update() calls them in the order they were added.
 */
#include "platform/state/controller.h"

#include <QPointer>
#include <QTimer>

namespace platform::state {

Controller::Controller(QObject* parent) : QObject(parent) {}

Controller::~Controller() = default;

void Controller::start()
{
    if (_started)
        return;
    _started = true;
    onInit();
    // Tying the timer to this cancels onReady when the controller is deleted first; the flag
    // covers one disposed but not yet deleted.
    QTimer::singleShot(0, this, [this] {
        if (!_closed)
            onReady();
    });
}

void Controller::dispose()
{
    if (_closed)
        return;
    // Set before onClose, so a dispose() made from inside onClose returns at once.
    _closed = true;
    onClose();
    Q_EMIT closed();
}

Controller::Remover Controller::addListener(Listener listener)
{
    const quint64 id = _nextListenerId++;
    _listeners.emplace(id, std::move(listener));
    QPointer<Controller> self(this);
    return [self, id] {
        if (self)
            self->_listeners.erase(id);
    };
}

void Controller::update()
{
    // A listener may remove itself or others while we walk, so walk a copy of the keys.
    std::vector<quint64> ids;
    ids.reserve(_listeners.size());
    for (const auto& [id, _] : _listeners)
        ids.push_back(id);
    for (quint64 id : ids) {
        // Looked up again because an earlier listener may have removed this one; a listener added
        // during the walk waits for the next update().
        auto it = _listeners.find(id);
        if (it != _listeners.end())
            it->second();
    }
    Q_EMIT updated();
}

} // namespace platform::state
