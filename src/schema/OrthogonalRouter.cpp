#include "OrthogonalRouter.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <limits>
#include <queue>
#include <unordered_map>

namespace schema {

namespace {

// A bend costs as much as this much length: routes keep to few corners.
constexpr qreal kBend = 40;
// Running along a segment another route took costs this much more per unit of length.
constexpr qreal kSharedFactor = 1.5;
constexpr qreal kSame = 0.01;
// The least distance between two lines running side by side.
constexpr qreal kLane = 12;
// A wide gap gets no more lanes than this: enough for the lines that share it, without
// making the grid slow to search.
constexpr int kMostLanes = 4;
// Grids up to this many search states keep their costs in arrays.
constexpr size_t kMostDenseStates = size_t(1) << 20;

enum Direction { Right = 0, Left = 1, Down = 2, Up = 3 };

constexpr int opposite(int direction)
{
    return direction ^ 1;
}

std::vector<qreal> sortedUnique(std::vector<qreal> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end(), [](qreal a, qreal b) { return b - a < kSame; }),
                 values.end());
    return values;
}

// Wide gaps between the lines beside the boxes get lanes of their own, so that lines passing
// through the same gap run side by side instead of on top of each other.
std::vector<qreal> withLanes(const std::vector<qreal> &lines)
{
    std::vector<qreal> out;
    for (size_t k = 0; k < lines.size(); ++k) {
        out.push_back(lines[k]);
        if (k + 1 == lines.size())
            break;
        const qreal gap = lines[k + 1] - lines[k];
        const int lanes = std::min(kMostLanes, int(gap / kLane) - 1);
        for (int n = 1; n <= lanes; ++n)
            out.push_back(lines[k] + gap * n / (lanes + 1));
    }
    return out;
}

int indexOf(const std::vector<qreal> &values, qreal v)
{
    const auto it = std::lower_bound(values.begin(), values.end(), v - kSame);
    return it != values.end() && *it - v < kSame ? int(it - values.begin()) : -1;
}

qint64 keyOf(qreal coordinate)
{
    return qRound64(coordinate * 4);
}

struct Port {
    QPointF edge;   // on the box's edge
    QPointF stub;   // kClearance out from it, where the grid starts
    int outward;    // the direction that leaves the box
};

std::array<Port, 2> portsOf(const RouteEnd &end, qreal clearance)
{
    return {Port{{end.box.right(), end.y}, {end.box.right() + clearance, end.y}, Right},
            Port{{end.box.left(), end.y}, {end.box.left() - clearance, end.y}, Left}};
}

// Drops the middle one of three points on one line.
QPolygonF withoutStraightPoints(const QPolygonF &points)
{
    QPolygonF out;
    for (const QPointF &p : points) {
        if (!out.isEmpty() && QLineF(out.last(), p).length() < kSame)
            continue;
        if (out.size() >= 2) {
            const QPointF &a = out.at(out.size() - 2);
            const QPointF &b = out.last();
            const bool sameRow = qAbs(a.y() - b.y()) < kSame && qAbs(b.y() - p.y()) < kSame;
            const bool sameColumn = qAbs(a.x() - b.x()) < kSame && qAbs(b.x() - p.x()) < kSame;
            if (sameRow || sameColumn)
                out.removeLast();
        }
        out << p;
    }
    return out;
}

} // namespace

OrthogonalRouter::OrthogonalRouter(QList<QRectF> boxes) : m_boxes(std::move(boxes))
{
}

namespace {

// Whether a..b runs along one of `used`'s spans (taken segments on one row or column).
bool overlapsSpans(const std::vector<std::pair<qreal, qreal>> *used, qreal a, qreal b)
{
    if (!used)
        return false;
    const qreal lo = std::min(a, b);
    const qreal hi = std::max(a, b);
    // The spans are sorted and apart: only the last one starting before `hi` can overlap.
    const auto after = std::lower_bound(used->begin(), used->end(), hi,
                                        [](const std::pair<qreal, qreal> &span, qreal v) { return span.first < v; });
    if (after == used->begin())
        return false;
    const auto &span = *std::prev(after);
    return std::min(hi, span.second) - std::max(lo, span.first) > 1;
}

} // namespace

