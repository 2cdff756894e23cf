/*
 * Editing tools for a QsciScintilla editor that insert generated SQL. Text is read as QString and
 * edits are planned in character indexes. Before calling scintilla::replaceRange, the indexes are
 * turned into editor positions with scintilla::byteLength. pCrearVariablesMysql takes a field from
 * the selection or the caret word, asks for a type, and places DECLARE lines after the first BEGIN
 * through declarationEdit. It then removes a lone INTO line above the next FROM, all in one undo
 * step. pGenerarUpdateDesdeSeleccion builds an UPDATE from the selected fields and puts it after
 * the next empty line.
 */
#include "VariableTools.h"
#include "EditorKeywords.h"
#include "FieldList.h"
#include "ScintillaText.h"

#include <Qsci/qsciscintilla.h>

namespace editor {

namespace {

// Only these four ASCII characters count; declarationEdit uses them to find where the run after
// BEGIN ends.
bool isWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Zero-based line of the caret; the column is read and ignored.
int caretLine(const QsciScintilla *editor)
{
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    return line;
}

// The line's text without its trailing CR or LF, so its length and indexes cover only the visible
// characters.
QString lineText(const QsciScintilla *editor, int line)
{
    QString text = editor->text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// The word the caret is in or stands just after: letters, digits and "_".
QString wordAtCaret(const QsciScintilla *editor)
{
    const int line = caretLine(editor);
    const qsizetype lineStart = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                      static_cast<unsigned long>(line));
    const QString text = lineText(editor, line);
    // The caret's column as a QString index: the length of the text from the start of the line to
    // the caret, so it can index `text` directly.
    const qsizetype caret = editor->text(static_cast<int>(lineStart),
                                         static_cast<int>(scintilla::caretPosition(editor))).size();
    qsizetype start = caret;
    qsizetype end = caret;
    // Grows both ways over identifier characters; e.g. with the caret after "nombre_cli" in
    // "nombre_cliente", this gives "nombre_cliente". A caret just after a word still gets the
    // word, and a caret between spaces gives an empty string.
    while (start > 0 && isIdentifierChar(text.at(start - 1)))
        --start;
    while (end < text.size() && isIdentifierChar(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

// Removes the line together with its line break, from its start to the start of the next line.
void deleteLine(QsciScintilla *editor, int line)
{
    const qsizetype start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                  static_cast<unsigned long>(line));
    const qsizetype next = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                 static_cast<unsigned long>(line + 1));
    scintilla::replaceRange(editor, start, next - start, QString());
}

// After the declarations: a line holding only INTO just above the next FROM goes.
void dropIntoBeforeFrom(QsciScintilla *editor, const CodeToolDialogs &dialogs)
{
    // Scans from the caret line; pCrearVariablesMysql puts the caret at the end of the inserted
    // declarations before calling this.
    for (int line = caretLine(editor); line < editor->lines(); ++line) {
        // Any line that starts with FROM after trimming, in any case, counts. Only the first such
        // line is checked, and the scan stops there whether or not INTO was found.
        if (!lineText(editor, line).trimmed().toUpper().startsWith(QLatin1String("FROM")))
            continue;
        if (line > 0 && lineText(editor, line - 1).trimmed().toUpper() == QLatin1String("INTO"))
            deleteLine(editor, line - 1);
        return;
    }
    // Reached only when no line from the caret down starts with FROM.
    dialogs.message(QStringLiteral("No se encontró la cláusula FROM después de la posición actual."));
}

} // namespace

// Any mode other than Unix or Mac, including Windows, gives CRLF.
QString eolText(const QsciScintilla *editor)
{
    switch (editor->eolMode()) {
    case QsciScintilla::EolUnix:
        return QStringLiteral("\n");
    case QsciScintilla::EolMac:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\r\n");
    }
}

// Example: text "BEGIN\n  SELECT", lines ["DECLARE a INT;"], eol "\n". The begin index is 0, start
// stays at 5 on the '\n', and end skips "\n  " to 8, so the length is 3. The replacement is
// "\nDECLARE a INT;\n", giving "BEGIN\nDECLARE a INT;\nSELECT". For "BEGIN SELECT", the start is
// 6, the length 0, and the result "BEGIN \nDECLARE a INT;\nSELECT".
DeclarationEdit declarationEdit(const QString &text, const QStringList &lines, const QString &eol)
{
    DeclarationEdit edit;
    // Anywhere, without regard to case: the first BEGIN of the text.
    const qsizetype begin = text.indexOf(QLatin1String("BEGIN"), 0, Qt::CaseInsensitive);
    // With no BEGIN, start stays -1, which the caller checks.
    if (begin < 0)
        return edit;
    // The character after BEGIN stays, unless it is the line break: the declarations bring
    // their own, so they start on the line right after BEGIN instead of after an empty one.
    qsizetype start = begin + 5;
    if (start < text.size() && text.at(start) != u'\r' && text.at(start) != u'\n')
        ++start;
    qsizetype end = start;
    while (end < text.size() && isWhitespace(text.at(end)))
        ++end;
    QString joined = lines.join(eol);
    // Trailing whitespace of the joined lines goes, so exactly one eol follows the declarations.
    while (!joined.isEmpty() && joined.back().isSpace())
        joined.chop(1);
    edit.start = start;
    edit.length = end - start;
    edit.replacement = eol + joined + eol;
    return edit;
}

void pCrearVariablesMysql(QsciScintilla *editor, const QString &prefijo, const CodeToolDialogs &dialogs)
{
    const QString field = scintilla::hasSelection(editor) ? editor->selectedText().trimmed()
                                                    : wordAtCaret(editor);
    // Reserved words are matched in upper case; an empty selection or word is refused the same
    // way.
    if (field.isEmpty() || palabrasReservadasCampo().contains(field.toUpper())) {
        dialogs.message(QStringLiteral(
            "No hay campo válido (selecciona o coloca el cursor sobre un identificador)."));
        return;
    }
    QString type;
    // A cancelled type choice leaves the text untouched.
    if (!dialogs.chooseType(type))
        return;

    // FieldList may split the selection into several columns, giving one declaration each.
    const QStringList lines = declareLines(FieldList(field).columns(), prefijo, type);
    const QString text = editor->text();
    const DeclarationEdit edit = declarationEdit(text, lines, eolText(editor));
    if (edit.start < 0) {
        dialogs.message(QStringLiteral("\"BEGIN\" no encontrado en el código."));
        return;
    }

    // Saved before the edit and restored by number, not by content, at column 0.
    const int lineBefore = caretLine(editor);
    const qsizetype start = scintilla::byteLength(editor, QStringView(text).left(edit.start));
    const qsizetype length = scintilla::byteLength(editor, QStringView(text).mid(edit.start, edit.length));
    // Groups the insertion and the INTO removal, so one undo reverts both.
    editor->beginUndoAction();
    const qsizetype written = scintilla::replaceRange(editor, start, length, edit.replacement);
    // An empty selection at the end of the inserted text, so dropIntoBeforeFrom's scan starts
    // there.
    scintilla::selectRange(editor, start + written, start + written);
    dropIntoBeforeFrom(editor, dialogs);
    editor->endUndoAction();
    editor->setCursorPosition(lineBefore, 0);
    editor->SendScintilla(QsciScintillaBase::SCI_VERTICALCENTRECARET);
}

void pGenerarUpdateDesdeSeleccion(QsciScintilla *editor, const QString &prefijo,
                                  const CodeToolDialogs &dialogs)
{
    const QString selection = scintilla::hasSelection(editor) ? editor->selectedText() : QString();
    // Only a real selection counts; one holding only whitespace is refused.
    if (selection.trimmed().isEmpty()) {
        dialogs.message(QStringLiteral("Selecciona campos primero."));
        return;
    }
    const FieldList fields(selection.trimmed());
    QString table = fields.alias();
    // The table comes from the fields' alias; otherwise the user is asked, and an empty or
    // cancelled answer stops.
    if (!fields.hasAlias()) {
        table = dialogs.inputBox(QStringLiteral("Nombre de tabla"),
                                 QStringLiteral("No se detectó el alias en los campos. Ingresa el nombre de la tabla:"),
                                 QString()).trimmed();
        if (table.isEmpty()) {
            dialogs.message(QStringLiteral("No se puede continuar sin nombre de tabla."));
            return;
        }
    }
    const QString eol = eolText(editor);
    const QString generated = updateLines(table, fields.columns(), prefijo).join(eol);

    // Below the first empty line after the caret line; a new last line when there is none.
    const int caret = caretLine(editor);
    // Finds the first blank or whitespace-only line after the caret line; it stays -1 when there
    // is none.
    int emptyLine = -1;
    for (int line = caret + 1; line < editor->lines() && emptyLine < 0; ++line) {
        if (lineText(editor, line).trimmed().isEmpty())
            emptyLine = line;
    }
    const qsizetype length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    editor->beginUndoAction();
    // Without an empty line, a line break is appended, so the new last line is the empty one.
    if (emptyLine < 0) {
        scintilla::replaceRange(editor, length, 0, eol);
        emptyLine = editor->lines() - 1;
    }
    if (emptyLine + 1 < editor->lines()) {
        const qsizetype next = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                     static_cast<unsigned long>(emptyLine + 1));
        scintilla::replaceRange(editor, next, 0, generated + eol);
    } else {
        const qsizetype end = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        scintilla::replaceRange(editor, end, 0, eol + generated);
    }
    editor->endUndoAction();
}

} // namespace editor
