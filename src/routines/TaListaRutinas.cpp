/*
 * Builds a list window for stored procedures, functions or triggers. The constructor picks a SHOW
 * query by kind, swaps the base editor for a read-only, multi-select grid over the query `q`, and
 * adds a toolbar whose actions each run inside db::pEjecutarSeguro. Commands on the selection go
 * through pRecorrerSeleccion: it moves `q` to each selected row, runs a per-row lambda, advances
 * ProgressBarDatos, and then restores the selection and current row. Per-row errors go to
 * pNotarError, which logs them and sets `m_cancelado` on an interrupted query. Changing the
 * definer or dropping reloads the list before the catalog hears of each name that succeeded.
 */
#include "TaListaRutinas.h"

#include "GrabacionObjeto.h"
#include "TFEV.h"
#include "TextoDdl.h"
#include "TfFT.h"
#include "TfST.h"
#include "TfTG.h"

#include "editor/HistoryPanel.h"
#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include "db/DbError.h"
#include "db/DisabledControls.h"
#include "db/ErrorDisplay.h"
#include "db/SharedOperations.h"
#include "db/SqlNames.h"
#include "dialogs/IconoEstandar.h"
#include "dialogs/FrmSynEdit.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"
#include "dialogs/TextPrompt.h"
#include "dialogs/WaitCursor.h"
#include "dialogs/TextoEspera.h"

#include <QAction>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace routines {

namespace {

// Sends one change (kind, type of change, object name) to the catalog's notifier, with the event's
// last member left empty.
void pNotificar(Td &datos, TipoObjeto tipo, TipoCambio cambio, const QString &nombre)
{
    datos.catalogo.pNotificar({tipo, cambio, nombre, {}});
}

// A new value for the bar, painted by the event loop with the rest of the window: the bar's
// own setValue repaints at once, and that paint takes along every part of the window
// waiting to be painted (the grid included).
void pFijarSinPintar(QProgressBar *barra, int valor)
{
    // With updates off, setValue cannot repaint on its own; turning updates back on only schedules
    // a normal update for the event loop.
    barra->setUpdatesEnabled(false);
    barra->setValue(valor);
    barra->setUpdatesEnabled(true);
}

} // namespace

TaListaRutinas::TaListaRutinas(Td &datos, TipoObjeto tipo, const QString &caption, const QString &claveGrilla,
                               const QStringList &columnas, QWidget *parent)
    : TaMdiEdicion(datos, parent), m_tipo(tipo), m_columnas(columnas)
{
    setWindowTitle(caption);
    // Triggers come from SHOW TRIGGERS, which takes no parameter. The other kinds filter on `:db`,
    // which pRecargarLista binds before each open.
    if (tipo == TipoObjeto::Trigger) {
        q.setSql(QStringLiteral("SHOW TRIGGERS"));
    } else {
        q.setSql(QStringLiteral("SHOW ") + fPalabraTipo(tipo) + QStringLiteral(" STATUS WHERE Db = :db"));
    }
    // The list goes in first; pCrearBarra then puts the toolbar at the top of the window's layout.
    pCrearLista(claveGrilla);
    pCrearBarra();
}

TaListaRutinas::~TaListaRutinas() = default;

const QStringList &TaListaRutinas::columnasRutinas()
{
    // A function-local static: built on the first call and shared by every list after that.
    static const QStringList columnas = {
        QStringLiteral("Db"),      QStringLiteral("Name"),          QStringLiteral("Type"),
        QStringLiteral("Definer"), QStringLiteral("Modified"),      QStringLiteral("Created"),
        QStringLiteral("Security_type"), QStringLiteral("Comment"), QStringLiteral("character_set_client"),
        QStringLiteral("collation_connection"), QStringLiteral("Database Collation")};
    return columnas;
}

