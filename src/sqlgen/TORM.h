#pragma once

#include "TParam.h"

#include "db/SqlRun.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db

namespace sqlgen {

// Runs statements on a connection without building query objects by hand: INSERT, UPDATE,
// DELETE and COUNT from a table name and lists of columns and values (bound as parameters),
// free SQL with named parameters or with "?" place-holders, and result sets.
// Every call uses a query object of its own; the builder keeps only the connection, which
// it does not own.
class TORM {
public:
    explicit TORM(db::Connection *AConnection) : FConnection(AConnection) {}

    db::Connection *connection() const { return FConnection; }

    // The auto-increment value the insert generated.
    qint64 Insert(const QString &Tabla, const QStringList &ParamNames, const QVariantList &ParamValues);
    // True when at least one row changed; a statement the server rejects gives false.
    bool Update(const QString &Tabla, const QStringList &WhereNames, const QVariantList &WhereValues,
                const QStringList &SetNames, const QVariantList &SetValues);
    bool Delete(const QString &Tabla, const QStringList &WhereNames, const QVariantList &WhereValues);
    qint64 Count(const QString &Tabla);
    qint64 Count(const QString &Tabla, const QStringList &WhereNames, const QVariantList &WhereValues);

    // Runs the text as one statement through db::runSql, off the GUI thread behind the wait
    // form (db::runEdit, which the application routes through the execution service); each
    // "?" of the text takes the text of the next value, unquoted. What the statement did is
    // returned with its error whole (number, SQLSTATE), for the caller to report once.
    db::SqlRunResult Run(const QString &SQL, const QVariantList &Values = {});

    // The same, answering only whether the statement ran; `Mensaje` is "OK" or the server's
    // message.
    bool Execute(const QString &SQL, const QVariantList &Values, QString &Mensaje);
    bool Execute(const QString &SQL, QString &Mensaje);
    // Named parameters; false when the lists differ in length or a name is not in the text.
    bool Execute(const QString &SQL, const QStringList &AParams, const QVariantList &AValues);

    // Open result sets, owned by the caller.
    std::unique_ptr<db::Query> Query(const QString &SQL, const QVariantList &Values);
    std::unique_ptr<db::Query> Query(const QString &SQL);
    // Nothing when the lists differ in length or a name is not in the text.
    std::unique_ptr<db::Query> Query(const QString &SQL, const QStringList &AParams,
                                     const QVariantList &AValues);
    std::unique_ptr<db::Query> Select(const QString &SQL, const QVariantList &Values)
    {
        return Query(SQL, Values);
    }
    std::unique_ptr<db::Query> Select(const QString &SQL) { return Query(SQL); }
    std::unique_ptr<db::Query> Select(const QString &SQL, const QStringList &AParams,
                                      const QVariantList &AValues)
    {
        return Query(SQL, AParams, AValues);
    }

    // The first column of the first row; Null when there is no row.
    QVariant QueryFirst(const QString &SQL, const QStringList &ParamNames, const QVariantList &ParamValues);

    static TParams MakeParams(const QStringList &Keys, const QVariantList &Values);
    static QString Formatear(const QString &cadena, const QVariantList &Values);

    static bool CargarQuery(db::Query &Ods, const QVariantList &ParamNames, const QVariantList &ParamValues);
    // Reopen and go back to the record that was current.
    static void RecargarQuery(db::Query &Ods);
    static void refrescar(db::Query &Q);

    static QString fLimpiarSQLDeSaltos(const QString &SQL);

    // The statement texts the operations above send. Table and column names go through
    // db::fNombreSQL; values are positional parameters (":p1" in INSERT, ":s1" in SET,
    // ":w1" in WHERE), so that no name, however odd, changes the statement.
    static QString fCondicion(const QStringList &Names);
    static QString fSQLInsert(const QString &Tabla, const QStringList &Names);
    static QString fSQLUpdate(const QString &Tabla, const QStringList &WhereNames, const QStringList &SetNames);
    static QString fSQLDelete(const QString &Tabla, const QStringList &WhereNames);
    static QString fSQLCount(const QString &Tabla, const QStringList &WhereNames);

private:
    static QString fSinDosPuntos(const QString &Name);
    static QStringList fClaves(const QStringList &Names);
    // Binds the values of a list to its positional parameters (lista + 1, lista + 2, ...).
    static void pAsignar(db::Query &Q, QChar lista, const TParams &Params);
    std::unique_ptr<db::Query> fNuevaQuery(const QString &SQL) const;
    std::unique_ptr<db::Query> fPrepararConNombres(const QString &SQL, const QStringList &AParams,
                                                   const QVariantList &AValues) const;

    db::Connection *FConnection;
};

} // namespace sqlgen
