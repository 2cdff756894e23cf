/*
 * Builds and opens the statements behind the lists of one database's objects, and keeps one order
 * per list in a slot chosen by kind, where views share the tables' slot. pOrdenar and
 * pInvertirOrden change that order and call pCargar, which rebuilds the query's text through
 * fTexto, sets its :db parameter and opens it through pAbrir. While pCargarBase runs, pAbrir only
 * collects queries in m_porAbrir, so all of them open in one run behind one wait form. pNotificar
 * emits cambiado, then reloads the affected list with m_notificando set and returns the cursor to
 * the row that was current. pNotificarSentencias turns parsed DDL statements into such
 * notifications.
 */
#include "CatalogoObjetos.h"
#include "Td.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include <QScopeGuard>

namespace {

// Each prefix ends in ORDER BY: fTexto appends the quoted column and the direction. The :db
// parameter is bound later by pCargar.
const QString kProcedimientosOrdenados = QStringLiteral(
    "SELECT ROUTINE_NAME, ROUTINE_TYPE, CREATED, LAST_ALTERED FROM information_schema.ROUTINES "
    "WHERE ROUTINE_SCHEMA = :db   AND ROUTINE_TYPE = 'PROCEDURE' ORDER BY ");
const QString kFuncionesOrdenadas = QStringLiteral(
    "SELECT ROUTINE_NAME, ROUTINE_TYPE, CREATED, LAST_ALTERED FROM information_schema.ROUTINES "
    "WHERE ROUTINE_SCHEMA = :db   AND ROUTINE_TYPE = 'FUNCTION' ORDER BY ");
const QString kEventosOrdenados = QStringLiteral(
    "SELECT EVENT_NAME, DEFINER, EVENT_DEFINITION, EVENT_TYPE, EXECUTE_AT, "
    "INTERVAL_VALUE, INTERVAL_FIELD, STATUS, LAST_ALTERED, CREATED FROM "
    "information_schema.EVENTS WHERE EVENT_SCHEMA = :db ORDER BY ");

// Maps the flag to the SQL keyword: true gives DESC, false gives ASC.
QString fDireccion(bool descendente)
{
    return descendente ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

// Renombrar leaves the switch and reaches the final return, and so does any value the cases do not
// list.
TipoCambio fCambioDe(db::AccionDdl accion)
{
    switch (accion) {
    case db::AccionDdl::Crear:
        return TipoCambio::Creado;
    case db::AccionDdl::Modificar:
        return TipoCambio::Modificado;
    case db::AccionDdl::Eliminar:
        return TipoCambio::Eliminado;
    case db::AccionDdl::Renombrar:
        break;
    }
    return TipoCambio::Renombrado;
}

} // namespace

// Registering CambioObjeto as a metatype lets it travel through signal connections that copy their
// arguments. Procedures keep a default Orden with an empty column, so fTexto uses
// Td::sqlProcedimientos for them until a column is chosen.
CatalogoObjetos::CatalogoObjetos(Td &datos) : m_datos(datos)
{
    qRegisterMetaType<CambioObjeto>();
    m_ordenes[fIndice(TipoObjeto::Tabla)] = {QStringLiteral("TABLE_NAME"), false};
    m_ordenes[fIndice(TipoObjeto::Evento)] = {QStringLiteral("EVENT_NAME"), false};
    // The routine lists start with the data module's own texts (no column until a title is
    // clicked): procedures by name, functions newest first.
    m_ordenes[fIndice(TipoObjeto::Funcion)] = {QString(), true};
}

// Views share the tables' query. Evento, and any value not listed, falls through to the events
// query.
db::Query &CatalogoObjetos::consulta(TipoObjeto lista) const
{
    switch (lista) {
    case TipoObjeto::BaseDeDatos:
        return m_datos.qdatabase;
    case TipoObjeto::Tabla:
    case TipoObjeto::Vista:
        return m_datos.tablas;
    case TipoObjeto::Procedimiento:
        return m_datos.proc;
    case TipoObjeto::Funcion:
        return m_datos.func;
    case TipoObjeto::Trigger:
        return m_datos.trig;
    case TipoObjeto::Evento:
        break;
    }
    return m_datos.eventos;
}

const CatalogoObjetos::Orden &CatalogoObjetos::orden(TipoObjeto lista) const
{
    return m_ordenes[fIndice(lista)];
}

// Example: procedures ordered by CREATED, descending, give kProcedimientosOrdenados, then the
// quoted CREATED, then " DESC". With an empty column, the data module's own routine text is used
// and the stored direction is ignored.
QString CatalogoObjetos::fTexto(TipoObjeto lista) const
{
    const Orden &o = orden(lista);
    switch (lista) {
    case TipoObjeto::BaseDeDatos:
        return m_datos.qdatabase.sql();
    case TipoObjeto::Tabla:
    case TipoObjeto::Vista:
        // Tables always sort by TABLE_NAME after the data module's text; only the direction comes
        // from the stored order.
        return m_datos.txttable.text() + QLatin1Char('\n') + QStringLiteral(" ORDER BY TABLE_NAME ")
            + fDireccion(o.descendente);
    case TipoObjeto::Procedimiento:
        return o.columna.isEmpty() ? Td::sqlProcedimientos()
                                   : kProcedimientosOrdenados + db::fNombreSQL(o.columna) + QLatin1Char(' ')
                + fDireccion(o.descendente);
    case TipoObjeto::Funcion:
        return o.columna.isEmpty() ? Td::sqlFunciones()
                                   : kFuncionesOrdenadas + db::fNombreSQL(o.columna) + QLatin1Char(' ')
                + fDireccion(o.descendente);
    case TipoObjeto::Trigger:
        // This text has no :db placeholder and no ORDER BY, which is why pCargar binds no
        // parameter for triggers.
        return QStringLiteral("show triggers from ") + db::fNombreSQL(m_baseDatos);
    case TipoObjeto::Evento:
        break;
    }
    return kEventosOrdenados + db::fNombreSQL(o.columna) + QLatin1Char(' ') + fDireccion(o.descendente);
}

// The direction is always stored. The column is kept only for lists whose text uses it, because
// the tables' column is fixed and the triggers and databases lists are not ordered.
void CatalogoObjetos::pOrdenar(TipoObjeto lista, const QString &columna, bool descendente)
{
    Orden &o = m_ordenes[fIndice(lista)];
    o.descendente = descendente;
    if (lista != TipoObjeto::Tabla && lista != TipoObjeto::Trigger && lista != TipoObjeto::BaseDeDatos)
        o.columna = columna;
    pCargar(lista);
}

// Example: with functions sorted descending, a click on ROUTINE_NAME reloads them by ROUTINE_NAME,
// ascending.
void CatalogoObjetos::pInvertirOrden(TipoObjeto lista, const QString &columna)
{
    pOrdenar(lista, columna, !orden(lista).descendente);
}

// The query is closed before its text is replaced. The databases list keeps the data module's
// statement as it is and is only reopened.
void CatalogoObjetos::pCargar(TipoObjeto lista)
{
    db::Query &q = consulta(lista);
    q.close();
    if (lista != TipoObjeto::BaseDeDatos) {
        q.setSql(fTexto(lista));
        if (lista != TipoObjeto::Trigger)
            q.setParam(QStringLiteral("db"), m_baseDatos);
    }
    // This is read before opening. Inside pCargarBase or pNotificar no recargada goes out here:
    // pCargarBase emits once for the whole set, and pNotificar's listeners already had cambiado.
    const bool avisar = !m_porAbrir && !m_notificando;
    pAbrir(q);
    if (avisar)
        emit recargada();
}

// Either queues the query for pCargarBase's single run or opens it now behind the wait form, with
// the context text passed to db::fConContexto.
void CatalogoObjetos::pAbrir(db::Query &consulta)
{
    if (m_porAbrir)
        m_porAbrir->push_back(&consulta);
    else
        db::fConContexto(QStringLiteral("al cargar la lista"),
                         [&] { dialogs::pAbrirConEspera(consulta, dialogs::fTextoEspera()); });
}

// The name is stored first because fTexto and setParam read it. Tables go back to ascending and
// events to EVENT_NAME ascending, while the routine lists keep their orders.
void CatalogoObjetos::pCargarBase(const QString &baseDatos, const db::Executor::Job &antes)
{
    m_baseDatos = baseDatos;
    m_ordenes[fIndice(TipoObjeto::Tabla)].descendente = false;
    m_ordenes[fIndice(TipoObjeto::Evento)] = {QStringLiteral("EVENT_NAME"), false};
    std::vector<db::Query *> porAbrir;
    {
        // The guard clears m_porAbrir even when a pCargar throws, so later loads never push into
        // this local vector after it is gone.
        m_porAbrir = &porAbrir;
        const auto fin = qScopeGuard([this] { m_porAbrir = nullptr; });
        // Every list is only collected here. The whole set opens in the single call below, after
        // `antes` has run.
        for (TipoObjeto l : {TipoObjeto::BaseDeDatos, TipoObjeto::Tabla, TipoObjeto::Procedimiento,
                               TipoObjeto::Funcion, TipoObjeto::Evento, TipoObjeto::Trigger})
            pCargar(l);
    }
    db::fConContexto(QStringLiteral("al abrir la base de datos ") + baseDatos,
                     [&] { dialogs::pAbrirConEspera(porAbrir, dialogs::fTextoEspera(), antes); });
    // Emitted only once the whole set has opened; a failure there throws before this line.
    emit recargada();
}

// Texts are not rebuilt, so orders and filters stay as they were. The databases list is always
// reopened, and an object list whose text is empty (never loaded) is skipped.
void CatalogoObjetos::pRestaurar(bool objetos)
{
    // Each list opens again with its own text and parameters, so orders and filters stay as
    // the user left them.
    std::vector<db::Query *> porAbrir{&m_datos.qdatabase};
    if (objetos) {
        for (TipoObjeto l : {TipoObjeto::Tabla, TipoObjeto::Procedimiento, TipoObjeto::Funcion,
                               TipoObjeto::Evento, TipoObjeto::Trigger}) {
            db::Query &q = consulta(l);
            if (!q.sql().isEmpty())
                porAbrir.push_back(&q);
        }
    }
    dialogs::pAbrirConEspera(porAbrir, dialogs::fTextoEspera());
    emit recargada();
}

// Once the name is empty, pNotificar skips every object list and pNotificarSentencias notifies
// only database changes.
void CatalogoObjetos::pCerrarBase()
{
    m_baseDatos.clear();
}

// pNotificar reads this column to remember the current row and to find it again after a reload.
QString CatalogoObjetos::fCampoNombre(TipoObjeto lista)
{
    switch (lista) {
    case TipoObjeto::BaseDeDatos:
        return QStringLiteral("Database");
    case TipoObjeto::Tabla:
    case TipoObjeto::Vista:
        return QStringLiteral("TABLE_NAME");
    case TipoObjeto::Procedimiento:
    case TipoObjeto::Funcion:
        return QStringLiteral("ROUTINE_NAME");
    case TipoObjeto::Trigger:
        return QStringLiteral("Trigger");
    case TipoObjeto::Evento:
        break;
    }
    return QStringLiteral("EVENT_NAME");
}

// Listeners hear of the change before any reload, and also when no reload follows.
void CatalogoObjetos::pNotificar(const CambioObjeto &cambio)
{
    emit cambiado(cambio);
    const TipoObjeto lista = fListaDe(cambio.tipo);
    // Only lists that are shown load again: before a login, or with no database open, there
    // is nothing to follow.
    const bool cargada = lista == TipoObjeto::BaseDeDatos ? m_datos.qdatabase.isActive() : !m_baseDatos.isEmpty();
    if (!cargada || !m_datos.cx.isConnected())
        return;
    // The list stays on the object the user had picked (under its new name when that one
    // was renamed): a change made in another window must not move the main window's lists.
    db::Query &q = consulta(lista);
    const QString campo = fCampoNombre(lista);
    QString actual;
    // The name is taken before the reload, because the reload replaces the rows.
    if (q.isActive() && q.currentRow() >= 0) {
        if (const db::Field *f = q.findField(campo))
            actual = f->textOf(q.cellAt(q.currentRow(), f->index()));
    }
    // Example: t1 is current and is renamed to t2, so the cursor is later looked for on t2.
    if (cambio.cambio == TipoCambio::Renombrado && actual == cambio.anterior)
        actual = cambio.nombre;
    {
        // Listeners heard of the change already; the reload is not news to them.
        m_notificando = true;
        const auto fin = qScopeGuard([this] { m_notificando = false; });
        pCargar(lista);
    }
    // The field is looked up again in the new result, and only when there was a current name and
    // the reload left the query active.
    if (!actual.isEmpty() && q.isActive()) {
        if (const db::Field *f = q.findField(campo)) {
            const int i = f->index();
            q.locate([i, &actual](const db::Query &fila) { return fila.field(i).asString() == actual; });
        }
    }
}

// For each statement db::fCambiosDdl recognises, decides whether the open database is concerned
// and with which kind of change.
void CatalogoObjetos::pNotificarSentencias(QStringView sql, const QString &delimitador)
{
    for (const db::CambioDdl &c : db::fCambiosDdl(sql, delimitador)) {
        const TipoObjeto tipo = c.objeto;
        // Database changes are notified whether or not a database is open.
        if (tipo == TipoObjeto::BaseDeDatos) {
            pNotificar({tipo, fCambioDe(c.accion), c.nombre, c.anterior});
            continue;
        }
        // A statement that names no schema is taken to act on the open database. With no database
        // open, nothing matches.
        const auto enLaBase = [this](const QString &esquema) {
            return !m_baseDatos.isEmpty() && (esquema.isEmpty() || esquema == m_baseDatos);
        };
        const bool ahora = enLaBase(c.esquema);
        if (c.accion != db::AccionDdl::Renombrar) {
            if (ahora)
                pNotificar({tipo, fCambioDe(c.accion), c.nombre, {}});
            continue;
        }
        // A table moved to another database leaves the list, or comes into it.
        const bool antes = enLaBase(c.esquemaAnterior);
        if (antes && ahora)
            pNotificar({tipo, TipoCambio::Renombrado, c.nombre, c.anterior});
        else if (antes)
            pNotificar({tipo, TipoCambio::Eliminado, c.anterior, {}});
        else if (ahora)
            pNotificar({tipo, TipoCambio::Creado, c.nombre, {}});
    }
}
