#pragma once

#include "forms/Tamdi.h"

#include "db/DataSource.h"
#include "db/Query.h"

class Td;

namespace grid {

class tDBGrid7;
}

namespace schema {

// "Estructura": the current database's tables, and the columns, triggers and indexes of the
// table picked (here or in the main window's list, which it shares).
class Tfestruc : public Tamdi {
    Q_OBJECT
public:
    explicit Tfestruc(Td &datos, QWidget *parent = nullptr);
    ~Tfestruc() override;

    // The picked table's triggers, in a query of the window's own: the main window's
    // trigger list stays as it was.
    db::Query qtrigs;

    // Loads the columns, triggers and indexes of the current table.
    void pMostrarTabla();

private:
    db::DataSource dsqtrigs;
    grid::tDBGrid7 *gtablas = nullptr;
    grid::tDBGrid7 *gcols = nullptr;
    grid::tDBGrid7 *gtrigs = nullptr;
    grid::tDBGrid7 *gindex = nullptr;
};

} // namespace schema
