#pragma once
// A card: the theme's card background (white when unset), corner radius 6, 12 of margin left and
// right and the given margins above and below, holding its children in a column as tall as they
// need, clipped to the rounded corners.
#include <QList>
#include <QWidget>

class VnCardView : public QWidget {
    Q_OBJECT
public:
    VnCardView(const QList<QWidget*>& children, int spaceTop = 12, int spaceBottom = 0, QWidget* parent = nullptr);

    QWidget* card() const { return _card; }

private:
    QWidget* _card;
};
