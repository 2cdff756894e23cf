#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The per-user store of string values that keeps the saved logins. A key path names the
// place as on Windows ("SOFTWARE\vey\Brenlo Admin"): there it is the registry key under
// HKEY_CURRENT_USER; elsewhere it is the settings file of that organisation and
// application, in a JSON format that keeps each value's type (a plain INI file would turn
// an integer into text, and the rules below need to tell them apart).
//
// Neither operation raises: a store that cannot be read gives the default, and a failed
// write only leaves a line in the debug output.

// Reads a string value. A missing value, or a value of another type, is replaced by
// `defaultValue`, which is written back and returned.
QString RegistroLeerClave(const QString &key, const QString &name, const QString &defaultValue);

// Writes a string value, replacing a value of another type.
void RegistroGuardarClave(const QString &key, const QString &name, const QString &value);

class SessionStore {
public:
    // The settings format used off Windows (registered on first use). Tests point it at a
    // temporary folder with QSettings::setPath(format(), QSettings::UserScope, dir).
    static QSettings::Format format();

    // The settings object of a key path (organisation and application taken from it).
    static std::unique_ptr<QSettings> open(const QString &key);

    // Where the saved logins live: "SOFTWARE\vey\" + the application title.
    static QString sessionsKey();
    static QString sessionsValueName() { return QStringLiteral("jsonSesion"); }
    static QString emptySessions() { return QStringLiteral("[{}]"); }

    // The saved logins' text as it is now ("[{}]" when nothing is saved).
    static QString savedSessions();
    // Restricts the store's file to its owner: it holds enciphered passwords.
    static void restrictAccess(const QSettings &settings);
};
