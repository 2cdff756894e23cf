// The commands of the main window's lists: databases, tables, the column tools and the
// drops of procedures, functions, triggers and events.
#include "Tfmain.h"
#include "forms/Tamdi.h"
#include "forms/Td.h"
#include "forms/TMsgTransaccion.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/SharedOperations.h"
#include "dialogs/IconoTexto.h"
#include "dialogs/InputHelper.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/MsgST.h"
#include "dialogs/SystemMessage.h"
#include "editor/TfQuery.h"
#include "grid/tDBGrid7.h"
#include "schema/AbrirTabla.h"
#include "sqlgen/ColumnTools.h"
#include "db/SqlNames.h"
#include "sqlgen/TORM.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>

#include <set>

namespace {

using dialogs::fIconoTexto;
namespace colores = dialogs::colores;


// Takes the icon from the application's current style, so it follows the platform's look.
QIcon fIconoEstandar(QStyle::StandardPixmap cual)
{
    return QApplication::style()->standardIcon(cual);
}


} // namespace

// Like fNuevaAccion, but with no tag and without joining ac1 or the window's actions.
// pHabilitarAccionesPorTag therefore never switches these, and a shortcut only works where the
// action is shown unless it is added separately. The hint becomes the tooltip only when non-empty,
// and the registry, consulted next, can still replace it.
QAction *Tfmain::fAccionLista(const char *name, const QString &caption, const QString &hint,
                              const QIcon &icon, std::function<void()> handler)
{
    auto *accion = new QAction(icon, caption, this);
    accion->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        accion->setToolTip(hint);
    if (!handler)
        handler = fComandoRegistrado(accion);
    if (handler) {
        connect(accion, &QAction::triggered, this,
                [handler = std::move(handler)] { db::pEjecutarSeguro(handler); });
    } else {
        // A command without a handler is shown, but never switched on.
        accion->setEnabled(false);
    }
    return accion;
}

