/*
 * Implements a dialog that writes an ALTER TABLE … ADD CONSTRAINT … FOREIGN KEY statement for the
 * table set by pPrepararTabla. The child columns come from the caller through pAgregarCampoHijo,
 * and the parent table and its columns come from lists the dialog loads itself. Each action goes
 * through pAccion so that a DbError is shown instead of escaping. Most actions call pConstruir,
 * which asks the server for constraint names already taken, picks a free one with fNombreLlave,
 * and writes the statement into `m1`. done() runs whatever `m1` holds.
 */
#include "Tfcrearfk.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/SharedOperations.h"
#include "db/SqlNames.h"
#include "db/SqlText.h"
#include "dialogs/ModalResult.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Radio ids are the option indexes. Button 1 is checked, which in both lists the dialog passes is
// "Cascada". The group box is handed back through `caja` for the layout.
QButtonGroup *fGrupo(const QString &titulo, const QStringList &opciones, QGroupBox *&caja, QWidget *parent)
{
    caja = new QGroupBox(titulo, parent);
    auto *grupo = new QButtonGroup(caja);
    auto *l = new QVBoxLayout(caja);
    for (int i = 0; i < opciones.size(); ++i) {
        auto *b = new QRadioButton(opciones.at(i), caja);
        grupo->addButton(b, i);
        l->addWidget(b);
    }
    grupo->button(1)->setChecked(true);   // "Cascada"
    return grupo;
}

// Each list entry becomes a name for SQL, in list order, so the order of the two lists pairs the
// child columns with the parent columns.
QStringList fEntradas(const QListWidget *lista)
{
    QStringList s;
    for (int i = 0; i < lista->count(); ++i)
        s << db::fNombreSQL(lista->item(i)->text());
    return s;
}

} // namespace

Tfcrearfk::Tfcrearfk(Td &datos, QWidget *parent)
    : Tadia2(parent), m_datos(datos), qcampos(&datos.cx), dsqcampos(&qcampos)
{
    setWindowTitle(QStringLiteral("Llaves foráneas"));
    setObjectName(QStringLiteral("Tfcrearfk"));
    pCrearControles();
}

Tfcrearfk::~Tfcrearfk() = default;

void Tfcrearfk::pCrearControles()
{
    editTabla = new QLineEdit(pnlContenido);
    editTabla->setObjectName(QStringLiteral("editTabla"));
    editTabla->setEnabled(false);
    lcampos = new QListWidget(pnlContenido);
    lcampos->setObjectName(QStringLiteral("lcampos"));
    cbtablamae = new QListWidget(pnlContenido);
    cbtablamae->setObjectName(QStringLiteral("cbtablamae"));
    g1 = new grid::tDBGrid7(pnlContenido);
    g1->setObjectName(QStringLiteral("g1"));
    g1->setReadOnly(true);
    g1->setShowFooter(false);
    g1->setDataSource(&dsqcampos);
    lncampos = new QListWidget(pnlContenido);
    lncampos->setObjectName(QStringLiteral("lncampos"));

    auto *agregar = new QPushButton(QStringLiteral("Agregar campo seleccionado"), pnlContenido);
    agregar->setObjectName(QStringLiteral("btnAgregar"));
    auto *eliminar = new QPushButton(QStringLiteral("Eliminar campos"), pnlContenido);
    eliminar->setObjectName(QStringLiteral("btnEliminar"));
    // Builds the narrow arrow buttons used to reorder the two column lists.
    auto flecha = [this](const char *nombre, const QString &texto) {
        auto *b = new QPushButton(texto, pnlContenido);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setFixedWidth(32);
        return b;
    };
    QPushButton *hijaAbajo = flecha("btnHijaAbajo", QStringLiteral("▼"));
    QPushButton *hijaArriba = flecha("btnHijaArriba", QStringLiteral("▲"));
    QPushButton *maestraAbajo = flecha("btnMaestraAbajo", QStringLiteral("▼"));
    QPushButton *maestraArriba = flecha("btnMaestraArriba", QStringLiteral("▲"));

    QGroupBox *cajaUpdate = nullptr;
    QGroupBox *cajaDelete = nullptr;
    rgupdate = fGrupo(QStringLiteral("On Update"),
                      {QStringLiteral("Ninguna acción"), QStringLiteral("Cascada"), QStringLiteral("Set Null")},
                      cajaUpdate, pnlContenido);
    rgdelete = fGrupo(QStringLiteral("On Delete"),
                      {QStringLiteral("Ninguna acción"), QStringLiteral("Cascada"), QStringLiteral("Set Null"),
                       QStringLiteral("Restrict")},
                      cajaDelete, pnlContenido);
    m1 = new QPlainTextEdit(pnlContenido);
    m1->setObjectName(QStringLiteral("m1"));

    auto *l = new QGridLayout(pnlContenido);
    l->addWidget(new QLabel(QStringLiteral("Esta tabla"), pnlContenido), 0, 0);
    l->addWidget(editTabla, 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Campos Tabla Hija"), pnlContenido), 2, 0);
    l->addWidget(lcampos, 3, 0, 3, 1);
    auto *flechasHija = new QVBoxLayout;
    flechasHija->addWidget(hijaAbajo);
    flechasHija->addWidget(hijaArriba);
    flechasHija->addStretch();
    l->addLayout(flechasHija, 3, 1);
    l->addWidget(new QLabel(QStringLiteral("Tabla maestra"), pnlContenido), 0, 2);
    l->addWidget(cbtablamae, 1, 2, 5, 1);
    l->addWidget(new QLabel(QStringLiteral("Campos Tabla Maestra"), pnlContenido), 0, 3);
    l->addWidget(g1, 1, 3, 3, 1);
    l->addWidget(agregar, 4, 3);
    l->addWidget(eliminar, 5, 3);
    l->addWidget(new QLabel(QStringLiteral("Campos maestros"), pnlContenido), 0, 4);
    l->addWidget(lncampos, 1, 4, 5, 1);
    auto *flechasMaestra = new QVBoxLayout;
    flechasMaestra->addWidget(maestraAbajo);
    flechasMaestra->addWidget(maestraArriba);
    flechasMaestra->addStretch();
    l->addLayout(flechasMaestra, 1, 5, 5, 1);
    l->addWidget(cajaUpdate, 6, 0);
    l->addWidget(cajaDelete, 6, 2);
    l->addWidget(m1, 7, 0, 1, 6);
    l->setRowStretch(7, 1);
    resize(900, 560);

    // Clicking a parent table only loads its columns; the statement is rebuilt by the later
    // actions.
    connect(cbtablamae, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { pAccion([this, item] { pElegirTablaMaestra(item->text()); }); });
    connect(agregar, &QPushButton::clicked, this, [this] { pAccion([this] { pAgregarCampoMaestro(); }); });
    connect(eliminar, &QPushButton::clicked, this, [this] { pAccion([this] { pEliminarCamposMaestros(); }); });
    // Each arrow moves the current entry one place and then rebuilds. An error thrown by the move
    // skips the rebuild.
    connect(hijaAbajo, &QPushButton::clicked, this, [this] { pAccion([this] { pMoverEntrada(lcampos, true); pConstruir(); }); });
    connect(hijaArriba, &QPushButton::clicked, this, [this] { pAccion([this] { pMoverEntrada(lcampos, false); pConstruir(); }); });
    connect(maestraAbajo, &QPushButton::clicked, this, [this] { pAccion([this] { pMoverEntrada(lncampos, true); pConstruir(); }); });
    connect(maestraArriba, &QPushButton::clicked, this, [this] { pAccion([this] { pMoverEntrada(lncampos, false); pConstruir(); }); });
    for (QButtonGroup *g : {rgupdate, rgdelete})
        connect(g, &QButtonGroup::idClicked, this, [this] { pAccion([this] { pConstruir(); }); });
}

// Only db::DbError is caught and shown here; any other exception propagates to the caller.
void Tfcrearfk::pAccion(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const db::DbError &e) {
        db::showError(e);
    }
}

