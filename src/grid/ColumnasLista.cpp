/*
 * Sets up the grids of the program's lists. pConfigurarColumnas hooks the data source so each
 * opened result set shows only the listed fields, under the list's titles. It also hooks the
 * grid's model so a new set of columns takes the list's order and widths. fNuevaGrillaLista builds
 * the read-only grid those lists use.
 */
#include "ColumnasLista.h"

#include "DataSetModel.h"
#include "tDBGrid7.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QHeaderView>

namespace grid {

// The first connection runs before the grid's own, so the grid sees the fields as the list
// wants them.
void pConfigurarColumnas(tDBGrid7 *g, db::DataSource *fuente, const QList<ColumnaLista> &columnas)
{
    // On every dataSetChanged, each field is made visible only if some entry names it. If two
    // entries name the same field, the last non-empty title is the one it keeps.
    QObject::connect(fuente, &db::DataSource::dataSetChanged, g, [fuente, columnas] {
        db::Query *q = fuente->dataSet();
        if (!q || !q->isActive())
            return;
        for (int i = 0; i < q->fieldCount(); ++i) {
            db::Field &f = q->field(i);
            bool mostrada = false;
            for (const ColumnaLista &c : columnas) {
                if (c.campo == f.fieldName()) {
                    mostrada = true;
                    if (!c.titulo.isEmpty())
                        f.setDisplayLabel(c.titulo);
                }
            }
            f.setVisible(mostrada);
        }
    });
    g->setDataSource(fuente);
    QObject::connect(g->dataSetModel(), &DataSetModel::columnsChanged, g, [g, columnas] {
        QHeaderView *titulos = g->horizontalHeader();
        const QStringList nombres = g->dataSetModel()->columnNames();
        int posicion = 0;
        for (const ColumnaLista &c : columnas) {
            const int logica = int(nombres.indexOf(c.campo));
            // A listed field that is not in the result is skipped and takes no position, so the
            // next listed field moves up.
            if (logica < 0)
                continue;
            // Example: the list is A,B and the model's names are X,B,A. A (logical 2) moves to
            // visual 0, then B (logical 1) moves to visual 1, and X ends up after them.
            if (titulos->visualIndex(logica) != posicion)
                titulos->moveSection(titulos->visualIndex(logica), posicion);
            if (c.ancho > 0)
                titulos->resizeSection(logica, c.ancho);
            ++posicion;
        }
    });
}

tDBGrid7 *fNuevaGrillaLista(const char *nombre, const QString &archivo, QWidget *parent, bool filtros)
{
    auto *g = new tDBGrid7(parent);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setReadOnly(true);
    g->setShowFooter(false);
    g->setShowFilter(filtros);
    g->setGuardaColumnasAutomatico(false);
    // With an empty file name no file is set, so the grid keeps no saved layout.
    if (!archivo.isEmpty())
        g->setNombreUnicoArchivo(archivo);
    return g;
}

} // namespace grid