// Builds the actions of the list pages and their menus. Those given an empty handler take the
// registry's or stay disabled. A name must appear in fContexto's table for its handler to receive
// the list's current selection.
void Tfmain::pCrearAccionesListas()
{
    // The databases page.
    acAbrirBaseDeDatos = fAccionLista("acAbrirBaseDeDatos", QStringLiteral("Abrir base de datos"),
                                      QStringLiteral("Abrir base de datos"),
                                      fIconoEstandar(QStyle::SP_DialogOpenButton),
                                      [this] { pAbrirBaseDeDatos(); });
    acActualizarBases = fAccionLista("acActualizarBases", QStringLiteral("Actualizar"),
                                     QStringLiteral("Actualizar"), fIconoEstandar(QStyle::SP_BrowserReload),
                                     [this] { pRefrescar([this] { datos().catalogo.pCargar(TipoObjeto::BaseDeDatos); }); });
    acCrearBaseDeDatos = fAccionLista("acCrearBaseDeDatos", QStringLiteral("Crear nueva base de datos"),
                                      QStringLiteral("Crear nueva base de datos"), fIconoTexto("+", colores::verde),
                                      [this] { pCrearBaseDeDatos(); });
    acEliminarBaseDeDatos = fAccionLista("acEliminarBaseDeDatos", QStringLiteral("Eliminar base de datos"),
                                         QStringLiteral("Eliminar base de datos"),
                                         fIconoTexto(QStringLiteral("\u2716"), colores::rojo),
                                         [this] { pEliminarBaseDeDatos(); });
    acCopiarBDName = fAccionLista("acCopiarBDName", QStringLiteral("Copiar nombre de base de datos"),
                                  QStringLiteral("COPIAR NOMBRE DE BASE DE DATOS"), fIconoTexto("Cp", colores::azul),
                                  [this] { pCopiarNombreBaseDeDatos(); });

    // The tables tab and its context menu.
    nueva_tabla = fAccionLista("nueva_tabla", QStringLiteral("Crear tabla"), QStringLiteral("Crear nueva tabla"),
                               fIconoTexto("+", colores::verde), [this] { pCrearTabla(); });
    estructura_tabla = fAccionLista("estructura_tabla", QStringLiteral("Estructura tabla"),
                                    QStringLiteral("Abrir estructura de tabla"),
                                    fIconoEstandar(QStyle::SP_FileDialogDetailedView), {});
    actualizar_tablas = fAccionLista("actualizar_tablas", QStringLiteral("Actualizar"),
                                     QStringLiteral("Actualizar lista de tablas"),
                                     fIconoEstandar(QStyle::SP_BrowserReload),
                                     [this] { pRefrescar([this] { pCargarBaseDeDatos(); }); });
    eliminar_tabla = fAccionLista("eliminar_tabla", QStringLiteral("Eliminar tabla"), QStringLiteral("Eliminar tabla"),
                                  fIconoTexto(QStringLiteral("\u2716"), colores::rojo), [this] { pEliminarTabla(); });
    renombrar_tabla = fAccionLista("renombrar_tabla", QStringLiteral("Renombrar tabla"),
                                   QStringLiteral("Renombrar tabla"), fIconoTexto("Ab", colores::naranja),
                                   [this] { pRenombrarTabla(); });
    acQueryTabla = fAccionLista("acQueryTabla", QStringLiteral("Query de Tabla"), QString(),
                                fIconoTexto("Q", colores::azul), [this] {
                                    // With no current table the command does nothing. Otherwise it
                                    // opens a query on that table, with the name passed through
                                    // fNombreSQL and at most 1000 rows.
                                    const QString nombre = fValorActual(datos().tablas, QStringLiteral("TABLE_NAME"));
                                    if (nombre.isEmpty())
                                        return;
                                    // The table's own window, when it is open, already shows its rows.
                                    if (Tamdi *ventana = schema::fVentanaDeTabla(datos(), nombre)) {
                                        ventana->pTraerAlFrente();
                                        return;
                                    }
                                    editor::pAbrirQuery(datos(), QStringLiteral("SELECT * FROM ") + db::fNombreSQL(nombre)
                                                        + QStringLiteral(" \nLIMIT 1000"));
                                });
    // The shortcut only takes effect because the action is also added to the window just below;
    // fAccionLista alone does not do that.
    acQueryTabla->setShortcut(QKeySequence(Qt::Key_F10));
    // F10 works anywhere in the main window, not only in the tables list's menu.
    addAction(acQueryTabla);

    // The column tools.
    acToolSelectAll = fAccionLista("acToolSelectAll", QStringLiteral("SELECT *"),
                                   QStringLiteral("SQL SELECT - Arrastar todos"), fIconoTexto("*", colores::azul),
                                   [this] { gCampos->pSeleccionarTodo(); });
    acSelectSome = fAccionLista("acSelectSome", QStringLiteral("Arrastar Seleccionados"),
                                QStringLiteral("SQL SELECT - Arrastar Seleccionados"), fIconoTexto("S", colores::azul),
                                [this] { pSQLSelect(false); });
    acSQLUpdate = fAccionLista("acSQLUpdate", QStringLiteral("UPDATE"), QStringLiteral("SQL UPDATE - Seleccionados"),
                               fIconoTexto("U", colores::naranja), [this] { pSQLUpdate(); });
    acSQLInsert = fAccionLista("acSQLInsert", QStringLiteral("INSERT"), QStringLiteral("SQL INSERT - Seleccionados"),
                               fIconoTexto("I", colores::verde), [this] { pSQLInsert(); });

    // Procedures, functions, triggers and events.
    acADDST = fAccionLista("acADDST", QStringLiteral("Crear procedimiento"), QStringLiteral("CREAR PROCEDIMIENTO"),
                           fIconoTexto("+", colores::verde), {});
    acEDITST = fAccionLista("acEDITST", QStringLiteral("Modificar procedimiento"),
                            QStringLiteral("MODIFICAR PROCEDIMIENTO"), fIconoTexto("Ed", colores::azul), {});
    acOPENST = fAccionLista("acOPENST", QStringLiteral("Abrir ST en disco"), QStringLiteral("ABRIR ST EN DISCO"),
                            fIconoEstandar(QStyle::SP_DialogOpenButton), {});
    acDELST = fAccionLista("acDELST", QStringLiteral("Eliminar procedimiento"),
                           QStringLiteral("ELIMINAR PROCEDIMIENTO"), fIconoTexto(QStringLiteral("\u2716"), colores::rojo),
                           [this] { pEliminarProcedimiento(); });
    acRefrescarST = fAccionLista("acRefrescarST", QStringLiteral("REFRESAR PROCEDIMIENTOS"),
                                 QStringLiteral("REFRESAR PROCEDIMIENTOS"), fIconoEstandar(QStyle::SP_BrowserReload),
                                 [this] { pRefrescar([this] { datos().catalogo.pCargar(TipoObjeto::Procedimiento); }); });
    acOrdenarST = fAccionLista("acOrdenarST", QStringLiteral("Ordenar por modificados"),
                               QStringLiteral("ORDERNAR POR MODIFICADOS"), fIconoTexto("\u2193", colores::gris), {});
    acQuitarOrdenST = fAccionLista("acQuitarOrdenST", QStringLiteral("Quitar orden"), QStringLiteral("QUITAR ORDEN"),
                                   fIconoTexto("\u2195", colores::gris), {});

    acADDFT = fAccionLista("acADDFT", QStringLiteral("Agregar función"), QStringLiteral("AGREGAR FUNCION"),
                           fIconoTexto("+", colores::verde), {});
    acEDITFT = fAccionLista("acEDITFT", QStringLiteral("Modificar función"), QStringLiteral("MODIFICAR FUNCION"),
                            fIconoTexto("Ed", colores::azul), {});
    acDELFT = fAccionLista("acDELFT", QStringLiteral("Eliminar función"), QStringLiteral("ELIMINAR FUNCION"),
                           fIconoTexto(QStringLiteral("\u2716"), colores::rojo), [this] { pEliminarFuncion(); });
    acRefresarFT = fAccionLista("acRefresarFT", QStringLiteral("Recargar funciones"),
                                QStringLiteral("RECARGAR FUNCIONES"), fIconoEstandar(QStyle::SP_BrowserReload),
                                [this] { pRefrescar([this] { datos().catalogo.pCargar(TipoObjeto::Funcion); }); });

    acADDTG = fAccionLista("acADDTG", QStringLiteral("Crear trigger"), QStringLiteral("CREAR TRIGGER"),
                           fIconoTexto("+", colores::verde), {});
    acEDITTG = fAccionLista("acEDITTG", QStringLiteral("Editar trigger"), QStringLiteral("EDITAR TRIGGER"),
                            fIconoTexto("Ed", colores::azul), {});
    acDELTG = fAccionLista("acDELTG", QStringLiteral("Eliminar trigger"), QStringLiteral("ELIMINAR TRIGGER"),
                           fIconoTexto(QStringLiteral("\u2716"), colores::rojo), [this] { pEliminarTrigger(); });
    acRefrescarTG = fAccionLista("acRefrescarTG", QStringLiteral("Recargar triggers"),
                                 QStringLiteral("RECARGAR TRIGGERS"), fIconoEstandar(QStyle::SP_BrowserReload),
                                 [this] { pRefrescar([this] { datos().catalogo.pCargar(TipoObjeto::Trigger); }); });

    acADDEV = fAccionLista("acADDEV", QStringLiteral("Crear evento"), QStringLiteral("CREAR EVENTO"),
                           fIconoTexto("+", colores::verde), {});
    acEDITEV = fAccionLista("acEDITEV", QStringLiteral("Editar evento"), QStringLiteral("EDITAR EVENTO"),
                            fIconoTexto("Ed", colores::azul), {});
    acDELEV = fAccionLista("acDELEV", QStringLiteral("Eliminar evento"), QStringLiteral("ELIMINAR EVENTO"),
                           fIconoTexto(QStringLiteral("\u2716"), colores::rojo), [this] { pEliminarEvento(); });
    acRECARGAREV = fAccionLista("acRECARGAREV", QStringLiteral("Recargar eventos"),
                                QStringLiteral("RECARGAR EVENTOS"), fIconoEstandar(QStyle::SP_BrowserReload),
                                [this] {
                                    pRefrescar([this] {
                                        // Unlike the other refreshes, the events list is reloaded
                                        // through pOrdenar on EVENT_NAME rather than pCargar.
                                        datos().catalogo.pOrdenar(TipoObjeto::Evento, QStringLiteral("EVENT_NAME"),
                                                              false);
                                    });
                                });
}

