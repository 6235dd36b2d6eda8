#pragma once
// Tells when a list's viewport has been painted with its first row laid out: a benchmark of a
// list's opening waits for the window's own paint that shows rows, not for a paint into an image.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>

class FirstRowsPainted : public QObject {
public:
    explicit FirstRowsPainted(QAbstractItemView* list) : _list(list) { list->viewport()->installEventFilter(this); }

    // Waits for the next such paint.
    void again()
    {
        _seen = false;
        _armed = true;
        _longestTurnNs = 0;
    }
    // Waits for the first such paint after the list's rows are next replaced: a reload answered
    // later, from another thread, shows its rows in a later turn.
    void againAfterReset()
    {
        again();
        _armed = false;
        QObject::connect(
            _list->model(), &QAbstractItemModel::modelReset, this, [this] { _armed = true; }, Qt::SingleShotConnection);
    }
    // Runs the event loop until that paint, for at most `ms`; whether it came.
    bool wait(int ms = 10000)
    {
        const QDeadlineTimer deadline(ms);
        QElapsedTimer turn;
        while (!_seen && !deadline.hasExpired()) {
            turn.start();
            QCoreApplication::processEvents();
            _longestTurnNs = std::max(_longestTurnNs, turn.nsecsElapsed());
        }
        return _seen;
    }
    // The longest turn of the event loop since again(): how long the window went without answering
    // the user while the list was read and painted.
    qint64 longestTurnNs() const { return _longestTurnNs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (_armed && event->type() == QEvent::Paint && _list->model() && _list->model()->rowCount() > 0
            && _list->visualRect(_list->model()->index(0, 0)).isValid())
            _seen = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* _list;
    bool _seen = false;
    bool _armed = true;
    qint64 _longestTurnNs = 0;
};
