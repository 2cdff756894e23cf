/*
 * Turns values into the text that gets spliced into statements and messages, and strips line
 * breaks out of texts. fTextoDeValor picks how to write a value from its variant type, and
 * fNumeroDecimal trims floating-point numbers for it. fFormatearConValores walks the text once and
 * calls fTextoDeValor for each "?" that still has a value. The other functions are one-step text
 * transforms that share no state.
 */
#include "TextFormat.h"

#include <QDate>
#include <QLocale>
#include <QMetaType>

namespace sqlgen {

namespace {

// At least two and at most six decimals ("##########0.00####").
QString fNumeroDecimal(double valor)
{
    QString s = QString::number(valor, 'f', 6);
    // Without a point there are no decimals to trim, so the text is returned unchanged.
    const qsizetype punto = s.indexOf(u'.');
    if (punto < 0)
        return s;
    // The loop stops three characters past the point, so two decimals always remain: 2.5 gives
    // "2.500000", trimmed to "2.50"; 1.2345 gives "1.234500", trimmed to "1.2345".
    qsizetype fin = s.size();
    while (fin > punto + 3 && s.at(fin - 1) == u'0')
        --fin;
    // For -0.0000001 this leaves "-0.00": every character but the sign and the point is a zero, so
    // the check below drops the sign and gives "0.00".
    s.truncate(fin);
    // A value that rounds to nothing is written without its sign.
    if (s.startsWith(u'-') && s.count(u'0') == s.size() - 2)
        s.remove(0, 1);
    return s;
}

} // namespace

QString fUnirTextos(const QStringList &textos, const QString &separador)
{
    return textos.join(separador);
}

QString fTextoDeValor(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return QString::number(valor.toLongLong());
    // Kept apart from the signed kinds because values above the largest qint64 would not survive
    // toLongLong.
    case QMetaType::ULongLong:
        return QString::number(valor.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return fNumeroDecimal(valor.toDouble());
    case QMetaType::QDate:
        // Depends on the application's default locale, so the same date may read differently on
        // another machine.
        return QLocale().toString(valor.toDate(), QLocale::ShortFormat);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::QString:
        return valor.toString();
    default:
        return valor.canConvert<QString>() ? valor.toString() : QString();
    }
}

QString fFormatearConValores(const QString &texto, const QVariantList &valores)
{
    QString resultado;
    resultado.reserve(texto.size());
    qsizetype siguiente = 0;
    for (const QChar c : texto) {
        // Only the template is scanned, never the text already produced, so a "?" inside a value
        // is not replaced again.
        if (c == u'?' && siguiente < valores.size()) {
            QString valor = fTextoDeValor(valores.at(siguiente++));
            // Applies to every kind of value, texts included: "a,b" is written "a.b".
            valor.replace(u',', u'.');
            resultado += valor;
        } else {
            resultado += c;
        }
    }
    return resultado;
}

QString fQuitarSaltos(const QString &texto)
{
    QString resultado = texto.trimmed();
    // Breaks are removed, not replaced, so "a\nb" becomes "ab"; fUnaLinea gives "a b".
    resultado.remove(u'\n');
    resultado.remove(u'\r');
    return resultado;
}

QString fUnaLinea(const QString &texto)
{
    QString resultado = texto.trimmed();
    resultado.replace(u'\n', u' ');
    resultado.replace(u'\r', u' ');
    resultado.replace(QStringLiteral("$#A"), QStringLiteral(" "));
    resultado.replace(QStringLiteral("$#D"), QStringLiteral(" "));
    return resultado;
}

QString fCapitalizar(const QString &texto)
{
    QString resultado = texto.trimmed().toLower();
    // The check keeps an all-blank text from being indexed at position 0.
    if (!resultado.isEmpty())
        resultado[0] = resultado.at(0).toUpper();
    return resultado;
}

} // namespace sqlgen
