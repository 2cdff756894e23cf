#include "RecoveryFactories.h"

#include "SqlEditor.h"
#include "TaMdiEdicion.h"

#include "forms/Td.h"

#include <QHash>

namespace editor {

namespace {

QHash<QString, RecoveryFactory> &fFabricas()
{
    static QHash<QString, RecoveryFactory> factories;
    return factories;
}

} // namespace

void registerRecoveryFactory(const QString &kind, RecoveryFactory make)
{
    fFabricas().insert(kind, std::move(make));
}

bool hasRecoveryFactory(const QString &kind)
{
    return fFabricas().contains(kind);
}

QStringList recoveryKinds()
{
    return fFabricas().keys();
}

RecoveryFactory recoveryFactory(const QString &kind)
{
    return fFabricas().value(kind);
}

QString fServidorDeSesion(const Td &datos)
{
    const db::Connection &cx = datos.cx;
    if (cx.server().isEmpty())
        return {};
    return cx.userName() + u'@' + cx.server() + u':' + QString::number(cx.port());
}

TaMdiEdicion *fRestaurarTexto(Td &datos, const RecoveryStore::Entry &entry)
{
    // A kind that is no longer registered still gets its text back, in the plain window.
    RecoveryFactory make = recoveryFactory(entry.kind);
    TaMdiEdicion *window = make ? make(datos) : new TaMdiEdicion(datos);
    if (!window)
        return nullptr;
    window->m1->setText(entry.text);
    window->setArchivo(entry.fileName);
    if (!entry.caption.isEmpty())
        window->setWindowTitle(entry.caption);
    // Not in any file yet: closing it must ask.
    window->m1->setModified(true);
    window->show();
    // The window's own entry replaces the old run's before that one is dropped.
    window->pGuardarRecuperacion();
    return window;
}

} // namespace editor
