#pragma once
// What the app lock shows over the program: what lies beneath, blurred, with the verification box
// (400 × 550, rounded, shadowed) in the middle. It takes every click and keeps the keyboard to
// itself (RvKeyboardHold), so nothing beneath can be reached by Tab, Space or a shortcut either.
//
// The start-up and lock-now lock is a cover laid over the home page. The timed lock after a spell
// away covers the whole window, above every page pushed over the home page: a modal route on the
// global overlay host (showOverWindow). Both are the home page's, and the cover is written in its
// file (home_page.cpp).
#include <QColor>
#include <QWidget>

class QLabel;
class RvModalRoute;

class AppLockCover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 400;
    static constexpr int kBoxHeight = 550;

    // `sigma` is the blur's Gaussian sigma; `tint` is laid over what lies beneath before it is
    // blurred (a route's barrier colour).
    AppLockCover(QWidget* verification, double sigma, const QColor& tint = Qt::transparent, QWidget* parent = nullptr);

    // The timed lock: a route over the whole window that neither a click outside nor Esc closes,
    // barrier black at 10 %, blur sigma 10. Null when the window has no overlay host (the
    // verification view is then deleted).
    static RvModalRoute* showOverWindow(QWidget* verification);

    QWidget* box() const { return _box; }
    // The picture of what lies beneath, as last taken.
    QPixmap backdrop() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The widget stacked over what the cover hides: its route when it is a route's content, else
    // the cover itself.
    QWidget* layer() const;
    void takeBackdrop();
    void layOut();

    QColor _tint;
    QLabel* _backdrop;
    QWidget* _box;
    bool _backdropQueued = false;
};