// ---------------------------------------------------------------- databases

void Tfmain::pCrearBaseDeDatos()
{
    // If the open transaction is not resolved, nothing happens. Unlike most commands here, a
    // DbError is caught and shown in this method, so it does not reach pEjecutarSeguro.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    try {
        QString nombre;
        // Cancelling the prompt ends the command before any SQL is run.
        if (!dialogs::inputQuery(QStringLiteral("Crear base de datos"),
                                 QStringLiteral("Ingrese el nombre de la base de datos"), nombre))
            return;
        Td &datos = this->datos();
        dialogs::fEjecutarSqlConEspera(datos.cx, QStringLiteral("create database ") + db::fNombreSQL(nombre),
                                       db::RunPolicy::OneStatement)
            .raiseFailures();
        // Only reached when the CREATE succeeded, since raiseFailures throws. The databases page
        // and its panels are then shown and focus goes to GBases.
        datos.catalogo.pNotificar({TipoObjeto::BaseDeDatos, TipoCambio::Creado, nombre, {}});
        listas->setCurrentWidget(pag1);
        listas->show();
        Panel1->show();
        div1->show();
        GBases->setFocus();
    } catch (const db::DbError &e) {
        dialogs::fMsgSistema(QStringLiteral("ERROR: ") + e.fMensajeCompleto(), dialogs::mbOk);
    }
}

