#pragma once

#include <QString>

namespace db {

// A database object name as it is written into a statement. A plain identifier (it starts
// with a letter, "_" or "$" and holds only letters, digits, "_" and "$") that the server
// does not reserve is written as it is; any other name goes between backquotes with its
// inner backquotes doubled, so that a name holding a blank, a quote or a semicolon, a name
// that reads as a number ("1e5", "0x1F") and a reserved word ("order") each name one
// object and never change the statement around them.
QString fNombreSQL(const QString &nombre);
// The same for a text run under the statement delimiter `delimitador`: a name that holds
// the delimiter, or could make one with the characters around it (it ends with the
// delimiter's start or begins with its end), goes between backquotes too, where the client
// never looks for it.
QString fNombreSQL(const QString &nombre, const QString &delimitador);

// A name between backquotes whatever it holds, inner backquotes doubled: the form the
// server writes names in its own texts (SHOW CREATE, DEFINER clauses).
QString fNombreCitado(const QString &nombre);
// An account as CURRENT_USER() gives it, "user@host", the way a DEFINER clause takes it:
// `user`@`host`. It splits at the last "@", since a user name may hold one and a host does
// not. Empty without an "@".
QString fCuentaCitada(const QString &cuenta);

// True when `nombre` can be written without backquotes.
bool fEsIdentificadorSimple(const QString &nombre);

// True for a word the server reserves (compared without regard to case).
bool fEsPalabraReservada(const QString &palabra);

// True for a character set whose bytes are UTF-8 for everything it holds (utf8, utf8mb3,
// utf8mb4): a UTF-8 text sent under it reads as written.
bool fEsJuegoUtf8(const QString &juego);
// True when every character of `texto` is ASCII, which reads the same under any character
// set the server offers a client.
bool fSoloAscii(const QString &texto);

} // namespace db
