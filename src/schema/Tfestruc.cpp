/*
 * Shows an MDI window of four read-only grids: the table list on the left, fed by the shared
 * datos.dstablas, and the columns, triggers and indexes stacked on the right. Whenever the shared
 * list's current row changes, pMostrarTabla rebuilds three SHOW statements for the current
 * TABLE_NAME and opens them together. The triggers go into the window's own qtrigs, while the
 * columns and indexes reuse the shared datos.campos and datos.indices. Each time qtrigs gets a new
 * data set, the handler hides every field not named in a fixed list.
 */
#include "Tfestruc.h"

#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include "db/ErrorDisplay.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/PanelTitulado.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace schema {

namespace {

using dialogs::fConTitulo;

// A read-only grid with no footer, given an object name so it can be found by name.
grid::tDBGrid7 *fGrilla(const char *nombre, QWidget *parent)
{
    auto *g = new grid::tDBGrid7(parent);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setReadOnly(true);
    g->setShowFooter(false);
    return g;
}

// Sets every header section to 80 pixels; run after each reload because the sections follow the
// new result set's fields.
void pAnchos(grid::tDBGrid7 *g)
{
    for (int i = 0; i < g->horizontalHeader()->count(); ++i)
        g->horizontalHeader()->resizeSection(i, 80);
}

} // namespace

Tfestruc::Tfestruc(Td &datos, QWidget *parent) : Tamdi(datos, parent), qtrigs(&datos.cx), dsqtrigs(&qtrigs)
{
    setWindowTitle(QStringLiteral("Estructura"));
    auto *division = new QSplitter(Qt::Horizontal, this);
    gtablas = fGrilla("gtablas", division);
    gcols = fGrilla("gcols", division);
    gtrigs = fGrilla("gtrigs", division);
    gindex = fGrilla("gindex", division);
    // Only the column and trigger grids allow selecting several rows.
    for (grid::tDBGrid7 *g : {gcols, gtrigs})
        g->setOptions(g->Options() | grid::tDBGrid7::dgMultiSelect);
    gtablas->setDataSource(&datos.dstablas);
    gcols->setDataSource(&datos.dscampos);
    gtrigs->setDataSource(&dsqtrigs);
    gindex->setDataSource(&datos.dsindices);

    division->addWidget(fConTitulo(QStringLiteral("TABLAS"), gtablas, division));
    auto *derecha = new QSplitter(Qt::Vertical, division);
    derecha->addWidget(fConTitulo(QStringLiteral("COLUMNAS"), gcols, derecha));
    derecha->addWidget(fConTitulo(QStringLiteral("TRIGGERS"), gtrigs, derecha));
    derecha->addWidget(fConTitulo(QStringLiteral("ÍNDICES"), gindex, derecha));
    division->addWidget(derecha);
    // Index 1 is the right-hand splitter, so extra width goes to the detail grids rather than the
    // table list.
    division->setStretchFactor(1, 1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(division);

    const QStringList columnasTrigger = {QStringLiteral("Trigger"), QStringLiteral("Event"),   QStringLiteral("Table"),
                                         QStringLiteral("Statement"), QStringLiteral("Timing"), QStringLiteral("Created"),
                                         QStringLiteral("sql_mode"), QStringLiteral("Definer")};
    connect(&dsqtrigs, &db::DataSource::dataSetChanged, this, [this, columnasTrigger] {
        // Between close and reopen the query has no fields to hide.
        if (!qtrigs.isActive())
            return;
        // The names are compared exactly, so a field is shown only if its name matches one in
        // columnasTrigger with the same case.
        for (int i = 0; i < qtrigs.fieldCount(); ++i)
            qtrigs.field(i).setVisible(columnasTrigger.contains(qtrigs.field(i).fieldName()));
    });
    // Every new table picked, here or in the main window.
    connect(&datos.dstablas, &db::DataSource::currentChanged, this,
            [this] { db::pEjecutarSeguro([this] { pMostrarTabla(); }); });
    // Loads the table already current when the window opens, without waiting for a change.
    db::pEjecutarSeguro([this] { pMostrarTabla(); });
}

Tfestruc::~Tfestruc() = default;

void Tfestruc::pMostrarTabla()
{
    Td &datos = this->datos();
    // With no open list or no current row, the grids keep whatever they last showed.
    if (!datos.tablas.isActive() || datos.tablas.currentRow() < 0)
        return;
    const QString tabla = datos.tablas.fieldByName(QStringLiteral("TABLE_NAME")).asString();
    // Each query is closed before its SQL is replaced. The table is quoted as an identifier for
    // SHOW COLUMNS and SHOW INDEX, but as a string literal for the trigger filter on the
    // backtick-quoted `Table` column.
    datos.campos.close();
    datos.campos.setSql(QStringLiteral("show columns from ") + db::fNombreSQL(tabla));
    qtrigs.close();
    qtrigs.setSql(QStringLiteral("show triggers where `Table` = ") + db::fLiteralCadena(tabla));
    datos.indices.close();
    datos.indices.setSql(QStringLiteral("show index from ") + db::fNombreSQL(tabla));
    // All three queries open in one call under a single wait text.
    dialogs::pAbrirConEspera({&datos.campos, &qtrigs, &datos.indices}, dialogs::fTextoEspera());
    for (grid::tDBGrid7 *g : {gcols, gtrigs, gindex})
        pAnchos(g);
}

} // namespace schema
