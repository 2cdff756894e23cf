/*
 * Builds the four-page wizard for picking a table of the current database, which of its columns to
 * select, a row limit and an alias, and writes the SELECT text from those choices. The table list
 * comes from an information_schema query that is reopened each time the dialog is shown. Moving
 * forward to the columns page refills the column list from the session's shared `campos` query.
 * The Siguiente and Finalizar buttons stay disabled until the grid has a current table row.
 * fTextoQueryDeTablas turns what the getters return into the query text.
 */
#include "TfSelTablas.h"

#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include "db/DisabledControls.h"
#include "db/ErrorDisplay.h"
#include "db/SqlNames.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/TextoEspera.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace schema {

// `qtablas` is bound to the session's connection and `dsqtablas` to `qtablas`, so the member
// initialisers depend on `m_datos` being initialised first.
TfSelTablas::TfSelTablas(Td &datos, QWidget *parent) : TaAsisBase(parent), m_datos(datos), qtablas(&datos.cx), dsqtablas(&qtablas)
{
    setWindowTitle(QStringLiteral("Seleccionar tablas"));
    qtablas.setSql(QStringLiteral("SELECT *\nFROM information_schema.tables\nWHERE table_schema = :db \nand table_type = "
                                  "'BASE TABLE'\norder by table_name;"));

    auto *p1 = new QWidget;
    gtablas = new grid::tDBGrid7(p1);
    gtablas->setObjectName(QStringLiteral("gtablas"));
    gtablas->setReadOnly(true);
    gtablas->setShowFilter(true);
    gtablas->setShowFooter(false);
    gtablas->setNombreUnicoArchivo(QStringLiteral("grid_9B01C521-BB94-4856-80FF-9E0282FAB1D2"));
    // Each time the data set is reopened, this hides every field except TABLE_NAME (compared
    // without case), so the grid shows a single column of names.
    connect(&dsqtablas, &db::DataSource::dataSetChanged, this, [this] {
        if (!qtablas.isActive())
            return;
        for (int i = 0; i < qtablas.fieldCount(); ++i)
            qtablas.field(i).setVisible(qtablas.field(i).fieldName().compare(QLatin1String("TABLE_NAME"),
                                                                             Qt::CaseInsensitive)
                                        == 0);
    });
    gtablas->setDataSource(&dsqtablas);
    // Moving to another row re-evaluates the buttons, because tabla() reads the current row.
    connect(&dsqtablas, &db::DataSource::currentChanged, this, [this] { pActualizarBotones(); });
    (new QVBoxLayout(p1))->addWidget(gtablas);

    auto *p2 = new QWidget;
    l1 = new QListWidget(p2);
    l1->setObjectName(QStringLiteral("l1"));
    chkTodos = new QCheckBox(QStringLiteral("Seleccionar todos los campos"), p2);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    chkTodos->setChecked(true);
    // The box ticks or unticks every item present at that moment; items added later by
    // pLlenarColumnas start ticked whatever the box shows.
    connect(chkTodos, &QCheckBox::toggled, this, [this](bool todos) {
        for (int i = 0; i < l1->count(); ++i)
            l1->item(i)->setCheckState(todos ? Qt::Checked : Qt::Unchecked);
    });
    auto *l2 = new QVBoxLayout(p2);
    l2->addWidget(l1, 1);
    l2->addWidget(chkTodos);

    auto *p3 = new QWidget;
    auto *grupo = new QGroupBox(QStringLiteral("Maximos registros"), p3);
    rgLimite = new QButtonGroup(this);
    auto *lg = new QVBoxLayout(grupo);
    int i = 0;
    // Button ids 0 to 4 follow this order and are what limite() returns; they index the `limites`
    // table in fTextoQueryDeTablas.
    for (const char *t : {"NO LIMIT", "LIMIT 100", "LIMIT 500", "LIMIT 1,000", "LIMIT 10,000"}) {
        auto *r = new QRadioButton(QString::fromLatin1(t), grupo);
        rgLimite->addButton(r, i++);
        lg->addWidget(r);
    }
    rgLimite->button(0)->setChecked(true);
    (new QVBoxLayout(p3))->addWidget(grupo);

    auto *p4 = new QWidget;
    Edit1 = new QLineEdit(p4);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    connect(Edit1, &QLineEdit::textChanged, this, [this] { pActualizarBotones(); });
    auto *l4 = new QVBoxLayout(p4);
    l4->addWidget(new QLabel(QStringLiteral("ALIAS DE LA TABLA"), p4));
    l4->addWidget(Edit1);
    l4->addStretch(1);

    // The pages are added in this order, so their indexes 0 to 3 are the cases that
    // pPaginaMostrada switches on.
    for (QWidget *p : {p1, p2, p3, p4})
        paginas->addWidget(p);
}

TfSelTablas::~TfSelTablas() = default;

