#pragma once

#include <QString>

class QWidget;

namespace dialogs {

// `contenido` under a bold title bar on a silver gradient, as the program's lists show
// their names.
QWidget *fConTitulo(const QString &titulo, QWidget *contenido, QWidget *parent);

} // namespace dialogs
