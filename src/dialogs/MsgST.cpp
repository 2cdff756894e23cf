/*
 * Each helper builds a tMsgST on the stack and sets the type, text and info before exec, so they
 * are in place when its layout is built. It then returns the exec result.
 */
#include "MsgST.h"

namespace dialogs {

int fMsgST(const QString &texto, stDialogo tipo, const QString &info)
{
    tMsgST box;
    box.setTipoForm(tipo);
    box.setTexto(texto);
    box.setInfo(info);
    return box.exec();
}

int fMsgExito(const QString &texto, const QString &info)
{
    return fMsgST(texto, dtAceptar | dtExito, info);
}

int fMsgError(const QString &texto, const QString &info)
{
    return fMsgST(texto, dtAceptar | dtError, info);
}

int fMsgPregunta(const QString &texto, const QString &info)
{
    // Adds CANCELAR to ACEPTAR, so the result is mrOk or mrCancel.
    return fMsgST(texto, dtAceptar | dtCancelar | dtPregunta, info);
}

} // namespace dialogs
