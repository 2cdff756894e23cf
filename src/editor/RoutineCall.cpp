#include "RoutineCall.h"

#include <QStringList>

namespace editor {

namespace {

// Backquotes out, the TAB LF CR sequence as a blank, no double blanks, trimmed.
QString cleanName(QString text)
{
    text.remove(u'`');
    text.replace(QStringLiteral("\t\n\r"), QStringLiteral(" "));
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text.trimmed();
}

// Block comments go entirely; line comments up to the line break, which stays. Quotes are
// not considered: a header's parameter list holds names and types only.
QString withoutComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'#' || (c == u'-' && i + 1 < n && text.at(i + 1) == u'-')) {
            while (i < n && text.at(i) != u'\r' && text.at(i) != u'\n')
                ++i;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

// Splits at the commas outside parentheses, so DECIMAL(10,2) stays one parameter.
QStringList splitParameters(const QString &text)
{
    QStringList pieces;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            pieces.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(text.mid(start));
    QStringList kept;
    for (const QString &piece : std::as_const(pieces)) {
        if (!piece.trimmed().isEmpty())
            kept.append(piece.trimmed());
    }
    return kept;
}

QString parameterName(const QString &parameter)
{
    QString text = cleanName(parameter);
    for (const QLatin1String mode : {QLatin1String("INOUT "), QLatin1String("OUT "),
                                     QLatin1String("IN ")}) {
        if (text.startsWith(mode, Qt::CaseInsensitive)) {
            text = text.mid(mode.size()).trimmed();
            break;
        }
    }
    qsizetype end = text.size();
    const qsizetype blank = text.indexOf(u' ');
    const qsizetype paren = text.indexOf(u'(');
    if (blank >= 0)
        end = blank;
    if (paren >= 0 && paren < end)
        end = paren;
    return text.left(end);
}

} // namespace

QString GenerarLlamadaSQL(const QString &texto)
{
    // Searched without regard to case rather than in an upper-cased copy, whose positions
    // could drift from the original's when a character upper-cases to two.
    const auto find = [&texto](const char *word, qsizetype from) {
        return texto.indexOf(QLatin1String(word), from, Qt::CaseInsensitive);
    };
    const qsizetype create = find("CREATE", 0);
    if (create < 0)
        return {};
    const qsizetype function = find("FUNCTION", create);
    const qsizetype procedure = find("PROCEDURE", create);
    bool isFunction = false;
    qsizetype nameStart = -1;
    if (function >= 0 && (procedure < 0 || function < procedure)) {
        isFunction = true;
        nameStart = function + 8;
    } else if (procedure >= 0) {
        nameStart = procedure + 9;
    } else {
        return {};
    }

    const qsizetype open = texto.indexOf(u'(', nameStart);
    if (open < 0)
        return {};
    const QString name = cleanName(texto.mid(nameStart, open - nameStart));

    int depth = 0;
    qsizetype close = -1;
    for (qsizetype i = open; i < texto.size() && close < 0; ++i) {
        if (texto.at(i) == u'(')
            ++depth;
        else if (texto.at(i) == u')' && --depth == 0)
            close = i;
    }
    if (close < 0)
        return {};

    const QStringList parameters = splitParameters(withoutComments(texto.mid(open + 1, close - open - 1)));
    QString call = (isFunction ? QStringLiteral("SELECT ") : QStringLiteral("CALL ")) + name
                   + QStringLiteral("(\r\n");
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        call += QStringLiteral("  :") + parameterName(parameters.at(i));
        if (i + 1 < parameters.size())
            call += u',';
        call += QStringLiteral("\r\n");
    }
    call += isFunction ? QStringLiteral(") AS idem;") : QStringLiteral(");");
    return call;
}

} // namespace editor
