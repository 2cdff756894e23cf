#pragma once

#include <Qsci/qscilexersql.h>

#include <QList>
#include <QStringList>

class QFont;
class QObject;
class QsciLexer;

namespace editor {

// SQL in the MySQL dialect with the editor's colours: comments green, data types gray bold
// italic, functions and keywords blue, identifiers navy, numbers purple, strings maroon,
// symbols red bold.
class MySqlLexer : public QsciLexerSQL {
    Q_OBJECT
public:
    explicit MySqlLexer(QObject *parent = nullptr);

    const char *keywords(int set) const override;
};

// The six highlighters of the "Tipo Script" choice, in its order: SQL, Pascal, Javascript,
// PHP, HTML and, under the item "CSS", C#.
QList<QsciLexer *> crearResaltadores(QObject *parent);

// The functions the SQL highlighter shows as such, upper-cased, in alphabetical order.
const QStringList &funcionesSql();

// Gives every style of `lexer` the family and size of `font`, keeping each style's bold
// and italic.
void pAplicarFuente(QsciLexer *lexer, const QFont &font);

} // namespace editor
