#include "CierreVentanas.h"
#include "TMsgGuardarCambios.h"
#include "TaMdiEdicion.h"

#include "dialogs/RunWithWait.h"
#include "dialogs/SystemMessage.h"

#include <QPointer>
#include <QStringList>

namespace editor {

bool fCerrarVentanas(const QList<Tamdi *> &ventanas, QWidget *parent)
{
    // A request still running holds the session and its window: nothing closes under it.
    if (dialogs::fHayPeticionEnCurso()) {
        dialogs::fMsgSistema(QStringLiteral("Hay una petición en curso: espere a que termine o cancélela."),
                             dialogs::mbOk);
        return false;
    }
    QList<TaMdiEdicion *> sinGuardar;
    QStringList titulos;
    for (Tamdi *ventana : ventanas) {
        auto *edicion = qobject_cast<TaMdiEdicion *>(ventana);
        if (edicion && edicion->textoSinGuardar()) {
            sinGuardar << edicion;
            titulos << edicion->windowTitle();
        }
    }
    if (!sinGuardar.isEmpty()) {
        switch (fPreguntarGuardarCambios(titulos, parent)) {
        case RespuestaCierre::Cancelar:
            return false;
        case RespuestaCierre::Guardar:
            for (TaMdiEdicion *edicion : sinGuardar) {
                if (!edicion->fGuardarAntesDeCerrar())
                    return false;
            }
            break;
        case RespuestaCierre::Descartar:
            break;
        }
        // Answered once for all of them: no window asks again as it closes.
        for (TaMdiEdicion *edicion : sinGuardar)
            edicion->pMarcarComoGuardado();
    }

    // A window's close may take others with it; each one is closed only while it lives.
    QList<QPointer<Tamdi>> vivas;
    for (Tamdi *ventana : ventanas)
        vivas << ventana;
    bool todas = true;
    for (auto it = vivas.crbegin(); it != vivas.crend(); ++it) {
        if (*it && !(*it)->close())
            todas = false;
    }
    return todas;
}

} // namespace editor