// pPrepararTabla and then pAgregarCampoHijo must be called before each show, because done() clears
// the child list on every close.
void Tfcrearfk::pPrepararTabla(const QString &tabla)
{
    pv_stabla = tabla;
    lcampos->clear();
}

void Tfcrearfk::pAgregarCampoHijo(const QString &columna)
{
    lcampos->addItem(columna);
}

void Tfcrearfk::showEvent(QShowEvent *event)
{
    Tadia2::showEvent(event);
    // Each show copies the table name in, empties the parent columns and the statement, and
    // reloads the table list from SHOW TABLES.
    editTabla->setText(pv_stabla);
    lncampos->clear();
    // A statement left from another table must not run for this one.
    m1->clear();
    cbtablamae->clear();
    pAccion([this] {
        const auto filas = dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(), [](db::Connection &c) {
            return db::fFilas(c, QStringLiteral("SHOW TABLES"), {QString()});
        });
        for (const QStringList &f : filas)
            cbtablamae->addItem(f.value(0));
    });
}

void Tfcrearfk::pElegirTablaMaestra(const QString &tabla)
{
    qcampos.close();
    qcampos.setSql(QStringLiteral("SHOW COLUMNS FROM ") + db::fNombreSQL(tabla));
    dialogs::pAbrirConEspera(qcampos, dialogs::fTextoEspera());
    for (int i = 0; i < qcampos.fieldCount(); ++i)
        qcampos.field(i).setVisible(qcampos.field(i).fieldName() == QLatin1String("Field"));
}

void Tfcrearfk::pAgregarCampoMaestro()
{
    // Nothing is added when there is no open query or no current row, but the statement is rebuilt
    // either way.
    if (qcampos.isActive() && qcampos.currentRow() >= 0)
        lncampos->addItem(qcampos.fieldByName(QStringLiteral("Field")).asString());
    pConstruir();
}

void Tfcrearfk::pEliminarCamposMaestros()
{
    lncampos->clear();
    pConstruir();
}

