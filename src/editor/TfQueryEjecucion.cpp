// The query window's run (F9).
#include "TfQuery.h"

#include "EditorKeywords.h"
#include "KeywordCase.h"
#include "SqlEditor.h"

#include "dialogs/RunWithWait.h"
#include "forms/Td.h"
#include "sqlgen/FieldValues.h"

#include <QLocale>

#include <exception>

namespace editor {

namespace {

constexpr unsigned errorConsultaInterrumpida = 1317;   // ER_QUERY_INTERRUPTED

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
        + QLocale().toString(segundos, 'f', 3) + QStringLiteral(" segundos");
}

void TfQuery::acAplicarSqlExecute()
{
    const QDateTime inicio = QDateTime::currentDateTime();
    QString sql;
    try {
        q.setFilter(QString());
        q.setFiltered(false);
        q.close();
        sql = fCambiarParametros(m1);
        q.setSql(sql);
        pAbrirConsulta();
        NormalizarPalabrasClave(m1, palabrasClave());
        SaveToFileExistingFile();
        pAgregarSqlARecord();
        pActualizarListBoxProc();
        pBtnResultado(true);
        pLimpiarLogs();
        pInformarResultado();
    } catch (const db::DbError &error) {
        pInformarError(error, sql);
    }
    setTextoPanel(2, fTextoDuracion(inicio, QDateTime::currentDateTime()));
    pLimitarAnchoColumnas();
}

void TfQuery::pAbrirConsulta()
{
    db::Connection &cx = *q.connection();
    std::unique_ptr<db::Query> leida;
    std::exception_ptr falla;
    try {
        // The text may hold several statements; the session takes them for this run only.
        dialogs::pEjecutarConEspera(cx, QStringLiteral("Espere por favor"), [this, &leida](db::Connection &c) {
            c.setMultiStatements(true);
            leida = q.fetch();
        });
    } catch (const db::DbError &) {
        falla = std::current_exception();
    }
    if (cx.isConnected())
        cx.setMultiStatements(false);
    if (falla)
        std::rethrow_exception(falla);
    // Every column is writable in the grid, whatever the server says of it; the grid reads
    // that when the rows are shown, so it is set before.
    sqlgen::pCamposEditables(*leida);
    q.publish(std::move(leida));
    pAplicarColumnasSoloLectura();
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
    QString texto = QStringLiteral("ERROR: \n\r") + error.message();
    if (error.errorNumber() == errorConsultaInterrumpida)
        texto += QStringLiteral("\nSentencia interrumpida: ") + sql;
    // Only a session the server no longer has is opened again: an ordinary error keeps it,
    // with its transaction, variables and temporary tables.
    Td &datos = d();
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
}

} // namespace editor