QString TaListaRutinas::columnaNombre() const
{
    // Procedures and functions report their name under "Name" in SHOW ... STATUS; SHOW TRIGGERS
    // uses "Trigger".
    return m_tipo == TipoObjeto::Trigger ? QStringLiteral("Trigger") : QStringLiteral("Name");
}

void TaListaRutinas::pCrearLista(const QString &claveGrilla)
{
    // The base's editor and its panels give way to the list; the log stays below it and the
    // parameter list at its right.
    for (QWidget *w : {static_cast<QWidget *>(tbLocal), PanelTop, panelLeft, static_cast<QWidget *>(historyPanel())})
        w->hide();
    // The grid gets m1's parent so it can take m1's slot in that parent's box layout. Without a
    // box layout the grid is not inserted, but m1 is hidden anyway.
    g1 = new grid::tDBGrid7(m1->parentWidget());
    g1->setObjectName(QStringLiteral("g1"));
    g1->setReadOnly(true);
    g1->setShowFooter(false);
    g1->setShowFilter(true);
    g1->setOptions(g1->Options() | grid::tDBGrid7::dgMultiSelect | grid::tDBGrid7::dgRowSelect);
    g1->setNombreUnicoArchivo(claveGrilla);
    if (auto *fila = qobject_cast<QBoxLayout *>(m1->parentWidget()->layout())) {
        fila->insertWidget(fila->indexOf(m1), g1, 1);
        fila->removeWidget(m1);
    }
    m1->hide();
    // Only the list's own columns are shown, whatever else the server sends.
    connect(&DataSourceQ, &db::DataSource::dataSetChanged, this, [this] {
        // This runs on every dataset change, and a closed query has no fields to hide. A field the
        // server sends that is not in `m_columnas` stays in `q` but is not shown.
        if (!q.isActive())
            return;
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).setVisible(m_columnas.contains(q.field(i).fieldName()));
    });
    g1->setDataSource(&DataSourceQ);
}

void TaListaRutinas::pCrearBarra()
{
    sToolBar1 = new QToolBar(this);
    sToolBar1->setObjectName(QStringLiteral("sToolBar1"));
    sToolBar1->setIconSize(QSize(20, 20));
    // Builds one toolbar action. Its text is the hint, or the action's own name when the hint is
    // empty (as for acModificarST and acCrearNuevoST). Each trigger calls the member function
    // inside db::pEjecutarSeguro.
    const auto accion = [this](const char *nombre, const QString &hint, QStyle::StandardPixmap icono,
                               void (TaListaRutinas::*metodo)()) {
        QAction *a = fAccion(QString::fromLatin1(nombre), QString(), hint);
        a->setIcon(dialogs::fIconoEstandar(this, icono));
        a->setText(hint.isEmpty() ? QString::fromLatin1(nombre) : hint);
        connect(a, &QAction::triggered, this, [this, metodo] { db::pEjecutarSeguro([this, metodo] { (this->*metodo)(); }); });
        sToolBar1->addAction(a);
        return a;
    };
    acCambiarDefiner9 = accion("acCambiarDefiner9", QStringLiteral("CAMBIAR \"Definer\""), QStyle::SP_FileDialogInfoView,
                               &TaListaRutinas::pCambiarDefiner);
    acEliminar9 = accion("acEliminar9", QStringLiteral("ELIMINAR SELECCIONADOS"), QStyle::SP_TrashIcon,
                         &TaListaRutinas::pEliminar);
    acExportar9 = accion("acExportar9", QStringLiteral("EXPORTAR SQL"), QStyle::SP_FileDialogContentsView,
                         &TaListaRutinas::pExportar);
    sToolBar1->addSeparator();
    acModificarST = accion("acModificarST", QString(), QStyle::SP_FileDialogDetailedView, &TaListaRutinas::pModificar);
    acCrearNuevoST = accion("acCrearNuevoST", QString(), QStyle::SP_FileIcon, &TaListaRutinas::pCrearNuevo);
    sToolBar1->addSeparator();
    acRecargarST = accion("acRecargarST", QStringLiteral("RECARGAR PROCEDIMIENTOS ALMACENADOS"),
                          QStyle::SP_BrowserReload, &TaListaRutinas::pRecargarLista);
    acSeleccionarTodoST = accion("acSeleccionarTodoST", QStringLiteral("SELECCIONAR TODO"),
                                 QStyle::SP_DialogYesButton, &TaListaRutinas::pSeleccionarTodo);
    sToolBar1->addSeparator();
    acGuadarEnDisco = accion("acGuadarEnDisco", QStringLiteral("GUARDAR TODOS EN DISCO"), QStyle::SP_DialogSaveButton,
                             &TaListaRutinas::pGuardarEnDisco);
    // The toolbar is only placed at index 0 when the window's layout is a box layout.
    if (auto *columna = qobject_cast<QBoxLayout *>(layout()))
        columna->insertWidget(0, sToolBar1);
}

