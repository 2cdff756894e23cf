/*
 * Builds INSERT, UPDATE, DELETE and COUNT texts whose parameters are named by a list letter and a
 * position: p for inserted values, s for SET and w for WHERE. It creates a db::Query for the text
 * and binds the values in the same order the text was built. Name lists may carry a leading colon,
 * which fSinDosPuntos drops. Free SQL goes one of two ways. Formatear pastes the values over each
 * ? and Run sends the result. fPrepararConNombres binds values to parameters the query declares.
 */
#include "TORM.h"


#include "db/DbError.h"
#include "db/EditRunner.h"
#include "db/Query.h"
#include "db/SqlNames.h"

#include <algorithm>

namespace sqlgen {

namespace {

// Thrown by MakeParams for any pair of lists of unequal length.
const QString KeysValuesLength = QStringLiteral("Keys and Values must be the same length");

// Parameters are named by position ("w1", "s2"), never after their columns: a column name
// can hold anything, and two lists may name the same column with different values.
QString parametro(QChar lista, qsizetype i)
{
    return lista + QString::number(i + 1);
}

} // namespace

// ---------------------------------------------------------------- texts

QString TORM::fSinDosPuntos(const QString &Name)
{
    // Removes one leading colon only: ::id keeps one.
    return Name.startsWith(u':') ? Name.mid(1) : Name;
}

QStringList TORM::fClaves(const QStringList &Names)
{
    QStringList keys;
    keys.reserve(Names.size());
    for (const QString &name : Names)
        keys.append(fSinDosPuntos(name));
    return keys;
}

TParams TORM::MakeParams(const QStringList &Keys, const QVariantList &Values)
{
    if (Keys.size() != Values.size())
        throw db::DbError(KeysValuesLength);
    TParams params;
    params.reserve(Keys.size());
    for (qsizetype i = 0; i < Keys.size(); ++i)
        params.append({fSinDosPuntos(Keys[i]), Values[i]});
    return params;
}

QString TORM::fCondicion(const QStringList &Names)
{
    const QStringList keys = fClaves(Names);
    QString text;
    for (qsizetype i = 0; i < keys.size(); ++i)
        text += QStringLiteral("%1 = :%2 AND ").arg(db::fNombreSQL(keys[i]), parametro(u'w', i));
    // For id and tipo the text is id = :w1 AND tipo = :w2; an empty list gives an empty text.
    if (text.endsWith(QStringLiteral(" AND ")))
        text.chop(5);
    return text;
}

QString TORM::fSQLInsert(const QString &Tabla, const QStringList &Names)
{
    const QStringList keys = fClaves(Names);
    QStringList columns;
    QStringList values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        columns.append(db::fNombreSQL(keys[i]));
        values.append(u':' + parametro(u'p', i));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(db::fNombreSQL(Tabla), columns.join(u','), values.join(u','));
}

QString TORM::fSQLUpdate(const QString &Tabla, const QStringList &WhereNames, const QStringList &SetNames)
{
    const QStringList setKeys = fClaves(SetNames);
    QStringList lines;
    for (qsizetype i = 0; i < setKeys.size(); ++i)
        lines.append(QStringLiteral("%1 = :%2, ").arg(db::fNombreSQL(setKeys[i]), parametro(u's', i)));
    // Each line is name = :sN, with a trailing comma and blank. Trimming drops the last blank and
    // chop drops the last comma. fLimpiarSQLDeSaltos then turns the CR LF between the lines into
    // blanks. With nombre and edad, the result reads nombre = :s1, followed by edad = :s2 on the
    // same line.
    QString assignments = lines.join(QStringLiteral("\r\n")).trimmed();
    assignments.chop(1);
    return fLimpiarSQLDeSaltos(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(db::fNombreSQL(Tabla), assignments, fCondicion(WhereNames)));
}

QString TORM::fSQLDelete(const QString &Tabla, const QStringList &WhereNames)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::fNombreSQL(Tabla), fCondicion(WhereNames));
}

QString TORM::fSQLCount(const QString &Tabla, const QStringList &WhereNames)
{
    // Without WHERE names no WHERE clause is written, so the count covers the whole table; Count
    // reads the alias total back.
    if (WhereNames.isEmpty())
        return QStringLiteral("SELECT COUNT(*) as total FROM %1").arg(db::fNombreSQL(Tabla));
    return QStringLiteral("SELECT COUNT(*) as total FROM %1 WHERE %2")
        .arg(db::fNombreSQL(Tabla), fCondicion(WhereNames));
}

