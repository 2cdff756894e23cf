#include "TMsgGuardarCambios.h"

#include "dialogs/ModalResult.h"

#include <QPushButton>

namespace editor {

TMsgGuardarCambios::TMsgGuardarCambios(const QString &texto, QWidget *parent)
    : dialogs::tMsgST(parent)
{
    setTipoForm(dialogs::dtSi | dialogs::dtNo | dialogs::dtCancelar | dialogs::dtPregunta);
    setTexto(texto);
}

void TMsgGuardarCambios::setVisible(bool visible)
{
    // The buttons exist once the box has built itself for its first show.
    dialogs::tMsgST::setVisible(visible);
    if (visible) {
        if (dtBtnSi)
            dtBtnSi->setText(QStringLiteral("GUARDAR"));
        if (dtBtnNo)
            dtBtnNo->setText(QStringLiteral("DESCARTAR"));
    }
}

RespuestaCierre fPreguntarGuardarCambios(const QString &caption, QWidget *parent)
{
    const QString nombre = caption.isEmpty() ? QStringLiteral("la ventana") : caption;
    TMsgGuardarCambios box(QStringLiteral("El texto de %1 no está guardado.\n¿Desea guardarlo antes de cerrar?")
                               .arg(nombre),
                           parent);
    switch (box.exec()) {
    case dialogs::mrYes:
        return RespuestaCierre::Guardar;
    case dialogs::mrNo:
        return RespuestaCierre::Descartar;
    default:
        return RespuestaCierre::Cancelar;
    }
}

} // namespace editor
