#pragma once
// One food pellet in the pond, in pond coordinates.
#include <QColor>
#include <QString>

struct TarroFood {
    double x = 0;
    double y = 0;
    QColor color;

    // "TarroFood{x: …, y: …, color: …}", for logs and test messages.
    QString toString() const;
    bool operator==(const TarroFood&) const = default;
};
