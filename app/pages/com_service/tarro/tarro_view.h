#pragma once
// The pond: water filling the widget with the pet drawn on it. Built on the page's
// TarroController, it starts the animation (the pet swims off to a random point 100 ms later) and
// moves it on every 16 ms while it is shown; hidden, it stands still and costs nothing. A click
// (on release) sends the pet to that point, except while it is eating.
#include <QPointer>
#include <QWidget>

class QTimer;
class TarroController;

class TarroView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    explicit TarroView(TarroController* controller, QWidget* parent = nullptr);

    TarroController* controller() const { return _controller; }
    // The frames run (the view is shown).
    bool isRunning() const;
    // Moves the animation to the clock's time and repaints (what each frame does).
    void advanceFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<TarroController> _controller;
    QTimer* _frames;
};
