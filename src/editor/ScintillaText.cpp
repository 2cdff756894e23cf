/*
 * Translates between QString positions and Scintilla's byte addressing and edits by byte range.
 * byteLength() counts what a text would take in the editor's encoding, while the other helpers
 * pass byte offsets straight to Scintilla messages.
 */
#include "ScintillaText.h"

#include <Qsci/qsciscintilla.h>

namespace editor::scintilla {

qsizetype byteLength(const QsciScintilla *editor, QStringView text)
{
    // In Latin-1 each QChar is one byte.
    if (!editor->isUtf8())
        return text.size();
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Counts UTF-8 bytes per code unit: "é" adds 2, "€" adds 3, and a surrogate pair adds 4
        // for its two QChars. A lone surrogate is counted as 3.
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                   && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

qsizetype replaceRange(QsciScintilla *editor, qsizetype start, qsizetype length, const QString &text)
{
    // The text is converted to the editor's encoding, so the returned count is in bytes, e.g. "é"
    // gives 2 under UTF-8 and 1 under Latin-1.
    const QByteArray bytes = editor->isUtf8() ? text.toUtf8() : text.toLatin1();
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
                          static_cast<long>(start + length));
    editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                          bytes.constData());
    return bytes.size();
}

void selectRange(QsciScintilla *editor, qsizetype start, qsizetype end)
{
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start),
                          static_cast<long>(end));
}

qsizetype caretPosition(const QsciScintilla *editor)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

bool hasSelection(const QsciScintilla *editor)
{
    // The message returns nonzero when the selection is empty.
    return editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0;
}

} // namespace editor::scintilla
