#include "AbrirTabla.h"
#include "Tftabla.h"

#include "db/DbError.h"
#include "dialogs/MsgST.h"
#include "dialogs/WaitCursor.h"

#include <QApplication>

namespace schema {

namespace {

Tftabla *fNuevaVentana(const QString &tabla, bool activar)
{
    auto *ventana = new Tftabla;
    ventana->setTabla(tabla);
    ventana->setWindowTitle(QStringLiteral("Tabla: ") + tabla);
    ventana->setReleerAlMostrar(activar);
    ventana->show();
    return ventana;
}

} // namespace

Tamdi *fVentanaDeTabla(const QString &tabla)
{
    const QString titulo = QStringLiteral("Tabla: ") + tabla;
    // A window in the work area is a child of the main window; a window alone is a window
    // of its own. Either way the first one made is found first.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (QWidget *w : ventanas) {
        QList<Tamdi *> hijas = w->findChildren<Tamdi *>();
        if (auto *propia = qobject_cast<Tamdi *>(w))
            hijas.prepend(propia);
        for (Tamdi *v : std::as_const(hijas)) {
            // A closed window is hidden until it is destroyed.
            if (!v->isHidden() && v->windowTitle() == titulo)
                return v;
        }
    }
    return nullptr;
}

Tftabla *pAbrirTabla(const QString &tabla)
{
    if (tabla.isEmpty())
        return nullptr;
    if (Tamdi *abierta = fVentanaDeTabla(tabla)) {
        abierta->pTraerAlFrente();
        return qobject_cast<Tftabla *>(abierta);
    }
    dialogs::CursorDeEspera cursor;
    try {
        return fNuevaVentana(tabla, true);
    } catch (const db::DbError &e) {
        cursor.restore();
        dialogs::fMsgError(QStringLiteral("ERROR: \n") + e.message(), QStringLiteral("Info(590)"));
    }
    return nullptr;
}

Tftabla *fAbrirTablaNueva(const QString &tabla)
{
    return fNuevaVentana(tabla, false);
}

} // namespace schema
