#pragma once
// A small label with a 1-pixel border of radius 2. A painted list row draws the same tag through
// the static functions, without a widget.
#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

class QLabel;
class QPainter;

class RvTagView : public QWidget {
    Q_OBJECT
public:
    RvTagView(const QString& text, const QColor& textColor, const QColor& borderColor,
              std::optional<double> fontSize = std::nullopt, std::optional<QMargins> padding = std::nullopt,
              QWidget* parent = nullptr);
    QLabel* label() const { return _label; }

    static constexpr QMargins kPadding = QMargins(6, 4, 6, 4);
    // The tag's font at a pixel size (12 when none is given).
    static QFont font(std::optional<double> fontSize);
    // The size of the tag of this text.
    static QSize paintedSize(const QString& text, const QFont& font, QMargins padding = kPadding);
    // The tag of this text in the rectangle: the frame along its edge, the text inside the padding.
    static void paint(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
                      const QColor& textColor, const QColor& borderColor, QMargins padding = kPadding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _label;
    QColor _border;
};
