#pragma once

#include <functional>

namespace db {
class Connection;
class SshHostKeyError;
} // namespace db

// Shows an SSH server's host key that known_hosts does not vouch for, with its fingerprint,
// and asks whether to trust it. A new key is accepted by default, a changed key refused by
// default. True when the user accepted it.
bool fAceptarClaveSsh(const db::SshHostKeyError &error);

// Runs `abrir` (which connects `cx`); when the tunnel stops at a host key and the user
// accepts the key shown, runs it again trusting that key. A refused key raises its error.
void pAbrirConClaveSsh(db::Connection &cx, const std::function<void()> &abrir);