void TaListaRutinas::showEvent(QShowEvent *event)
{
    TaMdiEdicion::showEvent(event);
    // Only non-spontaneous shows reload the list, that is, shows the program asks for rather than
    // ones the window system sends.
    if (!event->spontaneous())
        db::pEjecutarSeguro([this] { pRecargarLista(); });
}

void TaListaRutinas::pRecargarLista()
{
    // Names are taken before close() because the rows go away with it. Restoring by name keeps a
    // selected object selected even if its row number has changed.
    const QStringList seleccionados = fNombresDeFilas(fFilasSeleccionadas());
    const QString actual = fNombreActual();
    q.close();
    if (m_tipo != TipoObjeto::Trigger)
        q.setParam(QStringLiteral("db"), datos().cx.database());
    // If the open fails, `q` stays inactive and the list is left with no selection and no current
    // row.
    dialogs::pAbrirConEspera(q, dialogs::fTextoEspera());
    if (!q.isActive())
        return;
    const db::Field *campo = q.findField(columnaNombre());
    if (!campo)
        return;
    QList<int> filas;
    int filaActual = -1;
    // The current row is the first row whose name matches; every row with a matching name rejoins
    // the selection.
    for (int fila = 0; fila < q.rowCount(); ++fila) {
        const QString nombre = campo->textOf(q.cellAt(fila, campo->index()));
        if (seleccionados.contains(nombre))
            filas << fila;
        if (filaActual < 0 && nombre == actual)
            filaActual = fila;
    }
    if (filaActual >= 0)
        q.setRecNo(filaActual + 1);
    pSeleccionarFilas(filas);
}

QList<int> TaListaRutinas::fFilasSeleccionadas() const
{
    QList<int> filas;
    if (QItemSelectionModel *seleccion = g1->selectionModel()) {
        const QModelIndexList indices = seleccion->selectedRows();
        for (const QModelIndex &i : indices)
            filas << i.row();
    }
    // selectedRows() gives rows in the order they were selected; sorting puts them in grid order,
    // for example {5, 1, 3} becomes {1, 3, 5}.
    std::sort(filas.begin(), filas.end());
    return filas;
}

QStringList TaListaRutinas::fNombresDeFilas(const QList<int> &filas) const
{
    QStringList nombres;
    const db::Field *campo = q.isActive() ? q.findField(columnaNombre()) : nullptr;
    if (!campo)
        return nombres;
    for (const int fila : filas) {
        // Rows past the end of the query are skipped, so the list returned can be shorter than
        // `filas`.
        if (fila < q.rowCount())
            nombres << campo->textOf(q.cellAt(fila, campo->index()));
    }
    return nombres;
}

