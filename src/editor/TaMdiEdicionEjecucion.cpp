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
#include "dialogs/RunWithWait.h"
#include "dialogs/WaitCursor.h"
#include "forms/CatalogoEsquema.h"
#include "forms/Td.h"

#include <QAction>
#include <QDateTime>
#include <QListWidget>
#include <QLocale>
#include <QScopeGuard>

#include <optional>

namespace editor {

void TaMdiEdicion::pConectarEjecucion()
{
    SC.setDelimiter(QStringLiteral("$$"));
    SC.afterExecute = [this](const QString &statement) { SCAfterExecute(statement); };
    SC.onError = [this](const db::DbError &error, const QString &statement, db::ScriptErrorAction &action) {
        SCError(error, statement, action);
    };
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

// ---- handlers of SC and q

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

void TaMdiEdicion::SCError(const db::DbError &E, const QString &statement, db::ScriptErrorAction &action)
{
    bError = true;
    pIngresarLog(QStringLiteral("ERROR: \n") + E.message() + QStringLiteral("\n\r") + statement, false);
    pBtnResultado(false);
    action = db::ScriptErrorAction::Abort;
    // The runner stops here without its after-statement call; made here, it clears bError
    // without logging, so the next run reports its first success again.
    SCAfterExecute(statement);
}

void TaMdiEdicion::pRegistrarErrorDeEdicion(const db::DbError &E)
{
    pIngresarLog(QStringLiteral("ERROR: \n") + E.message(), true);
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
        pIngresarLog(QStringLiteral("ERROR: \n\r") + error.message(), true);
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
    const auto alFinal = qScopeGuard([&sql] {
        if (fCambiaEsquema(sql))
            CatalogoEsquema::pRecargarTodos();
    });
    // The runner works on another thread, where the log cannot be touched: what it reports is
    // kept and told to the window's handlers afterwards. The log holds one entry, so the last
    // statement run, or the failing one, is all it needs.
    struct Resultado {
        QString ultima;
        bool alguna = false;
        std::optional<db::DbError> error;
        QString fallida;
        qsizetype hasta = 0;   // where in the text the statements run so far end
    };
    Resultado r;
    m_lineaFallida = -1;
    {
        const auto afterExecute = SC.afterExecute;
        const auto onError = SC.onError;
        SC.afterExecute = [&r, &sql](const QString &statement) {
            r.ultima = statement;
            r.alguna = true;
            const qsizetype donde = sql.indexOf(statement, r.hasta);
            if (donde >= 0)
                r.hasta = donde + statement.size();
        };
        SC.onError = [&r](const db::DbError &error, const QString &statement, db::ScriptErrorAction &action) {
            r.error = error;
            r.fallida = statement;
            action = db::ScriptErrorAction::Abort;
        };
        SC.setSql(sql);
        const auto devolver = qScopeGuard([&] {
            SC.afterExecute = afterExecute;
            SC.onError = onError;
            // The text can be large: the runner does not keep it once the run is over.
            SC.setSql(QString());
        });
        dialogs::pEjecutarConEspera(*SC.connection(), QStringLiteral("Espere por favor"),
                                    [this](db::Connection &) { SC.execute(); });
    }
    if (r.error) {
        // The failing statement's first line within the text, for the line its error names:
        // the server counts from the first character it was sent.
        qsizetype donde = sql.indexOf(r.fallida, r.hasta);
        if (donde < 0)
            donde = sql.indexOf(r.fallida.trimmed(), r.hasta);
        if (donde >= 0) {
            m_lineaFallida = int(QStringView(sql).left(donde).count(QLatin1Char('\n')));
            m_textoFallido = sql.mid(donde);
        }
        m_mensajeFallido = r.error->message();
        db::ScriptErrorAction action = db::ScriptErrorAction::Abort;
        SCError(*r.error, r.fallida, action);
        const QString interrumpida = fLineaInterrumpida(*r.error, r.fallida);
        if (!interrumpida.isEmpty())
            pIngresarLog(QStringLiteral("ERROR: \n") + r.error->message() + interrumpida, false);
        return false;
    }
    if (r.alguna)
        SCAfterExecute(r.ultima);
    return true;
}

bool TaMdiEdicion::fEjecutarComoScript(bool historiaTrasFallo)
{
    const dialogs::CursorDeEspera cursor;
    // A transaction this run opens belongs to this window.
    const TransactionWatch::RunningWindow autor(d().sesion.transaction(), this);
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
        false, SC.delimiter());
    return corrio && exito;
}

void TaMdiEdicion::pAbrirVentanaConLlamada(const QString &tipo)
{
    const QString llamada = GenerarLlamadaSQL(m1->text());
    // Window kinds register how they are made (for recovered texts too); a kind not
    // registered yet opens the call in a plain editor window.
    const RecoveryFactory make = recoveryFactory(tipo);
    TaMdiEdicion *ventana = make ? make() : new TaMdiEdicion;
    if (!ventana)
        return;
    ventana->m1->setText(llamada);
    ventana->show();
}

} // namespace editor
