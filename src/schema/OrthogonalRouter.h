#pragma once

#include <QHash>
#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace schema {

// One end of a relation: the box and the height (scene y) of the column's row it leaves from.
// The route leaves from the box's left or right edge, whichever gives the shorter way.
struct RouteEnd {
    QRectF box;
    qreal y = 0;
};

// Routes relation lines with horizontal and vertical segments around boxes, never through
// one: a line that ran under a box would seem to link that table too. The way is searched
// on the grid of lines that pass at kClearance beside every box (shortest, with few bends);
// segments that earlier routes took cost more, so lines spread instead of running on top
// of each other.
class OrthogonalRouter {
public:
    static constexpr qreal kClearance = 10;
    // How far around its two boxes a route is first looked for.
    static constexpr qreal kReach = 200;

    explicit OrthogonalRouter(QList<QRectF> boxes);

    // The route from `from` to `to`, from a point on the first box's edge to one on the
    // second's; empty when there is none (an end hidden under another box).
    QPolygonF route(const RouteEnd &from, const RouteEnd &to) const;
    // Makes later routes avoid the segments of `route` where they can.
    void addUsed(const QPolygonF &route);

private:
    QPolygonF routeAmong(const QList<QRectF> &boxes, const RouteEnd &from, const RouteEnd &to,
                         const QRectF &limit) const;

    QList<QRectF> m_boxes;
    // Segments taken, by their fixed coordinate (rounded): spans along the other one.
    QHash<qint64, std::vector<std::pair<qreal, qreal>>> m_usedHorizontal;
    QHash<qint64, std::vector<std::pair<qreal, qreal>>> m_usedVertical;
};

// Whether any segment of `route` passes through the inside of `box`.
bool fRutaCruzaCaja(const QPolygonF &route, const QRectF &box);

} // namespace schema
