#pragma once

#include "forms/Tadia2.h"

#include <QString>

class QListWidget;

// "Llaves foráneas": builds one ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY statement
// for the table window and runs it on "Aceptar".
class Tfcrearfk : public Tadia2 {
    Q_OBJECT
public:
    explicit Tfcrearfk(QWidget *parent = nullptr);

    // The child table; the caller then appends the key's columns with pAgregarCampoHijo.
    void pPrepararTabla(const QString &tabla);
    void pAgregarCampoHijo(const QString &columna);

    QString pv_stabla;
};
