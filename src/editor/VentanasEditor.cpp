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
    registerRecoveryFactory(QStringLiteral("TfQuery"), [] { return new TfQuery; });
    registerRecoveryFactory(QStringLiteral("TfSC"), [] { return new TfSC; });

    forms::CommandRegistry &comandos = forms::CommandRegistry::instance();
    comandos.registrar(QStringLiteral("ac2abriselect"), {{}, {}, {}, [] { pAbrirQuery(QString()); }});
    comandos.registrar(QStringLiteral("ac2abrirscript"), {{}, {}, {}, [] { pAbrirScript(QString()); }});
}

} // namespace editor
