/*
 * Finds or opens the window of a table. An open window is looked up by the object it shows and
 * brought to the front; otherwise a new Tftabla is made, titled with the table name.
 */
#include "AbrirTabla.h"
#include "Tftabla.h"

#include "db/DbError.h"
#include "dialogs/MsgST.h"
#include "dialogs/WaitCursor.h"


namespace schema {

namespace {

Tftabla *fNuevaVentana(Td &datos, const QString &tabla, bool activar)
{
    auto *ventana = new Tftabla(datos);
    ventana->setTabla(tabla);
    ventana->setWindowTitle(QStringLiteral("Tabla: ") + tabla);
    ventana->setReleerAlMostrar(activar);
    ventana->show();
    return ventana;
}

} // namespace

Tamdi *fVentanaDeTabla(const Td &datos, const QString &tabla)
{
    const QList<Tamdi *> abiertas = Tamdi::fVentanasDeObjeto(datos, TipoObjeto::Tabla, tabla);
    // With several windows on the same table, the first one listed wins.
    return abiertas.isEmpty() ? nullptr : abiertas.first();
}

Tftabla *pAbrirTabla(Td &datos, const QString &tabla)
{
    if (tabla.isEmpty())
        return nullptr;
    if (Tamdi *abierta = fVentanaDeTabla(datos, tabla)) {
        abierta->pTraerAlFrente();
        // qobject_cast gives nullptr when the open window is not a Tftabla.
        return qobject_cast<Tftabla *>(abierta);
    }
    dialogs::CursorDeEspera cursor;
    try {
        return fNuevaVentana(datos, tabla, true);
    } catch (const db::DbError &e) {
        // The wait cursor is restored before the error box shows.
        cursor.restore();
        dialogs::fMsgError(QStringLiteral("ERROR: \n") + e.message(), QStringLiteral("Info(590)"));
    }
    return nullptr;
}

Tftabla *fAbrirTablaNueva(Td &datos, const QString &tabla)
{
    return fNuevaVentana(datos, tabla, false);
}

} // namespace schema
