#pragma once

#include <QList>

class QWidget;
class Tamdi;

namespace editor {

// Closes a set of child windows as one decision (none while a request runs: the user is
// told to wait for it or cancel it): the editors among them whose text would
// be lost are named in one question ("GUARDAR", "DESCARTAR", "CANCELAR"). Guardar saves each
// of them (a save the user cancels keeps every window open); Descartar closes them as they
// are. Returns false, with no window closed, when the user kept the windows; true once all
// of them closed.
bool fCerrarVentanas(const QList<Tamdi *> &ventanas, QWidget *parent);

} // namespace editor
