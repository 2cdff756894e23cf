// The table window's keys: indexes, the primary key, foreign keys and constraints, and the
// trigger list's editor.
#include "Tfcrearfk.h"
#include "Tftabla.h"

#include "editor/RecoveryFactories.h"
#include "editor/TaMdiEdicion.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include "db/SqlNames.h"
#include "dialogs/FrmMsgLista.h"
#include "dialogs/ModalResult.h"
#include "dialogs/SystemMessage.h"
#include "dialogs/TextConfirmation.h"

#include <QItemSelectionModel>
#include <QRandomGenerator>

#include <set>

namespace schema {

namespace {

// Index names are compared without regard to case by the server.
bool fContiene(const QStringList &nombres, const QString &nombre)
{
    return nombres.contains(nombre, Qt::CaseInsensitive);
}

} // namespace

// tipo 0 is a plain index, 1 a UNIQUE index, 2 the primary key, which gets no name. Index names
// are built from the raw table and column names and quoted only when written.
QString Tftabla::fSentenciaIndice(int tipo, const QStringList &columnas, int numero) const
{
    QStringList nombres;
    for (const QString &c : columnas)
        nombres << db::fNombreSQL(c);
    const QString lista = nombres.join(QStringLiteral(", "));
    const QString tabla = db::fNombreSQL(stabla);
    if (tipo == 2)
        return QStringLiteral("alter table ") + tabla + QStringLiteral(" add primary key(") + lista + QLatin1Char(')');

    // For table t, one column id gives "Idx_t_id". Several columns give "Idx_t_varios_<numero>".
    const QString base = columnas.size() > 1
                             ? QStringLiteral("Idx_") + stabla + QStringLiteral("_varios_") + QString::number(numero)
                             : QStringLiteral("Idx_") + stabla + QLatin1Char('_') + columnas.value(0);
    // A name the table already has takes the next free suffix rather than failing.
    QStringList existentes;
    // Each index row contributes its Key_name, and repeats do no harm. With no open index query
    // the list stays empty and the base name is used.
    for (int fila = 0; qindex.isActive() && fila < qindex.rowCount(); ++fila)
        existentes << fValor(qindex, fila, QStringLiteral("Key_name"));
    QString indice = base;
    // If Idx_t_id and Idx_t_id_1 already exist, the loop tries _1 and then settles on Idx_t_id_2.
    // The comparison ignores case.
    for (int n = 1; fContiene(existentes, indice); ++n)
        indice = base + QLatin1Char('_') + QString::number(n);

    const QString clase = tipo == 1 ? QStringLiteral(" UNIQUE ") : QString();
    return QStringLiteral("CREATE ") + clase + QStringLiteral(" INDEX ") + db::fNombreSQL(indice) + QStringLiteral(" ON ")
         + tabla + QLatin1Char('(') + lista + QLatin1Char(')');
}

void Tftabla::pCrearIndice()
{
    const QStringList columnas = fCamposSeleccionados();
    // Without a selected or current column there is nothing to index.
    if (columnas.isEmpty())
        return;
    int tipo = 0;
    // The option's position is the tipo fSentenciaIndice expects: NORMAL 0, UNICO 1, LLAVE
    // PRIMARIA 2. A cancelled or negative choice does nothing.
    if (!dialogs::fElegirOpcion(QStringLiteral("Tipo de indice"), QStringLiteral("Seleccione por favor "),
                                {QStringLiteral("NORMAL"), QStringLiteral("UNICO"), QStringLiteral("LLAVE PRIMARIA")},
                                tipo)
        || tipo < 0)
        return;
    // bounded(1000, 9999) returns a value from 1000 to 9998. It only reaches the name of an index
    // over several columns.
    const QString sql = fSentenciaIndice(tipo, columnas, QRandomGenerator::global()->bounded(1000, 9999));
    // The user sees the exact statement and must accept it before it runs.
    if (dialogs::fConfirmarTexto(sql, QString()) != dialogs::mrOk)
        return;
    fEjecutar(sql);
}

void Tftabla::pEliminarIndice()
{
    if (!qindex.isActive() || qindex.isEmpty())
        return;
    std::set<int> filas;
    if (const QItemSelectionModel *seleccion = G12->selectionModel()) {
        const QModelIndexList indices = seleccion->selectedIndexes();
        for (const QModelIndex &i : indices)
            filas.insert(i.row());
    }
    // A selection of one row, or none, is replaced by the current row. Only a selection of two or
    // more rows drops several indexes.
    if (filas.size() < 2) {
        filas.clear();
        filas.insert(qindex.currentRow());
    }
    // An index of several columns has a row for each: it is dropped once.
    QStringList vistos;
    QStringList sentencias;
    for (const int fila : filas) {
        // Each statement names the table from the row's own "Table" field. The statements run
        // together in one fEjecutar call, separated by ";\n".
        const QString indice = fValor(qindex, fila, QStringLiteral("Key_name"));
        if (indice.isEmpty() || fContiene(vistos, indice))
            continue;
        vistos << indice;
        sentencias << QStringLiteral("drop index ") + db::fNombreSQL(indice) + QStringLiteral(" on ")
                          + db::fNombreSQL(fValor(qindex, fila, QStringLiteral("Table")));
    }
    if (!sentencias.isEmpty())
        fEjecutar(sentencias.join(QStringLiteral(";\n")));
}

void Tftabla::pEliminarLlavePrimaria()
{
    const QString sql = QStringLiteral("alter table ") + db::fNombreSQL(stabla) + QStringLiteral(" drop primary key");
    if (dialogs::fConfirmarTexto(sql, QString()) != dialogs::mrOk)
        return;
    fEjecutar(sql);
}

void Tftabla::pCrearConstraint()
{
    // Selected columns are preloaded as the child columns, and an empty selection passes none. The
    // list is reloaded after every run; the catalog is notified only when the dialog was accepted.
    const QStringList columnas = fCamposSeleccionados();
    Tfcrearfk *dialogo = fDialogoFK();
    dialogo->pPrepararTabla(stabla);
    for (const QString &c : columnas)
        dialogo->pAgregarCampoHijo(c);
    const int resultado = dialogo->exec();
    pRecargar(QString());
    if (resultado == QDialog::Accepted)
        datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Modificado, stabla, {}});
}