void Tfmain::pEliminarBaseDeDatos()
{
    // A missing selection is thrown as a DbError, which pEjecutarSeguro around the handler shows.
    // Two confirmations follow: OK/Cancel, then Yes/No. Any other answer ends the command.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    Td &datos = this->datos();
    if (!datos.qdatabase.isActive() || datos.qdatabase.currentRow() < 0)
        throw db::DbError(QStringLiteral("No hay ninguna base de datos seleccionada ..."));
    const QString nombre = fValorActual(datos.qdatabase, QStringLiteral("Database"));
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que desea eliminar la base de datos seleccionada <<") + nombre
                                 + QStringLiteral(">> ES DEFINITIVO.   CUIDADO..."),
                             dialogs::mbOkCancel | dialogs::mbIconQuestion)
        != dialogs::mrOk)
        return;
    if (dialogs::fMsgSistema(QStringLiteral("VUELVA  A CONFIRMAAR por favor, que desea eliminar la base de datos "
                                            "seleccionada <")
                                 + nombre + QStringLiteral(">> ES DEFINITIVO.   CUIDADO..."),
                             dialogs::mbYesNo | dialogs::mbIconQuestion)
        != dialogs::mrYes)
        return;
    // A drop the server refused is shown once, and "Hecho" and the news of a dropped
    // database only follow a drop that happened.
    const db::SqlRunResult r = dialogs::fEjecutarSqlConEspera(
        datos.cx, QStringLiteral("drop database ") + db::fNombreSQL(nombre), db::RunPolicy::OneStatement);
    if (const db::StatementRun *fallo = r.firstFailure()) {
        // Copied so the added context does not alter the stored result.
        db::DbError error = *fallo->error;
        error.addContext(QStringLiteral("al eliminar la base de datos ") + nombre);
        db::showError(error);
        // The database may still be there with some of its tables dropped, or may have gone
        // before: the lists show what the server has, and nobody hears of a drop.
        datos.catalogo.pCargar(TipoObjeto::BaseDeDatos);
        // Puts the cursor back on the database named, if it is still listed after the reload.
        datos.qdatabase.locate([&nombre](const db::Query &q) {
            return q.fieldByName(QStringLiteral("Database")).asString() == nombre;
        });
        // The tables list is reloaded only when the current database is the one the drop was aimed
        // at.
        if (datos.catalogo.baseDatos() == nombre)
            datos.catalogo.pCargar(TipoObjeto::Tabla);
        return;
    }
    dialogs::fMsgSistema(QStringLiteral("Hecho !!!"), dialogs::mbOk);
    datos.catalogo.pNotificar({TipoObjeto::BaseDeDatos, TipoCambio::Eliminado, nombre, {}});
}

