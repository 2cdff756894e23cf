#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace routines {

// What a procedure, function, trigger or event was made under, as SHOW CREATE gives it:
// a save, a restore or a new DEFINER runs its statements under the same settings, so the
// server stores the object as it was (its SQL mode decides how the body reads).
struct AjustesObjeto {
    QString tipo;                  // PROCEDURE, FUNCTION, TRIGGER or EVENT
    QString nombre;
    QString sqlMode;
    QString characterSetClient;
    QString collationConnection;
    QString timeZone;              // events only
    QString definer;               // as the CREATE writes it: `user`@`host`, `role`
    QString create;                // the server's CREATE statement

    // The same object: same kind and name (routine and event names ignore case).
    bool esObjeto(const QString &otroTipo, const QString &otroNombre) const;
};

// The column of SHOW CREATE <tipo> that holds the CREATE statement.
QString fColumnaCreate(const QString &tipo);

// The object's settings, read on `c` inside a job; nothing when the server does not have it.
std::optional<AjustesObjeto> fLeerAjustes(db::Connection &c, const QString &tipo, const QString &nombre);

// Runs `trabajo` on the GUI thread with the session of `cx` under `ajustes` (nothing: the
// session as it is): its SQL mode, client character set and connection collation (and
// time zone of an event) are set first, in a run of their own, and the session's own are
// put back afterwards, also when `trabajo` fails or is cancelled. `texto` is what will be
// sent: the program sends UTF-8, so a non-ASCII text keeps the session's client
// character set unless the object's is a UTF-8 one.
void pBajoAjustes(db::Connection &cx, const std::optional<AjustesObjeto> &ajustes, const QString &texto,
                  const std::function<void()> &trabajo);

// The GRANT statements that give again what is granted on a procedure or function;
// empty for the other kinds.
QStringList fPermisos(db::Connection &c, const QString &tipo, const QString &nombre);

// The FOLLOWS / PRECEDES clause that puts a re-created trigger back at its place among the
// triggers of its table, time and event (named by the one before it, or else the one
// after it); empty when it has no siblings or the server does not list it.
QString fClausulaOrden(db::Connection &c, const QString &trigger, const QString &tabla, const QString &momento,
                       const QString &evento);

// Whether the server replaces a routine, trigger or event in one statement (CREATE OR
// REPLACE keeps its grants, and a rejected text leaves the old object in place).
bool fAdmiteOrReplace(db::Connection &c);

} // namespace routines
