/*
 * Asks whether to save an editor's text before a close. The box is a Yes/No/Cancel question whose
 * Yes and No buttons are relabelled "GUARDAR" and "DESCARTAR" each time it is shown. Two free
 * functions build the wording for one window or for several, run the box modally, and map its
 * modal result to a RespuestaCierre.
 */
#include "TMsgGuardarCambios.h"

#include "dialogs/ModalResult.h"

#include <QPushButton>
#include <QStringList>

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
    // The base call comes first: it is what builds the buttons on the first show, so relabelling
    // before it would find them null.
    if (visible) {
        if (dtBtnSi)
            dtBtnSi->setText(QStringLiteral("GUARDAR"));
        if (dtBtnNo)
            dtBtnNo->setText(QStringLiteral("DESCARTAR"));
    }
}

namespace {

RespuestaCierre fPreguntar(const QString &texto, QWidget *parent)
{
    TMsgGuardarCambios box(texto, parent);
    // Yes maps to Guardar and No to Descartar; any other result, including closing the box itself,
    // maps to Cancelar.
    switch (box.exec()) {
    case dialogs::mrYes:
        return RespuestaCierre::Guardar;
    case dialogs::mrNo:
        return RespuestaCierre::Descartar;
    default:
        return RespuestaCierre::Cancelar;
    }
}

QString fNombre(const QString &caption)
{
    // An empty caption is named generically as "la ventana".
    return caption.isEmpty() ? QStringLiteral("la ventana") : caption;
}

} // namespace

RespuestaCierre fPreguntarGuardarCambios(const QString &caption, QWidget *parent)
{
    return fPreguntar(QStringLiteral("El texto de %1 no está guardado.\n¿Desea guardarlo antes de cerrar?")
                          .arg(fNombre(caption)),
                      parent);
}

RespuestaCierre fPreguntarGuardarCambios(const QStringList &captions, QWidget *parent)
{
    // A single caption gets the one-window wording instead of a list.
    if (captions.size() == 1)
        return fPreguntarGuardarCambios(captions.first(), parent);
    QString lista;
    for (const QString &caption : captions)
        lista += QStringLiteral("\n    ") + fNombre(caption);
    // mid(1) drops only the leading newline: captions "A" and "B" give "\n    A\n    B", shown as
    // "    A\n    B". An empty list asks with no names at all.
    return fPreguntar(QStringLiteral("Los textos de estas ventanas no están guardados:\n%1\n\n"
                                     "¿Desea guardarlos antes de cerrar?")
                          .arg(lista.mid(1)),
                      parent);
}

} // namespace editor
