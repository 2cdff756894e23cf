#pragma once

#include "DefinicionColumna.h"

#include "forms/Tadia2.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

// "Crear / Modifficar Columna": builds one ALTER TABLE statement that adds a column or
// changes one, shows it while it is built, and runs it on "Aceptar". exec() answers
// Accepted when the statement ran; on a server error the dialog stays open.
class Tfcrearcolumna : public Tadia2 {
    Q_OBJECT
public:
    explicit Tfcrearcolumna(QWidget *parent = nullptr);

    // Prepares the dialog for a new column of `tabla`.
    void pPrepararAlta(const QString &tabla);
    // Prepares it for changing `actual`, a column of `tabla`.
    void pPrepararCambio(const QString &tabla, const schema::DefinicionColumna &actual);

    bool bCrear = true;
    bool bIniciado = false;
    QString snamecol;
    QString sql;
};
