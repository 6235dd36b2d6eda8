#pragma once
// Tells when a list's viewport has been painted with its first row laid out: a benchmark of a
// list's opening waits for the window's own paint that shows rows, not for a paint into an image.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

class FirstRowsPainted : public QObject {
public:
    explicit FirstRowsPainted(QAbstractItemView* list) : _list(list) { list->viewport()->installEventFilter(this); }

    // Waits for the next such paint.
    void again() { _seen = false; }
    // Runs the event loop until that paint, for at most `ms`; whether it came.
    bool wait(int ms = 10000)
    {
        const QDeadlineTimer deadline(ms);
        while (!_seen && !deadline.hasExpired())
            QCoreApplication::processEvents();
        return _seen;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && _list->model() && _list->model()->rowCount() > 0
            && _list->visualRect(_list->model()->index(0, 0)).isValid())
            _seen = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* _list;
    bool _seen = false;
};
