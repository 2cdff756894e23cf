#pragma once

#include <QByteArray>
#include <QStringList>

namespace db {
class Field;
}

namespace grid {

class TcustomDBGrid7;

// The grid's columns across resets of its rows: a dataset closed and opened again keeps
// the widths and order the user gave its columns; another set of columns starts in field
// order with widths fitted to the fields.
class GridColumnas {
public:
    explicit GridColumnas(TcustomDBGrid7 *grid) : m_grid(grid) {}

    void antesDeReiniciar();
    void trasReiniciar();
    void columnasNuevas();
    void pAnchosIniciales();

    static int anchoEnCaracteres(const db::Field &field);

private:
    TcustomDBGrid7 *m_grid;
    QStringList m_nombres;
    QByteArray m_estado;
};

} // namespace grid
