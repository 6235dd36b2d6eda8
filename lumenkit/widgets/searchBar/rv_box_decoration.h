#pragma once
// A box decoration that, besides the fill, border and outer shadows, paints inset shadows: shadows
// that fall inside the box, as if it were sunk into the surface. Each shadow blurs with sigma =
// blur radius × 0.57735 + 0.5. Decorations and shadows interpolate for animations.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

struct RvBoxShadow {
    QColor color = Qt::black;
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;
    bool inset = false;

    double blurSigma() const;
    RvBoxShadow scale(double factor) const;
    // Missing ends count as a shadow of no size in the other's colour faded out.
    static std::optional<RvBoxShadow> lerp(const std::optional<RvBoxShadow>& a, const std::optional<RvBoxShadow>& b, double t);
    static QList<RvBoxShadow> lerpList(const QList<RvBoxShadow>& a, const QList<RvBoxShadow>& b, double t);
    QString toString() const;
    // Equal in colour, offset, blur and spread (the inset flag is not compared).
    bool operator==(const RvBoxShadow& other) const;
};

size_t qHash(const RvBoxShadow& shadow, size_t seed = 0);

enum class RvBoxShape { rectangle, circle };

struct RvBoxDecoration {
    std::optional<QColor> color;
    std::optional<QColor> borderColor;
    double borderWidth = 0;
    double borderRadius = 0;
    QList<RvBoxShadow> shadows;
    RvBoxShape shape = RvBoxShape::rectangle;

    // Outer shadows, fill, inset shadows, border, each group in list order.
    void paint(QPainter& painter, const QRectF& rect) const;

    static RvBoxDecoration lerp(const RvBoxDecoration& a, const RvBoxDecoration& b, double t);
    RvBoxDecoration scale(double factor) const;
    // Towards no decoration at all (b absent) or from none (a absent).
    RvBoxDecoration lerpTo(const std::optional<RvBoxDecoration>& b, double t) const;
    RvBoxDecoration lerpFrom(const std::optional<RvBoxDecoration>& a, double t) const;
};