void Tfcrearfk::pMoverEntrada(QListWidget *lista, bool abajo)
{
    const int fila = lista->currentRow();
    // Having no selected current item is reported as a DbError, which pAccion shows.
    if (fila < 0 || !lista->currentItem()->isSelected())
        throw db::DbError(QStringLiteral("Seleccione un idem por favor ..."));
    const int destino = abajo ? fila + 1 : fila - 1;
    // At either end the move does nothing. For example, with 3 entries, moving row 2 down gives 3,
    // which is out of range.
    if (destino < 0 || destino >= lista->count())
        return;
    // The same item object is moved. Making it current again lets repeated clicks keep moving it.
    QListWidgetItem *item = lista->takeItem(fila);
    lista->insertItem(destino, item);
    lista->setCurrentRow(destino);
}

// Names are compared without case. For example, with "fk_pedidos_clientes" and
// "FK_pedidos_clientes_1" taken, this returns "FK_pedidos_clientes_2". Suffixes from 1 to 100 are
// tried.
QString Tfcrearfk::fNombreLlave(const QString &hija, const QString &maestra, const QStringList &tomados)
{
    QSet<QString> usados;
    for (const QString &t : tomados)
        usados.insert(t.toLower());
    const QString base = QStringLiteral("FK_") + hija + QLatin1Char('_') + maestra;
    QString nombre = base;
    for (int i = 1; usados.contains(nombre.toLower()) && i <= 100; ++i)
        nombre = base + QLatin1Char('_') + QString::number(i);
    return nombre;
}

void Tfcrearfk::pConstruir()
{
    // The view is emptied first, so any throw below leaves it empty, and done() then refuses to
    // run.
    m1->clear();
    QListWidgetItem *maestra = cbtablamae->currentItem();
    if (!maestra || !maestra->isSelected())
        throw db::DbError(QStringLiteral("Por favor seleccione una tabla maestra ..."));
    const QString tablaMaestra = maestra->text();
    // Constraint names are the database's, not the table's: the name is looked for among
    // all of them, by equality (a LIKE would read the names' "_" as any character).
    const QString prefijo = QStringLiteral("FK_") + pv_stabla + QLatin1Char('_') + tablaMaestra;
    const auto filas = dialogs::fEjecutarConEspera(datos().cx, dialogs::fTextoEspera(), [&](db::Connection &c) {
        // The query fetches every constraint of the current database whose name starts with the
        // prefix; for example, a 19-character prefix compares LEFT(CONSTRAINT_NAME, 19).
        return db::fFilas(c,
                          QStringLiteral("SELECT CONSTRAINT_NAME FROM information_schema.TABLE_CONSTRAINTS "
                                         "WHERE CONSTRAINT_SCHEMA = DATABASE() AND LEFT(CONSTRAINT_NAME, ")
                              + QString::number(prefijo.size()) + QStringLiteral(") = ") + db::fLiteralCadena(prefijo),
                          {QStringLiteral("CONSTRAINT_NAME")});
    });
    QStringList tomados;
    for (const QStringList &f : filas)
        tomados << f.value(0);
    const QString nombre = fNombreLlave(pv_stabla, tablaMaestra, tomados);

    QStringList lineas;
    lineas << QStringLiteral("ALTER TABLE ") + db::fNombreSQL(pv_stabla)
           << QStringLiteral("ADD CONSTRAINT ") + db::fNombreSQL(nombre)
           << QStringLiteral("FOREIGN KEY (") + fEntradas(lcampos).join(QLatin1Char(',')) + QLatin1Char(')')
           << QStringLiteral("REFERENCES ") + db::fNombreSQL(tablaMaestra) + QLatin1Char('(')
                  + fEntradas(lncampos).join(QLatin1Char(',')) + QLatin1Char(')');
    // Id 0, "Ninguna acción", adds no clause, leaving the server's default action.
    switch (rgupdate->checkedId()) {
    case 1: lineas << QStringLiteral(" ON UPDATE CASCADE"); break;
    case 2: lineas << QStringLiteral(" ON UPDATE SET NULL"); break;
    default: break;
    }
    switch (rgdelete->checkedId()) {
    case 1: lineas << QStringLiteral(" ON DELETE CASCADE"); break;
    case 2: lineas << QStringLiteral(" ON DELETE SET NULL"); break;
    case 3: lineas << QStringLiteral(" ON DELETE RESTRICT"); break;
    default: break;
    }
    m1->setPlainText(lineas.join(QLatin1Char('\n')));
}

void Tfcrearfk::done(int resultado)
{
    if (resultado == dialogs::mrOk) {
        if (!forms::fResolverTransaccion(datos().sesion, this))
            return;
        try {
            // An empty statement, as left by a failed or missing build, is refused with the
            // parent-table message.
            if (m1->toPlainText().trimmed().isEmpty())
                throw db::DbError(QStringLiteral("Por favor seleccione una tabla maestra ..."));
            dialogs::fEjecutarSqlConEspera(datos().cx, m1->toPlainText(), db::RunPolicy::GoOnAfterFailures)
                .raiseFailures();
        } catch (const db::DbError &e) {
            db::showError(e);
            return;
        }
        datos().catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio::Modificado, pv_stabla, {}});
    }
    // The child columns are cleared on every close, whether or not the statement ran.
    lcampos->clear();
    Tadia2::done(resultado);
}
