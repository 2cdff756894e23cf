/*
 * Keeps a scene of table boxes joined by foreign-key lines, lays them out in layers, and exports
 * the scene as PNG or SVG. When a box moves, itemChange calls pCajaMovida, which records the box
 * and starts a single-shot timer. When the timer fires, or when a line's ruta() is read,
 * pRutearHasta collects that box's lines and any line whose old route crosses the box's new area,
 * then routes them within a time budget and schedules whatever is left. pEnLote turns off this
 * per-move tracking and marks every line pending instead. Each line is listed in its boxes'
 * relaciones vectors, and pQuitarCaja takes it out of those lists, the pending list and the scene.
 */
#include "DiagramaRelaciones.h"

#include "OrthogonalRouter.h"

#include "db/DbError.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSet>
#include <QSvgGenerator>

#include <map>
#include <set>
#include <utility>

namespace schema {

namespace {

constexpr qreal kAlto = 18;     // a line of a box
// Padding on each side of the text, also added once below the last row.
constexpr qreal kMargen = 4;
// A dragged box's lines follow it at most this often: routing on every mouse move would
// hold the screen back.
constexpr int kIntervaloArrastre = 30;
// Routing left for the event loop takes at most about this long at a time (ms), so that the
// screen keeps answering; what is left follows on the next turns.
constexpr int kPresupuesto = 15;

} // namespace

// Null pointers leave their part out: "id", "int", no default and extra "auto_increment" give "id
// |T int - auto_increment".
QString fLineaColumna(const QString &campo, const QString &tipo, const QString *defecto, const QString *extra)
{
    QString l = campo + QStringLiteral(" |T ") + tipo;
    if (defecto)
        l += QStringLiteral(" |D ") + *defecto;
    if (extra)
        l += QStringLiteral(" - ") + *extra;
    return l;
}

LineaRelacion::LineaRelacion(CajaTabla *hija, CajaTabla *padre, LlaveForanea llave)
    : m_hija(hija), m_padre(padre), m_llave(std::move(llave))
{
    setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Boxes keep the default z of 0, so lines are drawn behind them and never over a box's text.
    setZValue(-1);
    setToolTip(m_llave.nombre);
}

// Even though this is const, it first routes every pending line in the scene, so the points match
// where the boxes are now. Outside a DiagramaRelaciones it returns the last stored route.
const QPolygonF &LineaRelacion::ruta() const
{
    if (auto *diagrama = qobject_cast<DiagramaRelaciones *>(scene()))
        diagrama->pRutearPendientes();
    return m_ruta;
}

void LineaRelacion::setRuta(const QPolygonF &ruta)
{
    // The bare polygon is kept apart from the painted path, because the path also holds the end
    // marker; the router reads m_ruta.
    m_ruta = ruta;
    QPainterPath camino;
    camino.addPolygon(ruta);
    // The parent's end is marked, so that which table refers to which can be read.
    if (!ruta.isEmpty())
        camino.addEllipse(ruta.last(), 3, 3);
    setPath(camino);
}

CajaTabla::CajaTabla(const QString &tabla, const QStringList &lineas, const QStringList &campos)
    : m_tabla(tabla), m_lineas(lineas), m_campos(campos)
{
    // ItemSendsGeometryChanges is needed, or itemChange never gets ItemPositionHasChanged and
    // moves would not be routed.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    QFont negrita;
    negrita.setBold(true);
    qreal ancho = QFontMetricsF(negrita).horizontalAdvance(tabla);
    const QFontMetricsF medida{QFont()};
    for (const QString &l : lineas)
        ancho = std::max(ancho, medida.horizontalAdvance(l));
    // The width is the widest of the bold title and each line, plus padding on both sides.
    ancho += 2 * kMargen;
    // One row per line plus the caption row: three lines give 18*4+4 = 76.
    setRect(0, 0, ancho, kAlto * (lineas.size() + 1) + kMargen);
    setBrush(QColor(0xF1, 0xF1, 0xF1));
    setPen(QPen(QColor(0x70, 0x70, 0x70)));
    auto *cabecera = new QGraphicsRectItem(0, 0, ancho, kAlto, this);
    cabecera->setBrush(QColor(0x1f, 0x5f, 0xbf));
    cabecera->setPen(Qt::NoPen);
    auto *titulo = new QGraphicsSimpleTextItem(tabla, this);
    titulo->setFont(negrita);
    titulo->setBrush(Qt::white);
    titulo->setPos(kMargen, 1);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        auto *t = new QGraphicsSimpleTextItem(lineas.at(i), this);
        // Row i sits under the caption, at 18*(i+1)+1; the first row is at y 19.
        t->setPos(kMargen, kAlto * (i + 1) + 1);
    }
}

