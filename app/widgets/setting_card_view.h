#pragma once
// A tinted card of settings: the colour at 15% behind a column of content (16 of padding left and
// right, 12 above and below), a faint grey border and corners of radius 6.
#include <QColor>
#include <QList>
#include <QWidget>

class SettingCardView : public QWidget {
    Q_OBJECT
public:
    SettingCardView(const QColor& color, const QList<QWidget*>& children, QWidget* parent = nullptr);

    QColor fillColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
};
