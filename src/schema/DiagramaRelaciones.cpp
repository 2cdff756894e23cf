#include "DiagramaRelaciones.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <map>
#include <set>

namespace schema {

namespace {

constexpr qreal kAlto = 18;     // a line of a box
constexpr qreal kMargen = 4;

} // namespace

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
    setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    setZValue(-1);
    setToolTip(m_llave.nombre);
    pActualizar();
}

void LineaRelacion::pActualizar()
{
    const bool padreALaDerecha = m_padre->sceneBoundingRect().center().x() > m_hija->sceneBoundingRect().center().x();
    setLine(QLineF(m_hija->puntoDe(m_llave.columnas.value(0), padreALaDerecha),
                   m_padre->puntoDe(m_llave.columnasReferidas.value(0), !padreALaDerecha)));
}

CajaTabla::CajaTabla(const QString &tabla, const QStringList &lineas, const QStringList &campos)
    : m_tabla(tabla), m_lineas(lineas), m_campos(campos)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    QFont negrita;
    negrita.setBold(true);
    qreal ancho = QFontMetricsF(negrita).horizontalAdvance(tabla);
    const QFontMetricsF medida{QFont()};
    for (const QString &l : lineas)
        ancho = std::max(ancho, medida.horizontalAdvance(l));
    ancho += 2 * kMargen;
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
        t->setPos(kMargen, kAlto * (i + 1) + 1);
    }
}

QPointF CajaTabla::puntoDe(const QString &campo, bool derecha) const
{
    const qsizetype fila = m_campos.indexOf(campo);
    const qreal y = fila < 0 ? kAlto / 2 : kAlto * (fila + 1) + kAlto / 2;
    return mapToScene(QPointF(derecha ? rect().width() : 0, y));
}

QVariant CajaTabla::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged) {
        for (LineaRelacion *r : relaciones)
            r->pActualizar();
    }
    return QGraphicsRectItem::itemChange(change, value);
}

DiagramaRelaciones::DiagramaRelaciones(QObject *parent) : QGraphicsScene(parent)
{
}

QList<CajaTabla *> DiagramaRelaciones::cajas() const
{
    QList<CajaTabla *> l;
    const QList<QGraphicsItem *> todos = items(Qt::AscendingOrder);
    for (QGraphicsItem *i : todos) {
        if (auto *c = dynamic_cast<CajaTabla *>(i))
            l << c;
    }
    return l;
}

CajaTabla *DiagramaRelaciones::fAgregarCaja(const QString &tabla, const QStringList &lineas, const QStringList &campos,
                                            const QPointF &punto)
{
    auto *caja = new CajaTabla(tabla, lineas, campos);
    caja->setPos(punto);
    addItem(caja);
    const QList<CajaTabla *> otras = cajas();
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
            auto *linea = new LineaRelacion(caja, caja, k);
            addItem(linea);
            caja->relaciones.push_back(linea);
        }
    }
    return caja;
}

void DiagramaRelaciones::pQuitarCaja(CajaTabla *caja)
{
    for (LineaRelacion *r : std::vector<LineaRelacion *>(caja->relaciones)) {
        for (CajaTabla *c : {r->hija(), r->padre()}) {
            if (c != caja)
                std::erase(c->relaciones, r);
        }
        removeItem(r);
        delete r;
    }
    caja->relaciones.clear();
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
    std::map<int, qreal> y;
    std::map<int, qreal> anchoCapa;
    for (const CajaTabla *c : todas)
        anchoCapa[capa[c->tabla()]] = std::max(anchoCapa[capa[c->tabla()]], c->rect().width());
    std::map<int, qreal> x;
    qreal acumulado = 0;
    for (const auto &[n, ancho] : anchoCapa) {
        x[n] = acumulado;
        acumulado += ancho + 80;
    }
    for (CajaTabla *c : todas) {
        const int n = capa[c->tabla()];
        c->setPos(x[n], y[n]);
        y[n] += c->rect().height() + 30;
    }
}

int DiagramaRelaciones::relaciones() const
{
    int n = 0;
    const QList<QGraphicsItem *> todos = items();
    for (QGraphicsItem *i : todos)
        n += dynamic_cast<LineaRelacion *>(i) != nullptr;
    return n;
}

} // namespace schema
