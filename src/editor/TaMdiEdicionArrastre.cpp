#include "TaMdiEdicion.h"

#include "CompletionTemplates.h"
#include "EditorKeywords.h"
#include "EditorLexers.h"
#include "KeywordCase.h"
#include "KeywordSet.h"
#include "ScintillaText.h"
#include "SqlEditor.h"
#include "VariableTools.h"

#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/TextPrompt.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <optional>

namespace editor {

namespace {

const KeywordSet &tablaDePalabrasClave()
{
    static const KeywordSet tabla(palabrasClave());
    return tabla;
}

// `texto` with `alias` after the FROM's table and in place of the table where it qualifies a
// column ("tabla.campo"), read through the lexer so strings and comments stay as they are.
QString fConAlias(const QString &texto, const db::NombreEnTexto &tabla, const QString &alias)
{
    QString r;
    r.reserve(texto.size() + alias.size() * 4);
    db::SqlLexer lexer(texto);
    for (db::SqlToken t; lexer.next(t);) {
        const QStringView pieza = lexer.textOf(t);
        const bool esNombre = t.kind == db::SqlTokenKind::Word || t.kind == db::SqlTokenKind::QuotedName;
        if (t.start == tabla.inicio) {
            r += pieza;
            r += QLatin1Char(' ');
            r += alias;
        } else if (esNombre && t.end() < texto.size() && texto.at(t.end()) == u'.'
                   && db::fNombreDeToken(pieza, t.kind) == tabla.nombre) {
            r += alias;
        } else {
            r += pieza;
        }
    }
    return r;
}

} // namespace

// ---- text dropped from the main window's lists

void TaMdiEdicion::pSoltarPortapapeles()
{
    QClipboard *clipboard = QApplication::clipboard();
    QString texto = clipboard->text();
    if (texto.isEmpty())
        return;
    if (const std::optional<db::NombreEnTexto> tabla = db::fTablaDelFrom(texto)) {
        QString alias = tabla->nombre;
        if (!dialogs::fPedirTexto(QStringLiteral("ALIAS"), QStringLiteral("Ingrese un Alias para su tabla"), alias))
            return;
        // An empty answer leaves the text as it came.
        if (!alias.isEmpty())
            texto = fConAlias(texto, *tabla, db::fNombreSQL(alias));
    }
    m1->replaceSelectedText(texto);
    m1->setFocus();
    clipboard->clear();
}

// ---- completion list of statement templates

void TaMdiEdicion::pInsertarPlantilla(const QString &item)
{
    const QList<PlantillaSql> &plantillas = plantillasSql();
    for (const PlantillaSql &p : plantillas) {
        if (p.mostrado != item)
            continue;
        // The templates are written with CR LF; the text keeps the editor's own line break.
        QString texto = p.insertado;
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texto.replace(QLatin1Char('\n'), eolText(m1));
        const qsizetype caret = scintilla::caretPosition(m1);
        const qsizetype start = (m_inicioPlantilla >= 0 && m_inicioPlantilla <= caret) ? m_inicioPlantilla : caret;
        m1->beginUndoAction();
        const qsizetype written = scintilla::replaceRange(m1, start, caret - start, texto);
        m1->endUndoAction();
        scintilla::selectRange(m1, start + written, start + written);
        break;
    }
    m_inicioPlantilla = -1;
}

void TaMdiEdicion::pCaracterEscrito(int character)
{
    pRefiltrarCompletado();
    if (character == '#' || character == '3' || character == '2') {
        m_caretPlantillas = scintilla::caretPosition(m1);
        m_timerPlantillas->start();
    }
    // "x." asks for x's columns, or the tables of database x, at once.
    if (character == '.')
        QTimer::singleShot(0, this, [this] { pMostrarCompletado(true, true); });
}

// ---- keywords upper-cased while typing

// Where the text before `position` can be read from without missing an open string,
// comment or quoted name: the start of the nearest line that the SQL highlighter begins
// outside of them (0 under other highlighters, or when none is near). A blank typed deep
// into a long script then looks at a few lines rather than at everything above it.
qsizetype TaMdiEdicion::fInicioSinTextoAbierto(qsizetype position) const
{
    if (!qobject_cast<MySqlLexer *>(m1->lexer()))
        return 0;
    const long linea = m1->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    // Styles are brought up to date first; after a keystroke that is the caret line only.
    // Text already styled past the caret (typing near the top of a pasted script) needs
    // nothing, and Scintilla aborts on a range that ends before it starts.
    const long estilado = m1->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    if (estilado < long(position))
        m1->SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(estilado), long(position));
    for (long l = linea, vistas = 0; l > 0 && vistas < 2000; --l, ++vistas) {
        const long inicio = m1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
        const int estilo = int(m1->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(inicio - 1)));
        // A line comment ends with its line; every other style open at a line break goes on.
        if (estilo == QsciLexerSQL::Default || estilo == QsciLexerSQL::CommentLine
            || estilo == QsciLexerSQL::CommentLineHash)
            return inicio;
    }
    return 0;
}

void TaMdiEdicion::pMayusculaAlEscribir()
{
    const qsizetype caret = scintilla::caretPosition(m1);
    const qsizetype base = fInicioSinTextoAbierto(caret);
    const QString antes = m1->text(int(base), int(caret));
    if (antes.isEmpty())
        return;
    // The blank just typed may follow a surrogate pair: both halves are stepped over.
    qsizetype fin = antes.size() - 1;
    if (fin > 0 && antes.at(fin).isLowSurrogate())
        --fin;
    const qsizetype inicio = typedKeywordStart(antes, fin, tablaDePalabrasClave());
    if (inicio < 0)
        return;
    const QStringView palabra = QStringView(antes).mid(inicio, fin - inicio);
    const QString mayusculas = palabra.toString().toUpper();
    if (mayusculas == palabra)
        return;
    const qsizetype bytesPalabra = scintilla::byteLength(m1, palabra);
    const qsizetype desde = base + scintilla::byteLength(m1, QStringView(antes).left(inicio));
    const qsizetype escritos = scintilla::replaceRange(m1, desde, bytesPalabra, mayusculas);
    const qsizetype nuevoCaret = caret + escritos - bytesPalabra;
    scintilla::selectRange(m1, nuevoCaret, nuevoCaret);
}

} // namespace editor
