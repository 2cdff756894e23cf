#pragma once

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QString>
#include <QStringList>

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

// The line of a relation from the child's first key column to the parent's, drawn again
// whenever either box moves.
class LineaRelacion : public QGraphicsLineItem {
public:
    LineaRelacion(CajaTabla *hija, CajaTabla *padre, LlaveForanea llave);
    void pActualizar();
    const LlaveForanea &llave() const { return m_llave; }
    CajaTabla *hija() const { return m_hija; }
    CajaTabla *padre() const { return m_padre; }

private:
    CajaTabla *m_hija;
    CajaTabla *m_padre;
    LlaveForanea m_llave;
};

// A table's box: its name on top and one line per column ("id |T int(11) - "), movable.
class CajaTabla : public QGraphicsRectItem {
public:
    CajaTabla(const QString &tabla, const QStringList &lineas, const QStringList &campos);
    const QString &tabla() const { return m_tabla; }
    const QStringList &lineas() const { return m_lineas; }
    // Where the row of `campo` meets the box's left or right edge, in scene coordinates.
    QPointF puntoDe(const QString &campo, bool derecha) const;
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
    // The tables `caja`'s keys reach (as child or parent) that have no box yet.
    QStringList fTablasRelacionadas(const CajaTabla *caja) const;
    // Lays the boxes out in layers: each parent left of its children.
    void pOrdenar();
    int relaciones() const;

private:
    std::vector<LlaveForanea> m_llaves;
};

// One column's line of a box: Field |T Type, then |D Default when it has one, then - Extra
// when the server gave one.
QString fLineaColumna(const QString &campo, const QString &tipo, const QString *defecto, const QString *extra);

} // namespace schema