qreal CajaTabla::alturaDe(const QString &campo) const
{
    // The row comes from m_campos, so campos must be in the same order as lineas for a line to
    // reach the right row.
    const qsizetype fila = m_campos.indexOf(campo);
    // The middle of the row: index 2 gives 18*3+9 = 63 in the box's own coordinates. A missing
    // column gives 9, the middle of the caption.
    const qreal y = fila < 0 ? kAlto / 2 : kAlto * (fila + 1) + kAlto / 2;
    return mapToScene(QPointF(0, y)).y();
}

QVariant CajaTabla::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged) {
        if (auto *diagrama = qobject_cast<DiagramaRelaciones *>(scene()))
            diagrama->pCajaMovida(this);
    }
    return QGraphicsRectItem::itemChange(change, value);
}

DiagramaRelaciones::DiagramaRelaciones(QObject *parent) : QGraphicsScene(parent)
{
    m_rutear.setSingleShot(true);
    // Each firing routes for at most kPresupuesto ms.
    connect(&m_rutear, &QTimer::timeout, this, [this] { pRutearHasta(QDeadlineTimer(kPresupuesto)); });
}

void DiagramaRelaciones::pProgramar(int ms)
{
    // Not pushed back by later moves: a long drag is still routed at a steady rate.
    if (!m_rutear.isActive())
        m_rutear.start(ms);
}

void DiagramaRelaciones::pRutearPendientes()
{
    // With no deadline, every pending line is routed before this returns.
    pRutearHasta(QDeadlineTimer(QDeadlineTimer::Forever));
}

void DiagramaRelaciones::pRutearHasta(QDeadlineTimer plazo)
{
    if (!m_todasPendientes && m_movidas.isEmpty() && m_lineasPendientes.isEmpty())
        return;
    // This call does the work now, so a waiting timer would only repeat it. It is started again
    // below if lines are left.
    m_rutear.stop();
    // A pending full reroute takes the place of move tracking: all lines are queued, and the moved
    // boxes are not needed.
    if (std::exchange(m_todasPendientes, false)) {
        m_movidas.clear();
        m_lineasPendientes = lineas();
    }
    const QSet<CajaTabla *> movidas = std::exchange(m_movidas, {});
    // vistas stops a line from being queued twice, for example when both of its boxes moved or it
    // is already waiting.
    QSet<const LineaRelacion *> vistas(m_lineasPendientes.cbegin(), m_lineasPendientes.cend());
    QList<QRectF> areas;
    for (CajaTabla *caja : movidas) {
        areas << caja->sceneBoundingRect();
        for (LineaRelacion *l : caja->relaciones) {
            if (!vistas.contains(l)) {
                vistas.insert(l);
                m_lineasPendientes << l;
            }
        }
    }
    // Lines not attached to a moved box are queued only when their current route crosses a moved
    // box's new bounding rectangle.
    if (!areas.isEmpty()) {
        const QList<LineaRelacion *> resto = lineas();
        for (LineaRelacion *l : resto) {
            if (vistas.contains(l))
                continue;
            for (const QRectF &area : std::as_const(areas)) {
                if (fRutaCruzaCaja(l->m_ruta, area)) {
                    m_lineasPendientes << l;
                    break;
                }
            }
        }
    }
    const qsizetype hechas = fRutear(m_lineasPendientes, plazo);
    // fRutear handles the list from the front, so the routed lines are exactly the first `hechas`
    // entries.
    m_lineasPendientes.remove(0, hechas);
    // What the time did not allow is routed on the next turn of the event loop.
    if (!m_lineasPendientes.isEmpty())
        pProgramar(0);
}

