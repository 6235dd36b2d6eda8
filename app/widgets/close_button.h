#pragma once
// The small close cross on a tab of the editor's strip of open books: a 12 cross in a box with 2 of
// padding, 8 of margin on its left, drawn at full strength on the active tab and at 40% on the
// others. A click anywhere in the box, also beside the cross's strokes, closes the tab.
#include <QAbstractButton>
#include <functional>

class CloseButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kIconSize = 12;
    static constexpr int kPadding = 2;
    static constexpr int kLeftMargin = 8;

    CloseButton(bool active, std::function<void()> onTap, QWidget* parent = nullptr);

    bool isActive() const { return _active; }
    double drawOpacity() const { return _active ? 1.0 : 0.4; }
    // The tappable box (the cross and its padding), in the button's coordinates.
    QRect boxRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool _active;
};
