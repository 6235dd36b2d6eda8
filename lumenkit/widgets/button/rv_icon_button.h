#pragma once
// A square button (32 when no size is given) showing an icon centred on a round ink well; with the
// guard on, a tap within 500 ms of the last accepted guarded click is dropped.
#include <QWidget>
#include <functional>

class RvInkWell;

class RvIconButton : public QWidget {
    Q_OBJECT
public:
    explicit RvIconButton(QWidget* icon, int size = 32, std::function<void()> onTap = {}, bool guard = false,
                          const QString& tooltip = QString(), QWidget* parent = nullptr);

    RvInkWell* inkWell() const { return _inkWell; }

private:
    RvInkWell* _inkWell;
};