void TaListaRutinas::pSeleccionarFilas(const QList<int> &filas)
{
    QItemSelectionModel *seleccion = g1->selectionModel();
    if (!seleccion)
        return;
    QItemSelection marcadas;
    const int columnas = g1->model()->columnCount();
    for (const int fila : filas) {
        // Each row is marked from its first column to its last. A row past the model's end, or a
        // model with no columns, adds nothing.
        if (columnas > 0 && fila < g1->model()->rowCount())
            marcadas.select(g1->model()->index(fila, 0), g1->model()->index(fila, columnas - 1));
    }
    // ClearAndSelect replaces the old selection, so an empty `filas` leaves nothing selected.
    seleccion->select(marcadas, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TaListaRutinas::pExigirSeleccion() const
{
    if (fFilasSeleccionadas().isEmpty())
        throw db::DbError(QStringLiteral("No hay ningun registro seleccionado .."));
}

QString TaListaRutinas::fNombreActual() const
{
    // An empty name stands for "no current row"; pModificar relies on this.
    if (!q.isActive() || q.isEmpty())
        return {};
    return q.fieldByName(columnaNombre()).asString();
}

void TaListaRutinas::pRecorrerSeleccion(const std::function<void()> &accion)
{
    const QList<int> filas = fFilasSeleccionadas();
    // The bar goes back to 0 on every call, even when no rows are selected.
    pFijarSinPintar(ProgressBarDatos, 0);
    if (filas.isEmpty()) {
        // With no selection the action runs once, on the current row, and the bar is not advanced.
        if (q.isActive() && !q.isEmpty())
            accion();
        return;
    }
    ProgressBarDatos->setMaximum(int(filas.size()));
    // The grid shows the query again once the loop is over, which clears its selection: the
    // rows and the current one are marked again then.
    const int actual = q.recNo();
    // The guard fires on every exit from this function, including an exception out of `accion`. It
    // captures copies of the rows and the record number.
    const auto restaurar = qScopeGuard([this, filas, actual] {
        try {
            if (q.isActive() && actual >= 1 && actual <= q.recordCount())
                q.setRecNo(actual);
        } catch (const db::DbError &e) {
            // The rows are marked again all the same; the list says why it stands elsewhere.
            db::showError(e);
        }
        pSeleccionarFilas(filas);
    });
    int hechas = 0;
    m_cancelado = false;
    // The grid follows the query only once the loop is over: a view told of every move would
    // cost more than the work.
    const db::DisabledControls controles(&q);
    QElapsedTimer reloj;
    reloj.start();
    for (const int fila : std::as_const(filas)) {
        // Rows are 0-based and records are 1-based.
        q.setRecNo(fila + 1);
        accion();
        ++hechas;
        // The bar repaints at once when its value changes: a few times a second is enough
        // while the loop runs; the last value waits for the event loop.
        if (hechas == int(filas.size())) {
            pFijarSinPintar(ProgressBarDatos, hechas);
        } else if (reloj.elapsed() >= 100) {
            ProgressBarDatos->setValue(hechas);
            reloj.restart();
        }
        // "Cancelar" on one row's wait form ends the loop there: every object is done or untouched.
        if (m_cancelado)
            break;
    }
}

void TaListaRutinas::pNotarError(const db::DbError &e)
{
    if (e.errorNumber() == 1317 /* ER_QUERY_INTERRUPTED */)
        m_cancelado = true;
    // Every error is logged with an "ERROR: " prefix, whether or not it cancels.
    pIngresarLog(QStringLiteral("ERROR: ") + e.fMensajeCompleto(), false);
}

QString TaListaRutinas::fScriptDeRutina(const QString &nombre)
{
    // fScriptsDeRutinas returns exactly one chunk per name, so a one-name call always has a first
    // element.
    return fScriptsDeRutinas({nombre}).constFirst();
}

QStringList TaListaRutinas::fScriptsDeRutinas(const QStringList &nombres)
{
    const QString palabra = fPalabraTipo(m_tipo);
    // This is the column of the SHOW CREATE result that holds the object's text for this kind.
    const QString columna = TaEditorRutina::fColumnaCreate(palabra);
    // One job for all of them, their SHOW CREATE sent together: a round trip to the GUI
    // thread, or to the server, per object would cost more than the server's answers.
    QStringList sentencias;
    for (const QString &nombre : nombres)
        sentencias << QStringLiteral("SHOW CREATE ") + palabra + QLatin1Char(' ') + db::fNombreSQL(nombre);
    std::vector<std::optional<QString>> creates;
    dialogs::pEjecutarConEspera(datos().cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
        // "Cancelar" ends the export there; a missing object leaves its chunk empty.
        creates = db::fPrimerosValores(c, sentencias, columna, [&c](const db::DbError &e) {
            // Returning true keeps going past a failed statement. An interruption (1317) or a lost
            // connection returns false.
            return e.errorNumber() != 1317 && c.isConnected();
        });
    });
    QStringList chunks;
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        if (!creates[size_t(i)]) {
            // The script goes on with the other objects; the log names the one missing.
            pIngresarLog(QStringLiteral("ERROR: ") + nombres.at(i), false);
            chunks << QString();
            continue;
        }
        // Each chunk is the DROP ... IF EXISTS line, the CREATE text followed by ";", and a
        // closing "//" line.
        chunks << QStringLiteral("DROP ") + palabra + QStringLiteral(" IF EXISTS ") + db::fNombreSQL(nombres.at(i))
                      + QStringLiteral(";\n") + *creates[size_t(i)] + QStringLiteral(";\n") + QStringLiteral("//\n\r");
    }
    return chunks;
}

