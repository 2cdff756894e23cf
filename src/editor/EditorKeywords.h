#pragma once

#include <QStringList>

// The word tables the editor's code tools work with.
namespace editor {

// The 70 words the editors upper-case after a run and while typing, in their fixed order.
const QStringList &palabrasClave();

// Words the variable generator refuses as a field name (upper case).
const QStringList &palabrasReservadasCampo();

} // namespace editor
