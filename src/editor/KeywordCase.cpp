#include "KeywordCase.h"
#include "KeywordPlaces.h"
#include "ScintillaText.h"
#include "SqlEditor.h"

#include "db/SqlLexer.h"

#include <Qsci/qsciscintilla.h>

#include <optional>

namespace editor {

namespace {

using db::SqlLexer;
using db::SqlToken;
using db::SqlTokenKind;

bool isNameChar(QChar c)
{
    // The lexer's word characters: a cheap test before lexing anything.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || (c.unicode() >= 0x80 && !c.isSpace());
}

bool isKeywordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}

// Whether upper-casing the word at [start, end) leaves the statement delimiter where it
// was: under "DELIMITER C", "call" written "CALL" would end a statement at its "C".
bool keepsDelimiters(QStringView text, qsizetype start, qsizetype end, const QString &delimiter)
{
    const qsizetype n = delimiter.size();
    if (n == 0)
        return true;
    const qsizetype from = qMax<qsizetype>(0, start - n + 1);
    const qsizetype to = qMin(text.size(), end + n - 1);
    const QString before = text.mid(from, to - from).toString();
    QString after = before;
    after.replace(start - from, end - start, text.mid(start, end - start).toString().toUpper());
    for (qsizetype i = 0; i + n <= before.size(); ++i) {
        if (QStringView(before).mid(i, n) == delimiter || QStringView(after).mid(i, n) == delimiter)
            return false;
    }
    return true;
}

} // namespace

QList<KeywordRange> keywordRanges(QStringView text, const KeywordSet &keywords,
                                  const QString &delimiter)
{
    QList<KeywordRange> ranges;
    KeywordPlaces::porSentencias(text, delimiter, [&](const KeywordPlaces &places) {
        const std::vector<SqlToken> &tokens = places.tokens();
        for (size_t i = 0; i < tokens.size(); ++i) {
            const SqlToken &token = tokens[i];
            if (token.kind == SqlTokenKind::Word && keywords.contains(text.mid(token.start, token.length))
                && places.readsAsKeyword(i)
                && keepsDelimiters(text, token.start, token.end(), places.delimiterAt(i)))
                ranges.append({token.start, token.length});
        }
    });
    return ranges;
}

QString fNormalizarTexto(const QString &text, const KeywordSet &keywords, const QString &delimiter)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const KeywordRange &range : keywordRanges(text, keywords, delimiter)) {
        out.append(QStringView(text).mid(copied, range.start - copied));
        out.append(QStringView(text).mid(range.start, range.length).toString().toUpper());
        copied = range.start + range.length;
    }
    out.append(QStringView(text).mid(copied));
    return out;
}

