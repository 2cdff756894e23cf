// The data module's builders of re-runnable routine, trigger and event texts.
#include "Td.h"

#include "db/SqlLexer.h"
#include "db/SqlNames.h"

#include <array>

namespace {

// Lower-case words written in capitals between blanks when a blank follows them.
constexpr std::array<const char16_t *, 12> kEntreBlancos = {
    u"if", u"else", u"set", u"insert", u"into", u"ignore", u"values", u"declare",
    u"where", u"from", u"inner", u"join"};

// The comparison is exact, so only the lower-case spellings match; "IF" or "If" is left alone.
bool esPalabraNormalizable(QStringView palabra)
{
    for (const char16_t *p : kEntreBlancos) {
        if (palabra == QStringView(p))
            return true;
    }
    return false;
}

QChar fCaracterEn(QStringView texto, qsizetype i)
{
    // Outside the text it returns a null QChar, so a word at the very end matches neither a blank
    // nor a dot.
    return i >= 0 && i < texto.size() ? texto[i] : QChar();
}

QString fCreateConPuntoYComa(const db::Query &datos, const QString &columna)
{
    // The semicolon is added to the single CREATE text before it is split into lines.
    return datos.fieldByName(columna).asString() + QLatin1Char(';');
}

QStringList fTextoDeRutina(const QString &drop, const QString &create)
{
    QStringList lineas{drop, QStringLiteral(" ")};
    lineas << Td::fLineas(Td::fNormalizarTexto(create));
    lineas << QStringLiteral(" ");
    return lineas;
}

} // namespace

QStringList Td::fLineas(const QString &texto)
{
    // Splitting "a\r\nb\rc\n" gives "a", "b", "c" and ""; a trailing break yields a final empty
    // line, and empty text yields one empty string.
    QStringList lineas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lineas << texto.mid(inicio, i - inicio);
        // Skipping the LF of a CR LF pair keeps the pair from giving an extra empty line.
        if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    lineas << texto.mid(inicio);
    return lineas;
}

QString Td::fNormalizarLinea(const QString &linea)
{
    return fNormalizarTexto(linea);
}

QString Td::fNormalizarTexto(const QString &texto)
{
    // Copies the text piece by piece: reemplazar appends the untouched text from hecho up to a
    // match, then the replacement, and moves hecho past what it consumed.
    const std::vector<db::SqlToken> tokens = db::SqlLexer::tokenize(texto, QString());
    QString r;
    r.reserve(texto.size() + texto.size() / 8);
    qsizetype hecho = 0;   // the text up to here is in `r` already
    const db::SqlToken *anterior = nullptr;   // the last code token
    const auto reemplazar = [&](qsizetype desde, qsizetype hasta, const QString &por) {
        r += QStringView(texto).mid(hecho, desde - hecho);
        r += por;
        hecho = hasta;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const db::SqlToken &t = tokens[i];
        const db::SqlToken *previo = anterior;
        // Only code tokens become anterior. A word starting below hecho was consumed by an earlier
        // replacement, such as the "if" of a joined "end if", and is skipped.
        if (t.isCode())
            anterior = &t;
        // Only whole words in code; a word after "." (blanks or not) is a qualified name.
        if (t.kind != db::SqlTokenKind::Word || t.start < hecho
            || (previo && previo->kind == db::SqlTokenKind::Operator && previo->length == 1
                && texto.at(previo->start) == u'.'))
            continue;
        const QStringView palabra = QStringView(texto).mid(t.start, t.length);
        // The character right after the word picks the case: a blank for the keywords, a dot for
        // new and old.
        const QChar siguiente = fCaracterEn(texto, t.end());
        // A blank after "--" would turn the rest of the line into a comment: "a--if (b)" is
        // a minus a negated IF() and stays glued.
        const QString blanco = QStringView(texto).mid(qMax<qsizetype>(0, t.start - 2), qMin<qsizetype>(2, t.start)) == u"--"
                                   ? QString()
                                   : QStringLiteral(" ");
        if (palabra == u"end" && siguiente == u' ' && i + 2 < tokens.size()
            && tokens[i + 1].length == 1 && tokens[i + 2].kind == db::SqlTokenKind::Word
            && QStringView(texto).mid(tokens[i + 2].start, tokens[i + 2].length) == u"if"
            && fCaracterEn(texto, tokens[i + 2].end()) != u' ') {
            // "end if" not followed by a blank (with a blank, "if " is written first).
            reemplazar(t.start, tokens[i + 2].end(), QStringLiteral("END IF"));
        } else if (siguiente == u' ' && palabra == u"select") {
            // SELECT gets no leading blank and keeps exactly one after it: "select a" becomes
            // "SELECT a".
            reemplazar(t.start, t.end() + 1, QStringLiteral("SELECT "));
        } else if (siguiente == u' ' && esPalabraNormalizable(palabra)) {
            // The word and its following blank are replaced, so "x=1 where y" becomes "x=1  WHERE
            // y", with two blanks before the keyword.
            reemplazar(t.start, t.end() + 1, blanco + palabra.toString().toUpper() + QLatin1Char(' '));
        } else if (siguiente == u'.' && (palabra == u"new" || palabra == u"old")) {
            // "new.id" becomes " NEW.id". The dot is consumed with the word, and "id" is still
            // skipped as a qualified name, because previo is the dot.
            reemplazar(t.start, t.end() + 1, blanco + palabra.toString().toUpper() + QLatin1Char('.'));
        }
    }
    // Copies the tail after the last replacement, or the whole text when nothing matched.
    r += QStringView(texto).mid(hecho);
    return r;
}