QList<CajaTabla *> DiagramaRelaciones::cajas() const
{
    QList<CajaTabla *> l;
    // The caption rectangles and text items are children that are also in the scene; the
    // dynamic_cast keeps only whole boxes.
    const QList<QGraphicsItem *> todos = items(Qt::AscendingOrder);
    for (QGraphicsItem *i : todos) {
        if (auto *c = dynamic_cast<CajaTabla *>(i))
            l << c;
    }
    return l;
}

QList<LineaRelacion *> DiagramaRelaciones::lineas() const
{
    QList<LineaRelacion *> l;
    const QList<QGraphicsItem *> todos = items(Qt::AscendingOrder);
    for (QGraphicsItem *i : todos) {
        if (auto *r = dynamic_cast<LineaRelacion *>(i))
            l << r;
    }
    return l;
}

qsizetype DiagramaRelaciones::fRutear(const QList<LineaRelacion *> &aRutear, QDeadlineTimer plazo)
{
    if (aRutear.isEmpty())
        return 0;
    QList<QRectF> rectangulos;
    const QList<CajaTabla *> todas = cajas();
    for (const CajaTabla *c : todas)
        rectangulos << c->sceneBoundingRect();
    // Every box is an obstacle, including the two ends of each line.
    OrthogonalRouter router(rectangulos);
    // The lines that stay are avoided too.
    const QSet<const LineaRelacion *> nuevas(aRutear.cbegin(), aRutear.cend());
    const QList<LineaRelacion *> todasLasLineas = lineas();
    for (const LineaRelacion *l : todasLasLineas) {
        if (!nuevas.contains(l))
            router.addUsed(l->m_ruta);
    }
    qsizetype hechas = 0;
    for (LineaRelacion *l : aRutear) {
        // At least one line is routed on each call, even after the deadline has passed, so a long
        // queue always shrinks.
        if (hechas && plazo.hasExpired())
            break;
        ++hechas;
        const QRectF hija = l->hija()->sceneBoundingRect();
        const QRectF padre = l->padre()->sceneBoundingRect();
        // Only the first column of the key is joined. If the list is empty, value(0) gives an
        // empty name, and the caption's height is used.
        const qreal yHija = l->hija()->alturaDe(l->llave().columnas.value(0));
        const qreal yPadre = l->padre()->alturaDe(l->llave().columnasReferidas.value(0));
        QPolygonF ruta = router.route({hija, yHija}, {padre, yPadre});
        if (ruta.isEmpty()) {
            // An end under another box has no way around: the straight line at least joins
            // the two boxes.
            const bool derecha = padre.center().x() > hija.center().x();
            ruta << QPointF(derecha ? hija.right() : hija.left(), yHija)
                 << QPointF(derecha ? padre.left() : padre.right(), yPadre);
        }
        l->setRuta(ruta);
        // Each new route is marked as used before the next line is routed, so lines in the same
        // batch avoid each other too.
        router.addUsed(ruta);
    }
    return hechas;
}

void DiagramaRelaciones::pRutearTodas()
{
    m_movidas.clear();
    m_lineasPendientes.clear();
    m_todasPendientes = false;
    m_rutear.stop();
    // Every line is routed now, in one pass, with no time limit.
    fRutear(lineas());
}

void DiagramaRelaciones::pEnLote(const std::function<void()> &cambios)
{
    // antes keeps the outer state, so nested batches schedule nothing. Only the outermost batch
    // marks everything pending.
    const bool antes = m_enLote;
    m_enLote = true;
    try {
        cambios();
    } catch (...) {
        // If the batch throws, the boxes may already have moved, so every line is still marked for
        // rerouting before the exception goes on.
        m_enLote = antes;
        if (!antes) {
            m_todasPendientes = true;
            pProgramar(0);
        }
        throw;
    }
    m_enLote = antes;
    if (!antes) {
        // Routed on the next turn of the event loop, or as soon as a route is asked for: a
        // batch followed by a layout is routed once.
        m_todasPendientes = true;
        m_movidas.clear();
        pProgramar(0);
    }
}

void DiagramaRelaciones::pCajaMovida(CajaTabla *caja)
{
    // Moves made during a batch, or while a full reroute is waiting, are covered by that reroute.
    if (m_enLote || m_todasPendientes)
        return;
    m_movidas.insert(caja);
    pProgramar(kIntervaloArrastre);
}

