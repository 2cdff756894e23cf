#pragma once

#include "RecoveryStore.h"

#include <QString>

#include <functional>

class Td;

namespace editor {

class TaMdiEdicion;

// Makes a window of one kind on the given session.
using RecoveryFactory = std::function<TaMdiEdicion *(Td &)>;

// Window kinds register how to make a window of their kind, so a recovered text opens in
// the kind of window it was written in.
void registerRecoveryFactory(const QString &kind, RecoveryFactory make);
bool hasRecoveryFactory(const QString &kind);
QStringList recoveryKinds();
RecoveryFactory recoveryFactory(const QString &kind);   // empty when the kind has none

// Opens the entry's text in a new window of its kind on the session `datos` (the plain
// editor window when the kind has no factory), marked as modified; nullptr when no window
// can be made.
TaMdiEdicion *fRestaurarTexto(Td &datos, const RecoveryStore::Entry &entry);

// The text that names a session's server in a recovered entry: server, port and user.
QString fServidorDeSesion(const Td &datos);

} // namespace editor