void Tfmain::pCopiarNombreBaseDeDatos()
{
    // Copies the Database value of the current row of the databases query.
    QApplication::clipboard()->setText(fValorActual(datos().qdatabase, QStringLiteral("Database")));
}

// ---------------------------------------------------------------- tables

void Tfmain::pCrearTabla()
{
    // Creates the table with a single placeholder column, campo1 varchar(10). It then tells the
    // catalogue and opens the new table's window through fAbrirTablaNueva.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    try {
        QString nombre;
        if (!dialogs::inputQuery(QStringLiteral("Creacióndetabla"), QStringLiteral("Ingrese el nombre de la NUEVA TABLA"),
                                 nombre)
            || nombre.isEmpty())
            return;
        // The name is kept as typed, blanks included, as the rename does: the quoting makes
        // it a valid name.
        nombre = nombre.trimmed();
        if (nombre.isEmpty())
            return;
        // StopAtFirstFailure combined with raiseFailures: any failing statement throws, so the
        // notification and window below are skipped.
        dialogs::fEjecutarSqlConEspera(datos().cx,
                                       QStringLiteral("CREATE TABLE ") + db::fNombreSQL(nombre)
                                           + QStringLiteral(" (campo1 varchar(10));"),
                                       db::RunPolicy::StopAtFirstFailure)
            .raiseFailures();
        datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Creado, nombre, {}});
        schema::fAbrirTablaNueva(datos(), nombre);
    } catch (const db::DbError &e) {
        dialogs::fMsgSistema(QStringLiteral("ERROR: ") + e.fMensajeCompleto(), dialogs::mbOk);
    }
}

void Tfmain::pCerrarVentanasDeTabla(const QString &tabla)
{
    // Closes every window that fVentanasDeObjeto reports for this table in this window's data.
    const QList<Tamdi *> ventanas = Tamdi::fVentanasDeObjeto(datos(), TipoObjeto::Tabla, tabla);
    for (Tamdi *ventana : ventanas)
        ventana->close();
}

void Tfmain::pRenombrarTabla()
{
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    const QString anterior = fValorActual(datos().tablas, QStringLiteral("TABLE_NAME"));
    QString nuevo = anterior;
    // Cancelling, or leaving the name unchanged, returns without running SQL.
    if (!dialogs::inputQuery(QStringLiteral("Cambiar nombre tabla"), QStringLiteral("Ingrese el nombre de la tabla"),
                             nuevo)
        || nuevo == anterior)
        return;
    // raiseFailures throws through fConContexto with the added context, so a refused rename never
    // reaches the notification.
    db::fConContexto(QStringLiteral("al cambiar el nombre de la tabla ") + anterior, [&] {
        dialogs::fEjecutarSqlConEspera(datos().cx,
                                       QStringLiteral("ALTER TABLE ") + db::fNombreSQL(anterior)
                                           + QStringLiteral(" RENAME TO ") + db::fNombreSQL(nuevo),
                                       db::RunPolicy::OneStatement)
            .raiseFailures();
    });
    // The table's windows close as the catalogue tells of the change.
    datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Renombrado, nuevo, anterior});
}

