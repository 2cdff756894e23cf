#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace grid {

// The few questions and notices the grid shows by itself. The program's own dialogs sit
// above the grid, so it asks through these replaceable functions: the defaults are the
// platform's message boxes, windows and tests may install others.
using Confirmacion = std::function<bool(QWidget *parent, const QString &texto)>;
using Aviso = std::function<void(QWidget *parent, const QString &texto)>;

// An empty function puts the default back.
void setConfirmacion(Confirmacion confirmacion);
void setAviso(Aviso aviso);

bool fConfirmar(QWidget *parent, const QString &texto);
void pAvisar(QWidget *parent, const QString &texto);

} // namespace grid
