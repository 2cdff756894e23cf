#include "SharedOperations.h"

#include <mysql.h>

#include "Connection.h"
#include "Query.h"

namespace db {

std::unique_ptr<Query> fAbrirConsulta(const QString &text, Connection *connection)
{
    if (!connection)
        return nullptr;
    auto query = std::make_unique<Query>(connection);
    query->setSql(text);
    query->open();
    query->first();
    return query;
}

QString fPrimerValor(Connection &connection, const QString &sql, const QString &column)
{
    QString value;
    ExecResult result;
    const QByteArray wanted = column.toUtf8();
    connection.executeWithResult(sql.toUtf8(), [&](MYSQL_RES *res) {
        const unsigned count = mysql_num_fields(res);
        const MYSQL_FIELD *fields = mysql_fetch_fields(res);
        int at = -1;
        for (unsigned i = 0; i < count && at < 0; ++i) {
            if (QByteArray(fields[i].name, int(fields[i].name_length)) == wanted)
                at = int(i);
        }
        MYSQL_ROW row = mysql_fetch_row(res);
        if (row && at >= 0 && row[at]) {
            const unsigned long *lengths = mysql_fetch_lengths(res);
            value = QString::fromUtf8(row[at], qsizetype(lengths[at]));
        }
        while (mysql_fetch_row(res)) {
        }
    }, result);
    return value;
}

std::vector<QStringList> fFilas(Connection &connection, const QString &sql, const QStringList &columns)
{
    std::vector<QStringList> rows;
    ExecResult result;
    connection.executeWithResult(sql.toUtf8(), [&](MYSQL_RES *res) {
        const unsigned count = mysql_num_fields(res);
        const MYSQL_FIELD *fields = mysql_fetch_fields(res);
        std::vector<int> at;
        for (const QString &column : columns) {
            int found = column.isEmpty() && count > 0 ? 0 : -1;
            const QByteArray wanted = column.toUtf8();
            for (unsigned i = 0; i < count && found < 0; ++i) {
                if (QByteArray(fields[i].name, int(fields[i].name_length)).compare(wanted, Qt::CaseInsensitive) == 0)
                    found = int(i);
            }
            at.push_back(found);
        }
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long *lengths = mysql_fetch_lengths(res);
            QStringList values;
            for (const int i : at) {
                if (i < 0 || !row[i]) {
                    values << QString();
                    continue;
                }
                QString v = QString::fromUtf8(row[i], qsizetype(lengths[i]));
                if (v.isNull())
                    v = QStringLiteral("");
                values << v;
            }
            rows.push_back(std::move(values));
        }
    }, result);
    return rows;
}

} // namespace db
