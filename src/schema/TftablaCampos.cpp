// The table window's column actions: the column dialog, drop, moves, AUTO_INCREMENT, the
// order of the list, and the texts it copies.
#include "DefinicionColumna.h"
#include "SentenciasColumna.h"
#include "Tfcrearcolumna.h"
#include "Tftabla.h"

#include "editor/TfQuery.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include "db/SqlNames.h"
#include "dialogs/InputHelper.h"
#include "dialogs/ModalResult.h"
#include "dialogs/MsgST.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"
#include "dialogs/TextoEspera.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>

#include <set>

namespace schema {

namespace {

// The field of each structure row that holds the column's name, as read through fValor.
const QString kNombre = QStringLiteral("COLUMN_NAME");

// The rows selected in the grid in row order, or its current row when none is.
std::vector<int> fFilasSeleccionadas(const grid::tDBGrid7 *g, const db::Query &q)
{
    // selectedIndexes gives one index per selected cell. The set keeps each row once and in
    // ascending order, so cells (2,0), (2,1) and (0,3) become rows {0, 2}.
    std::set<int> filas;
    if (const QItemSelectionModel *seleccion = g->selectionModel()) {
        const QModelIndexList indices = seleccion->selectedIndexes();
        for (const QModelIndex &i : indices)
            filas.insert(i.row());
    }
    // The current row is used only when no cell is selected, and only while the query is open and
    // positioned.
    if (filas.empty() && q.isActive() && q.currentRow() >= 0)
        filas.insert(q.currentRow());
    std::vector<int> v;
    // A row index at or past the query's row count is dropped, so every returned row can be read
    // from q.
    for (const int f : filas) {
        if (f < q.rowCount())
            v.push_back(f);
    }
    return v;
}

// A whole number, written with digits only.
bool fEsEntero(const QString &texto)
{
    // An empty text is refused, and so is any sign, space, decimal point or non-ASCII digit. Only
    // '0' to '9' pass.
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

// The names follow the row order of fFilasSeleccionadas. Selected rows {3, 1} give the names of
// row 1, then row 3.
QStringList Tftabla::fCamposSeleccionados() const
{
    QStringList nombres;
    for (const int fila : fFilasSeleccionadas(g11, qestruc))
        nombres << fValor(qestruc, fila, kNombre);
    return nombres;
}

// The dialog is prepared afresh on each pass. The structure is reloaded after every run, accepted
// or not, before the result is checked; the catalog is notified only for an accepted run, and any
// other result ends the loop.
void Tftabla::pCrearCampo()
{
    Tfcrearcolumna *dialogo = fDialogoColumna();
    // "Aceptar" added a column: the dialog comes again for the next one.
    for (;;) {
        dialogo->pPrepararAlta(stabla);
        const int resultado = dialogo->exec();
        pRecargar(QString());
        if (resultado != QDialog::Accepted)
            return;
        datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Modificado, stabla, {}});
    }
}

// The definition is read from the current record before the dialog opens. The reload is given the
// name the column had before the dialog.
void Tftabla::pModificarCampo()
{
    if (!qestruc.isActive() || qestruc.currentRow() < 0)
        return;
    const DefinicionColumna actual = DefinicionColumna::fDeRegistro(qestruc);
    Tfcrearcolumna *dialogo = fDialogoColumna();
    dialogo->pPrepararCambio(stabla, actual);
    const int resultado = dialogo->exec();
    pRecargar(actual.nombre);
    if (resultado == QDialog::Accepted)
        datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Modificado, stabla, {}});
}

// No name means no current column, so nothing is asked. The drop runs only when the confirmation
// returns Ok.
void Tftabla::pEliminarCampo()
{
    const QString nombre = fCampoActual();
    if (nombre.isEmpty())
        return;
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que va a ELIMINAR el campo \"") + nombre
                                 + QStringLiteral("\".  Será imposible recuperar la información que tenga ingresada..."),
                             dialogs::mbOkCancel | dialogs::mbIconQuestion)
        != dialogs::mrOk)
        return;
    fEjecutar(QStringLiteral("alter table ") + db::fNombreSQL(stabla) + QStringLiteral(" drop column ")
              + db::fNombreSQL(nombre));
}

// The table name is copied into a local before the lambda captures it by reference. The server
// read then runs through fEjecutarConEspera under a wait message.
DefinicionColumna Tftabla::fColumnaConDatos(const DefinicionColumna &columna)
{
    // A ROW START or ROW END column is refused by the builder before anything is read.
    if (!fMotivoSinCambio(columna).isEmpty())
        return columna;
    const QString tabla = stabla;
    return dialogs::fEjecutarConEspera(datos().cx, QStringLiteral("Espere por favor"), [&tabla, &columna](db::Connection &c) {
        return fLeerDatosTabla(c, tabla, columna);
    });
}

// fDeRegistro reads the current record, so the query is first moved to the row being moved.
// setRecNo takes fila + 1, the same one-based step used when the current row is put back in
// pCrearAlterTableSel.
void Tftabla::pMoverCampo(int fila, const QString &ancla)
{
    if (fila != qestruc.currentRow())
        qestruc.setRecNo(fila + 1);
    const DefinicionColumna columna = fColumnaConDatos(DefinicionColumna::fDeRegistro(qestruc));
    fEjecutar(fSentenciaMoverColumna(stabla, columna, ancla), columna.nombre);
}