void DiagramaRelaciones::pExportar(const QString &archivo)
{
    // Pending routes are finished first, so the file shows the lines where the boxes are now.
    pRutearPendientes();
    // The selection's frame is the screen's, not the diagram's.
    const QList<QGraphicsItem *> elegidos = selectedItems();
    clearSelection();
    // A margin of 10 on each side of all items.
    const QRectF area = itemsBoundingRect().adjusted(-10, -10, 10, 10);
    bool escrito = false;
    if (archivo.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(archivo);
        svg.setSize(area.size().toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), area.size()));
        svg.setTitle(QStringLiteral("Relaciones"));
        QPainter p;
        if (p.begin(&svg)) {
            p.fillRect(QRectF(QPointF(0, 0), area.size()), Qt::white);
            // The area is drawn from the scene onto a target whose origin is at 0,0, with the same
            // size.
            render(&p, QRectF(QPointF(0, 0), area.size()), area);
            escrito = p.end();
        }
    } else {
        QImage imagen(area.size().toSize(), QImage::Format_ARGB32);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        render(&p, QRectF(QPointF(0, 0), area.size()), area);
        p.end();
        // Any name that does not end in ".svg" is written as PNG.
        escrito = imagen.save(archivo, "PNG");
    }
    // The selection comes back before any throw, so a failed export leaves the screen as it was.
    for (QGraphicsItem *i : elegidos)
        i->setSelected(true);
    // An empty file is treated as a failure too, even when the writer reported success.
    if (!escrito || !QFileInfo(archivo).size())
        throw db::DbError(QStringLiteral("No se pudo guardar la imagen en ") + archivo);
}

CajaTabla *DiagramaRelaciones::fAgregarCaja(const QString &tabla, const QStringList &lineas, const QStringList &campos,
                                            const QPointF &punto)
{
    auto *caja = new CajaTabla(tabla, lineas, campos);
    caja->setPos(punto);
    addItem(caja);
    const QList<CajaTabla *> otras = cajas();
    // Each key is checked against each other box with a matching table name, so two boxes of one
    // table each get their own line.
    for (const LlaveForanea &k : m_llaves) {
        for (CajaTabla *otra : otras) {
            if (otra == caja)
                continue;
            CajaTabla *hija = nullptr;
            CajaTabla *padre = nullptr;
            if (k.tabla == tabla && k.referida == otra->tabla()) {
                hija = caja;
                padre = otra;
            } else if (k.referida == tabla && k.tabla == otra->tabla()) {
                hija = otra;
                padre = caja;
            } else {
                continue;
            }
            auto *linea = new LineaRelacion(hija, padre, k);
            addItem(linea);
            hija->relaciones.push_back(linea);
            padre->relaciones.push_back(linea);
        }
        // A table that refers to itself.
        if (k.tabla == tabla && k.referida == tabla) {
            // A self-referencing key adds one line, listed once in the box, with both ends on the
            // same box.
            auto *linea = new LineaRelacion(caja, caja, k);
            addItem(linea);
            caja->relaciones.push_back(linea);
        }
    }
    // This queues the new box's lines, and any line it now covers, for the next routing.
    pCajaMovida(caja);
    return caja;
}

void DiagramaRelaciones::pQuitarCaja(CajaTabla *caja)
{
    for (LineaRelacion *r : std::vector<LineaRelacion *>(caja->relaciones)) {
        for (CajaTabla *c : {r->hija(), r->padre()}) {
            // Only the other box's list is edited here; a self line has no other box. The box's
            // own list is cleared after the loop.
            if (c != caja)
                std::erase(c->relaciones, r);
        }
        // The line is removed from the pending list so that a deleted pointer is never routed
        // later.
        m_lineasPendientes.removeAll(r);
        removeItem(r);
        delete r;
    }
    caja->relaciones.clear();
    m_movidas.remove(caja);
    removeItem(caja);
    delete caja;
}

QStringList DiagramaRelaciones::fTablasRelacionadas(const CajaTabla *caja) const
{
    std::set<QString> conCaja;
    const QList<CajaTabla *> todas = cajas();
    for (const CajaTabla *c : todas)
        conCaja.insert(c->tabla());
    QStringList l;
    for (const LlaveForanea &k : m_llaves) {
        QString otra;
        if (k.tabla == caja->tabla())
            otra = k.referida;
        else if (k.referida == caja->tabla())
            otra = k.tabla;
        // A self-referencing key gives the box's own table, which always has a box, so it is left
        // out. A table reached by several keys is listed once.
        if (!otra.isEmpty() && !conCaja.count(otra) && !l.contains(otra))
            l << otra;
    }
    return l;
}

