#pragma once

#include "KeywordSet.h"

#include <QList>
#include <QString>
#include <QStringList>

class QsciScintilla;

namespace editor {

// One word to upper-case: where it starts in the text and how long it is.
struct KeywordRange {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The keywords of `text` to upper-case: whole words of code that read as one of `keywords`
// where the server reads them as keywords (KeywordPlaces). Words inside strings, comments
// and backquoted names, names that merely begin with a keyword (order2), names after a
// qualifying "." (shop.table) and words the server does not reserve where a name stands
// ("FROM year", "year.id") are left alone, so the rewritten text means what it meant. `delimiter` is the statement delimiter the text
// starts with (routine editors run theirs with "$$", so END$$ ends in a delimiter there).
QList<KeywordRange> keywordRanges(QStringView text, const KeywordSet &keywords,
                                  const QString &delimiter = QStringLiteral(";"));

// `text` with those keywords upper-cased.
QString fNormalizarTexto(const QString &text, const KeywordSet &keywords,
                         const QString &delimiter = QStringLiteral(";"));

// Upper-cases the keywords of the editor's text in place, as one undo step; the rest of
// the text, the caret and the marks stay as they were.
void NormalizarPalabrasClave(QsciScintilla *editor, const QStringList &palabrasClave,
                             const QString &delimiter = QStringLiteral(";"));

// While typing: the start of the keyword that ends at `end` (the position of the character
// just typed after it, which is read too), or -1 when the word there is no keyword of code
// by the same rule.
qsizetype typedKeywordStart(QStringView text, qsizetype end, const KeywordSet &keywords,
                            const QString &delimiter = QStringLiteral(";"));

// Upper-cases the keyword just before the character left of the caret, keeping the caret.
// Returns true when it changed the text.
bool upperCaseTypedKeyword(QsciScintilla *editor, const KeywordSet &keywords,
                           const QString &delimiter = QStringLiteral(";"));

} // namespace editor
