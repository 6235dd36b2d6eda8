#pragma once
// The round floating "+" button that pages put at the bottom right of their scaffold (the shelf's
// add menu, the book detail page's add flows); with the check glyph, the same button confirms a
// choice (the move page); with the calendar glyph it goes back to today (the statistics calendar).
// A real button: it takes the keyboard focus, answers Space and shows its
// tooltip as its accessible name.
#include <QAbstractButton>

class FloatingAddButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { plus, check, calendar };

    explicit FloatingAddButton(const QString& tooltip, Glyph glyph = Glyph::plus, QWidget* parent = nullptr);

    Glyph glyph() const { return _glyph; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph _glyph;
};
