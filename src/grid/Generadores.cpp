/*
 * Builds clipboard texts from a query's rows. The grid overloads turn the grid into a column list
 * in the order the user sees it and hand it, with the grid's dataset, to the query overloads.
 * Those ask for any names first, then open a MarcoGenerador frame, walk the rows through the
 * sqlgen text builders and put the result on the clipboard. The frame is a local object, so when a
 * builder throws, its destructor still re-enables the controls and closes the wait form. The
 * clipboard is written only after the text is complete.
 */
#include "dialogs/WaitCursor.h"
#include "Generadores.h"

#include "TcustomDBGrid7.h"

#include "dialogs/FrmWait.h"
#include "dialogs/TextPrompt.h"
#include "dialogs/TextoEspera.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QClipboard>
#include <QGuiApplication>

namespace grid {

namespace {

const QString CaptionCopiar = QStringLiteral("Copiar al portapapeles");

// The frame every generator runs in: hourglass, optionally the wait form, and the
// dataset's controls disabled; all undone when the frame ends, whether or not the work
// succeeded.
class MarcoGenerador {
public:
    // The wait form opens before the controls are disabled, and the destructor undoes the two in
    // reverse order.
    MarcoGenerador(db::Query &query, bool espera) : m_query(query), m_espera(espera)
    {
        if (m_espera)
            dialogs::pMostrarEspera(dialogs::fTextoEspera());
        m_query.disableControls();
    }
    ~MarcoGenerador()
    {
        m_query.enableControls();
        if (m_espera)
            dialogs::pCerrarEspera();
    }
    // A copy would run the destructor twice, enabling the controls and closing the wait form a
    // second time.
    MarcoGenerador(const MarcoGenerador &) = delete;
    MarcoGenerador &operator=(const MarcoGenerador &) = delete;

private:
    // Declared first, so the hourglass is up before the constructor body runs and stays until the
    // destructor body has finished.
    dialogs::CursorDeEspera m_cursor;
    db::Query &m_query;
    bool m_espera;
};

void pAlPortapapeles(const QString &texto)
{
    QGuiApplication::clipboard()->setText(texto);
}

} // namespace

// One entry per position i: the field's index in the dataset, or -1 when the column has no field;
// the header title, read through the logical column because header data is keyed by model section;
// and whether the column is shown. Without a model every title is empty.
sqlgen::ColumnasGrid fColumnasDeGrid(const TcustomDBGrid7 &grid)
{
    sqlgen::ColumnasGrid columnas;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const db::Field *campo = grid.ColumnField(i);
        const QString titulo =
            grid.model() ? grid.model()->headerData(grid.columnaLogica(i), Qt::Horizontal).toString()
                         : QString();
        columnas.append({campo ? campo->index() : -1, titulo, grid.ColumnVisible(i)});
    }
    return columnas;
}

void pCopiarParaExcel(TcustomDBGrid7 *grid)
{
    if (grid && grid->DataSet())
        pCopiarParaExcel(*grid->DataSet(), fColumnasDeGrid(*grid));
}

void pCopiarColumnaComoLista(TcustomDBGrid7 *grid, const QString &campo)
{
    if (grid && grid->DataSet())
        pCopiarColumnaComoLista(*grid->DataSet(), fColumnasDeGrid(*grid), campo);
}

void pCopiarUpdates(TcustomDBGrid7 *grid)
{
    if (grid && grid->DataSet())
        pCopiarUpdates(*grid->DataSet(), fColumnasDeGrid(*grid));
}

// Unlike the other three, this passes the dataset pointer even when it is null; the query overload
// then returns without doing anything.
void pCopiarInserts(TcustomDBGrid7 *grid)
{
    if (grid)
        pCopiarInserts(grid->DataSet(), fColumnasDeGrid(*grid));
}

void pCopiarParaExcel(db::Query &query, const sqlgen::ColumnasGrid &columnas)
{
    MarcoGenerador marco(query, false);
    // Moving first also posts an edit in progress, as walking the rows would.
    query.first();
    const QString texto = sqlgen::fTextoParaExcel(query, columnas);
    query.first();
    pAlPortapapeles(texto);
}

void pCopiarColumnaComoLista(db::Query &query, const sqlgen::ColumnasGrid &columnas,
                             const QString &campo)
{
    MarcoGenerador marco(query, true);
    query.first();
    const QString texto = sqlgen::fTextoColumnaComoLista(query, columnas, campo);
    query.first();
    pAlPortapapeles(texto);
}

void pCopiarUpdates(db::Query &query, const sqlgen::ColumnasGrid &columnas)
{
    // Both questions come before the frame, so cancelling either one returns with nothing disabled
    // and no wait form shown.
    QString tabla = sqlgen::fTablaDelResultado(query);
    if (!dialogs::fPedirTexto(CaptionCopiar, QStringLiteral("Ingrese el nombre de la tabla"), tabla))
        return;
    QString clave;
    if (!dialogs::fPedirTexto(CaptionCopiar, QStringLiteral("Ingrese el campo clave"), clave))
        return;
    MarcoGenerador marco(query, true);
    query.first();
    const QString texto = sqlgen::fTextoUpdates(query, columnas, tabla, clave);
    query.first();
    pAlPortapapeles(texto);
}

void pCopiarInserts(db::Query *query, const sqlgen::ColumnasGrid &columnas)
{
    // Without open rows there is nothing to insert, so no question is asked.
    if (!query || !query->isActive() || query->isEmpty())
        return;
    QString tabla = sqlgen::fTablaDelResultado(*query);
    // Cancelling or clearing the table name ends here, before the frame opens.
    if (!dialogs::fPedirTexto(CaptionCopiar, QStringLiteral("Ingrese el nombre de la tabla"), tabla)
        || tabla.isEmpty())
        return;
    MarcoGenerador marco(*query, true);
    // The record number is saved before first() moves the cursor, so setRecNo can put it back
    // after the walk.
    const int registro = query->recNo();
    query->first();
    const QString texto = sqlgen::fTextoInserts(*query, columnas, tabla);
    // The user stays on the row they were on.
    query->setRecNo(registro);
    pAlPortapapeles(texto);
}

} // namespace grid