void Tftabla::pSubir()
{
    const int fila = qestruc.isActive() ? qestruc.currentRow() : -1;
    // Row 0 cannot go up. For fila 3 the anchor is row 1's name, so the column lands just after
    // row 1, in position 2, and swaps with the column that was there.
    if (fila <= 0)
        return;
    // The second row goes first; a lower one after the column two rows above it.
    pMoverCampo(fila, fila == 1 ? QString() : fValor(qestruc, fila - 2, kNombre));
}

void Tftabla::pBajar()
{
    const int fila = qestruc.isActive() ? qestruc.currentRow() : -1;
    // The last row cannot go down. For fila 2 of 5 rows the anchor is row 3, so the column moves
    // after its lower neighbour and the two trade places.
    if (fila < 0 || fila >= qestruc.rowCount() - 1)
        return;
    pMoverCampo(fila, fValor(qestruc, fila + 1, kNombre));
}

void Tftabla::pEstablecerAutoIncremento()
{
    // Nothing happens without an open query positioned on a row.
    if (!qestruc.isActive() || qestruc.currentRow() < 0)
        return;
    const DefinicionColumna columna = fColumnaConDatos(DefinicionColumna::fDeRegistro(qestruc));
    fEjecutar(fSentenciaAutoIncremento(stabla, columna), columna.nombre);
}

void Tftabla::pResetearAutoIncremento()
{
    // The box starts at "0", and the check below turns that value back.
    QString valor = QStringLiteral("0");
    if (!dialogs::inputQuery(QStringLiteral("Reiniciar Autonumérico"),
                             QStringLiteral("Ingrese el nuevo valor para el AUTONUMERICO"), valor))
        return;
    valor = valor.trimmed();
    // The value is written into the statement as it is: only a whole number may go there.
    if (!fEsEntero(valor)) {
        dialogs::fMsgSistema(QStringLiteral("El nuevo valor del AUTONUMERICO debe ser un número entero (solo "
                                            "dígitos): \"")
                                 + valor + QStringLiteral("\""),
                             dialogs::mbOk | dialogs::mbIconError);
        return;
    }
    // A digits-only text too large for qulonglong fails to convert and yields 0, so it is dropped
    // like a typed zero.
    const qulonglong numero = valor.toULongLong();
    // A zero, including the untouched default, ends the action silently.
    if (numero == 0)
        return;
    // The statement gets the parsed number, not the typed text, so "007" is written as 7.
    fEjecutar(QStringLiteral(" ALTER TABLE ") + db::fNombreSQL(stabla) + QStringLiteral(" AUTO_INCREMENT =  ")
              + QString::number(numero));
}

void Tftabla::pCopiarCampos()
{
    if (!qestruc.isActive())
        return;
    QString texto;
    // Every quoted name is followed by ", ", the last one too: columns a and b give "a, b, " (each
    // name as fNombreSQL writes it).
    for (int fila = 0; fila < qestruc.rowCount(); ++fila)
        texto += db::fNombreSQL(fValor(qestruc, fila, kNombre)) + QStringLiteral(", ");
    qestruc.first();
    QApplication::clipboard()->setText(texto);
}

void Tftabla::pCrearAlterTableSel()
{
    const std::vector<int> filas = fFilasSeleccionadas(g11, qestruc);
    if (filas.empty())
        return;
    // Each column restated whole, read from its own record.
    const int actual = qestruc.currentRow();
    QStringList lineas;
    qestruc.disableControls();
    for (const int fila : filas) {
        qestruc.setRecNo(fila + 1);
        const DefinicionColumna c = DefinicionColumna::fDeRegistro(qestruc);
        lineas << QStringLiteral("ALTER TABLE ") + db::fNombreSQL(stabla) + QStringLiteral(" ADD COLUMN ")
                      + db::fNombreSQL(c.nombre) + QLatin1Char(' ') + c.fDefinicion() + QLatin1Char(';');
    }
    qestruc.setRecNo(actual + 1);
    qestruc.enableControls();
    // The statements are joined with CRLF, then both copied to the clipboard and shown in a
    // message.
    const QString texto = lineas.join(QStringLiteral("\r\n"));
    QApplication::clipboard()->setText(texto);
    dialogs::fMsgExito(texto);
}

void Tftabla::pCargarSQL()
{
    editor::pAbrirQuery(datos(), QStringLiteral("SELECT * FROM \n") + db::fNombreSQL(stabla));
}

void Tftabla::pOrdenarPor(const QString &campo)
{
    // Ascending first; the same title again turns it round.
    const QString direccion = qestruc.sql().endsWith(QLatin1String(" ASC")) ? QStringLiteral("DESC")
                                                                            : QStringLiteral("ASC");
    // The column under the cursor is remembered, so the reopened list can go back to it.
    const QString volverA = fCampoActual();
    qestruc.close();
    // The ORDER BY is appended to fTextoSQL(), not to the previous text, so sorts never pile up.
    // Both parameters are set again after the new text.
    qestruc.setSql(fTextoSQL() + QStringLiteral("\nORDER BY ") + campo + QLatin1Char(' ') + direccion);
    qestruc.setParam(QStringLiteral("tabla"), stabla);
    qestruc.setParam(QStringLiteral("db"), datos().cx.database());
    dialogs::pAbrirConEspera(qestruc, dialogs::fTextoEspera());
    pIrACampo(volverA);
}

} // namespace schema
