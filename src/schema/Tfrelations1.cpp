/*
 * VistaDiagrama accepts every drag, passes a drop's scene position to alSoltarTabla, and zooms
 * with Ctrl plus the wheel. Tfrelations1 sets that callback so that a box is added only when the
 * main window's selected object is a table. Before any box is added, pLeerLlaves reads the whole
 * database's foreign keys once from information_schema into the scene. Each box's lines are built
 * from SHOW COLUMNS rows, one table at a time or several in one worker call. The toolbar adds the
 * tables related to the chosen boxes, lays the diagram out and exports it as PNG or SVG.
 */
#include "Tfrelations1.h"

#include "forms/Td.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/SharedOperations.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <map>

namespace schema {

// Drags are accepted without looking at their MIME data; which table to add is taken from
// datos.stablasel when the drop happens.
void VistaDiagrama::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void VistaDiagrama::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void VistaDiagrama::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // With no callback set, the drop is accepted but adds nothing.
    if (alSoltarTabla)
        alSoltarTabla(mapToScene(event->position().toPoint()));
}

void VistaDiagrama::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each wheel event scales by 1.15 or by 1/1.15; two steps in give 1.15 × 1.15 ≈ 1.32. A
        // zero vertical delta falls to the zoom-out branch.
        const qreal f = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        scale(f, f);
        event->accept();
        return;
    }
    // Without Ctrl, the wheel scrolls as usual.
    QGraphicsView::wheelEvent(event);
}

Tfrelations1::Tfrelations1(Td &datos, QWidget *parent) : Tamdi(datos, parent)
{
    setWindowTitle(QStringLiteral("Relaciones"));
    escena = new DiagramaRelaciones(this);
    vista = new VistaDiagrama(escena, this);
    vista->setObjectName(QStringLiteral("PaintBox1"));
    vista->setAcceptDrops(true);
    vista->setRenderHint(QPainter::Antialiasing);
    vista->setDragMode(QGraphicsView::RubberBandDrag);
    // Only a drag that started on the main window's table list makes a box.
    vista->alSoltarTabla = [this](const QPointF &punto) {
        Td &datos = this->datos();
        // The main window's selection must be of kind "tabla" and carry a name; anything else
        // dropped is ignored.
        if (datos.sobjeto != QLatin1String("tabla") || datos.stablasel.isEmpty())
            return;
        db::pEjecutarSeguro([&] { fAgregarTabla(datos.stablasel, punto); });
    };

    barra = new QToolBar(this);
    acRelacionadas = barra->addAction(QStringLiteral("Agregar tablas relacionadas"));
    acOrdenar = barra->addAction(QStringLiteral("Ordenar"));
    acExportar = barra->addAction(QStringLiteral("Exportar imagen"));
    acRelacionadas->setObjectName(QStringLiteral("acRelacionadas"));
    acOrdenar->setObjectName(QStringLiteral("acOrdenar"));
    acExportar->setObjectName(QStringLiteral("acExportar"));
    connect(acRelacionadas, &QAction::triggered, this, [this] { db::pEjecutarSeguro([this] { pAgregarRelacionadas(); }); });
    connect(acOrdenar, &QAction::triggered, this, [this] {
        escena->pOrdenar();
        // The laid-out diagram from its top-left corner.
        escena->setSceneRect(escena->itemsBoundingRect().adjusted(-20, -20, 20, 20));
        vista->ensureVisible(escena->itemsBoundingRect().topLeft().x(), escena->itemsBoundingRect().topLeft().y(), 1, 1);
    });
    connect(acExportar, &QAction::triggered, this, [this] {
        const QString png = QStringLiteral("Imagen PNG (*.png)");
        const QString svg = QStringLiteral("Imagen SVG (*.svg)");
        QString filtro;
        // filtro receives the filter the user chose, which decides the extension added below.
        QString archivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar imagen"), QString(),
                                                       png + QStringLiteral(";;") + svg, &filtro);
        if (archivo.isEmpty())
            return;
        // A name typed without its extension takes the one of the kind chosen.
        if (QFileInfo(archivo).suffix().isEmpty())
            archivo += filtro == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
        db::pEjecutarSeguro([&] { pExportarImagen(archivo); });
    });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(barra);
    l->addWidget(vista, 1);
}

