#include "RoutineCall.h"

#include "db/SqlNames.h"
#include "db/SqlParams.h"
#include "db/SqlText.h"

#include <QStringList>

namespace editor {

namespace {

// The routine's name for the call: each part of a qualified name unquoted, then quoted
// again only where it needs to be, so `db`.`p` reads db.p and a name with blanks stays one.
QString fNombreParaLlamada(const QString &escrito, const QString &delimitador)
{
    QStringList partes;
    db::SqlLexer lexer(escrito);
    for (db::SqlToken t; lexer.next(t);) {
        if (t.kind == db::SqlTokenKind::Word || t.kind == db::SqlTokenKind::QuotedName)
            partes << db::fNombreSQL(db::fNombreDeToken(lexer.textOf(t), t.kind), delimitador);
    }
    return partes.join(QLatin1Char('.'));
}

// One placeholder per parameter: two names written alike ("a b" and "a_b") get a number,
// or the panel would offer one value for both.
QStringList fMarcadores(const QStringList &parametros)
{
    QStringList marcadores;
    QStringList vistos;   // case-folded, as the panel compares them
    for (const QString &p : parametros) {
        const QString base = db::fMarcadorParametro(p);
        QString marcador = base;
        for (int n = 2; vistos.contains(marcador.toCaseFolded()); ++n)
            marcador = base + u'_' + QString::number(n);
        vistos << marcador.toCaseFolded();
        marcadores << marcador;
    }
    return marcadores;
}

} // namespace

QString GenerarLlamadaSQL(const QString &texto, const QString &delimitador)
{
    const std::optional<db::CabeceraRutina> cabecera = db::fCabeceraRutina(texto);
    if (!cabecera)
        return {};
    QString call = (cabecera->esFuncion ? QStringLiteral("SELECT ") : QStringLiteral("CALL "))
                   + fNombreParaLlamada(cabecera->nombre, delimitador) + QStringLiteral("(\r\n");
    const QStringList parameters = fMarcadores(cabecera->parametros);
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        call += QStringLiteral("  ") + parameters.at(i);
        if (i + 1 < parameters.size())
            call += u',';
        call += QStringLiteral("\r\n");
    }
    call += cabecera->esFuncion ? QStringLiteral(") AS idem;") : QStringLiteral(");");
    return call;
}

} // namespace editor
