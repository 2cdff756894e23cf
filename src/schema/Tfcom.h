#pragma once

#include "forms/Tamdi.h"

class Td;

class QProgressBar;
class QPushButton;

namespace schema {

// "Comandos especiales": empties every table of the current database, after two questions.
class Tfcom : public Tamdi {
    Q_OBJECT
public:
    explicit Tfcom(Td &datos, QWidget *parent = nullptr);

    QPushButton *btnEliminarInformacion = nullptr;
    QProgressBar *g1 = nullptr;

    void pEliminarInformacion();
};

} // namespace schema
