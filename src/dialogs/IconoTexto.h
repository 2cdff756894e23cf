#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace dialogs {

// The colours of the program's small text icons, one per kind of command.
namespace colores {
inline const QColor verde(0x2e, 0x8b, 0x3d);    // create, add
inline const QColor azul(0x1f, 0x5f, 0xbf);     // open, edit, copy
inline const QColor rojo(0xc0, 0x30, 0x30);     // drop, delete
inline const QColor gris(0x70, 0x70, 0x70);     // refresh
inline const QColor naranja(0xd0, 0x7a, 0x10);  // rename, generate
} // namespace colores

// A small image for a command: a short text on a coloured ground.
QIcon fIconoTexto(const QString &texto, const QColor &fondo);

} // namespace dialogs
