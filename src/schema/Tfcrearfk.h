#pragma once

#include "db/DataSource.h"
#include "db/Query.h"
#include "forms/Tadia2.h"

#include <QString>
#include <QStringList>

#include <functional>

class Td;

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace grid {
class tDBGrid7;
}

// "Llaves foráneas": builds one ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY statement
// for the table window and runs it on "Aceptar". exec() answers Accepted when the
// statement ran; on a server error the dialog stays open with the statement to mend.
class Tfcrearfk : public Tadia2 {
    Q_OBJECT
    // The session the dialog works on; declared first, as the queries below are bound to it.
    Td &m_datos;
    Td &datos() const { return m_datos; }

public:
    explicit Tfcrearfk(Td &datos, QWidget *parent = nullptr);
    ~Tfcrearfk() override;

    // The child table; the caller then appends the key's columns with pAgregarCampoHijo.
    void pPrepararTabla(const QString &tabla);
    void pAgregarCampoHijo(const QString &columna);

    QString pv_stabla;

    QLineEdit *editTabla = nullptr;         // "Esta tabla"
    QListWidget *lcampos = nullptr;         // "Campos Tabla Hija"
    QListWidget *cbtablamae = nullptr;      // "Tabla maestra"
    grid::tDBGrid7 *g1 = nullptr;           // "Campos Tabla Maestra"
    QListWidget *lncampos = nullptr;        // "Campos maestros"
    QButtonGroup *rgupdate = nullptr;       // 0 "Ninguna acción", 1 "Cascada", 2 "Set Null"
    QButtonGroup *rgdelete = nullptr;       // the same and 3 "Restrict"
    QPlainTextEdit *m1 = nullptr;           // the statement; editable, what "Aceptar" runs

    db::Query qcampos;                      // SHOW COLUMNS FROM the master table
    db::DataSource dsqcampos;

    // The master table's columns into g1.
    void pElegirTablaMaestra(const QString &tabla);
    // "Agregar campo seleccionado", "Eliminar campos".
    void pAgregarCampoMaestro();
    void pEliminarCamposMaestros();
    // The arrows: entry `fila` of `lista` one place down or up; raises with no entry selected.
    static void pMoverEntrada(QListWidget *lista, bool abajo);
    // Rebuilds m1; raises "Por favor seleccione una tabla maestra ..." without a master table.
    void pConstruir();

    // The constraint name: "FK_" + child + "_" + master, or with the first free suffix _1 ..
    // _100 among `tomados` (compared exactly, without regard to case).
    static QString fNombreLlave(const QString &hija, const QString &maestra, const QStringList &tomados);

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pCrearControles();
    // Runs an action of the dialog, showing what it raises in the error display.
    void pAccion(const std::function<void()> &accion);
};