QStringList Td::fExtraerST(const db::Query &datos)
{
    // The name and the CREATE text come from the "Procedure" and "Create Procedure" columns of the
    // row.
    return fTextoDeRutina(QStringLiteral("DROP PROCEDURE IF EXISTS ")
                              + db::fNombreSQL(datos.fieldByName(QStringLiteral("Procedure")).asString())
                              + QLatin1Char(';'),
                          fCreateConPuntoYComa(datos, QStringLiteral("Create Procedure")));
}

QStringList Td::fExtraerFT(const db::Query &datos)
{
    return fTextoDeRutina(QStringLiteral("DROP FUNCTION IF EXISTS ")
                              + db::fNombreSQL(datos.fieldByName(QStringLiteral("Function")).asString())
                              + QLatin1Char(';'),
                          fCreateConPuntoYComa(datos, QStringLiteral("Create Function")));
}

QStringList Td::fExtraerTrigger(const db::Query &datos)
{
    // The header is rebuilt from the Trigger, Timing, Event and Table columns; only the Statement
    // body goes through normalisation.
    const QString trigger = db::fNombreSQL(datos.fieldByName(QStringLiteral("Trigger")).asString());
    // For example, a BEFORE INSERT trigger t on table x gives "CREATE TRIGGER t", "BEFORE INSERT"
    // and "ON x FOR EACH ROW " ahead of the body.
    QStringList lineas{QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger + QLatin1Char(';'), QStringLiteral(" "),
                       QStringLiteral("CREATE TRIGGER ") + trigger,
                       datos.fieldByName(QStringLiteral("Timing")).asString() + QLatin1Char(' ')
                           + datos.fieldByName(QStringLiteral("Event")).asString(),
                       QStringLiteral("ON ") + db::fNombreSQL(datos.fieldByName(QStringLiteral("Table")).asString())
                           + QStringLiteral(" FOR EACH ROW ")};
    lineas << fLineas(fNormalizarTexto(fCreateConPuntoYComa(datos, QStringLiteral("Statement"))));
    lineas << QStringLiteral(" ");
    return lineas;
}

QString Td::fTextoEvento(const QString &createEvent, const QString &nombre)
{
    // Trimmed first, so a leading or trailing line break does not become a stray blank.
    const QString texto = createEvent.trimmed();
    const std::vector<db::SqlToken> tokens = db::SqlLexer::tokenize(texto, QString());
    QString r;
    r.reserve(texto.size() + 16);
    db::SqlTokenKind anterior = db::SqlTokenKind::Whitespace;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const db::SqlToken &t = tokens[i];
        const QStringView pieza = QStringView(texto).mid(t.start, t.length);
        if (t.kind == db::SqlTokenKind::Whitespace && (pieza.contains(u'\n') || pieza.contains(u'\r'))) {
            // The statement goes on one line, its lines joined by a blank; a line comment
            // keeps its line end, or it would swallow the rest.
            r += anterior == db::SqlTokenKind::LineComment ? QStringLiteral("\n") : QStringLiteral(" ");
        } else if (t.kind == db::SqlTokenKind::Word && r.endsWith(u' ')) {
            const QChar siguiente = fCaracterEn(texto, t.end());
            // A line end after the word counts as a blank, since it is turned into one.
            const bool blancoDespues = siguiente == u' ' || siguiente == u'\n' || siguiente == u'\r';
            QString salto;
            // The spelling written is fixed whatever case is found: "do" becomes "DO", "BEGIN"
            // becomes "begin". END needs no blank after it, but as a whole word "ENDS" is not
            // broken.
            if (pieza.compare(u"DO", Qt::CaseInsensitive) == 0 && blancoDespues)
                salto = QStringLiteral("DO");
            else if (pieza.compare(u"begin", Qt::CaseInsensitive) == 0 && blancoDespues)
                salto = QStringLiteral("begin");
            else if (pieza.compare(u"ON", Qt::CaseInsensitive) == 0 && blancoDespues)
                salto = QStringLiteral("ON");
            else if (pieza.compare(u"end", Qt::CaseInsensitive) == 0)
                salto = QStringLiteral("END");
            if (salto.isEmpty()) {
                r += pieza;
            } else {
                // The blank before the word becomes the line break: "1 DAY DO BEGIN" gives "1
                // DAY\nDO\nbegin".
                r.chop(1);
                r += QLatin1Char('\n') + salto;
            }
        } else {
            r += pieza;
        }
        // Whitespace never becomes anterior, so the line-break test sees the last token before the
        // blanks.
        if (t.kind != db::SqlTokenKind::Whitespace)
            anterior = t.kind;
    }
    // Split by fLineas, ";\n\r" counts as two breaks, an LF and then a lone CR, which gives the
    // DROP line, an empty line and the event text.
    return QStringLiteral("DROP EVENT IF EXISTS ") + db::fNombreSQL(nombre) + QStringLiteral(";\n\r") + r;
}
