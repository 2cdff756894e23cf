#pragma once

#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QDeadlineTimer>
#include <QSet>
#include <QTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace schema {

class CajaTabla;

// A foreign key of the database: the child table and its columns, the parent and its.
struct LlaveForanea {
    QString nombre;
    QString tabla;
    QStringList columnas;
    QString referida;
    QStringList columnasReferidas;
};

// The line of a relation from the child's first key column to the parent's, routed around
// every other box (OrthogonalRouter) and routed again whenever a box moves onto it or one
// of its two boxes moves. Moves are routed together a moment later (a dragged box moves
// many times a second); asking for the route routes what is still waiting first.
class LineaRelacion : public QGraphicsPathItem {
public:
    LineaRelacion(CajaTabla *hija, CajaTabla *padre, LlaveForanea llave);
    // The points of the line, from the child's edge to the parent's.
    const QPolygonF &ruta() const;
    void setRuta(const QPolygonF &ruta);
    const LlaveForanea &llave() const { return m_llave; }
    CajaTabla *hija() const { return m_hija; }
    CajaTabla *padre() const { return m_padre; }

private:
    friend class DiagramaRelaciones;   // routes from the routes as they are, without waiting
    CajaTabla *m_hija;
    CajaTabla *m_padre;
    LlaveForanea m_llave;
    QPolygonF m_ruta;
};

// A table's box: its name on top and one line per column ("id |T int(11) - "), movable.
class CajaTabla : public QGraphicsRectItem {
public:
    CajaTabla(const QString &tabla, const QStringList &lineas, const QStringList &campos);
    const QString &tabla() const { return m_tabla; }
    const QStringList &lineas() const { return m_lineas; }
    // The height of `campo`'s row in scene coordinates (the caption's when the box has no
    // such column).
    qreal alturaDe(const QString &campo) const;
    std::vector<LineaRelacion *> relaciones;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QString m_tabla;
    QStringList m_lineas;
    QStringList m_campos;
};

// The diagram's scene: boxes and the relations between them.
class DiagramaRelaciones : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DiagramaRelaciones(QObject *parent = nullptr);

    // The database's foreign keys, read once before boxes are added.
    void setLlaves(std::vector<LlaveForanea> llaves) { m_llaves = std::move(llaves); }
    const std::vector<LlaveForanea> &llaves() const { return m_llaves; }

    // A new box at `punto`, joined to the boxes it has keys with. The same table twice gives
    // two boxes.
    CajaTabla *fAgregarCaja(const QString &tabla, const QStringList &lineas, const QStringList &campos,
                            const QPointF &punto);
    void pQuitarCaja(CajaTabla *caja);
    QList<CajaTabla *> cajas() const;
    QList<LineaRelacion *> lineas() const;
    // The tables `caja`'s keys reach (as child or parent) that have no box yet.
    QStringList fTablasRelacionadas(const CajaTabla *caja) const;
    // Lays the boxes out in layers: each parent left of its children, each layer ordered
    // to keep related boxes level; then routes every line again.
    void pOrdenar();
    int relaciones() const;

    // Routes every line again, around the boxes where they are now.
    void pRutearTodas();
    // Runs `cambios` (boxes added or moved together); every line is routed once, afterwards.
    void pEnLote(const std::function<void()> &cambios);
    // After `caja` moved or appeared: its own lines, and the lines it now covers, are routed
    // with the other moves of the next moment.
    void pCajaMovida(CajaTabla *caja);
    // Routes now what moves left waiting.
    void pRutearPendientes();

    // The image of the diagram without what only the screen shows (the selection): as PNG,
    // or as SVG when `archivo` ends in ".svg". Throws db::DbError when it cannot be written.
    void pExportar(const QString &archivo);

private:
    // Routes `lineas` in order until `plazo` expires (at least one); how many it routed.
    qsizetype fRutear(const QList<LineaRelacion *> &lineas, QDeadlineTimer plazo = QDeadlineTimer::Forever);
    void pRutearHasta(QDeadlineTimer plazo);

    void pProgramar(int ms);

    std::vector<LlaveForanea> m_llaves;
    bool m_enLote = false;   // boxes moved together: routed once at the end
    QSet<CajaTabla *> m_movidas;   // moved since the last routing
    QList<LineaRelacion *> m_lineasPendientes;   // found by moves, not routed yet
    bool m_todasPendientes = false;
    QTimer m_rutear;
};

// One column's line of a box: Field |T Type, then |D Default when it has one, then - Extra
// when the server gave one.
QString fLineaColumna(const QString &campo, const QString &tipo, const QString *defecto, const QString *extra);

} // namespace schema
