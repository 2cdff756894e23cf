/*
 * Plans and runs the save of a DROP ... IF EXISTS plus CREATE text. fPlanGrabacion parses the DROP
 * and the CREATE header and reads the object the DROP names from the server as the backup. It then
 * gathers edits in a Cambios: the definer, a trigger's order clause, and the DROP swapped for OR
 * REPLACE. It applies them all at once. fEjecutarPlan runs the result through a callback, then
 * gives the grants again, or re-creates the backup when a failure left the object gone.
 * fLineasConSalto and fConLineasOriginales put the server's own lines back wherever the user left
 * the text unchanged.
 */
#include "GrabacionObjeto.h"

#include "TextoDdl.h"

#include "forms/Td.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include <algorithm>
#include <vector>

namespace routines {

namespace {

// Trigger names compare case-sensitively and other kinds ignore case, so "pX" and "PX" name one
// procedure but two triggers.
bool fMismoNombre(const QString &tipo, const QString &a, const QString &b)
{
    return tipo == QLatin1String("TRIGGER") ? a == b : a.compare(b, Qt::CaseInsensitive) == 0;
}

// Changes to a text, applied from its end so the earlier positions hold.
class Cambios {
public:
    void poner(qsizetype desde, qsizetype largo, const QString &por) { m_cambios.push_back({desde, largo, por}); }
    QString aplicar(QString texto)
    {
        // Sorting by start, descending, means a change at 40 runs before one at 10 and never
        // shifts it. Equal starts keep the order they were added in, so at one spot the later
        // insertion ends up in front.
        std::stable_sort(m_cambios.begin(), m_cambios.end(),
                         [](const Cambio &a, const Cambio &b) { return a.desde > b.desde; });
        for (const Cambio &c : m_cambios)
            texto.replace(c.desde, c.largo, c.por);
        return texto;
    }

private:
    struct Cambio {
        qsizetype desde;
        qsizetype largo;
        QString por;
    };
    std::vector<Cambio> m_cambios;
};

// The trigger's place stated in its CREATE: `clausula` replaces the one it holds (when
// `reemplazar`), or goes after FOR EACH ROW.
void pPonerOrden(Cambios &cambios, const CabeceraCreate &cab, const QString &clausula, bool reemplazar)
{
    // A header without FOR EACH ROW (negative end) has nowhere to take the clause.
    if (clausula.isEmpty() || cab.finForEachRow < 0)
        return;
    // A FOLLOWS / PRECEDES already in the header is replaced only when asked; otherwise the text's
    // own clause stays.
    if (cab.inicioOrden >= 0) {
        if (reemplazar)
            cambios.poner(cab.inicioOrden, cab.finOrden - cab.inicioOrden, clausula);
        return;
    }
    cambios.poner(cab.finForEachRow, 0, QLatin1Char(' ') + clausula);
}

// The clause that keeps the trigger the server has now at its place, when the new text
// puts it on the same table, time and event.
QString fOrdenDelRespaldo(db::Connection &c, const AjustesObjeto &respaldo, const CabeceraCreate &nuevo)
{
    // If table, timing or event changed, the old place means nothing: the empty result makes
    // pPonerOrden add nothing.
    const std::optional<CabeceraCreate> actual = fCabeceraCreate(respaldo.create);
    if (!actual || actual->tabla != nuevo.tabla || actual->momento != nuevo.momento || actual->evento != nuevo.evento)
        return {};
    return fClausulaOrden(c, respaldo.nombre, actual->tabla, actual->momento, actual->evento);
}

} // namespace

// The stored CREATE is appended as it is, with no terminator of its own.
QString fTextoDelServidor(const AjustesObjeto &cargado)
{
    // The text runs as a script under "$$": the name is quoted against that delimiter too.
    return QStringLiteral("DROP ") + cargado.tipo + QStringLiteral(" IF EXISTS ")
           + db::fNombreSQL(cargado.nombre, QStringLiteral("$$")) + QStringLiteral(";\n") + cargado.create;
}

PlanGrabacion fPlanGrabacion(db::Connection &c, const QString &texto, const std::optional<AjustesObjeto> &cargado,
                             OrigenCreate origen)
{
    PlanGrabacion plan;
    plan.texto = texto;
    const std::optional<DropInicial> drop = fDropInicial(texto);
    // The CREATE header is searched for after the DROP's end, or from position 0 when there is no
    // DROP.
    const std::optional<CabeceraCreate> cab = fCabeceraCreate(texto, drop ? drop->fin : 0);
    if (drop) {
        // The backup is read before anything runs, so it is the server's version before the save.
        plan.respaldo = fLeerAjustes(c, drop->tipo, drop->nombre);
        if (plan.respaldo)
            plan.restauracion = plan.respaldo->create;
    }
    // With no CREATE header, the text runs as written, with no settings and no changes.
    if (!cab)
        return plan;
    if (cargado && cargado->esObjeto(cab->tipo, cab->nombre))
        plan.ajustes = cargado;
    // The DROP and the CREATE must name the same kind and object; only then is the save a
    // replacement.
    const bool reemplaza = drop && drop->tipo == cab->tipo && fMismoNombre(cab->tipo, drop->nombre, cab->nombre);
    const bool esTrigger = cab->tipo == QLatin1String("TRIGGER");

    Cambios cambios;
    // A trigger of the loaded object keeps its definer unless the text names one.
    if (esTrigger && plan.ajustes && !cab->tieneDefiner() && !plan.ajustes->definer.isEmpty())
        cambios.poner(cab->finPrefijo, 0, QStringLiteral(" DEFINER=") + plan.ajustes->definer);
    QString orden;
    if (esTrigger && reemplaza && plan.respaldo) {
        orden = fOrdenDelRespaldo(c, *plan.respaldo, *cab);
        // Only the server's own text has its clause replaced; a clause the user wrote stays.
        pPonerOrden(cambios, *cab, orden, origen == OrigenCreate::Servidor);
        // Brought back after a rejected text, it goes back to the same place.
        if (const std::optional<CabeceraCreate> viejo = fCabeceraCreate(plan.restauracion)) {
            Cambios r;
            // The restore statement always takes the same clause, so a re-created trigger returns
            // to its old place.
            pPonerOrden(r, *viejo, orden, true);
            plan.restauracion = r.aplicar(plan.restauracion);
        }
    }
    // A text that already says OR REPLACE or IF NOT EXISTS keeps its DROP, as does a server
    // without OR REPLACE support.
    if (reemplaza && !cab->orReplace && !cab->ifNotExists && fAdmiteOrReplace(c)) {
        // The DROP is left out, its line breaks kept.
        QString blancos;
        // This keeps only line breaks: "DROP PROCEDURE IF EXISTS p;\n" becomes "\n", so the CREATE
        // keeps its line number. drop is set here because reemplaza requires it.
        for (const QChar ch : QStringView(texto).mid(drop->inicio, drop->fin - drop->inicio)) {
            if (ch == u'\n' || ch == u'\r')
                blancos += ch;
        }
        cambios.poner(drop->inicio, drop->fin - drop->inicio, blancos);
        cambios.poner(cab->finCreate, 0, QStringLiteral(" OR REPLACE"));
    } else if (reemplaza && plan.respaldo) {
        // The DROP will run, so the grants are read now, while the object still has them.
        plan.permisos = fPermisos(c, drop->tipo, drop->nombre);
    }
    plan.texto = cambios.aplicar(texto);
    return plan;
}

QString fEjecutarPlan(db::Connection &cx, const PlanGrabacion &plan, const std::function<bool()> &correr, bool &exito)
{
    // exito stays false unless the callback reports success.
    exito = false;
    pBajoAjustes(cx, plan.ajustes, plan.texto, [&] { exito = correr(); });
    if (exito) {
        if (!plan.permisos.isEmpty()) {
            dialogs::pEjecutarConEspera(cx, dialogs::fTextoEspera(), [&plan](db::Connection &c) {
                for (const QString &grant : plan.permisos)
                    c.execute(grant);
            });
        }
        return {};
    }
    // With no backup there is nothing to restore and no note.
    if (!plan.respaldo)
        return {};
    const AjustesObjeto &r = *plan.respaldo;
    try {
        // A rejected OR REPLACE leaves the old object standing, and then nothing is re-created.
        const bool sigue = dialogs::fEjecutarConEspera(
            cx, dialogs::fTextoEspera(),
            [&r](db::Connection &c) { return fLeerAjustes(c, r.tipo, r.nombre).has_value(); });
        if (sigue)
            return QStringLiteral("\nel servidor conserva la versión anterior");
        // The backup's own settings apply, not the plan's.
        pBajoAjustes(cx, r, plan.restauracion, [&] {
            dialogs::pEjecutarConEspera(cx, dialogs::fTextoEspera(), [&plan](db::Connection &c) {
                c.execute(plan.restauracion);
                for (const QString &grant : plan.permisos)
                    c.execute(grant);
            });
        });
        return QStringLiteral("\nse restauró la versión anterior");
    } catch (const db::DbError &e) {
        return QStringLiteral("\nNo se pudo restaurar la versión anterior: ") + e.message();
    }
}

// A CR LF pair counts as one break: "a\r\nb\rc" gives "a\r\n", "b\r", "c". A text ending in a
// break gives a final empty line.
QStringList fLineasConSalto(const QString &texto)
{
    QStringList lineas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
            ++i;
        lineas << texto.mid(inicio, i + 1 - inicio);
        inicio = i + 1;
    }
    lineas << texto.mid(inicio);
    return lineas;
}

