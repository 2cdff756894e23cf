#pragma once

#include "TestServer.h"

#include "db/Query.h"

#include <QAbstractItemModel>
#include <QList>

// The small table the grid tests show: every kind of column the filter bar reads, NULLs
// included, and names that cover the notation's cases.
namespace gridtest {

inline void crearArticulos(testsupport::ScratchSchema &db)
{
    db.exec(QStringLiteral(
        "CREATE TABLE articulos (id INT PRIMARY KEY, nombre VARCHAR(40), precio DECIMAL(10,2),"
        " cantidad INT, alta DATE, hora TIME, momento DATETIME, nota TEXT, activo TINYINT(1))"));
    db.exec(QString::fromUtf8(
        "INSERT INTO articulos VALUES"
        " (1, 'Libro de cocina', 12.50, 3, '2024-02-01', '09:30:00', '2024-02-01 10:00:00', 'uno', 1),"
        " (2, 'libro infantil', 7.25, 10, '2024-02-15', '18:00:00', '2024-02-15 18:00:00', NULL, 1),"
        " (3, 'Teclado USB', 25.00, 5, '2024-03-15', '12:00:00', '2024-03-15 12:00:00', 'tres', 0),"
        " (4, 'Mouse óptico', 9.99, 0, '2024-03-20', '08:15:00', '2024-03-20 08:15:00', 'cuatro', 1),"
        " (5, 'Monitor 24', 150.00, 2, '2023-12-31', '23:59:59', '2023-12-31 23:59:59', NULL, 0),"
        " (6, 'O''Brien taza', 5.00, 7, NULL, NULL, NULL, 'seis', 1),"
        " (7, 'Lámpara de pie', 45.00, NULL, '2024-01-10', '07:00:00', '2024-01-10 07:00:00', '', 1),"
        " (8, 'Cable HDMI', 3.00, 100, '2024-02-29', '16:45:00', '2024-02-29 16:45:00', 'ocho', 0)"));
}

// The ids of the rows a model shows, in order (the id is the first column).
inline QList<int> idsVisibles(const QAbstractItemModel *model)
{
    QList<int> ids;
    for (int r = 0; r < model->rowCount(); ++r)
        ids << model->index(r, 0).data().toInt();
    return ids;
}

} // namespace gridtest