void TfSelTablas::showEvent(QShowEvent *event)
{
    TaAsisBase::showEvent(event);
    // The list is closed and reopened on every show with `:db` set to the connection's current
    // database, so a database changed since the last show is reflected.
    db::pEjecutarSeguro([this] {
        qtablas.close();
        qtablas.setParam(QStringLiteral("db"), datos().cx.database());
        dialogs::pAbrirConEspera(qtablas, dialogs::fTextoEspera());
    });
    // This runs after the open so the buttons match whether the query returned a row.
    pActualizarBotones();
    gtablas->setFocus();
}

QString TfSelTablas::tabla() const
{
    // Returns empty when the query is closed or has no rows; pActualizarBotones treats an empty
    // result as "no table".
    if (!qtablas.isActive() || qtablas.isEmpty())
        return {};
    return qtablas.fieldByName(QStringLiteral("TABLE_NAME")).asString();
}

void TfSelTablas::pActualizarBotones()
{
    // This overwrites the base's state for one button: Siguiente on pages 0 to 2, or Finalizar on
    // the last page, is enabled exactly when a table is current.
    TaAsisBase::pActualizarBotones();
    const bool hayTabla = !tabla().isEmpty();
    if (paginas->currentIndex() < paginas->count() - 1)
        btnSiguiente->setEnabled(hayTabla);
    else
        btnFinalizar->setEnabled(hayTabla);
}

void TfSelTablas::pPaginaMostrada(int pagina, bool adelante)
{
    switch (pagina) {
    case 0:
        gtablas->setFocus();
        break;
    case 1:
        // The list is refilled only when the page is reached with Siguiente, so coming back with
        // Anterior keeps the user's ticks.
        if (adelante)
            db::pEjecutarSeguro([this] { pLlenarColumnas(); });
        l1->setFocus();
        break;
    case 2:
        rgLimite->checkedButton()->setFocus();
        break;
    default:
        // The alias box is reset to the table name every time the last page is shown; the setText
        // also fires textChanged, which refreshes the buttons.
        Edit1->setText(tabla());
        Edit1->setFocus();
        break;
    }
}

void TfSelTablas::pLlenarColumnas()
{
    // This reuses the session's shared `campos` query, so whatever it held before is closed and
    // replaced.
    db::Query &campos = datos().campos;
    campos.close();
    campos.setSql(QStringLiteral("SHOW fields from ") + db::fNombreSQL(tabla()));
    dialogs::pAbrirConEspera(campos, dialogs::fTextoEspera());
    l1->clear();
    const db::DisabledControls controles(&campos);
    // Each row's "Field" becomes a ticked, checkable item, in the server's column order.
    for (campos.first(); !campos.eof(); campos.next()) {
        auto *item = new QListWidgetItem(campos.fieldByName(QStringLiteral("Field")).asString(), l1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

QList<std::pair<QString, bool>> TfSelTablas::columnas() const
{
    QList<std::pair<QString, bool>> l;
    for (int i = 0; i < l1->count(); ++i)
        l << std::pair{l1->item(i)->text(), l1->item(i)->checkState() == Qt::Checked};
    return l;
}

int TfSelTablas::limite() const
{
    return rgLimite->checkedId();
}

QString TfSelTablas::alias() const
{
    return Edit1->text();
}

QString fTextoQueryDeTablas(const QString &tabla, const QString &aliasEscrito,
                            const QList<std::pair<QString, bool>> &columnas, int limite)
{
    // Example: tabla "clientes", alias "c" gives "FROM clientes c". An alias equal to the table
    // gives "FROM clientes". An empty alias gives "FROM clientes" followed by a trailing space.
    QString alias = aliasEscrito.trimmed();
    const QString from = alias == tabla ? QStringLiteral("FROM ") + db::fNombreSQL(alias)
                                        : QStringLiteral("FROM ") + db::fNombreSQL(tabla) + QLatin1Char(' ')
                                              + (alias.isEmpty() ? QString() : db::fNombreSQL(alias));
    // An empty alias still prefixes the columns, using the table name.
    if (alias.isEmpty())
        alias = tabla;
    QStringList lineas{QStringLiteral("SELECT")};
    // The comma test uses the position in the whole list, ticked or not. For example, with id and
    // nombre ticked and nota unticked, "clientes.nombre," keeps its comma, and the chop that
    // follows removes it.
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        if (!columnas.at(i).second)
            continue;
        lineas << db::fNombreSQL(alias) + QLatin1Char('.') + db::fNombreSQL(columnas.at(i).first)
                      + (i + 1 < columnas.size() ? QStringLiteral(",") : QString());
    }
    QString ultima = lineas.takeLast().trimmed();
    while (ultima.endsWith(QLatin1Char(',')))
        ultima.chop(1);
    lineas << ultima << from;
    const char *limites[] = {"", " limit 100", " limit 500", " limit 1000", " limit 10000"};
    // An id outside 0 to 4 falls back to index 0, which adds an empty limit line.
    lineas << QString::fromLatin1(limites[limite >= 0 && limite < 5 ? limite : 0]);
    QString texto;
    for (const QString &l : std::as_const(lineas))
        texto += l + QStringLiteral("\r\n");
    return texto;
}

} // namespace schema