void NormalizarPalabrasClave(QsciScintilla *editor, const QStringList &palabrasClave,
                             const QString &delimiter)
{
    // The text is read a piece at a time, each piece ending where a statement does (what
    // reads as a keyword never depends on another statement): a long script is never held
    // whole as UTF-16 next to the editor's own copy. Keywords are ASCII, so upper-casing one
    // leaves every byte position after it, the caret and the marks where they were.
    using Sci = QsciScintillaBase;
    // One notice for all the edits: told of each, the component would count the text up to
    // it every time.
    std::optional<SqlEditor::AvisosAgrupados> agrupados;
    if (auto *sqlEditor = qobject_cast<SqlEditor *>(editor))
        agrupados.emplace(sqlEditor);
    const KeywordSet keywords(palabrasClave);
    const qsizetype total = editor->SendScintilla(Sci::SCI_GETLENGTH);
    const qsizetype caret = scintilla::caretPosition(editor);
    const qsizetype anchor = editor->SendScintilla(Sci::SCI_GETANCHOR);
    bool editando = false;
    QString enVigor = delimiter;
    qsizetype desde = 0;
    qsizetype pieza = 1024 * 1024;
    while (desde < total) {
        qsizetype hasta = qMin(total, desde + pieza);
        if (hasta < total) {
            // Whole lines: a piece never ends inside a character or a DELIMITER line.
            const long linea = editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(hasta));
            hasta = editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(linea));
        }
        const QString text = editor->text(int(desde), int(hasta));
        qsizetype corte = text.size();
        QString despues = enVigor;
        if (hasta < total) {
            corte = -1;
            SqlLexer lexer(text, enVigor);
            for (SqlToken t; lexer.next(t);) {
                if (t.kind == SqlTokenKind::Delimiter || t.kind == SqlTokenKind::DelimiterCommand) {
                    corte = t.end();
                    despues = lexer.delimiter();
                }
            }
            if (corte < 0) {
                pieza *= 2;   // one statement longer than the piece
                continue;
            }
        }
        const QStringView trozo = QStringView(text).left(corte);
        const QList<KeywordRange> ranges = keywordRanges(trozo, keywords, enVigor);
        qsizetype offset = desde;
        qsizetype counted = 0;
        for (const KeywordRange &range : ranges) {
            offset += scintilla::byteLength(editor, trozo.mid(counted, range.start - counted));
            counted = range.start;
            const QStringView word = trozo.mid(range.start, range.length);
            const QString upper = word.toString().toUpper();
            if (upper == word)
                continue;
            if (!editando) {
                editor->beginUndoAction();
                editando = true;
            }
            scintilla::replaceRange(editor, offset, scintilla::byteLength(editor, word), upper);
        }
        desde += scintilla::byteLength(editor, trozo);
        enVigor = despues;
    }
    if (!editando)
        return;
    editor->endUndoAction();
    scintilla::selectRange(editor, anchor, caret);
}

qsizetype typedKeywordStart(QStringView text, qsizetype end, const KeywordSet &keywords,
                            const QString &delimiter)
{
    if (end <= 0 || end > text.size() || (end < text.size() && isNameChar(text[end])))
        return -1;
    // Keywords are made of letters and "_": a cheap test first, so that most key strokes
    // cost nothing.
    qsizetype start = end;
    while (start > 0 && isKeywordChar(text[start - 1]))
        --start;
    if (start == end || !keywords.contains(text.mid(start, end - start)))
        return -1;

    // A candidate costs one pass over the text before it: strings, comments and quoted
    // names can open anywhere earlier, and the word must be the whole lexer word. The
    // character just typed is read too: a "." or "(" after the word tells a name from a
    // function.
    const KeywordPlaces places(text.left(qMin(end + 1, text.size())), delimiter);
    const std::vector<SqlToken> &tokens = places.tokens();
    for (size_t i = tokens.size(); i-- > 0;) {
        const SqlToken &token = tokens[i];
        if (token.start >= end)
            continue;
        const bool whole = token.kind == SqlTokenKind::Word && token.start == start && token.end() == end;
        return whole && places.readsAsKeyword(i) && keepsDelimiters(text, start, end, places.delimiterAt(i)) ? start
                                                                                                            : -1;
    }
    return -1;
}

bool upperCaseTypedKeyword(QsciScintilla *editor, const KeywordSet &keywords,
                           const QString &delimiter)
{
    const qsizetype caret = scintilla::caretPosition(editor);
    const QString before = editor->text(0, static_cast<int>(caret));
    if (before.isEmpty())
        return false;
    // The character just typed may be a surrogate pair: step back over both halves.
    qsizetype end = before.size() - 1;
    if (end > 0 && before.at(end).isLowSurrogate())
        --end;
    const qsizetype start = typedKeywordStart(before, end, keywords, delimiter);
    if (start < 0)
        return false;
    const QStringView word = QStringView(before).mid(start, end - start);
    const QString upper = word.toString().toUpper();
    if (upper == word)
        return false;
    const qsizetype wordBytes = scintilla::byteLength(editor, word);
    const qsizetype tailBytes = scintilla::byteLength(editor, QStringView(before).mid(end));
    const qsizetype wordStart = caret - tailBytes - wordBytes;
    const qsizetype written = scintilla::replaceRange(editor, wordStart, wordBytes, upper);
    const qsizetype newCaret = caret + written - wordBytes;
    scintilla::selectRange(editor, newCaret, newCaret);
    return true;
}

} // namespace editor
