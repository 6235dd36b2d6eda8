#pragma once
// The round floating "+" button that pages put at the bottom right of their scaffold (the shelf's
// add menu, the book detail page's add flows). A real button: it takes the keyboard focus, answers
// Space and shows its tooltip as its accessible name.
#include <QAbstractButton>

class FloatingAddButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit FloatingAddButton(const QString& tooltip, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