QStringList TaListaRutinas::fGenerarScript()
{
    // The script always opens with DELIMITER //. Trigger scripts also get a blank line after it
    // and a closing "//" at the end.
    QStringList script{QStringLiteral("DELIMITER //")};
    if (m_tipo == TipoObjeto::Trigger)
        script << QString();
    QStringList nombres;
    // A trigger's text is built on the spot from `q`'s current row. Routines only collect names
    // here and are read together after the loop.
    pRecorrerSeleccion([this, &script, &nombres] {
        if (m_tipo == TipoObjeto::Trigger) {
            QString texto;
            QStringList lineas = Td::fExtraerTrigger(q);
            // Replayed, the trigger belongs to its definer, not to whoever runs the script.
            const QString definer = q.fieldByName(QStringLiteral("Definer")).asString();
            // The change is made only if the third line starts with "CREATE TRIGGER ". mid(6)
            // keeps " TRIGGER ...", so "CREATE TRIGGER t ..." becomes "CREATE DEFINER=" plus the
            // quoted definer plus " TRIGGER t ...".
            if (!definer.isEmpty() && lineas.size() > 2 && lineas.at(2).startsWith(QLatin1String("CREATE TRIGGER ")))
                lineas[2] = QStringLiteral("CREATE DEFINER=") + fDefinerDeLista(definer) + lineas.at(2).mid(6);
            for (const QString &l : lineas)
                texto += l + QStringLiteral("\r\n");
            script << texto;
        } else {
            nombres << fNombreActual();
        }
    });
    if (!nombres.isEmpty())
        script << fScriptsDeRutinas(nombres);
    if (m_tipo == TipoObjeto::Trigger)
        script << QStringLiteral("//");
    return script;
}

QString TaListaRutinas::fDefinerCitado(const QString &escrito)
{
    // Only the first two parts count: "a@b@c" names `a`@`b`.
    const QStringList partes = escrito.split(u'@');
    // "root" alone has no host and gives an empty string; "root@%" gives root and % each passed
    // through fNombreCitado, joined by "@".
    if (partes.size() < 2)
        return {};
    return db::fNombreCitado(partes.at(0)) + u'@' + db::fNombreCitado(partes.at(1));
}

