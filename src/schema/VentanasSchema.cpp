/*
 * Wires the schema tools into the main window. It registers a recovery factory that rebuilds a
 * Tfcodificacion from its Td. It also registers a set of named commands in the CommandRegistry
 * singleton, whose handlers open their window through fAbrirVentanaUnica with the command's Td.
 * None of these names does anything until pRegistrarVentanasSchema has run.
 */
#include "VentanasSchema.h"

#include "AbrirTabla.h"
#include "Tfcodificacion.h"
#include "Tfcom.h"
#include "Tfestruc.h"
#include "Tfextraerestructura.h"
#include "Tfrelations1.h"
#include "TfSelTablas.h"
#include "Tftabla2.h"

#include "editor/RecoveryFactories.h"
#include "editor/TfQuery.h"
#include "forms/ChildWindowHost.h"
#include "forms/CommandRegistry.h"
#include "forms/Td.h"

namespace schema {

namespace {

using forms::ContextoComando;

void pQueryDeTablas(Td &datos)
{
    TfSelTablas asistente(datos);
    // A cancelled dialog opens nothing; on accept the chosen table, alias, columns and limit
    // become the query text of a new editor.
    if (asistente.exec() != QDialog::Accepted)
        return;
    editor::pAbrirQuery(datos, fTextoQueryDeTablas(asistente.tabla(), asistente.alias(), asistente.columnas(),
                                                   asistente.limite()));
}

} // namespace

void pRegistrarVentanasSchema()
{
    editor::registerRecoveryFactory(QStringLiteral("Tfcodificacion"),
                                    [](Td &datos) { return new Tfcodificacion(datos); });

    forms::CommandRegistry &c = forms::CommandRegistry::instance();
    // Every command gets an entry whose first three members stay empty; only the handler is filled
    // in.
    const auto registrar = [&c](const char *nombre, std::function<void(const ContextoComando &)> handler) {
        c.registrar(QString::fromLatin1(nombre), {{}, {}, {}, std::move(handler)});
    };
    registrar("ac2tablas", [](const ContextoComando &x) { fAbrirVentanaUnica<Tfestruc>(x.datos); });
    registrar("ac3estructura", [](const ContextoComando &x) { fAbrirVentanaUnica<Tfrelations1>(x.datos); });
    // Opens the same window as ac3estructura under a second command name.
    registrar("adRelacionesTabla", [](const ContextoComando &x) { fAbrirVentanaUnica<Tfrelations1>(x.datos); });
    registrar("ExtraerEstructura", [](const ContextoComando &x) { fAbrirVentanaUnica<Tfextraerestructura>(x.datos); });
    registrar("ac2comandosespeciales", [](const ContextoComando &x) { fAbrirVentanaUnica<Tfcom>(x.datos); });
    registrar("acCodificacion", [](const ContextoComando &x) { fAbrirVentanaUnica<Tfcodificacion>(x.datos); });
    registrar("acQueryTable", [](const ContextoComando &x) { pQueryDeTablas(x.datos); });
    registrar("estructura_tabla", [](const ContextoComando &x) {
        // Acts only on a selected table; any other kind of selection does nothing.
        if (x.seleccion.tipo == TipoObjeto::Tabla)
            pAbrirTabla(x.datos, x.seleccion.nombre);
    });
    registrar("CrearTabla", [](const ContextoComando &x) { fAbrirVentanaUnica<Tftabla2>(x.datos); });
}

} // namespace schema
