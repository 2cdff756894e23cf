// The query window's run (F9).
#include "TfQuery.h"

#include "ContextoCompletado.h"
#include "EditorKeywords.h"
#include "KeywordCase.h"
#include "LocaleTime.h"
#include "LogPanel.h"
#include "ScintillaText.h"
#include "SqlEditor.h"
#include "TMsgGuardarCambios.h"

#include "db/ErrorDisplay.h"
#include "db/QueryLoad.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"
#include "forms/CatalogoEsquema.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"
#include "sqlgen/FieldValues.h"

#include <QLocale>

#include <exception>

namespace editor {

namespace {

// Errors after which the session is gone: the server closed it, it was killed, or the
// client lost it half way.
bool fSesionPerdida(const db::DbError &error)
{
    switch (error.errorNumber()) {
    case 2006:   // CR_SERVER_GONE_ERROR
    case 2013:   // CR_SERVER_LOST
    case 2055:   // CR_SERVER_LOST_EXTENDED
    case 1927:   // ER_CONNECTION_KILLED
        return true;
    default:
        return false;
    }
}

} // namespace

QString TfQuery::fTextoDuracion(const QDateTime &inicio, const QDateTime &final)
{
    const QString formato = QStringLiteral("hh:mm:ss.zzz");
    const double segundos = double(inicio.msecsTo(final)) / 1000.0;
    return QStringLiteral("Inicio: ") + inicio.toString(formato) + QStringLiteral(" - ") + QStringLiteral("Final: ")
        + final.toString(formato) + QStringLiteral(" - ") + QStringLiteral("Duración: ")
        + fLocalePrograma().toString(segundos, 'f', 3) + QStringLiteral(" segundos");
}

bool TfQuery::fResolverEdicionPendiente()
{
    g2->pAplicarEditor();
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        return true;
    // A new run closes the result, and an unposted change with it: the user decides first.
    TMsgGuardarCambios box(QStringLiteral("El registro tiene cambios sin guardar.\n"
                                          "¿Desea guardarlos antes de ejecutar?"),
                           this);
    switch (box.exec()) {
    case dialogs::mrYes:
        try {
            db::fConContexto(QStringLiteral("al guardar el registro"), [this] { q.post(); });
        } catch (const db::DbError &error) {
            db::showError(error);
            return false;
        }
        return true;
    case dialogs::mrNo:
        q.cancel();
        return true;
    default:
        return false;
    }
}

void TfQuery::acAplicarSqlExecute()
{
    // A run starts: the list of what to type next has nothing left to offer.
    pCerrarCompletado();
    if (!fResolverEdicionPendiente())
        return;
    // A transaction this run opens belongs to this window.
    const TransactionWatch::RunningWindow autor(datos().sesion.transaction(), this);
    pQuitarMarcaDeError();
    m_inicio = QDateTime::currentDateTime();
    m_errorCarga.reset();
    QString sql;
    try {
        q.setFilter(QString());
        q.setFiltered(false);
        q.close();
        // A new statement's rows come in the server's order, not the last result's.
        q.setIndexFieldNames(QString());
        sql = fCambiarParametros(m1);
        m_sqlEnviado = sql;
        q.setSql(sql);
        m_aceptando = true;
        pAbrirConsulta();
        NormalizarPalabrasClave(m1, palabrasClave());
        SaveToFileExistingFile();
        pAgregarSqlARecord();
        pActualizarListBoxProc();
        pBtnResultado(true);
        pLimpiarLogs();
        m_aceptando = false;
        // A result still arriving is reported when its last row is in (afterLoad).
        if (!q.isLoading())
            pFinDeCarga();
    } catch (const db::DbError &error) {
        m_aceptando = false;
        pInformarError(error, sql);
    }
    // What the completion knows of the database follows DDL, run or failed.
    if (fCambiaEsquema(sql))
        CatalogoEsquema::pRecargarTodos(datos());
    setTextoPanel(2, fTextoDuracion(m_inicio, QDateTime::currentDateTime()));
    pLimitarAnchoColumnas();
}

void TfQuery::pAbrirConsulta()
{
    db::Connection &cx = *q.connection();
    // The text may hold several statements; the session takes them until this run's
    // results are read. Set as a job of its own, so that it waits behind another window's
    // load instead of being refused.
    dialogs::pEjecutarConEspera(cx, dialogs::fTextoEspera(),
                                [](db::Connection &c) { c.setMultiStatements(true); });
    m_sentenciasMultiples = true;
    // Every column is writable in the grid, whatever the server says of it. The grid reads
    // that when it builds its columns, so it hears of the new result only once the fields
    // are made writable.
    q.disableControls();
    try {
        dialogs::pAbrirEnFlujo(q, dialogs::fTextoEspera());
    } catch (const db::DbError &) {
        q.enableControls();
        pFinSentenciasMultiples();
        throw;
    }
    sqlgen::pCamposEditables(q);
    q.enableControls();
    pAplicarColumnasSoloLectura();
    if (q.isLoading())
        return;
    pFinSentenciasMultiples();
    // "Cancelar" on the wait form before any row came stops the statement, not a reading.
    const db::QueryLoad *carga = q.load();
    if (carga && carga->isCancelRequested() && !carga->hasRows())
        throw db::DbError(QStringLiteral("Query execution was interrupted"), errorSentenciaInterrumpida,
                          QStringLiteral("70100"));
}

void TfQuery::pFinDeCarga()
{
    bool fallo = false;
    try {
        pFinSentenciasMultiples();
    } catch (const db::DbError &error) {
        fallo = true;
        pInformarError(error, m_sqlEnviado);
    }
    if (m_errorCarga) {
        const db::DbError error = *m_errorCarga;
        m_errorCarga.reset();
        pInformarError(error, m_sqlEnviado);
    } else {
        pInformarResultado();
        // The statements ran: the lists, the table windows and completion follow the
        // objects they made, changed or dropped. Only now is the session free to reload them.
        try {
            if (!fallo)
                datos().catalogo.pNotificarSentencias(m_sqlEnviado);
        } catch (const db::DbError &error) {
            db::showError(error);
        }
    }
    setTextoPanel(2, fTextoDuracion(m_inicio, QDateTime::currentDateTime()));
}

void TfQuery::pErrorDeCarga(const db::DbError &error)
{
    // Told before afterLoad; the run reports it then, in the window's log.
    m_errorCarga = error;
}

void TfQuery::pFinSentenciasMultiples()
{
    if (!m_sentenciasMultiples)
        return;
    m_sentenciasMultiples = false;
    db::Connection *cx = q.connection();
    if (cx && cx->isConnected())
        cx->setMultiStatements(false);
}

void TfQuery::pInformarResultado()
{
    QString texto;
    if (q.fieldCount() == 0)
        texto = QStringLiteral("EXITO: %1 filas afectadas").arg(q.rowsAffected());
    else if (q.moreResults() > 0)
        texto = QStringLiteral("EXITO: se muestra el primer resultado; el servidor devolvió %1 resultados más, "
                               "que no se muestran")
                    .arg(q.moreResults());
    if (!q.readNotice().isEmpty())
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" - ")) + q.readNotice();
    if (!texto.isEmpty())
        pIngresarLog(texto, true);
}

void TfQuery::pInformarError(const db::DbError &error, const QString &sql)
{
    QString texto = QStringLiteral("ERROR: \n\r") + error.message() + fLineaInterrumpida(error, sql);
    // Only a session the server no longer has is opened again: an ordinary error keeps it,
    // with its transaction, variables and temporary tables.
    Td &datos = this->datos();
    if (fSesionPerdida(error) || !datos.cx.isConnected()) {
        try {
            if (datos.pReconectar())
                texto += QStringLiteral("\nSe perdió la conexión con el servidor; se volvió a conectar.");
        } catch (const db::DbError &reconexion) {
            texto += QStringLiteral("\nNo se pudo volver a conectar: ") + reconexion.message();
        }
    }
    pIngresarLog(texto, true);
    pBtnResultado(false);
    // The text sent starts where the selection does, or at the editor's first line.
    int desde = 0;
    if (scintilla::hasSelection(m1)) {
        int columna = 0, hastaLinea = 0, hastaColumna = 0;
        m1->getSelection(&desde, &columna, &hastaLinea, &hastaColumna);
    }
    fMarcarLineaDeError(error.message(), desde, sql);
}

} // namespace editor
