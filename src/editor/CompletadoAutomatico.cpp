#include "CompletadoAutomatico.h"

#include "db/SqlLexer.h"

namespace editor {

namespace {

using Kind = db::SqlTokenKind;

bool fEsLimite(const db::SqlLexer &lexer, const db::SqlToken &t)
{
    return t.kind == Kind::Delimiter || t.kind == Kind::DelimiterCommand
           || (t.kind == Kind::Operator && lexer.textOf(t).startsWith(u';'));
}

// A comment, string or quoted name still open where the token ends.
bool fAbierto(const db::SqlLexer &lexer, const db::SqlToken &t)
{
    const QStringView pieza = lexer.textOf(t);
    switch (t.kind) {
    case Kind::LineComment:
        return !pieza.endsWith(u'\n');
    case Kind::BlockComment:
        return pieza.size() < 4 || !pieza.endsWith(u"*/");
    case Kind::String:
    case Kind::QuotedName:
        return pieza.size() < 2 || pieza.back() != pieza.front();
    default:
        return false;
    }
}

bool fEsTexto(Kind k)
{
    return k == Kind::LineComment || k == Kind::BlockComment || k == Kind::String || k == Kind::QuotedName;
}

} // namespace

bool fPuedeAbrirseSolo(QStringView texto, qsizetype caret, bool plantillas)
{
    // "$$" to start with, as the completion context and the script runner read a text.
    db::SqlLexer lexer(texto, QStringLiteral("$$"));
    bool comenzada = false;   // the caret's statement has code before the caret
    for (db::SqlToken t; lexer.next(t);) {
        const bool limite = fEsLimite(lexer, t);
        if (t.end() <= caret) {
            if (limite)
                comenzada = false;
            else if (t.isCode())
                comenzada = true;
            // A comment or string that reaches the caret unclosed holds it.
            if (t.end() == caret && fEsTexto(t.kind) && fAbierto(lexer, t))
                return false;
            continue;
        }
        if (t.start < caret) {
            // The caret stands inside this token.
            if (fEsTexto(t.kind) || limite)
                return false;
            if (t.isCode())
                comenzada = true;
            continue;
        }
        if (!comenzada)
            return false;
        if (!plantillas)
            return true;
        if (limite)
            return false;
    }
    return comenzada;
}

} // namespace editor
