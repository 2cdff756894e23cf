#include "Inicio.h"
#include "LunaStyle.h"
#include "TAplicacion.h"
#include "forms/Td.h"
#include "TdImg.h"
#include "Tfmain.h"

#include "dialogs/SystemMessage.h"

int fIniciarPrograma(int &argc, char **argv)
{
    TAplicacion app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vey"));
#ifdef BRENLO_VERSION
    QApplication::setApplicationVersion(QStringLiteral(BRENLO_VERSION));
#endif

    QString motivo;
    const bool conEstilo = LunaStyle::fAplicar(app, &motivo);

    // The caption of the system message boxes and part of the saved logins' key.
    QApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
    TAplicacion::pInstalarVisorDeErrores();

    if (!conEstilo) {
        dialogs::fMsgSistema(QStringLiteral("No se pudo aplicar el estilo \"Luna\": ") + motivo,
                             dialogs::mbOk | dialogs::mbIconError);
    }

    // The main window comes before the data module: nothing in its making may use the
    // connection.
    TdImg imagenes;
    QApplication::setWindowIcon(imagenes.img32(QStringLiteral("programa")));
    Tfmain principal;
    Td datos;
    principal.show();

    return app.exec();
}
