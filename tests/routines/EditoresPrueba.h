#pragma once

#include "routines/TFEV.h"
#include "routines/TaEditorRutina.h"
#include "routines/TfFT.h"
#include "routines/TfST.h"
#include "routines/TfTG.h"

#include <memory>

// A new editor window of the kind the tests ask for.
inline std::unique_ptr<routines::TaEditorRutina> fNuevoEditor(routines::TipoObjeto tipo)
{
    switch (tipo) {
    case routines::TipoObjeto::Procedimiento:
        return std::make_unique<routines::TfST>();
    case routines::TipoObjeto::Funcion:
        return std::make_unique<routines::TfFT>();
    case routines::TipoObjeto::Trigger:
        return std::make_unique<routines::TfTG>();
    case routines::TipoObjeto::Evento:
        break;
    }
    return std::make_unique<routines::TFEV>();
}
