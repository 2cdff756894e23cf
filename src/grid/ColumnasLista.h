#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace db {
class DataSource;
}

namespace grid {

class tDBGrid7;

// A column a list shows: the field, its title (empty: the field name) and its width in
// pixels (0: fitted to the field).
struct ColumnaLista {
    QString campo;
    QString titulo;
    int ancho = 0;
};

// Shows a list's result set in the grid with only the list's fields, under their titles.
// Every open of the set hides the fields the list does not show; the first time a set of
// columns is shown they take the list's order and widths (a reopen with the same columns
// keeps what the user made of them).
void pConfigurarColumnas(tDBGrid7 *g, db::DataSource *fuente, const QList<ColumnaLista> &columnas);

// A read-only grid for one of the program's lists: no footer, the filter row when
// `filtros`, columns saved only when the list asks, its layout kept under `archivo`
// (empty: none), found by `nombre`.
tDBGrid7 *fNuevaGrillaLista(const char *nombre, const QString &archivo, QWidget *parent, bool filtros = true);

} // namespace grid
