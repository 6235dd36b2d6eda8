#pragma once
// A small label with a 1-pixel border of radius 2.
#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

class QLabel;

class RvTagView : public QWidget {
    Q_OBJECT
public:
    RvTagView(const QString& text, const QColor& textColor, const QColor& borderColor,
              std::optional<double> fontSize = std::nullopt, std::optional<QMargins> padding = std::nullopt,
              QWidget* parent = nullptr);
    QLabel* label() const { return _label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _label;
    QColor _border;
};