void Tfrelations1::pLeerLlaves()
{
    // The keys are read only once per window: the flag is set at the end of this method and
    // nothing here resets it.
    if (m_llavesLeidas)
        return;
    const QString base = datos().cx.database();
    const auto filas = dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
        // Rows are ordered by table, constraint and ORDINAL_POSITION, so each composite key's
        // columns are appended in key order.
        return db::fFilas(c,
                          QStringLiteral("SELECT CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME, REFERENCED_TABLE_NAME, "
                                         "REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE WHERE "
                                         "TABLE_SCHEMA = ")
                              + db::fLiteralCadena(base)
                              + QStringLiteral(" AND REFERENCED_TABLE_NAME IS NOT NULL ORDER BY TABLE_NAME, "
                                               "CONSTRAINT_NAME, ORDINAL_POSITION"),
                          {QStringLiteral("CONSTRAINT_NAME"), QStringLiteral("TABLE_NAME"), QStringLiteral("COLUMN_NAME"),
                           QStringLiteral("REFERENCED_TABLE_NAME"), QStringLiteral("REFERENCED_COLUMN_NAME")});
    });
    // A composite key is one relation.
    std::map<std::pair<QString, QString>, LlaveForanea> llaves;
    for (const QStringList &f : filas) {
        // Keyed by (table, constraint). For example, two rows for FK_x on table a, with columns c1
        // and c2, merge into one relation whose columnas are [c1, c2].
        LlaveForanea &k = llaves[{f.at(1), f.at(0)}];
        k.nombre = f.at(0);
        k.tabla = f.at(1);
        k.referida = f.at(3);
        k.columnas << f.at(2);
        k.columnasReferidas << f.at(4);
    }
    std::vector<LlaveForanea> lista;
    // std::map iterates by table, then constraint name, so the list keeps that order.
    for (auto &[clave, k] : llaves)
        lista.push_back(std::move(k));
    escena->setLlaves(std::move(lista));
    m_llavesLeidas = true;
}

CajaTabla *Tfrelations1::fAgregarTabla(const QString &tabla, const QPointF &punto)
{
    pLeerLlaves();
    // Reuses the shared datos.qestruc, replacing whatever it held before.
    db::Query &q = datos().qestruc;
    q.close();
    q.setSql(QStringLiteral("show columns from ") + db::fNombreSQL(tabla));
    dialogs::pAbrirConEspera(q, dialogs::fTextoEspera());
    QStringList lineas;
    QStringList campos;
    for (q.first(); !q.eof(); q.next()) {
        const db::Field &defecto = q.fieldByName(QStringLiteral("Default"));
        const db::Field &extra = q.fieldByName(QStringLiteral("Extra"));
        const QString valorDefecto = defecto.asString();
        const QString valorExtra = extra.asString();
        const QString campo = q.fieldByName(QStringLiteral("Field")).asString();
        campos << campo;
        lineas << fLineaColumna(campo, q.fieldByName(QStringLiteral("Type")).asString(),
                                defecto.isNull() ? nullptr : &valorDefecto, extra.isNull() ? nullptr : &valorExtra);
    }
    return escena->fAgregarCaja(tabla, lineas, campos, punto);
}

QList<CajaTabla *> Tfrelations1::fAgregarTablas(const QStringList &tablas, QPointF punto)
{
    pLeerLlaves();
    // One worker call reads every table. The outer vector's index i matches tablas.at(i), which
    // the loop below relies on.
    const auto columnas = dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
        std::vector<std::vector<QStringList>> todas;
        for (const QString &t : tablas)
            todas.push_back(db::fFilas(c, QStringLiteral("show columns from ") + db::fNombreSQL(t),
                                       {QStringLiteral("Field"), QStringLiteral("Type"), QStringLiteral("Default"),
                                        QStringLiteral("Extra")}));
        return todas;
    });
    QList<CajaTabla *> cajas;
    escena->pEnLote([&] {
        for (size_t i = 0; i < columnas.size(); ++i) {
            QStringList lineas;
            QStringList campos;
            for (const QStringList &f : columnas[i]) {
                campos << f.at(0);
                // A null string is passed as nullptr, the same way as in fAgregarTabla.
                lineas << fLineaColumna(f.at(0), f.at(1), f.at(2).isNull() ? nullptr : &f.at(2),
                                        f.at(3).isNull() ? nullptr : &f.at(3));
            }
            CajaTabla *caja = escena->fAgregarCaja(tablas.at(qsizetype(i)), lineas, campos, punto);
            // Each next box starts 30 pixels below the previous one; a box at y 0 that is 120 high
            // puts the next one at y 150.
            punto.ry() += caja->rect().height() + 30;
            cajas << caja;
        }
    });
    return cajas;
}

void Tfrelations1::pAgregarRelacionadas()
{
    QList<CajaTabla *> elegidas;
    const QList<QGraphicsItem *> seleccion = escena->selectedItems();
    for (QGraphicsItem *i : seleccion) {
        if (auto *c = dynamic_cast<CajaTabla *>(i))
            elegidas << c;
    }
    // With no box selected, every box on the diagram is used.
    if (elegidas.isEmpty())
        elegidas = escena->cajas();
    QStringList otras;
    for (CajaTabla *c : std::as_const(elegidas)) {
        const QStringList deEsta = escena->fTablasRelacionadas(c);
        for (const QString &t : deEsta) {
            // Names are kept once each, in the order they are first met.
            if (!otras.contains(t))
                otras << t;
        }
    }
    // The new boxes start 60 pixels to the right of the diagram's top-right corner.
    fAgregarTablas(otras, escena->itemsBoundingRect().topRight() + QPointF(60, 0));
}

void Tfrelations1::pExportarImagen(const QString &archivo)
{
    escena->pExportar(archivo);
}

} // namespace schema