QString TaListaRutinas::fConDefiner(const QString &create, const QString &definer)
{
    // The routines:: qualifier selects the namespace's free function rather than this static
    // member. That function replaces an existing DEFINER clause, or inserts one after CREATE [OR
    // REPLACE].
    return routines::fConDefiner(create, definer);
}

bool TaListaRutinas::fCambiarDefiner(const QString &nuevoDefiner, const QString &anterior, const QString &nombre)
{
    Q_UNUSED(anterior)
    const QString palabra = fPalabraTipo(m_tipo);
    try {
        const QString definer = fDefinerCitado(nuevoDefiner);
        // An empty result means the typed text had no "@".
        if (definer.isEmpty())
            throw db::DbError(QStringLiteral("El DEFINER debe escribirse usuario@servidor: ") + nuevoDefiner);
        // The object's current settings and text are read on the connection behind a wait form;
        // nullopt means the server did not show them.
        std::optional<AjustesObjeto> objeto = dialogs::fEjecutarConEspera(
            datos().cx, dialogs::fTextoEspera(), [&](db::Connection &c) { return fLeerAjustes(c, palabra, nombre); });
        if (!objeto)
            throw db::DbError(QStringLiteral("El servidor no muestra el texto de ") + nombre);
        // Only the clause changes; the object is re-created under its own settings, keeping
        // its grants and, for a trigger, its place among its siblings.
        AjustesObjeto nuevo = *objeto;
        nuevo.create = fConDefiner(objeto->create, definer);
        const QString texto = fTextoDelServidor(nuevo);
        // The plan is built from the rewritten text together with the object's original settings.
        const PlanGrabacion plan = dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
            return fPlanGrabacion(c, texto, objeto, OrigenCreate::Servidor);
        });
        bool exito = false;
        const QString nota = fEjecutarPlan(datos().cx, plan, [&] { return fCorrerScript(plan.texto); }, exito);
        if (!nota.isEmpty())
            pIngresarLog(logPanel()->text() + nota, false);
        // The method reports success once the plan has run without a DbError reaching the catch.
        return true;
    } catch (const db::DbError &e) {
        pNotarError(e);
        return false;
    }
}

bool TaListaRutinas::fEliminarObjeto(const QString &nombre)
{
    QString sql;
    // The statement depends on the kind; the default case covers triggers and any other kind.
    switch (m_tipo) {
    case TipoObjeto::Procedimiento:
        sql = QStringLiteral("drop procedure if exists ");
        break;
    case TipoObjeto::Funcion:
        sql = QStringLiteral("drop function if exists ");
        break;
    default:
        sql = QStringLiteral("DROP TRIGGER IF EXISTS  ");
        break;
    }
    try {
        // A DROP the server refused leaves the object where it was: the lists hear nothing.
        return fCorrerScript(sql + db::fNombreSQL(nombre));
    } catch (const db::DbError &e) {
        pNotarError(e);
        return false;
    }
}

void TaListaRutinas::pCambiarDefiner()
{
    pExigirSeleccion();
    // The command stops here when fResolverTransaccion returns false, before the user is asked
    // anything.
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    QString definer;
    // Cancelling the prompt ends the command with nothing changed.
    if (!dialogs::fPedirTexto(QStringLiteral("DEFINER"), QStringLiteral("Ejemplo: root@%"), definer))
        return;
    QStringList cambiados;
    // Only names whose change succeeded are collected; a failure has already been logged by
    // fCambiarDefiner.
    pRecorrerSeleccion([&] {
        const QString nombre = fNombreActual();
        if (fCambiarDefiner(definer, q.fieldByName(QStringLiteral("Definer")).asString(), nombre))
            cambiados << nombre;
    });
    // The reload comes before the notifications, so this list already shows the new state when
    // other windows hear of the change.
    pRecargarLista();
    for (const QString &n : std::as_const(cambiados))
        pNotificar(datos(), m_tipo, TipoCambio::Modificado, n);
}

