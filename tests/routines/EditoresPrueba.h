/*
 * Builds the routine editor window for an object kind. Procedures, functions and triggers each get
 * their own class, and any other kind, events included, falls back to TFEV; the caller owns the
 * window it returns.
 */
#pragma once

#include "routines/TFEV.h"
#include "routines/TaEditorRutina.h"
#include "routines/TfFT.h"
#include "routines/TfST.h"
#include "routines/TfTG.h"

#include <memory>

// A new editor window of the kind the tests ask for.
inline std::unique_ptr<routines::TaEditorRutina> fNuevoEditor(Td &datos, TipoObjeto tipo)
{
    switch (tipo) {
    case TipoObjeto::Procedimiento:
        return std::make_unique<routines::TfST>(datos);
    case TipoObjeto::Funcion:
        return std::make_unique<routines::TfFT>(datos);
    case TipoObjeto::Trigger:
        return std::make_unique<routines::TfTG>(datos);
    default:
        break;
    }
    return std::make_unique<routines::TFEV>(datos);
}
