#pragma once

#include "forms/CatalogoObjetos.h"

#include <QString>

namespace routines {

// The text a new object of the kind starts with, as the editor shows it. `cuenta` is the
// connected account as CURRENT_USER() gives it ("user@host"): the procedure and function
// are defined by that account, the event by its user at localhost, and the trigger names
// no definer. Names are quoted through db::fNombreCitado, so an account holding a
// backquote gives a clause the server reads.
QString fPlantillaRutina(TipoObjeto tipo, const QString &cuenta);

} // namespace routines
