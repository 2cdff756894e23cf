#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <cstdio>

// The benchmarks' tables in brenlo_bench: `articulos`, a million rows of eight columns (id,
// a 40-character name, DECIMAL price, INT quantity, DATETIME, a 60-character note,
// TINYINT(1), DOUBLE), and on request `articulos_10m`, the same columns over ten million
// rows (about 1.4 GiB of field data). Each is created on the test server the first time it
// is needed.
namespace benchtable {

constexpr int Rows = 1000000;
constexpr int BigRows = 10000000;

inline QString tableFor(int rows)
{
    return rows == Rows ? QStringLiteral("articulos") : QStringLiteral("articulos_%1m").arg(rows / 1000000);
}

// Leaves the connection on the database brenlo_bench; returns the table's name.
inline QString prepare(db::Connection &cx, int rows = Rows)
{
    const QString table = tableFor(rows);
    cx.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS brenlo_bench"));
    cx.execute(QStringLiteral("USE brenlo_bench"));
    db::Query q(&cx);
    // The largest key tells whether a creation was interrupted half way.
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'brenlo_bench'"
                            " AND table_name = '%1'").arg(table));
    q.open();
    if (q.field(0).asInteger() > 0) {
        q.setSql(QStringLiteral("SELECT MAX(id) FROM %1").arg(table));
        q.open();
        if (q.field(0).asInteger() == rows)
            return table;
    }
    std::printf("creando la tabla %s de %d filas...\n", qPrintable(table), rows);
    std::fflush(stdout);
    cx.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    cx.execute(QStringLiteral(
        "CREATE TABLE %1 (id INT PRIMARY KEY, nombre VARCHAR(40), precio DECIMAL(10,2), cantidad INT,"
        " alta DATETIME, nota VARCHAR(60), activo TINYINT(1), peso DOUBLE)").arg(table));
    // A million rows a statement keeps each transaction of a moderate size.
    constexpr int Step = 1000000;
    for (int from = 1; from <= rows; from += Step) {
        cx.execute(QStringLiteral(
            "INSERT INTO %1 SELECT seq, LEFT(CONCAT('articulo ', MD5(seq), ' ', seq), 40),"
            " ROUND((seq * 7919) % 100000 / 100, 2), seq % 1000,"
            " '2020-01-01 00:00:00' + INTERVAL (seq * 37) % 100000000 SECOND,"
            " LEFT(CONCAT('nota ', SHA1(seq), ' ', MD5(seq)), 60), seq % 2, seq / 7.0"
            " FROM seq_%2_to_%3").arg(table).arg(from).arg(std::min(rows, from + Step - 1)));
    }
    cx.execute(QStringLiteral("ANALYZE TABLE %1").arg(table));
    return table;
}

// Opens `q`; a failure is printed, and false tells main() to end with 1.
inline bool open(db::Query &q)
{
    try {
        q.open();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return false;
    }
    return true;
}

} // namespace benchtable
