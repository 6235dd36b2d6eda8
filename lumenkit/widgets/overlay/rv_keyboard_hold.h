#pragma once
// Keeps the keyboard inside one area of a window while the area is shown, as a barrier keeps the
// mouse: Tab and Shift+Tab go round the area's own controls, focus that lands on a widget beneath
// is taken back, and key presses and shortcuts meant for widgets beneath are dropped. What is
// stacked above the area (a dialog opened over it, the loading overlay) keeps the keyboard as
// usual, and so do other windows.
//
//   new RvKeyboardHold(lockCover);   // lives and ends with the area
#include <QObject>
#include <QPointer>

class QWidget;

class RvKeyboardHold : public QObject {
    Q_OBJECT
public:
    explicit RvKeyboardHold(QWidget* area);
    ~RvKeyboardHold() override;

    // Whether `widget` lies inside `area` or in something stacked above it in the same window.
    static bool liesOver(const QWidget* widget, const QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holding() const;
    bool allows(const QObject* receiver) const;
    void takeFocusBack();
    void moveFocus(bool forward);

    QPointer<QWidget> _area;
    bool _refocusQueued = false;
};
