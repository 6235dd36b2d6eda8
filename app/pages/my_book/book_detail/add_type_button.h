#pragma once
// The add button at the end of a strip of type chips (cards, timelines): an outlined "+" as tall
// as a chip, in the strip's text colour.
#include <QAbstractButton>
#include <QColor>

class AddTypeButton : public QAbstractButton {
public:
    AddTypeButton(QColor color, const QString& toolTip, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
};
