#pragma once

#include "DefinicionColumna.h"

#include "forms/Tamdi.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QStringList>

#include <memory>

class Td;

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class Tfcrearcolumna;
class Tfcrearfk;

namespace editor {
class SqlEditor;
}
namespace grid {
class tDBGrid7;
}

namespace schema {

// "Tabla: <name>": one table of the current database, its columns, indexes, constraints,
// triggers and CREATE text, and the statements that change its structure. Every statement
// runs through the execution service; after each one, whatever its outcome, the lists are
// read again so they show the table as the server has it. Several can be open at once,
// each with its own result sets on the data module's connection.
class Tftabla : public Tamdi {
    Q_OBJECT
public:
    explicit Tftabla(Td &datos, QWidget *parent = nullptr);
    ~Tftabla() override;

    // The table shown; set before the window is first shown.
    const QString &tabla() const { return stabla; }
    // The table the window shows; the window is found by it among the session's windows.
    void setTabla(const QString &tabla)
    {
        stabla = tabla;
        pPonerObjeto(TipoObjeto::Tabla, tabla);
    }
    // Set by the opener once the table is known: showing the DDL page then reads it again.
    bool releerAlMostrar() const { return bactivar; }
    void setReleerAlMostrar(bool releer) { bactivar = releer; }

    // What the window shows, as the server gave it: the columns
    // (information_schema.COLUMNS, every field as text), SHOW INDEX, the constraints
    // (information_schema.KEY_COLUMN_USAGE), SHOW TRIGGERS and SHOW CREATE TABLE.
    db::Query qestruc;
    db::Query qindex;
    db::Query qfk;
    db::Query trig;
    db::Query qddl;

    // The column list's statement before any ORDER BY.
    static QString fTextoSQL();

    // Loading.
    void CargarDatosTabla();      // every list and the DDL, in one run
    void CargarDDL();
    void Ver_Triggers();
    void Actualizar_records();    // the column list again, back on the same column

    // Columns.
    void pCrearCampo();
    void pModificarCampo();
    void pEliminarCampo();
    void pSubir();
    void pBajar();
    void pEstablecerAutoIncremento();
    void pResetearAutoIncremento();
    void pCopiarCampos();
    void pCrearAlterTableSel();
    void pCargarSQL();
    void pOrdenarPor(const QString &campo);
    // Makes the column named `nombre` the current row; false when the list lacks it.
    bool pIrACampo(const QString &nombre);
    // The names of the column list's selected rows in row order, or the current one's.
    QStringList fCamposSeleccionados() const;

    // Keys, indexes and constraints.
    void pCrearIndice();
    void pEliminarIndice();
    void pEliminarLlavePrimaria();
    void pCrearConstraint();
    void pEliminarConstraint();
    // The CREATE INDEX (or ADD PRIMARY KEY) statement for option 0 NORMAL, 1 UNICO or 2
    // LLAVE PRIMARIA on `columnas`; `numero` names an index on several columns. An index
    // name the table already holds takes the next free suffix.
    QString fSentenciaIndice(int tipo, const QStringList &columnas, int numero) const;

    // The trigger list's current trigger in its editor.
    void pAbrirTriggerActual();

    // The DDL page.
    void pBuscar();
    void pCopiarDDL();

    // The dialogs, made on first use and kept.
    Tfcrearcolumna *fDialogoColumna();
    Tfcrearfk *fDialogoFK();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString stabla;
    bool bactivar = false;
    db::DataSource dsqestruc;
    db::DataSource dsqindex;
    db::DataSource dsqfk;
    db::DataSource dstrig;

    QTabWidget *pc = nullptr;
    QWidget *tsEstructura = nullptr;
    QWidget *tsDDL = nullptr;
    QWidget *tsDisenador = nullptr;
    QToolBar *ToolBar1 = nullptr;
    grid::tDBGrid7 *g11 = nullptr;   // columns
    grid::tDBGrid7 *G12 = nullptr;   // indexes
    grid::tDBGrid7 *g13 = nullptr;   // triggers
    grid::tDBGrid7 *gfk = nullptr;   // constraints
    QLineEdit *txtbuscar = nullptr;
    QPushButton *btnBuscar = nullptr;
    QPushButton *btnRecargar = nullptr;
    QPushButton *btnCopiar = nullptr;
    editor::SqlEditor *mddl = nullptr;
    QListWidget *lstDisenador = nullptr;
    QLabel *stActualizar = nullptr;
    QLabel *stColumnas = nullptr;
    QMenu *pmCampos = nullptr;
    QMenu *pmIndices = nullptr;
    QMenu *pmConstraints = nullptr;

    QAction *accrearcampo = nullptr;
    QAction *acmodificarcampo = nullptr;
    QAction *aceliminarcampo = nullptr;
    QAction *acrefrescar = nullptr;
    QAction *acsubir = nullptr;
    QAction *acbajar = nullptr;
    QAction *accrearconstraint = nullptr;
    QAction *accrearindice = nullptr;
    QAction *aceliminarllaveprimaria = nullptr;
    QAction *acCopiarFields = nullptr;
    QAction *acSQL = nullptr;
    QAction *acCrearAlterTableSel = nullptr;
    QAction *acautoincremento = nullptr;
    QAction *acresetautoincremento = nullptr;
    QAction *aceliminarindice = nullptr;
    QAction *aceliminarconstraint = nullptr;

    void pCrearAcciones();
    QWidget *fCrearPaginaEstructura();
    QWidget *fCrearPaginaDDL();
    QWidget *fCrearPaginaDisenador();
    void pConfigurarListas();
    void pPrepararConsultas();
    void pMostrarDDL();
    void pMostrarCantidad();

    // Runs `sql` (one or more statements) through the execution service and shows a
    // failure once; then the lists are read again, back on column `volverA` (empty: the
    // current one). True when every statement ran.
    bool fEjecutar(const QString &sql, const QString &volverA = {});
    // Every list and the DDL again; the column list keeps its order and goes to `campo`.
    void pRecargar(const QString &campo);
    // The current row's value of a column list field; empty without a row.
    QString fValor(const db::Query &q, int fila, const QString &campo) const;
    QString fCampoActual() const;
    void pMoverCampo(int fila, const QString &ancla);
    // `columna` of this table with what its record lacks, read once through the execution
    // service, for the statement builders that restate it.
    DefinicionColumna fColumnaConDatos(const DefinicionColumna &columna);

    void pCargaInicial();

    bool bCargaPendiente = false;
    bool bMostrada = false;
    std::unique_ptr<Tfcrearcolumna> m_columna;
    std::unique_ptr<Tfcrearfk> m_fk;
};

} // namespace schema
