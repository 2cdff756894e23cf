#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace editor {

// The locale of the program's own dates, times and durations: the user's, or Spanish when
// the system names no language. Values from the server are not formatted with it.
QLocale fLocalePrograma();

// A time as the user's locale writes it in full, without the time zone Qt's long format
// adds ("10:15:02", not "10:15:02 UTC").
QString fHoraLocal(const QTime &time);

// The user's short date and that time, as the log's entries write them.
QString fFechaHoraLocal(const QDateTime &when);

} // namespace editor
