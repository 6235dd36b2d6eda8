#pragma once
// A diagonal ribbon with a short text across a corner of its child: the shelf marks pinned books
// with a "置顶" ribbon over the top-left corner of the cover.
#include <QColor>
#include <QFont>
#include <QWidget>

class QPainter;

enum class VnBandageLocation { topStart, topEnd, bottomStart, bottomEnd };

struct VnBandageStyle {
    QColor color = QColor::fromRgba(0xA0B71C1C);
    QColor textColor = Qt::white;
    QFont font;
};

// Where the ribbon's origin goes and how far it turns, for one corner of a W × H child.
struct VnBandageGeometry {
    static constexpr double kCornerInset = 48.484;
    QPointF origin;
    double angleDegrees = 0;

    static VnBandageGeometry of(VnBandageLocation location, QSizeF size, double offset, Qt::LayoutDirection direction);
};

// Paints the ribbon over an area of a given size (the painter's origin at the area's top left):
// the widget below paints with it, and so do painted cards that carry a ribbon.
struct VnBandagePainter {
    QString message;
    double offset = 0;
    VnBandageLocation location = VnBandageLocation::topStart;
    VnBandageStyle style;

    void paint(QPainter& painter, QSizeF size, Qt::LayoutDirection direction) const;
};

class VnBandage : public QWidget {
    Q_OBJECT
public:
    VnBandage(QWidget* child, QString message, double offset, bool visible, VnBandageLocation location,
              VnBandageStyle style = {}, QWidget* parent = nullptr);

    bool isRibbonVisible() const { return _visible; }
    void setRibbonVisible(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Ribbon;
    QString _message;
    double _offset;
    bool _visible;
    VnBandageLocation _location;
    VnBandageStyle _style;
    QWidget* _ribbon;
};
