#pragma once

#include <QString>
#include <QStringView>

class QsciScintilla;

// Scintilla addresses its text in bytes of its encoding (UTF-8 or Latin-1), the tools work
// on QString positions; these helpers translate and edit by byte range.
namespace editor::scintilla {

// Bytes `text` takes in the editor's encoding.
qsizetype byteLength(const QsciScintilla *editor, QStringView text);

// Replaces the bytes [start, start + length) with `text`; returns the bytes written.
qsizetype replaceRange(QsciScintilla *editor, qsizetype start, qsizetype length, const QString &text);

// Selects the bytes [start, end).
void selectRange(QsciScintilla *editor, qsizetype start, qsizetype end);

// The caret's byte position.
qsizetype caretPosition(const QsciScintilla *editor);

// Whether some text is selected. QsciScintilla::hasSelectedText() keeps a flag that typing
// over a selection does not clear, so a replaced selection would still count; this asks
// Scintilla itself.
bool hasSelection(const QsciScintilla *editor);

} // namespace editor::scintilla
