#pragma once

#include "ExtraccionEstructura.h"

#include "forms/Tamdi.h"

class Td;

class QCheckBox;
class QLineEdit;
class QPushButton;
class QsciScintilla;

namespace schema {

// "Extraer Estructura SQL": the DDL of the whole current database as one script, built off
// the GUI thread and set into the editor at once, from where the user copies it.
class Tfextraerestructura : public Tamdi {
    Q_OBJECT
public:
    explicit Tfextraerestructura(Td &datos, QWidget *parent = nullptr);

    void pExtraer();
    void pCopiar();
    void pBuscar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *chkfunciones = nullptr;
    QCheckBox *chktablas = nullptr;
    QCheckBox *chktriggers = nullptr;
    QCheckBox *chkprocedimientos = nullptr;
    QPushButton *btnExtraer = nullptr;
    QPushButton *btnCopiar = nullptr;
    QLineEdit *txtbuscar = nullptr;
    QPushButton *btnBuscar = nullptr;
    QsciScintilla *m1 = nullptr;
};

} // namespace schema
