#pragma once

#include <QDateTime>
#include <QString>

namespace editor {

// A time as the user's locale writes it in full, without the time zone Qt's long format
// adds ("10:15:02", not "10:15:02 UTC").
QString fHoraLocal(const QTime &time);

// The user's short date and that time, as the log's entries write them.
QString fFechaHoraLocal(const QDateTime &when);

} // namespace editor
