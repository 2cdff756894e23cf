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
#include "db/Query.h"

#include <QFileDialog>

namespace routines {

namespace {

// The current row's value of a field of one of the main window's lists.
QString fValorActual(const db::Query &q, const QString &campo)
{
    if (!q.isActive() || q.currentRow() < 0)
        return {};
    const db::Field *f = q.findField(campo);
    return f ? f->textOf(q.cellAt(q.currentRow(), f->index())) : QString();
}

template <class T>
void pAbrirEditor(const QString &nombre)
{
    auto *editor = new T;
    editor->show();
    editor->init(nombre);
}

// The trigger and event lists refuse to open an editor on nothing.
QString fNombreElegido(const db::Query &q, const QString &campo)
{
    if (!q.isActive() || q.isEmpty())
        throw db::DbError(QStringLiteral("No ha seleccionado ningún idem de la lista ..."));
    return fValorActual(q, campo);
}

void pAbrirSTDeDisco()
{
    const QString archivo = QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                                         QStringLiteral("Archivos SQL (*.sql);;Todos los Archivos (*)"));
    if (archivo.isEmpty())
        return;
    auto *editor = new TfST;
    editor->show();
    editor->init(QString());
    editor->LoadFile(archivo);
}

} // namespace

void pRegistrarVentanasRutinas()
{
    editor::registerRecoveryFactory(QStringLiteral("TfST"), [] { return new TfST; });
    editor::registerRecoveryFactory(QStringLiteral("TfFT"), [] { return new TfFT; });
    editor::registerRecoveryFactory(QStringLiteral("TfTG"), [] { return new TfTG; });
    editor::registerRecoveryFactory(QStringLiteral("TFEV"), [] { return new TFEV; });

    forms::CommandRegistry &c = forms::CommandRegistry::instance();
    const auto registrar = [&c](const char *nombre, std::function<void()> handler) {
        c.registrar(QString::fromLatin1(nombre), {{}, {}, {}, std::move(handler)});
    };
    registrar("acADDST", [] { pAbrirEditor<TfST>(QString()); });
    registrar("acEDITST", [] { pAbrirEditor<TfST>(fValorActual(d().proc, QStringLiteral("ROUTINE_NAME"))); });
    registrar("acOPENST", [] { pAbrirSTDeDisco(); });
    registrar("acADDFT", [] { pAbrirEditor<TfFT>(QString()); });
    registrar("acEDITFT", [] { pAbrirEditor<TfFT>(fValorActual(d().func, QStringLiteral("ROUTINE_NAME"))); });
    registrar("acADDTG", [] { pAbrirEditor<TfTG>(QString()); });
    registrar("acEDITTG", [] { pAbrirTrigger(fNombreElegido(d().trig, QStringLiteral("Trigger"))); });
    registrar("acADDEV", [] { pAbrirEditor<TFEV>(QString()); });
    registrar("acEDITEV", [] { pAbrirEditor<TFEV>(fNombreElegido(d().eventos, QStringLiteral("EVENT_NAME"))); });

    registrar("ac2abrirprocedures", [] { fAbrirVentanaUnica<TFSTLista>(); });
    registrar("Action1", [] { fAbrirVentanaUnica<TFFTLista>(); });
    registrar("ac2abrirtrigers", [] { fAbrirVentanaUnica<TFTGLista>(); });
}

} // namespace routines