void Tfmain::pEliminarTabla()
{
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    const QString nombre = fValorActual(datos().tablas, QStringLiteral("TABLE_NAME"));
    // With no current table, a DbError is thrown for pEjecutarSeguro to show.
    if (nombre.isEmpty())
        throw db::DbError(QStringLiteral("No hay ningun registro seleccionado ..."));
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que desea eliminar la tabla seleccionada.  CUIDADO:  Es definitivo"),
                             dialogs::mbOkCancel)
        != dialogs::mrOk)
        return;
    // Only this second confirmation shows the table's name, in upper case. It must be answered
    // Yes.
    if (dialogs::fMsgSistema(QStringLiteral("Vuelva a confirmar por favor, que va a eliminar la tabla ") + nombre.toUpper()
                                 + QStringLiteral(" Definitivamente, con todo y sus datos"),
                             dialogs::mbYesNo)
        != dialogs::mrYes)
        return;
    // A DROP the server refused (a table other tables' keys point at) leaves the table, and
    // the lists, as they were.
    db::fConContexto(QStringLiteral("al eliminar la tabla ") + nombre, [&] {
        dialogs::fEjecutarSqlConEspera(datos().cx, QStringLiteral("DROP TABLE ") + db::fNombreSQL(nombre),
                                       db::RunPolicy::OneStatement)
            .raiseFailures();
    });
    // Reached only when the DROP succeeded.
    datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Eliminado, nombre, {}});
}

// ---------------------------------------------------------------- column tools

QStringList Tfmain::fCamposSeleccionados() const
{
    // Returns the Field value of each chosen row of the columns query. The result is empty when
    // the query is inactive or has no Field column. Grid rows go into a std::set, so several
    // selected cells in one row count once and rows come out in ascending order. For example,
    // cells in rows 3, 1 and 3 give {1, 3} and two names. With no grid selection, the current row
    // is used. Rows at or past rowCount are skipped.
    const db::Query &campos = datos().campos;
    QStringList nombres;
    if (!campos.isActive())
        return nombres;
    const db::Field *campo = campos.findField(QStringLiteral("Field"));
    if (!campo)
        return nombres;
    std::set<int> filas;
    if (QItemSelectionModel *seleccion = gCampos->selectionModel()) {
        const QModelIndexList indices = seleccion->selectedIndexes();
        for (const QModelIndex &i : indices)
            filas.insert(i.row());
    }
    if (filas.empty() && campos.currentRow() >= 0)
        filas.insert(campos.currentRow());
    for (const int fila : filas) {
        if (fila < campos.rowCount())
            nombres << campo->textOf(campos.cellAt(fila, campo->index()));
    }
    return nombres;
}

QString Tfmain::fSQLSelect(bool fromEnUnaLinea) const
{
    // No chosen columns gives an empty string, which pSQLSelect takes as "leave the clipboard
    // alone". The table is the current row of the tables list.
    const QStringList columnas = fCamposSeleccionados();
    if (columnas.isEmpty())
        return {};
    return sqlgen::fTextoSQLSelect(fValorActual(datos().tablas, QStringLiteral("TABLE_NAME")), columnas, fromEnUnaLinea);
}

QString Tfmain::fSQLInsert() const
{
    // Same rule as fSQLSelect: no columns gives an empty string, and the table comes from the
    // current row of the tables list.
    const QStringList columnas = fCamposSeleccionados();
    if (columnas.isEmpty())
        return {};
    return sqlgen::fTextoSQLInsert(fValorActual(datos().tablas, QStringLiteral("TABLE_NAME")), columnas);
}

QString Tfmain::fSQLUpdate() const
{
    // Same rule as fSQLSelect: no columns gives an empty string, and the table comes from the
    // current row of the tables list.
    const QStringList columnas = fCamposSeleccionados();
    if (columnas.isEmpty())
        return {};
    return sqlgen::fTextoSQLUpdate(fValorActual(datos().tablas, QStringLiteral("TABLE_NAME")), columnas);
}

// Without a column there is no statement: the clipboard keeps what it had.
void Tfmain::pSQLSelect(bool fromEnUnaLinea)
{
    if (const QString texto = fSQLSelect(fromEnUnaLinea); !texto.isEmpty())
        QApplication::clipboard()->setText(texto);
}

void Tfmain::pSQLInsert()
{
    // An empty statement leaves the clipboard unchanged, as in pSQLSelect.
    if (const QString texto = fSQLInsert(); !texto.isEmpty())
        QApplication::clipboard()->setText(texto);
}