void OrthogonalRouter::addUsed(const QPolygonF &route)
{
    for (qsizetype k = 1; k < route.size(); ++k) {
        const QPointF a = route.at(k - 1);
        const QPointF b = route.at(k);
        const bool horizontal = qAbs(a.y() - b.y()) < kSame;
        auto &spans = horizontal ? m_usedHorizontal[keyOf(a.y())] : m_usedVertical[keyOf(a.x())];
        const std::pair<qreal, qreal> span = horizontal ? std::pair(std::min(a.x(), b.x()), std::max(a.x(), b.x()))
                                                        : std::pair(std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        // Kept sorted and merged.
        spans.insert(std::upper_bound(spans.begin(), spans.end(), span), span);
        std::vector<std::pair<qreal, qreal>> merged;
        for (const auto &s : spans) {
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        spans = std::move(merged);
    }
}

QPolygonF OrthogonalRouter::route(const RouteEnd &from, const RouteEnd &to) const
{
    // Most routes are found near their two boxes: searched first among the boxes there, on a
    // grid kept inside that area (so that no box outside it can be crossed), then, if that
    // found none, among all of them.
    const QRectF near = from.box.united(to.box).adjusted(-kReach, -kReach, kReach, kReach);
    QList<QRectF> nearby;
    for (const QRectF &box : m_boxes) {
        if (box.intersects(near))
            nearby << box;
    }
    if (nearby.size() < m_boxes.size()) {
        const QPolygonF r = routeAmong(nearby, from, to, near);
        if (!r.isEmpty())
            return r;
    }
    return routeAmong(m_boxes, from, to, QRectF());
}

QPolygonF OrthogonalRouter::routeAmong(const QList<QRectF> &boxes, const RouteEnd &from, const RouteEnd &to,
                                       const QRectF &limit) const
{
    const qreal d = kClearance;
    // A route keeps half the clearance off every box; the grid's lines keep all of it.
    std::vector<QRectF> blocking;
    blocking.reserve(size_t(boxes.size()));
    QRectF all = from.box.united(to.box);
    for (const QRectF &box : boxes) {
        blocking.push_back(box.adjusted(-d / 2, -d / 2, d / 2, d / 2));
        all = all.united(box);
    }

    const std::array<Port, 2> starts = portsOf(from, d);
    const std::array<Port, 2> goals = portsOf(to, d);
    std::vector<qreal> xs;
    std::vector<qreal> ys;
    for (const QRectF &box : boxes) {
        xs.insert(xs.end(), {box.left() - d, box.right() + d});
        ys.insert(ys.end(), {box.top() - d, box.bottom() + d});
    }
    for (const auto *ports : {&starts, &goals}) {
        for (const Port &p : *ports) {
            // A second line beyond the stub lets a route turn back to its own box.
            xs.insert(xs.end(), {p.stub.x(), p.stub.x() + (p.outward == Right ? d : -d)});
            ys.push_back(p.stub.y());
        }
    }
    if (limit.isValid()) {
        // Nothing outside the area: a route on its edge still stays inside.
        std::erase_if(xs, [&limit](qreal x) { return x < limit.left() || x > limit.right(); });
        std::erase_if(ys, [&limit](qreal y) { return y < limit.top() || y > limit.bottom(); });
        xs.insert(xs.end(), {limit.left(), limit.right()});
        ys.insert(ys.end(), {limit.top(), limit.bottom()});
    } else {
        // Around everything there is always a way.
        xs.insert(xs.end(), {all.left() - 2 * d, all.right() + 2 * d});
        ys.insert(ys.end(), {all.top() - 2 * d, all.bottom() + 2 * d});
    }
    xs = withLanes(sortedUnique(std::move(xs)));
    ys = withLanes(sortedUnique(std::move(ys)));
    const int nx = int(xs.size());
    const int ny = int(ys.size());

    // Where each grid row and column runs inside boxes: the boxes' spans along it, merged
    // and sorted, worked out for the rows and columns the search reaches (most of a large
    // grid is never visited).
    using Spans = std::vector<std::pair<qreal, qreal>>;
    std::vector<Spans> rowSpans(static_cast<size_t>(ny));
    std::vector<Spans> columnSpans(static_cast<size_t>(nx));
    std::vector<char> rowKnown(static_cast<size_t>(ny), 0);
    std::vector<char> columnKnown(static_cast<size_t>(nx), 0);
    const auto merged = [](Spans spans) {
        std::sort(spans.begin(), spans.end());
        Spans out;
        for (const auto &span : spans) {
            if (!out.empty() && span.first <= out.back().second)
                out.back().second = std::max(out.back().second, span.second);
            else
                out.push_back(span);
        }
        return out;
    };
    const auto inside = [](const Spans &spans, qreal v) {
        const auto it = std::upper_bound(spans.begin(), spans.end(), v,
                                         [](qreal value, const std::pair<qreal, qreal> &span) { return value < span.first; });
        return it != spans.begin() && std::prev(it)->first < v && v < std::prev(it)->second;
    };
    const auto insideRow = [&](int j, qreal x) {
        if (!rowKnown[size_t(j)]) {
            rowKnown[size_t(j)] = 1;
            const qreal y = ys[size_t(j)];
            Spans spans;
            for (const QRectF &r : blocking) {
                if (r.top() < y && y < r.bottom())
                    spans.emplace_back(r.left(), r.right());
            }
            rowSpans[size_t(j)] = merged(std::move(spans));
        }
        return inside(rowSpans[size_t(j)], x);
    };
    const auto insideColumn = [&](int i, qreal y) {
        if (!columnKnown[size_t(i)]) {
            columnKnown[size_t(i)] = 1;
            const qreal x = xs[size_t(i)];
            Spans spans;
            for (const QRectF &r : blocking) {
                if (r.left() < x && x < r.right())
                    spans.emplace_back(r.top(), r.bottom());
            }
            columnSpans[size_t(i)] = merged(std::move(spans));
        }
        return inside(columnSpans[size_t(i)], y);
    };
    // The segments taken along each grid row and column, looked up once each.
    using Used = const std::vector<std::pair<qreal, qreal>> *;
    std::vector<Used> rowUsed(static_cast<size_t>(ny), nullptr);
    std::vector<Used> columnUsed(static_cast<size_t>(nx), nullptr);
    std::vector<char> rowUsedKnown(static_cast<size_t>(ny), 0);
    std::vector<char> columnUsedKnown(static_cast<size_t>(nx), 0);
    const auto usedAlong = [](const QHash<qint64, std::vector<std::pair<qreal, qreal>>> &used, qreal at) -> Used {
        const auto it = used.constFind(keyOf(at));
        return it == used.constEnd() ? nullptr : &*it;
    };
    const auto overlapsRow = [&](int j, qreal a, qreal b) {
        if (!rowUsedKnown[size_t(j)]) {
            rowUsedKnown[size_t(j)] = 1;
            rowUsed[size_t(j)] = usedAlong(m_usedHorizontal, ys[size_t(j)]);
        }
        return overlapsSpans(rowUsed[size_t(j)], a, b);
    };
    const auto overlapsColumn = [&](int i, qreal a, qreal b) {
        if (!columnUsedKnown[size_t(i)]) {
            columnUsedKnown[size_t(i)] = 1;
            columnUsed[size_t(i)] = usedAlong(m_usedVertical, xs[size_t(i)]);
        }
        return overlapsSpans(columnUsed[size_t(i)], a, b);
    };
    const auto nodeFree = [&](int i, int j) { return !insideRow(j, xs[size_t(i)]); };
    const auto node = [nx](int i, int j) { return j * nx + i; };
    const auto state = [](int n, int direction) { return n * 4 + direction; };

    // Shortest way over (node, direction of travel): a change of direction is a bend. A*:
    // the straight distance to the nearer goal, with the bends that arriving in its
    // direction still takes, never overestimates what is left.
    const auto estimate = [&](int i, int j, int direction) {
        qreal best = std::numeric_limits<qreal>::infinity();
        for (const Port &g : goals) {
            const qreal dx = g.stub.x() - xs[size_t(i)];
            const qreal dy = g.stub.y() - ys[size_t(j)];
            // The bends still needed to arrive in the goal's direction.
            const int arrival = opposite(g.outward);
            int bends = 0;
            if (direction == arrival) {
                const bool ahead = arrival == Right ? dx > -kSame && qAbs(dy) < kSame
                                 : arrival == Left  ? dx < kSame && qAbs(dy) < kSame
                                 : arrival == Down  ? dy > -kSame && qAbs(dx) < kSame
                                                    : dy < kSame && qAbs(dx) < kSame;
                bends = ahead ? 0 : 2;
            } else {
                bends = direction == opposite(arrival) ? 2 : 1;
            }
            best = std::min(best, qAbs(dx) + qAbs(dy) + bends * kBend);
        }
        return best;
    };
    // Among equal estimates the state furthest along comes first: on open ground, where
    // many ways are equally short, the search then follows one instead of all of them.
    struct Entry {
        qreal f;
        qreal g;
        int state;
        bool operator>(const Entry &o) const { return f > o.f || (f == o.f && g < o.g); }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // The costs reached: in plain arrays on a grid of usual size (hash lookups were most of
    // the search's time), in hash tables only on a grid too large to hold that way.
    const size_t states = size_t(nx) * size_t(ny) * 4;
    const bool dense = states <= kMostDenseStates;
    std::vector<qreal> denseCost(dense ? states : 0, std::numeric_limits<qreal>::infinity());
    std::vector<int> densePrevious(dense ? states : 0, -1);
    std::unordered_map<int, qreal> cost;
    std::unordered_map<int, int> previous;
    const auto costOf = [&](int s) {
        if (dense)
            return denseCost[size_t(s)];
        const auto it = cost.find(s);
        return it == cost.end() ? std::numeric_limits<qreal>::infinity() : it->second;
    };
    const auto setCost = [&](int s, qreal c) {
        if (dense)
            denseCost[size_t(s)] = c;
        else
            cost[s] = c;
    };
    const auto setPrevious = [&](int s, int from) {
        if (dense)
            densePrevious[size_t(s)] = from;
        else
            previous[s] = from;
    };
    const auto previousOf = [&](int s) {
        if (dense)
            return densePrevious[size_t(s)];
        const auto it = previous.find(s);
        return it == previous.end() ? -1 : it->second;
    };
    for (const Port &p : starts) {
        const int i = indexOf(xs, p.stub.x());
        const int j = indexOf(ys, p.stub.y());
        if (i < 0 || j < 0 || !nodeFree(i, j))
            continue;
        const int s = state(node(i, j), p.outward);
        setCost(s, 0);
        open.push({estimate(i, j, p.outward), 0, s});
    }
    std::array<int, 2> goalStates{-1, -1};
    for (size_t g = 0; g < goals.size(); ++g) {
        const int i = indexOf(xs, goals[g].stub.x());
        const int j = indexOf(ys, goals[g].stub.y());
        if (i >= 0 && j >= 0 && nodeFree(i, j))
            goalStates[g] = state(node(i, j), opposite(goals[g].outward));
    }

    int reached = -1;
    while (!open.empty()) {
        const auto [f, g, s] = open.top();
        open.pop();
        const int n = s / 4;
        const int i = n % nx;
        const int j = n / nx;
        const qreal c = costOf(s);
        if (g > c + kSame)
            continue;
        if (s == goalStates[0] || s == goalStates[1]) {
            reached = s;
            break;
        }
        const int direction = s % 4;
        for (int next = 0; next < 4; ++next) {
            if (next == opposite(direction))
                continue;
            int ni = i;
            int nj = j;
            bool blocked = false;
            switch (next) {
            case Right:
                ni = i + 1;
                blocked = ni >= nx || insideRow(j, (xs[size_t(i)] + xs[size_t(ni)]) / 2);
                break;
            case Left:
                ni = i - 1;
                blocked = ni < 0 || insideRow(j, (xs[size_t(i)] + xs[size_t(ni)]) / 2);
                break;
            case Down:
                nj = j + 1;
                blocked = nj >= ny || insideColumn(i, (ys[size_t(j)] + ys[size_t(nj)]) / 2);
                break;
            case Up:
                nj = j - 1;
                blocked = nj < 0 || insideColumn(i, (ys[size_t(j)] + ys[size_t(nj)]) / 2);
                break;
            }
            if (blocked || !nodeFree(ni, nj))
                continue;
            const bool horizontal = next == Right || next == Left;
            const qreal length = horizontal ? qAbs(xs[size_t(ni)] - xs[size_t(i)]) : qAbs(ys[size_t(nj)] - ys[size_t(j)]);
            qreal step = length + (next != direction ? kBend : 0);
            if (horizontal ? overlapsRow(j, xs[size_t(i)], xs[size_t(ni)])
                           : overlapsColumn(i, ys[size_t(j)], ys[size_t(nj)]))
                step += length * kSharedFactor;
            const int t = state(node(ni, nj), next);
            if (c + step < costOf(t)) {
                setCost(t, c + step);
                setPrevious(t, s);
                open.push({c + step + estimate(ni, nj, next), c + step, t});
            }
        }
    }
    if (reached < 0)
        return {};

    QPolygonF points;
    for (int s = reached; s >= 0;) {
        const int n = s / 4;
        points.prepend(QPointF(xs[size_t(n % nx)], ys[size_t(n / nx)]));
        s = previousOf(s);
    }
    const Port &start = starts[qAbs(points.first().x() - starts[0].stub.x()) < kSame
                                       && qAbs(points.first().y() - starts[0].stub.y()) < kSame
                                   ? 0
                                   : 1];
    const Port &goal = goals[reached == goalStates[0] ? 0 : 1];
    points.prepend(start.edge);
    points.append(goal.edge);
    return withoutStraightPoints(points);
}

bool fRutaCruzaCaja(const QPolygonF &route, const QRectF &box)
{
    for (qsizetype k = 1; k < route.size(); ++k) {
        const QPointF a = route.at(k - 1);
        const QPointF b = route.at(k);
        // Clipped to the box's inside (Liang-Barsky): what is left has a length when the
        // segment crosses it.
        qreal t0 = 0;
        qreal t1 = 1;
        const qreal dx = b.x() - a.x();
        const qreal dy = b.y() - a.y();
        const std::array<std::pair<qreal, qreal>, 4> sides{{{-dx, a.x() - box.left()},
                                                            {dx, box.right() - a.x()},
                                                            {-dy, a.y() - box.top()},
                                                            {dy, box.bottom() - a.y()}}};
        bool outside = false;
        for (const auto &[p, q] : sides) {
            if (qFuzzyIsNull(p)) {
                // Parallel to this side: inside only strictly within it.
                if (q <= kSame)
                    outside = true;
                continue;
            }
            const qreal t = q / p;
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (!outside && (t1 - t0) * QLineF(a, b).length() > kSame)
            return true;
    }
    return false;
}

} // namespace schema
