#include "VentanasEditor.h"

#include "RecoveryFactories.h"
#include "TfQuery.h"
#include "TfSC.h"

#include "forms/CommandRegistry.h"

namespace editor {

void pRegistrarVentanasEditor()
{
    // Texts recovered from a query or script window, and "Ejecutar como Query" /
    // "Ejecutar como Script", open in a window of that kind.
    registerRecoveryFactory(QStringLiteral("TfQuery"), [](Td &datos) { return new TfQuery(datos); });
    registerRecoveryFactory(QStringLiteral("TfSC"), [](Td &datos) { return new TfSC(datos); });

    forms::CommandRegistry &comandos = forms::CommandRegistry::instance();
    comandos.registrar(QStringLiteral("ac2abriselect"),
                       {{}, {}, {}, [](const forms::ContextoComando &c) { pAbrirQuery(c.datos, QString()); }});
    comandos.registrar(QStringLiteral("ac2abrirscript"),
                       {{}, {}, {}, [](const forms::ContextoComando &c) { pAbrirScript(c.datos, QString()); }});
}

} // namespace editor