void DiagramaRelaciones::pOrdenar()
{
    // Layers by the longest chain of parents above each table; parents to the left.
    const QList<CajaTabla *> todas = cajas();
    std::map<QString, int> capa;
    for (const CajaTabla *c : todas)
        capa[c->tabla()] = 0;
    // Longest parent chain by repeated relaxation, at most one pass per box. For A→B→C this gives
    // C=0, B=1 and A=2. A cycle stops after the pass limit. Self-keys, and keys to tables without
    // a box, are skipped.
    for (int vuelta = 0; vuelta < int(todas.size()); ++vuelta) {
        bool cambio = false;
        for (const LlaveForanea &k : m_llaves) {
            if (k.tabla == k.referida || !capa.count(k.tabla) || !capa.count(k.referida))
                continue;
            if (capa[k.tabla] < capa[k.referida] + 1) {
                capa[k.tabla] = capa[k.referida] + 1;
                cambio = true;
            }
        }
        if (!cambio)
            break;
    }
    std::map<int, std::vector<CajaTabla *>> capas;
    // Layers are looked up by table name, so two boxes of one table share a layer.
    for (CajaTabla *c : todas)
        capas[capa[c->tabla()]].push_back(c);

    // Each layer in the order of the mean place of its related boxes in the layer next to
    // it, a few sweeps each way: related boxes end up level and lines cross less.
    std::map<const CajaTabla *, qreal> lugar;
    const auto numerar = [&lugar](const std::vector<CajaTabla *> &l) {
        for (size_t i = 0; i < l.size(); ++i)
            lugar[l[i]] = qreal(i);
    };
    for (const auto &[n, l] : capas)
        numerar(l);
    // Each box is sorted by the average place of its neighbours in layer `vecina`: neighbours at
    // places 0 and 3 give 1.5. A box with no neighbour there keeps its own place, and the stable
    // sort keeps ties in their current order.
    const auto ordenarPor = [&](std::vector<CajaTabla *> &l, int vecina) {
        std::map<const CajaTabla *, qreal> media;
        for (CajaTabla *c : l) {
            qreal suma = 0;
            int cuantos = 0;
            for (const LineaRelacion *r : c->relaciones) {
                const CajaTabla *otra = r->hija() == c ? r->padre() : r->hija();
                if (otra != c && capa[otra->tabla()] == vecina) {
                    suma += lugar[otra];
                    ++cuantos;
                }
            }
            media[c] = cuantos ? suma / cuantos : lugar[c];
        }
        std::stable_sort(l.begin(), l.end(), [&media](const CajaTabla *a, const CajaTabla *b) { return media[a] < media[b]; });
        numerar(l);
    };
    // Four sweeps, each going down using the layer before and then up using the layer after.
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        for (auto &[n, l] : capas)
            ordenarPor(l, n - 1);
        for (auto it = capas.rbegin(); it != capas.rend(); ++it)
            ordenarPor(it->second, it->first + 1);
    }

    // Positions are set inside a batch, so the moves are not routed one by one. The routing that
    // follows does it all at once.
    pEnLote([&capas] {
        qreal x = 0;
        for (const auto &[n, l] : capas) {
            qreal ancho = 0;
            qreal y = 0;
            for (CajaTabla *c : l) {
                c->setPos(x, y);
                // 40 units of vertical space between boxes.
                y += c->rect().height() + 40;
                ancho = std::max(ancho, c->rect().width());
            }
            // Room between the layers for the lines that run between them.
            x += ancho + 120;
        }
    });
    pRutearPendientes();
}

int DiagramaRelaciones::relaciones() const
{
    int n = 0;
    // Counts the LineaRelacion items in the scene, box-to-box lines and self lines alike.
    const QList<QGraphicsItem *> todos = items();
    for (QGraphicsItem *i : todos)
        n += dynamic_cast<LineaRelacion *>(i) != nullptr;
    return n;
}

} // namespace schema
