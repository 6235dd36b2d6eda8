#pragma once
// The tappable box behind a plain head button: the child centred on a rounded ink well (standard
// hover, highlight and splash) with a tooltip; with a size it keeps exactly that size. With the
// guard on, a tap within 500 ms of the last accepted guarded click anywhere is ignored. A right
// click runs the secondary-tap callback; without one the box ignores the right button.
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

class RvInkWell;

struct VnIconTextButtonOptions {
    std::optional<QSize> size;
    QString tooltip;
    bool guard = false;
    std::function<void()> onTap;
    double radius = 6;
    std::function<void()> onSecondaryTap;
};

class VnIconTextButton : public QWidget {
    Q_OBJECT
public:
    VnIconTextButton(QWidget* child, const VnIconTextButtonOptions& options, QWidget* parent = nullptr);

    RvInkWell* inkWell() const { return _inkWell; }

private:
    RvInkWell* _inkWell;
};
