#pragma once
// Horizontal and vertical lines in the theme's divider colour and thickness (0.8 when unset).
#include <QColor>
#include <QWidget>
#include <optional>

class RvDivider : public QWidget {
    Q_OBJECT
public:
    explicit RvDivider(std::optional<double> thickness = std::nullopt, std::optional<QColor> color = std::nullopt,
                       double indent = 0, QWidget* parent = nullptr);

    double thickness() const { return _thickness; }
    QColor color() const { return _color; }
    double indent() const { return _indent; }

    // The theme's divider thickness, else 0.8; and colour.
    static double themeThickness();
    static QColor themeColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _thickness;
    QColor _color;
    double _indent;
};

class RvVerticalDivider : public QWidget {
    Q_OBJECT
public:
    explicit RvVerticalDivider(double height, QWidget* parent = nullptr);

    double thickness() const { return _thickness; }
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _thickness;
    QColor _color;
};

// A full-width gap strip in the theme's page background colour.
class RvEmptyItemView : public QWidget {
    Q_OBJECT
public:
    explicit RvEmptyItemView(double height = 8, QWidget* parent = nullptr);

    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
};