void Tfmain::pSQLUpdate()
{
    // An empty statement leaves the clipboard unchanged, as in pSQLSelect.
    if (const QString texto = fSQLUpdate(); !texto.isEmpty())
        QApplication::clipboard()->setText(texto);
}

// ---------------------------------------------------------------- procedures, functions, triggers, events

void Tfmain::pEliminarObjeto(const QString &confirmacion, const QString &sqlDrop, const QString &nombre,
                             TipoObjeto tipo)
{
    // Shared by the four drops. The order of checks is: resolve the transaction, refuse an empty
    // name, ask once with fMsgPregunta (only mrOk goes on), refuse a missing oORM. Only then is
    // `sqlDrop` run with the quoted name bound to its "?" placeholder. The two fConContexto calls
    // give a failed drop and a failed reload different messages.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    // An empty list has no current name: a drop would name nothing.
    if (nombre.isEmpty())
        throw db::DbError(QStringLiteral("No hay ningun registro seleccionado ..."));
    if (dialogs::fMsgPregunta(confirmacion + nombre, QString()) != dialogs::mrOk)
        return;
    if (!oORM)
        throw db::DbError(QStringLiteral("Error: no hay conexión con el servidor"));
    // The name goes in as one identifier: quoted when it is not a plain one.
    db::fConContexto(QStringLiteral("al eliminar ") + nombre,
                     [&] { oORM->Run(sqlDrop, {db::fNombreSQL(nombre)}).raiseFailures(); });
    // The lists follow the drop; a reload that fails says it came after the drop.
    db::fConContexto(QStringLiteral("al recargar la lista tras eliminar ") + nombre,
                     [&] { datos().catalogo.pNotificar({tipo, TipoCambio::Eliminado, nombre, {}}); });
}

void Tfmain::pEliminarProcedimiento()
{
    // IF EXISTS means the server does not fail when the procedure is already gone, so the list is
    // still told of the removal.
    pEliminarObjeto(QStringLiteral("Confirme que desea ELIMINAR \n<PERMANENTEMENTE> \nEL PROCEDIMIENTO: "),
                    QStringLiteral("DROP PROCEDURE IF EXISTS ?"),
                    fValorActual(datos().proc, QStringLiteral("ROUTINE_NAME")), TipoObjeto::Procedimiento);
}

void Tfmain::pEliminarFuncion()
{
    pEliminarObjeto(QStringLiteral("Confirme que desea ELIMINAR\n <PERMANENTEMENTE> \n LA FUNCION ALMACENADA: "),
                    QStringLiteral("DROP FUNCTION IF EXISTS ?"),
                    fValorActual(datos().func, QStringLiteral("ROUTINE_NAME")), TipoObjeto::Funcion);
}

void Tfmain::pEliminarTrigger()
{
    // DROP TRIGGER here has no IF EXISTS. An inactive or empty triggers list is refused before
    // pEliminarObjeto is called.
    const db::Query &trig = datos().trig;
    if (!trig.isActive() || trig.isEmpty())
        throw db::DbError(QStringLiteral("No hay ningun registro seleccionado ..."));
    pEliminarObjeto(QStringLiteral("Confirme que desea ELIMINAR\n <PERMANENTEMENTE> \n EL TRIGGER: "),
                    QStringLiteral("DROP TRIGGER ?"), fValorActual(trig, QStringLiteral("Trigger")),
                    TipoObjeto::Trigger);
}

void Tfmain::pEliminarEvento()
{
    // Events take their name from the EVENT_NAME column, and the drop uses IF EXISTS like
    // procedures and functions.
    pEliminarObjeto(QStringLiteral("Confirme que desea ELIMINAR\n <PERMANENTEMENTE> \n EL EVENTO: "),
                    QStringLiteral("DROP EVENT IF EXISTS ?"),
                    fValorActual(datos().eventos, QStringLiteral("EVENT_NAME")),
                    TipoObjeto::Evento);
}
