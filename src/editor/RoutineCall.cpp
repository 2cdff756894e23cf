#include "RoutineCall.h"

#include "db/SqlNames.h"
#include "db/SqlText.h"

#include <QStringList>

namespace editor {

namespace {

// The routine's name for the call: each part of a qualified name unquoted, then quoted
// again only where it needs to be, so `db`.`p` reads db.p and a name with blanks stays one.
QString fNombreParaLlamada(const QString &escrito)
{
    QStringList partes;
    db::SqlLexer lexer(escrito);
    for (db::SqlToken t; lexer.next(t);) {
        if (t.kind == db::SqlTokenKind::Word || t.kind == db::SqlTokenKind::QuotedName)
            partes << db::fNombreSQL(db::fNombreDeToken(lexer.textOf(t), t.kind));
    }
    return partes.join(QLatin1Char('.'));
}

} // namespace

QString GenerarLlamadaSQL(const QString &texto)
{
    const std::optional<db::CabeceraRutina> cabecera = db::fCabeceraRutina(texto);
    if (!cabecera)
        return {};
    QString call = (cabecera->esFuncion ? QStringLiteral("SELECT ") : QStringLiteral("CALL "))
                   + fNombreParaLlamada(cabecera->nombre) + QStringLiteral("(\r\n");
    const QStringList &parameters = cabecera->parametros;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        call += QStringLiteral("  :") + parameters.at(i);
        if (i + 1 < parameters.size())
            call += u',';
        call += QStringLiteral("\r\n");
    }
    call += cabecera->esFuncion ? QStringLiteral(") AS idem;") : QStringLiteral(");");
    return call;
}

} // namespace editor
