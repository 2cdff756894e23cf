#include "LocaleTime.h"

#include <QLocale>

namespace editor {

QString fHoraLocal(const QTime &time)
{
    const QLocale locale;
    QString formato = locale.timeFormat(QLocale::LongFormat);
    formato.remove(QLatin1Char('t'));
    return locale.toString(time, formato.trimmed());
}

QString fFechaHoraLocal(const QDateTime &when)
{
    return QLocale().toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + fHoraLocal(when.time());
}

} // namespace editor
