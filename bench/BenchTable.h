#pragma once

#include "db/Connection.h"
#include "db/Query.h"

#include <cstdio>

// The benchmarks' table: brenlo_bench.articulos, a million rows of eight columns (id, a
// 40-character name, DECIMAL price, INT quantity, DATETIME, a 60-character note, TINYINT(1),
// DOUBLE), created on the test server the first time it is needed.
namespace benchtable {

constexpr int Rows = 1000000;

// Leaves the connection on the database brenlo_bench.
inline void prepare(db::Connection &cx)
{
    cx.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS brenlo_bench"));
    cx.execute(QStringLiteral("USE brenlo_bench"));
    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'brenlo_bench'"
                            " AND table_name = 'articulos' AND table_rows > 0"));
    q.open();
    if (q.field(0).asInteger() > 0)
        return;
    std::printf("creando la tabla de %d filas...\n", Rows);
    cx.execute(QStringLiteral("DROP TABLE IF EXISTS articulos"));
    cx.execute(QStringLiteral(
        "CREATE TABLE articulos (id INT PRIMARY KEY, nombre VARCHAR(40), precio DECIMAL(10,2), cantidad INT,"
        " alta DATETIME, nota VARCHAR(60), activo TINYINT(1), peso DOUBLE)"));
    cx.execute(QStringLiteral(
        "INSERT INTO articulos SELECT seq, LEFT(CONCAT('articulo ', MD5(seq), ' ', seq), 40),"
        " ROUND((seq * 7919) % 100000 / 100, 2), seq % 1000,"
        " '2020-01-01 00:00:00' + INTERVAL (seq * 37) % 100000000 SECOND,"
        " LEFT(CONCAT('nota ', SHA1(seq), ' ', MD5(seq)), 60), seq % 2, seq / 7.0"
        " FROM seq_1_to_%1").arg(Rows));
    cx.execute(QStringLiteral("ANALYZE TABLE articulos"));
}

} // namespace benchtable