QString fConLineasOriginales(const QString &texto, const QStringList &mostradas, const QStringList &originales)
{
    const QStringList actuales = Td::fLineas(texto);
    // Mismatched or empty pairings give the text back unchanged.
    if (mostradas.size() != originales.size() || mostradas.isEmpty())
        return texto;
    const qsizetype n = actuales.size();
    const qsizetype m = mostradas.size();
    qsizetype cabeza = 0;
    while (cabeza < n && cabeza < m && actuales.at(cabeza) == mostradas.at(cabeza))
        ++cabeza;
    qsizetype cola = 0;
    // The tail is bounded by the head, so the two never overlap. Shown [A,B,C] and now [A,X,Y,C]
    // give head 1 and tail 1; lines X and Y stay as typed.
    while (cola < n - cabeza && cola < m - cabeza && actuales.at(n - 1 - cola) == mostradas.at(m - 1 - cola))
        ++cola;
    // A line break of its own after the head and after every typed line; the kept lines
    // bring theirs (the text's last line has none).
    const auto sinSalto = [](QString linea) {
        while (linea.endsWith(u'\n') || linea.endsWith(u'\r'))
            linea.chop(1);
        return linea;
    };
    QStringList partes;
    for (qsizetype i = 0; i < n; ++i) {
        QString linea;
        if (i < cabeza)
            linea = originales.at(i);
        else if (i >= n - cola)
            linea = originales.at(m - (n - i));
        else
            linea = actuales.at(i) + QLatin1Char('\n');
        // The last line drops any break; other lines get "\n" only when they have none.
        if (i == n - 1)
            linea = sinSalto(linea);
        else if (sinSalto(linea) == linea)
            linea += QLatin1Char('\n');
        partes << linea;
    }
    return partes.join(QString());
}

} // namespace routines
