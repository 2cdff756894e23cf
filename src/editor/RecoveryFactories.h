#pragma once

#include "RecoveryStore.h"

#include <QString>

#include <functional>

namespace editor {

class TaMdiEdicion;

using RecoveryFactory = std::function<TaMdiEdicion *()>;

// Window kinds register how to make a window of their kind, so a recovered text opens in
// the kind of window it was written in.
void registerRecoveryFactory(const QString &kind, RecoveryFactory make);
bool hasRecoveryFactory(const QString &kind);
QStringList recoveryKinds();
RecoveryFactory recoveryFactory(const QString &kind);   // empty when the kind has none

// Opens the entry's text in a new window of its kind (the plain editor window when the kind
// has no factory), marked as modified; nullptr when no window can be made.
TaMdiEdicion *fRestaurarTexto(const RecoveryStore::Entry &entry);

} // namespace editor
