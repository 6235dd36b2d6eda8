#pragma once
// While a person of a relation graph is dragged, only it, its links, the band and the guides move:
// the rest is painted once into layers at the screen's pixel ratio, and each drag step draws those
// layers with the moving parts between them, in the order of a full paint of the same moment:
// the links that stay, the dragged person's links, band and guides, the persons before it in the
// list, the dragged person, the persons after it.
//
// The layers stand for one view of one graph. They are painted again whenever anything they show
// could differ: another transform, size, pixel ratio, offset, font, dragged person, person it is
// aligned with (its ring), or count of persons or links. The canvas drops them at the drag's end and
// at every change that does not come from the drag step itself (data, theme, size), so that they
// never show anything stale.
#include "app/database/tables/relation_link_box.h"
#include "app/pages/com_service/person_graph/person_graph_state.h"

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <optional>

class QPainter;

class PersonDragLayers {
public:
    // How the canvas shows the graph: its view transform, its size (logical pixels), its pixel
    // ratio, and the part of the canvas coordinates on screen.
    struct View {
        QTransform transform;
        QSize size;
        qreal pixelRatio = 1;
        QRectF visible;
    };

    // Paints the graph as it stands with the person `personId` dragged. False, with nothing
    // painted, when no person has that id.
    bool paint(QPainter& painter, const PersonGraphState& state, qint64 personId, const View& view);
    void drop();
    bool holds() const { return _key.has_value(); }

private:
    struct Key {
        qint64 person = 0;
        qsizetype index = 0;
        qsizetype alignedWith = -1;
        qsizetype persons = 0;
        qsizetype links = 0;
        QPointF offset;
        QTransform transform;
        QSize size;
        qreal pixelRatio = 1;
        QString font;
        bool operator==(const Key&) const = default;
    };
    void build(const PersonGraphState& state, const Key& key, const View& view);
    QPixmap layer(const View& view) const;

    std::optional<Key> _key;
    QList<RelationLinkBox> _moving;
    QPixmap _links;
    QPixmap _before;
    QPixmap _after;
};
