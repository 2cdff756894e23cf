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

void pQueryDeTablas()
{
    TfSelTablas asistente;
    if (asistente.exec() != QDialog::Accepted)
        return;
    editor::pAbrirQuery(fTextoQueryDeTablas(asistente.tabla(), asistente.alias(), asistente.columnas(),
                                            asistente.limite()));
}

} // namespace

void pRegistrarVentanasSchema()
{
    editor::registerRecoveryFactory(QStringLiteral("Tfcodificacion"), [] { return new Tfcodificacion; });

    forms::CommandRegistry &c = forms::CommandRegistry::instance();
    const auto registrar = [&c](const char *nombre, std::function<void()> handler) {
        c.registrar(QString::fromLatin1(nombre), {{}, {}, {}, std::move(handler)});
    };
    registrar("ac2tablas", [] { fAbrirVentanaUnica<Tfestruc>(); });
    registrar("ac3estructura", [] { fAbrirVentanaUnica<Tfrelations1>(); });
    registrar("adRelacionesTabla", [] { fAbrirVentanaUnica<Tfrelations1>(); });
    registrar("ExtraerEstructura", [] { fAbrirVentanaUnica<Tfextraerestructura>(); });
    registrar("ac2comandosespeciales", [] { fAbrirVentanaUnica<Tfcom>(); });
    registrar("acCodificacion", [] { fAbrirVentanaUnica<Tfcodificacion>(); });
    registrar("acQueryTable", [] { pQueryDeTablas(); });
    registrar("estructura_tabla", [] {
        const db::Query &tablas = d().tablas;
        if (!tablas.isActive() || tablas.currentRow() < 0)
            return;
        pAbrirTabla(tablas.fieldByName(QStringLiteral("TABLE_NAME")).asString());
    });
    registrar("CrearTabla", [] { fAbrirVentanaUnica<Tftabla2>(); });
}

} // namespace schema
