#pragma once
// A card of frosted glass around one child: corner radius 16, padding 16, white at 60 % (8 % in
// the dark theme) edged with a thin line of white at 25 %; the padding keeps the child inside the
// rounded shape.
#include <QWidget>

class FrostedGlassCard : public QWidget {
    Q_OBJECT
public:
    explicit FrostedGlassCard(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    // The fill for the theme's brightness.
    static QColor fillColor(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _child;
};
