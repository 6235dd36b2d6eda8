#pragma once
// The widget library's own pictures ("assets/images/common/…" of the package "lumenkit"), drawn at the
// size asked for so they stay sharp at any pixel ratio.
#include <QColor>
#include <QPixmap>
#include <QString>

class RvLibraryAssets {
public:
    static const QString packageName; // "lumenkit"

    // Whether the library has a picture of this name.
    static bool contains(const QString& name);
    // The picture at size × pixelRatio physical pixels, tinted when tint is valid; null for an unknown name.
    static QPixmap pixmap(const QString& name, QSize size, double pixelRatio = 1.0, const QColor& tint = QColor());
};
