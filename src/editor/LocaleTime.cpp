#include "LocaleTime.h"

#include <QLocale>

namespace editor {

QLocale fLocalePrograma()
{
    // A system without a language of its own (the C or POSIX locale) would write the
    // program's times in English; the program speaks Spanish.
    const QLocale sistema;
    return sistema.language() == QLocale::C ? QLocale(QLocale::Spanish, QLocale::Spain) : sistema;
}

QString fHoraLocal(const QTime &time)
{
    const QLocale locale = fLocalePrograma();
    QString formato = locale.timeFormat(QLocale::LongFormat);
    // The zone goes with any brackets the locale puts around it ("H:mm:ss (t)").
    formato.remove(QStringLiteral("(t)"));
    formato.remove(QLatin1Char('t'));
    return locale.toString(time, formato.trimmed());
}

QString fFechaHoraLocal(const QDateTime &when)
{
    return fLocalePrograma().toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + fHoraLocal(when.time());
}

} // namespace editor
