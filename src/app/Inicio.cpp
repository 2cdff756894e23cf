#include "Inicio.h"
#include "CommandLine.h"
#include "KeychainPassPhrase.h"
#include "LunaStyle.h"
#include "TAplicacion.h"
#include "forms/Td.h"
#include "TdImg.h"
#include "Tfmain.h"
#include "VentanasPrograma.h"

#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"
#include "editor/RecoveryFactories.h"
#include "editor/TfRecuperarTextos.h"

#include <QAction>
#include <QTimer>

#include <memory>

void pTrasMostrarPrincipal(Tfmain &principal, bool conectar)
{
    // A recovered text reopens in the main window logged in to its server, or in this one.
    editor::pOfrecerTextosRecuperados(&principal, [&principal](const QString &servidor) -> Td & {
        const QList<Tfmain *> ventanas = Tfmain::fVentanasPrincipales();
        for (Tfmain *v : ventanas) {
            if (!servidor.isEmpty() && v->datos().cx.isConnected() && editor::fServidorDeSesion(v->datos()) == servidor)
                return v->datos();
        }
        return principal.datos();
    });
    if (conectar)
        principal.pConectarSiPuede();
}

int fIniciarPrograma(int &argc, char **argv)
{
    if (const std::optional<int> salida = answerCommandLine(argc, argv))
        return *salida;

    TAplicacion app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vey"));
#ifdef BRENLO_VERSION
    QApplication::setApplicationVersion(QStringLiteral(BRENLO_VERSION));
#endif

    QString motivo;
    const bool conEstilo = LunaStyle::fAplicar(app, &motivo);

    // The caption of the system message boxes and part of the saved logins' key.
    QApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
#ifdef BRENLO_APP_ID
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRENLO_APP_ID));
#endif
    TAplicacion::pInstalarVisorDeErrores();
    // Posts and deletes of records wait for the server off the GUI thread, behind the wait form.
    dialogs::installEditRunner();

    if (!conEstilo) {
        dialogs::fMsgSistema(QStringLiteral("No se pudo aplicar el estilo \"Luna\": ") + motivo,
                             dialogs::mbOk | dialogs::mbIconError);
    }

    // The keychain answers through the event loop: asked now, while no window can be
    // re-entered by it.
    KeychainPassPhrase::load();

    // The window families' commands before the ribbon that shows them.
    pRegistrarVentanasPrograma();
    TdImg imagenes;
    QApplication::setWindowIcon(imagenes.img32(QStringLiteral("programa")));
    auto principal = std::make_unique<Tfmain>();
    principal->show();
    const bool conectar = fConectarAlIniciar(argc, argv);
    QTimer::singleShot(0, principal.get(), [&principal, conectar] { pTrasMostrarPrincipal(*principal, conectar); });

    const int resultado = app.exec();
    // Main windows "Nueva ventana" opened and the user did not close are gone with the first.
    const QList<Tfmain *> otras = Tfmain::fVentanasPrincipales();
    for (Tfmain *v : otras) {
        if (v != principal.get())
            delete v;
    }
    principal.reset();
    return resultado;
}