void Tftabla::pEliminarConstraint()
{
    // An empty constraint name ends the action. Otherwise two confirmations come first: the
    // warning, then the statement text.
    const QString nombre = fValor(qfk, qfk.currentRow(), QStringLiteral("CONSTRAINT_NAME"));
    if (nombre.isEmpty())
        return;
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que desea ELIMINAR la Constraint ") + nombre
                                 + QStringLiteral("   No podrá recuperarla..."),
                             dialogs::mbOkCancel | dialogs::mbIconQuestion)
        != dialogs::mrOk)
        return;
    const QString sql = QStringLiteral("ALTER TABLE ") + db::fNombreSQL(stabla) + QStringLiteral(" DROP FOREIGN KEY ")
                      + db::fNombreSQL(nombre);
    if (dialogs::fConfirmarTexto(sql, QString()) != dialogs::mrOk)
        return;
    fEjecutar(sql);
}

void Tftabla::pAbrirTriggerActual()
{
    // An empty trigger name, or no factory registered under "TfTG", ends the action. The editor is
    // shown first and then given the name with init.
    const QString nombre = fValor(trig, trig.currentRow(), QStringLiteral("Trigger"));
    if (nombre.isEmpty())
        return;
    // The trigger editor's family makes its windows by kind; asking for the kind keeps the
    // table window apart from that family.
    const editor::RecoveryFactory crear = editor::recoveryFactory(QStringLiteral("TfTG"));
    if (!crear)
        return;
    if (editor::TaMdiEdicion *editor = crear(datos())) {
        editor->show();
        editor->init(nombre);
    }
}

} // namespace schema
