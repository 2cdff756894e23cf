/*
 * Keeps the text as lines: text() joins them with "\n" and setText splits at any of the three
 * break forms, so a round trip turns "\r\n" and "\r" into "\n".
 */
#include "TTexto.h"

#include <QRegularExpression>

QString TTexto::text() const
{
    return m_lines.join(QLatin1Char('\n'));
}

void TTexto::setText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    // Empty text clears the list instead of leaving one empty line.
    if (text.isEmpty())
        m_lines.clear();
    else
        m_lines = text.split(lineBreak);
}

QString TTexto::Reemplazar(const QString &sAnterior, const QString &sNuevo)
{
    QString t = text();
    // An empty pattern would insert sNuevo between every character.
    if (!sAnterior.isEmpty())
        t.replace(sAnterior, sNuevo, Qt::CaseSensitive);
    setText(t);
    return t;
}
