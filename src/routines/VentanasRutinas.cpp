/*
 * Ties the routine editors and lists into the program. One function registers recovery factories,
 * which construct an editor bare, and main-window commands, which open an editor, a list or a
 * procedure file. Editors opened by a command are shown first, and then init is given the object's
 * name, where an empty name means a new object.
 */
#include "VentanasRutinas.h"

#include "TFEV.h"
#include "TFFTLista.h"
#include "TFSTLista.h"
#include "TFTGLista.h"
#include "TfFT.h"
#include "TfST.h"
#include "TfTG.h"

#include "editor/RecoveryFactories.h"
#include "forms/ChildWindowHost.h"
#include "forms/CommandRegistry.h"
#include "forms/Td.h"

#include "db/DbError.h"

#include <QFileDialog>

namespace routines {

namespace {

using forms::ContextoComando;

// Each call makes a new editor, even when one already shows the same name.
template <class T>
void pAbrirEditor(Td &datos, const QString &nombre)
{
    auto *editor = new T(datos);
    editor->show();
    editor->init(nombre);
}

// The trigger and event lists refuse to open an editor on nothing.
QString fNombreElegido(const forms::Seleccion &seleccion)
{
    // Throwing DbError ends the command before any editor is created.
    if (seleccion.vacia())
        throw db::DbError(QStringLiteral("No ha seleccionado ningún idem de la lista ..."));
    return seleccion.nombre;
}

void pAbrirSTDeDisco(Td &datos)
{
    const QString archivo = QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                                         QStringLiteral("Archivos SQL (*.sql);;Todos los Archivos (*)"));
    // An empty path means the dialog was cancelled, and no editor opens.
    if (archivo.isEmpty())
        return;
    auto *editor = new TfST(datos);
    editor->show();
    // init with an empty name sets the editor up as a new procedure before LoadFile reads the file
    // into it.
    editor->init(QString());
    editor->LoadFile(archivo);
}

template <class T>
editor::TaMdiEdicion *fNuevo(Td &datos)
{
    // Recovery gets the editor bare: it is not shown and is given no name.
    return new T(datos);
}

} // namespace

void pRegistrarVentanasRutinas()
{
    editor::registerRecoveryFactory(QStringLiteral("TfST"), fNuevo<TfST>);
    editor::registerRecoveryFactory(QStringLiteral("TfFT"), fNuevo<TfFT>);
    editor::registerRecoveryFactory(QStringLiteral("TfTG"), fNuevo<TfTG>);
    editor::registerRecoveryFactory(QStringLiteral("TFEV"), fNuevo<TFEV>);

    forms::CommandRegistry &c = forms::CommandRegistry::instance();
    const auto registrar = [&c](const char *nombre, std::function<void(const ContextoComando &)> handler) {
        // Each command gets only its handler; the first three members of the entry are left empty.
        c.registrar(QString::fromLatin1(nombre), {{}, {}, {}, std::move(handler)});
    };
    registrar("acADDST", [](const ContextoComando &x) { pAbrirEditor<TfST>(x.datos, QString()); });
    // The selection's name goes to init as it is; only the trigger and event edit commands go
    // through fNombreElegido.
    registrar("acEDITST", [](const ContextoComando &x) { pAbrirEditor<TfST>(x.datos, x.seleccion.nombre); });
    registrar("acOPENST", [](const ContextoComando &x) { pAbrirSTDeDisco(x.datos); });
    registrar("acADDFT", [](const ContextoComando &x) { pAbrirEditor<TfFT>(x.datos, QString()); });
    registrar("acEDITFT", [](const ContextoComando &x) { pAbrirEditor<TfFT>(x.datos, x.seleccion.nombre); });
    registrar("acADDTG", [](const ContextoComando &x) { pAbrirEditor<TfTG>(x.datos, QString()); });
    registrar("acEDITTG", [](const ContextoComando &x) { pAbrirTrigger(x.datos, fNombreElegido(x.seleccion)); });
    registrar("acADDEV", [](const ContextoComando &x) { pAbrirEditor<TFEV>(x.datos, QString()); });
    registrar("acEDITEV", [](const ContextoComando &x) { pAbrirEditor<TFEV>(x.datos, fNombreElegido(x.seleccion)); });

    registrar("ac2abrirprocedures", [](const ContextoComando &x) { fAbrirVentanaUnica<TFSTLista>(x.datos); });
    registrar("Action1", [](const ContextoComando &x) { fAbrirVentanaUnica<TFFTLista>(x.datos); });
    registrar("ac2abrirtrigers", [](const ContextoComando &x) { fAbrirVentanaUnica<TFTGLista>(x.datos); });
}

} // namespace routines
