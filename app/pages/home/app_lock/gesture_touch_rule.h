#pragma once
// How a drag over the 3 × 3 gesture pad becomes a code, without a window: the dots' centres on a
// square pad, the dots a drag touches (within 25 of a centre, each once, in touch order, at most
// one per event, none passed over between two touched dots), and the code they spell (their
// numbers 0–8, row by row from the top left, as digits).
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

class GestureTouchRule {
public:
    static constexpr double kDotRadius = 10;
    static constexpr double kTouchRadius = 25;

    explicit GestureTouchRule(double size = 320);

    double size() const { return _size; }
    QPointF dotCenter(int dot) const;

    // A drag begins: whatever was drawn is forgotten, then the start may touch a dot.
    void panStart(const QPointF& position);
    // The drag moves on: it may touch one more dot; the finger is at `position`.
    void panUpdate(const QPointF& position);
    // The drag ends: the code of the touched dots (empty when none); the drawing stays.
    QString panEnd();
    void reset();

    const QList<int>& selected() const { return _selected; }
    const QList<QPointF>& points() const { return _points; }
    const std::optional<QPointF>& currentPoint() const { return _currentPoint; }

    static QString codeOf(const QList<int>& dots);

private:
    void checkTouch(const QPointF& position);

    double _size;
    QList<int> _selected;
    QList<QPointF> _points;
    std::optional<QPointF> _currentPoint;
};
