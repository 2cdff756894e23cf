/*
 * Turns QPainter drawing into an SVG document made only of path elements. SvgPathWriter is a
 * square paint device of a fixed side, and its engine, SvgPathEngine, receives each drawing call.
 * updateState copies the pen, brush and transform, and each path or polygon is then written as one
 * <path> element, preceded by a <defs> block when a linear gradient fills it. The text builds up
 * in the engine's body, which is never cleared, so each painter session on the same writer appends
 * to it. svg() wraps whatever is there in a root element sized by the side.
 */
#include "SvgPathWriter.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <climits>

namespace {

QString number(qreal v)
{
    // Six significant digits in the shortest form, so 12.3456789 becomes "12.3457" and 3.0 becomes
    // "3".
    return QString::number(v, 'g', 6);
}

QString color(const QColor &c)
{
    // Only "#rrggbb": alpha is dropped here, so callers write fill-opacity and stroke-opacity
    // separately.
    return c.name(QColor::HexRgb);
}

} // namespace

// Claims every feature so that the painter hands over paths and gradients as they are
// instead of breaking them into polygons and pixmaps; text arrives as filled outlines
// through the base class's drawTextItem.
class SvgPathEngine : public QPaintEngine {
public:
    SvgPathEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        // Each state change replaces all three, and writePath reads them when the next path
        // arrives, so a path is styled by the state set before it.
        m_pen = state.pen();
        m_brush = state.brush();
        m_transform = state.transform();
    }

    void drawPath(const QPainterPath &path) override { writePath(path, m_brush); }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        // A polyline stays open and is written with no fill; polygons in the other modes are
        // closed and take the current brush.
        if (mode != PolylineMode)
            path.closeSubpath();
        writePath(path, mode == PolylineMode ? QBrush() : m_brush);
    }

    // Nothing drawn here uses pixmaps.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    QString body;

private:
    void writePath(const QPainterPath &path, const QBrush &brush)
    {
        QTextStream out(&body);
        // Called before the path tag opens, because a gradient's definition goes into the same
        // stream and must stand outside the path element.
        const QString fill = fillOf(brush, out);
        out << "<path d=\"" << pathData(path) << "\" fill=\"" << fill << '"';
        // Opacity is written only for a solid colour; a gradient fill points to its definition
        // instead.
        if (brush.style() != Qt::NoBrush && brush.color().alphaF() < 1 && brush.gradient() == nullptr)
            out << " fill-opacity=\"" << number(brush.color().alphaF()) << '"';
        if (path.fillRule() == Qt::OddEvenFill)
            out << " fill-rule=\"evenodd\"";
        if (m_pen.style() == Qt::NoPen) {
            out << " stroke=\"none\"";
        } else {
            out << " stroke=\"" << color(m_pen.color()) << "\" stroke-width=\""
                << number(m_pen.widthF()) << '"';
            if (m_pen.color().alphaF() < 1)
                out << " stroke-opacity=\"" << number(m_pen.color().alphaF()) << '"';
            out << " stroke-linecap=\""
                << (m_pen.capStyle() == Qt::RoundCap ? "round"
                    : m_pen.capStyle() == Qt::FlatCap ? "butt" : "square")
                << "\" stroke-linejoin=\""
                << (m_pen.joinStyle() == Qt::RoundJoin ? "round"
                    : m_pen.joinStyle() == Qt::BevelJoin ? "bevel" : "miter")
                << '"';
        }
        if (!m_transform.isIdentity()) {
            const QTransform &t = m_transform;
            // Qt's m11 m12 m21 m22 dx dy follow the same order as SVG's matrix(a b c d e f), so
            // the transform is copied term by term.
            out << " transform=\"matrix(" << number(t.m11()) << ' ' << number(t.m12()) << ' '
                << number(t.m21()) << ' ' << number(t.m22()) << ' ' << number(t.dx()) << ' '
                << number(t.dy()) << ")\"";
        }
        out << "/>\n";
    }

    // A gradient is written as its own definition just before the path that uses it.
    QString fillOf(const QBrush &brush, QTextStream &out)
    {
        if (brush.style() == Qt::NoBrush)
            return QStringLiteral("none");
        // Any other brush pattern is written as its solid colour.
        if (brush.style() != Qt::LinearGradientPattern)
            return color(brush.color());
        const auto *g = static_cast<const QLinearGradient *>(brush.gradient());
        // The counter lives as long as the engine, so the ids g1, g2 and so on stay unique within
        // one body.
        const QString id = QStringLiteral("g%1").arg(++m_gradients);
        out << "<defs><linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\""
            << number(g->start().x()) << "\" y1=\"" << number(g->start().y()) << "\" x2=\""
            << number(g->finalStop().x()) << "\" y2=\"" << number(g->finalStop().y()) << "\">";
        for (const QGradientStop &stop : g->stops())
            out << "<stop offset=\"" << number(stop.first) << "\" stop-color=\""
                << color(stop.second) << "\"/>";
        out << "</linearGradient></defs>\n";
        return QStringLiteral("url(#%1)").arg(id);
    }

    static QString pathData(const QPainterPath &path)
    {
        QString d;
        QPointF start;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                start = e;
                d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            } else if (e.isLineTo()) {
                d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            } else if (e.isCurveTo()) {
                // Qt stores a cubic curve as the curveTo element, which holds the first control
                // point, followed by two data elements for the second control point and the end
                // point; the i += 2 below skips over them.
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                         .arg(number(e.x), number(e.y), number(c2.x), number(c2.y),
                              number(end.x), number(end.y));
                i += 2;
            }
            // A subpath that comes back to where it began is closed, so its corner joins.
            const bool lastOfSubpath = i + 1 == path.elementCount() || path.elementAt(i + 1).isMoveTo();
            // With i now on the subpath's last point, a square M0 0 L10 0 L10 10 L0 10 L0 0 ends
            // with Z, while an open line from 0 0 to 10 0 does not.
            if (lastOfSubpath && QPointF(path.elementAt(i)) == start)
                d += QLatin1Char('Z');
        }
        return d;
    }

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    int m_gradients = 0;
};

SvgPathWriter::SvgPathWriter(int side)
    : m_side(side), m_engine(std::make_unique<SvgPathEngine>())
{
}

SvgPathWriter::~SvgPathWriter() = default;

QPaintEngine *SvgPathWriter::paintEngine() const
{
    return m_engine.get();
}

QString SvgPathWriter::svg() const
{
    // The side is substituted before the body, so a percent sign inside the body is never taken as
    // a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n%2</svg>\n")
        .arg(m_side)
        .arg(m_engine->body);
}

int SvgPathWriter::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return m_side;
    case PdmWidthMM:
    case PdmHeightMM:
        // Millimetres at 96 dpi: a side of 256 gives 256 × 25.4 / 96 ≈ 67.7, rounded to 68.
        return qRound(m_side * 25.4 / 96);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // With the ratio fixed at 1, the scaled ratio equals devicePixelRatioFScale() itself.
        return int(devicePixelRatioFScale());
    }
    return 0;
}
