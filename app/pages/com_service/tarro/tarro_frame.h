#pragma once
// Everything one picture of the pond is drawn from: the animation's values at one moment, the
// sizes of the drawing level, the stage that decides the body parts, and whether a picture takes
// the drawn head's place. A plain value, so the drawing can be computed and checked apart from any
// widget.
#include "app/pages/com_service/tarro/tarro_food.h"
#include "app/pages/com_service/tarro/tarro_geometry.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

struct TarroFrame {
    // The head's centre; none before the animation's first step (then nothing is drawn).
    std::optional<QPointF> head;
    QPointF target; // the swim target, where the ripple spreads
    QPointF leftEye;
    QPointF rightEye;
    QPointF mouth;
    double heading = 90; // degrees, with the wriggle
    TarroSizes sizes;
    qint64 stage = 1;
    double wriggle = 0; // the wriggle's value, 0 to 720
    double ripple = 0;  // the ripple's progress, 0 to 1
    QString speech;     // empty: no speech bubble
    QList<TarroFood> foods;
    bool hasHeadImage = false;
};