QString TORM::fLimpiarSQLDeSaltos(const QString &SQL)
{
    QString text = SQL;
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString TORM::Formatear(const QString &cadena, const QVariantList &Values)
{
    // Every "?" is a placeholder, also between quotes: callers write '?' to get a string.
    QString text;
    text.reserve(cadena.size());
    qsizetype next = 0;
    // Placeholders are filled left to right; once the values run out, any further ? stays as it
    // is, and leftover values are ignored. SELECT ? + ? with the single value 1 gives SELECT 1 +
    // ?.
    for (const QChar c : cadena) {
        if (c == u'?' && next < Values.size())
            text += Values[next++].toString();
        else
            text += c;
    }
    return text;
}

// ---------------------------------------------------------------- queries

std::unique_ptr<db::Query> TORM::fNuevaQuery(const QString &SQL) const
{
    // The query is only created and given its text; callers open or execute it.
    auto query = std::make_unique<db::Query>(FConnection);
    query->setSql(SQL);
    return query;
}

void TORM::pAsignar(db::Query &Q, QChar lista, const TParams &Params)
{
    // Binding goes by position and list letter only; the names in Params are not used, so the
    // letter must match the one the text was built with.
    for (qsizetype i = 0; i < Params.size(); ++i)
        Q.setParam(parametro(lista, i), Params[i].Value);
}

std::unique_ptr<db::Query> TORM::fPrepararConNombres(const QString &SQL, const QStringList &AParams,
                                                     const QVariantList &AValues) const
{
    auto query = fNuevaQuery(SQL);
    // Counts that differ, or a name (colons removed) that the query does not declare, give null
    // rather than an exception.
    if (AParams.size() != AValues.size())
        return nullptr;
    for (qsizetype i = 0; i < AParams.size(); ++i) {
        QString name = AParams[i];
        name.remove(u':');
        if (!query->hasParam(name))
            return nullptr;
        query->setParam(name, AValues[i]);
    }
    return query;
}

// ---------------------------------------------------------------- statements

qint64 TORM::Insert(const QString &Tabla, const QStringList &ParamNames, const QVariantList &ParamValues)
{
    if (ParamNames.size() != ParamValues.size())
        throw db::DbError(QStringLiteral("Campos y valores deben tener la misma longitud"));
    auto query = fNuevaQuery(fSQLInsert(Tabla, ParamNames));
    // Values bind as p1, p2 and so on, in the order fSQLInsert wrote the columns.
    pAsignar(*query, u'p', MakeParams(ParamNames, ParamValues));
    query->execute();
    return qint64(query->lastInsertId());
}

bool TORM::Update(const QString &Tabla, const QStringList &WhereNames, const QVariantList &WhereValues,
                  const QStringList &SetNames, const QVariantList &SetValues)
{
    if (SetNames.isEmpty())
        throw db::DbError(QStringLiteral("Los campos a SETear no pueden estar vacíos en una operación UPDATE."));
    if (SetNames.size() != SetValues.size())
        throw db::DbError(QStringLiteral("El número de nombres y valores para SET no coincide."));
    if (WhereNames.isEmpty())
        throw db::DbError(QStringLiteral("La cláusula WHERE no puede estar vacía para una operación UPDATE. "
                                         "Esto actualizaría todos los registros."));
    // The WHERE lists are checked here, before the try, so a length mismatch throws
    // KeysValuesLength instead of becoming false; only failures of execute are caught.
    const TParams where = MakeParams(WhereNames, WhereValues);

    auto query = fNuevaQuery(fSQLUpdate(Tabla, WhereNames, SetNames));
    pAsignar(*query, u's', MakeParams(SetNames, SetValues));
    pAsignar(*query, u'w', where);
    try {
        query->execute();
    } catch (const db::DbError &) {
        // Update answers only whether a record changed: a refused statement changed none,
        // and the caller that needs the server's reason uses Execute with its message.
        return false;
    }
    return query->rowsAffected() > 0;
}

bool TORM::Delete(const QString &Tabla, const QStringList &WhereNames, const QVariantList &WhereValues)
{
    const TParams where = MakeParams(WhereNames, WhereValues);
    auto query = fNuevaQuery(fSQLDelete(Tabla, WhereNames));
    pAsignar(*query, u'w', where);
    // Unlike Update, a failing execute is not caught and reaches the caller; the result tells
    // whether any row was removed.
    query->execute();
    return query->rowsAffected() > 0;
}

qint64 TORM::Count(const QString &Tabla)
{
    return Count(Tabla, {}, {});
}

qint64 TORM::Count(const QString &Tabla, const QStringList &WhereNames, const QVariantList &WhereValues)
{
    const TParams where = MakeParams(WhereNames, WhereValues);
    auto query = fNuevaQuery(fSQLCount(Tabla, WhereNames));
    pAsignar(*query, u'w', where);
    query->open();
    return query->fieldByName(QStringLiteral("total")).asLargeInt();
}

db::SqlRunResult TORM::Run(const QString &SQL, const QVariantList &Values)
{
    // Without a connection this throws before the text is formatted.
    if (!FConnection)
        throw db::DbError(QStringLiteral("No hay conexión con el servidor"));
    const QString text = Formatear(SQL, Values);
    db::SqlRunResult result;
    // result is captured by reference and filled inside the callback given to db::runEdit with the
    // connection.
    db::runEdit(*FConnection, QStringLiteral("Espere por favor"), [&text, &result](db::Connection &c) {
        result = db::runSql(c, text, db::RunPolicy::OneStatement);
    });
    return result;
}

bool TORM::Execute(const QString &SQL, const QVariantList &Values, QString &Mensaje)
{
    // Cleared first, so if Run throws, Mensaje is empty instead of holding an earlier message;
    // otherwise it ends as the first failure's error or OK.
    Mensaje.clear();
    const db::SqlRunResult result = Run(SQL, Values);
    if (const db::StatementRun *failure = result.firstFailure()) {
        Mensaje = failure->error->message();
        return false;
    }
    Mensaje = QStringLiteral("OK");
    return true;
}

bool TORM::Execute(const QString &SQL, QString &Mensaje)
{
    return Execute(SQL, {}, Mensaje);
}

bool TORM::Execute(const QString &SQL, const QStringList &AParams, const QVariantList &AValues)
{
    const auto query = fPrepararConNombres(SQL, AParams, AValues);
    // Null when the counts differ or a name is not a parameter of the statement; the answer is
    // then false and nothing runs.
    if (!query)
        return false;
    // The values are bound into the text here; the server gets it as one statement. This
    // form answers only whether the statement ran.
    return Run(QString::fromUtf8(query->boundSql())).ok();
}

// ---------------------------------------------------------------- result sets

std::unique_ptr<db::Query> TORM::Query(const QString &SQL, const QVariantList &Values)
{
    // Formatear pastes the values into the text before the query opens; no parameters are bound.
    return Query(Formatear(SQL, Values));
}

std::unique_ptr<db::Query> TORM::Query(const QString &SQL)
{
    auto query = fNuevaQuery(SQL);
    query->open();
    return query;
}

std::unique_ptr<db::Query> TORM::Query(const QString &SQL, const QStringList &AParams,
                                       const QVariantList &AValues)
{
    auto query = fPrepararConNombres(SQL, AParams, AValues);
    // A refused preparation returns null, not opened, under the same rules as fPrepararConNombres.
    if (query)
        query->open();
    return query;
}

QVariant TORM::QueryFirst(const QString &SQL, const QStringList &ParamNames, const QVariantList &ParamValues)
{
    const auto query = Query(SQL, ParamNames, ParamValues);
    // An empty QVariant covers a refused preparation, no rows and no columns alike; otherwise the
    // answer is the first column of the record current after opening.
    if (!query || query->isEmpty() || query->fieldCount() == 0)
        return {};
    return query->field(0).value();
}

bool TORM::CargarQuery(db::Query &Ods, const QVariantList &ParamNames, const QVariantList &ParamValues)
{
    Ods.close();
    // Names and values pair up to the length of the shorter list, and extra entries of either are
    // ignored. The answer is true whenever open returns.
    const qsizetype n = std::min(ParamNames.size(), ParamValues.size());
    for (qsizetype i = 0; i < n; ++i)
        Ods.setParam(ParamNames[i].toString(), ParamValues[i]);
    Ods.open();
    return true;
}

void TORM::RecargarQuery(db::Query &Ods)
{
    const db::Bookmark mark = Ods.bookmark();
    Ods.close();
    Ods.open();
    // The bookmark taken before closing is used only when the reopened result has rows and
    // bookmarkValid accepts it; otherwise the cursor stays where open left it.
    if (!Ods.isEmpty() && Ods.bookmarkValid(mark))
        Ods.gotoBookmark(mark);
}

void TORM::refrescar(db::Query &Q)
{
    const db::Bookmark mark = Q.bookmark();
    Q.close();
    Q.open();
    // Works as RecargarQuery does, but without the empty-result check; the bookmark still has to
    // pass bookmarkValid.
    if (Q.bookmarkValid(mark))
        Q.gotoBookmark(mark);
}

} // namespace sqlgen
