#include "TaMdiEdicion.h"

#include "ContextoCompletado.h"
#include "EditorKeywords.h"
#include "HistoryPanel.h"
#include "KeywordCase.h"
#include "LocaleTime.h"
#include "LogPanel.h"
#include "ParamPanel.h"
#include "RecoveryFactories.h"
#include "RoutineCall.h"
#include "ScintillaText.h"
#include "SqlEditor.h"

#include "db/Connection.h"
#include "db/ErrorDisplay.h"
#include "db/SqlText.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/WaitCursor.h"
#include "dialogs/TextoEspera.h"
#include "forms/CatalogoEsquema.h"
#include "forms/Td.h"

#include <QAction>
#include <QDateTime>
#include <QListWidget>
#include <QLocale>
#include <QScopeGuard>


namespace editor {

void TaMdiEdicion::pConectarEjecucion()
{
    q.onPostError = [this](db::Query &, const db::DbError &error) { qPostError(error); };
    q.onEditError = [this](db::Query &, const db::DbError &error) { qEditError(error); };
    q.onDeleteError = [this](db::Query &, const db::DbError &error) { qDeleteError(error); };
    q.onUpdateError = [this](db::Query &, const db::DbError &error) { qUpdateError(error); };

    connect(acEjecutar, &QAction::triggered, this, [this] { pAbrirVentanaConLlamada(QStringLiteral("TfSC")); });
    connect(acEjecutarComoQuery, &QAction::triggered, this,
            [this] { pAbrirVentanaConLlamada(QStringLiteral("TfQuery")); });
}

// ---- parameters, log and history

void TaMdiEdicion::pIngresarLog(const QString &s, bool bLimpiarString)
{
    m_logPanel->pIngresarLog(s, bLimpiarString);
}

void TaMdiEdicion::pLimpiarLogs()
{
    m_logPanel->pLimpiarLogs();
}

void TaMdiEdicion::pBtnResultado(bool flag)
{
    m_logPanel->pBtnResultado(flag);
}

void TaMdiEdicion::pAgregarSqlARecord()
{
    m_historyPanel->pAgregarSqlARecordUtf8(m1->documentBytes());
}

void TaMdiEdicion::pActualizarListBoxProc()
{
    m_historyPanel->pActualizarListBoxProc();
}

void TaMdiEdicion::pCargarSTDelist()
{
    const int row = m_historyPanel->ListBoxHistorico()->currentRow();
    if (row >= 0 && row < m_historyPanel->count())
        m1->replaceWholeText(m_historyPanel->snapshot(row));
}

QString TaMdiEdicion::fCambiarParametros(QsciScintilla *mx) const
{
    const QString texto = scintilla::hasSelection(mx) ? mx->selectedText() : mx->text();
    // A run right after typing must not wait for the grid: parameters written in the last
    // second are listed first.
    if (mx == m1 && m_paramPanel->escaneoPendiente())
        m_paramPanel->pEscanear(texto);
    return m_paramPanel->fCambiarParametros(texto);
}

QString TaMdiEdicion::fTextoAEjecutar() const
{
    return fCambiarParametros(m1);
}

// ---- what a script run reports, and the handlers of q

void TaMdiEdicion::SCAfterExecute(const QString &statement)
{
    if (!bError) {
        pIngresarLog(QStringLiteral("EXITO: ") + fFechaHoraLocal(QDateTime::currentDateTime()) + QLatin1Char('\t')
                         + statement.left(75) + QStringLiteral(" ..."),
                     true);
        pBtnResultado(true);
    }
    bError = false;
}

void TaMdiEdicion::SCError(const db::DbError &E, const QString &statement)
{
    bError = true;
    pIngresarLog(QStringLiteral("ERROR: \n") + E.fMensajeCompleto() + QStringLiteral("\n\r") + statement, false);
    pBtnResultado(false);
    // Made here, it clears bError without logging, so the next run reports its first
    // success again.
    SCAfterExecute(statement);
}

void TaMdiEdicion::pRegistrarErrorDeEdicion(const db::DbError &E)
{
    pIngresarLog(QStringLiteral("ERROR: \n") + E.fMensajeCompleto(), true);
    pBtnResultado(false);
}

void TaMdiEdicion::qPostError(const db::DbError &E)
{
    pRegistrarErrorDeEdicion(E);
}

void TaMdiEdicion::qEditError(const db::DbError &E)
{
    pRegistrarErrorDeEdicion(E);
}

void TaMdiEdicion::qDeleteError(const db::DbError &E)
{
    pRegistrarErrorDeEdicion(E);
}

void TaMdiEdicion::qUpdateError(const db::DbError &E)
{
    pRegistrarErrorDeEdicion(E);
}

// ---- the run order

bool TaMdiEdicion::fEjecutarTexto(const std::function<bool(const QString &sql)> &run,
                                  bool bMostrarResultado, const QString &delimitador)
{
    QString sql = fTextoAEjecutar();
    try {
        if (!run(sql))
            return false;
    } catch (const db::DbError &error) {
        pIngresarLog(QStringLiteral("ERROR: \n\r") + error.fMensajeCompleto(), true);
        if (bMostrarResultado)
            pBtnResultado(false);
        return false;
    }
    // A long script's text is not held through the steps below, which read the editor's.
    sql = QString();
    pAgregarSqlARecord();
    pActualizarListBoxProc();
    NormalizarPalabrasClave(m1, palabrasClave(), delimitador);
    try {
        SaveToFileExistingFile();
    } catch (const db::DbError &error) {
        db::showError(error);
    }
    return true;
}

bool TaMdiEdicion::fCorrerScript(const QString &sql)
{
    // A run starts: the list of what to type next has nothing left to offer.
    pCerrarCompletado();
    // What the completion knows of the database follows DDL, also from a run that failed
    // half-way.
    const auto alFinal = qScopeGuard([this, &sql] {
        if (fCambiaEsquema(sql))
            CatalogoEsquema::pRecargarTodos(datos());
    });
    m_lineaFallida = -1;
    // The run works on another thread, where the log cannot be touched: what it did is
    // told to the log afterwards. The log holds one entry, so the last statement run, or the
    // failing one, is all it needs.
    // A long script keeps no record of each statement that ran: only those the lists follow.
    const bool sigue = m_sigueCambios;
    const db::SqlRunResult r = dialogs::fEjecutarSqlConEspera(
        *q.connection(), sql, db::RunPolicy::StopAtFirstFailure, delimitadorScript(),
        [sigue](QStringView sentencia) { return sigue && !db::fCambiosDdl(sentencia).empty(); });
    // Only what ran is news to the lists: a failing statement changed nothing.
    if (m_sigueCambios) {
        for (const db::StatementRun &hecha : r.statements) {
            if (!hecha.failed())
                datos().catalogo.pNotificarSentencias(hecha.text);
        }
    }
    if (const db::StatementRun *fallida = r.firstFailure()) {
        const db::DbError &error = *fallida->error;
        // The failing statement's first line within the text, for the line its error names:
        // the server counts from the first character it was sent.
        m_lineaFallida = fallida->line;
        m_textoFallido = sql.mid(fallida->offset);
        m_mensajeFallido = error.message();
        SCError(error, fallida->text);
        const QString interrumpida = fLineaInterrumpida(error, fallida->text);
        if (!interrumpida.isEmpty())
            pIngresarLog(QStringLiteral("ERROR: \n") + error.fMensajeCompleto() + interrumpida, false);
        return false;
    }
    if (const db::StatementRun *ultima = r.lastSucceeded())
        SCAfterExecute(ultima->text);
    return true;
}

bool TaMdiEdicion::fEjecutarComoScript(bool historiaTrasFallo)
{
    const dialogs::CursorDeEspera cursor;
    // A transaction this run opens belongs to this window.
    const TransactionWatch::RunningWindow autor(datos().sesion.transaction(), this);
    bool exito = true;
    pQuitarMarcaDeError();
    // The text run starts where the selection does, or at the editor's first line.
    int desde = 0;
    if (scintilla::hasSelection(m1)) {
        int columna = 0, hastaLinea = 0, hastaColumna = 0;
        m1->getSelection(&desde, &columna, &hastaLinea, &hastaColumna);
    }
    const bool corrio = fEjecutarTexto(
        [this, &exito, historiaTrasFallo, desde](const QString &sql) {
            exito = fCorrerScript(sql);
            if (!exito && m_lineaFallida >= 0)
                fMarcarLineaDeError(m_mensajeFallido, desde + m_lineaFallida, m_textoFallido);
            m_textoFallido.clear();
            // A failing statement was reported; whether the history, keyword and file steps
            // follow it is the window's choice.
            return exito || historiaTrasFallo;
        },
        false, delimitadorScript());
    return corrio && exito;
}

void TaMdiEdicion::pAbrirVentanaConLlamada(const QString &tipo)
{
    const QString llamada = GenerarLlamadaSQL(m1->text());
    // Window kinds register how they are made (for recovered texts too); a kind not
    // registered yet opens the call in a plain editor window.
    const RecoveryFactory make = recoveryFactory(tipo);
    TaMdiEdicion *ventana = make ? make(datos()) : new TaMdiEdicion(datos());
    if (!ventana)
        return;
    ventana->m1->setText(llamada);
    ventana->show();
}

} // namespace editor