void TaListaRutinas::pEliminar()
{
    pExigirSeleccion();
    if (!forms::fResolverTransaccion(datos().sesion, this))
        return;
    const QString texto = m_tipo == TipoObjeto::Trigger
                              ? QStringLiteral("Confirme que desea ELIMINAR el o los triggers seleccionados?  <ES "
                                               "IRREVERSIBLE>")
                              : QStringLiteral("Confirme que desea ELIMINAR el o los procedimientos seleccionados?  <ES "
                                               "IRREVERSIBLE>");
    // Any answer other than OK stops the command before anything is dropped.
    if (dialogs::fMsgSistema(texto, dialogs::mbOkCancel) != dialogs::mrOk)
        return;
    QStringList eliminados;
    pRecorrerSeleccion([&] {
        const QString nombre = fNombreActual();
        if (fEliminarObjeto(nombre))
            eliminados << nombre;
    });
    pRecargarLista();
    for (const QString &n : std::as_const(eliminados))
        pNotificar(datos(), m_tipo, TipoCambio::Eliminado, n);
}

void TaListaRutinas::pExportar()
{
    pExigirSeleccion();
    dialogs::pVerTexto(fGenerarScript());
}

void TaListaRutinas::pModificar()
{
    const QString nombre = fNombreActual();
    // This uses the current row, not the selection, and reports an empty list with the same
    // message pExigirSeleccion uses.
    if (nombre.isEmpty())
        throw db::DbError(QStringLiteral("No hay ningun registro seleccionado .."));
    pAbrirEditor(nombre);
}

void TaListaRutinas::pCrearNuevo()
{
    pAbrirEditor(QString());
}

void TaListaRutinas::pAbrirEditor(const QString &nombre)
{
    TaEditorRutina *editor = nullptr;
    // The editor class follows the list's kind; the default case opens the trigger editor.
    switch (m_tipo) {
    case TipoObjeto::Procedimiento:
        editor = new TfST(datos());
        break;
    case TipoObjeto::Funcion:
        editor = new TfFT(datos());
        break;
    default:
        editor = new TfTG(datos());
        break;
    }
    // The editor is shown first and then given the name; an empty name is what pCrearNuevo passes
    // for a new object.
    editor->show();
    editor->init(nombre);
}

void TaListaRutinas::pSeleccionarTodo()
{
    if (!q.isActive() || q.isEmpty())
        return;
    // Selecting every row can move the current record, so its number is saved here and set back
    // afterwards.
    const int actual = q.recNo();
    g1->pSeleccionarTodo();
    q.setRecNo(actual);
}

void TaListaRutinas::pGuardarEnDisco()
{
    // The script holds the selected rows: "SELECCIONAR TODO" first covers the whole list.
    pExigirSeleccion();
    QFileDialog dialogo(this, QString(), QString(), QStringLiteral("Archivos SQL (*.sql);;Todos los Archivos (*)"));
    dialogo.setObjectName(QStringLiteral("SaveSQL"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // A file name typed without an extension gets ".sql" added.
    dialogo.setDefaultSuffix(QStringLiteral("sql"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    // The script is built only after a file has been chosen, so cancelling the dialog costs no
    // server requests.
    const QStringList script = fGenerarScript();
    QFile archivo(dialogo.selectedFiles().constFirst());
    // Truncate replaces whatever an existing file held. If opening fails, the user gets a DbError
    // naming the file and Qt's reason.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw db::DbError(QStringLiteral("No se pudo escribir el archivo ") + archivo.fileName() + QStringLiteral(": ")
                          + archivo.errorString());
    // UTF-8: the server's texts are, and a legacy code page would lose characters.
    for (const QString &linea : script)
        archivo.write((linea + QStringLiteral("\r\n")).toUtf8());
    archivo.close();
    dialogs::fMsgSistema(QStringLiteral("Listo !!!"), dialogs::mbOk);
}

} // namespace routines
