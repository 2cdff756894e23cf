/*
 * Exercises the grid's dialogs for visible columns, totals, sort order, colour scheme and help,
 * either through the options menu or by building a dialog on a Fixture's grid and driving its
 * lists and buttons directly. The Fixture query adds a computed importe_precio column beside the
 * table's fields and turns the filter bar on before loading. initTestCase points XDG_DATA_HOME at
 * a temporary directory, which is removed with the test object, creates the table, and makes any
 * database error fail the test. The helpers items and setChecked read and set the check marks of a
 * QListWidget, and the assertions compare lists in the "[x] text" form that items produces.
 */
#include "GridTestTable.h"

#include "grid/DataSetModel.h"
#include "grid/GridLayoutMenu.h"
#include "grid/GridLayoutStore.h"
#include "grid/GridOptionsMenu.h"
#include "grid/TFrmAbout.h"
#include "grid/TFrmDefinirOrden.h"
#include "grid/TFrmPersonalizar.h"
#include "grid/TFrmPersonalizarTotales.h"
#include "grid/TFrmSeleccionarColores.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using grid::TcustomDBGrid7;
using grid::tDBGrid7;

// Registers TFormato so colourScheme_data can use it as a QTest data column.
Q_DECLARE_METATYPE(TcustomDBGrid7::TFormato)

namespace {

// A list's items as "text" or "[x] text" when checked.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        // Only checkable items can get the "[x] " prefix; other items always show plain text.
        const bool checkable = item->flags() & Qt::ItemIsUserCheckable;
        out << ((checkable && item->checkState() == Qt::Checked) ? QStringLiteral("[x] ") : QString()) + item->text();
    }
    return out;
}

void setChecked(QListWidget *list, int row, bool checked)
{
    // row must be a valid index into the list.
    list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class TestGridDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menuItemsOpenTheirDialogs_data();
    void menuItemsOpenTheirDialogs();
    void visibleColumns_data();
    void visibleColumns();
    void totalsListsNumericVisibleColumns_data();
    void totalsListsNumericVisibleColumns();
    void totalsConfirmed_data();
    void totalsConfirmed();
    void sortOrder_data();
    void sortOrder();
    void colourScheme_data();
    void colourScheme();
    void help();

private:
    struct Fixture {
        explicit Fixture(db::Connection &cx);
        db::Query q;
        db::DataSource ds;
        tDBGrid7 g;
    };

    // A temporary directory used as the user data location for the whole test run.
    QTemporaryDir m_home;
    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_dialogs")};
};

// "cantidad" holds "id" and "importe_precio" holds "precio": the plain-text search of
// the totals dialog checks both.
TestGridDialogs::Fixture::Fixture(db::Connection &cx) : q(&cx), ds(&q)
{
    // Six columns in this order: id, nombre, precio, cantidad, importe_precio, activo; row numbers
    // in the data tables refer to this order.
    q.setSql(QStringLiteral("SELECT id, nombre, precio, cantidad, precio * cantidad AS importe_precio, activo"
                            " FROM articulos ORDER BY id"));
    g.setDataSource(&ds);
    // The filter bar is on in every fixture of this file.
    g.setShowFilter(true);
    g.resize(900, 320);
    g.show();
    g.Loaded();
    q.open();
    QCoreApplication::processEvents();
}

void TestGridDialogs::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before any grid is built, so files placed under the user data location go to the
    // temporary directory.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    DB_CHECK(gridtest::crearArticulos(m_db));
    db::setErrorDisplay([](const db::DbError &e) { QFAIL(qPrintable(e.message())); });
}

void TestGridDialogs::menuItemsOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");

    // Three of the list dialogs share the size 223 x 434.
    QTest::newRow("columnas") << "Definir columnas" << "Campos disponibles" << QSize(223, 434);
    QTest::newRow("totales") << "Definir Columnas de Total" << "Campos disponibles" << QSize(223, 434);
    QTest::newRow("colores") << "Definir color de fondo" << "Colores Disponibles" << QSize(223, 434);
    QTest::newRow("orden") << "Definir orden Ascendente/Descendente"
                           << "Definición de orden Ascendente/Descendente" << QSize(450, 434);
    QTest::newRow("ayuda") << "Ayuda ..." << "Ayuda" << QSize(725, 500);
}

void TestGridDialogs::menuItemsOpenTheirDialogs()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QSize, size);

    Fixture f(m_db.connection());
    QAction *action = nullptr;
    for (QAction *a : f.g.popUp()->actions()) {
        if (a->text() == item)
            action = a;
    }
    QVERIFY(action);
    // The colour item is hidden when the grid loads, which also disables it.
    QCOMPARE(action->isEnabled(), action->isVisible());
    QString seen;
    QSize seenSize;
    // Runs once the modal dialog's own event loop is spinning: it records the title and size and
    // closes the dialog so the call below returns. If no modal is open it records nothing and the
    // comparisons fail.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = modal->windowTitle();
        seenSize = modal->size();
        modal->close();
    });
    // A hidden item cannot be triggered from the menu, so the colour dialog is opened through
    // pDefinirColores instead.
    if (action->isVisible())
        action->trigger();
    else
        grid::pDefinirColores(&f.g);
    QCOMPARE(seen, caption);
    QCOMPARE(seenSize, size);
}

void TestGridDialogs::visibleColumns_data()
{
    QTest::addColumn<QList<int>>("unchecked");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QList<bool>>("visible");

    QTest::newRow("aceptar") << QList<int>{1, 5} << true << QList<bool>{true, false, true, true, true, false};
    QTest::newRow("cancelar") << QList<int>{1, 5} << false << QList<bool>{true, true, true, true, true, true};
}

void TestGridDialogs::visibleColumns()
{
    QFETCH(QList<int>, unchecked);
    QFETCH(bool, accept);
    QFETCH(QList<bool>, visible);

    Fixture f(m_db.connection());
    f.g.horizontalHeader()->moveSection(2, 0);   // the list follows the order the user sees
    grid::TFrmPersonalizar d(&f.g);
    d.show();
    QCOMPARE(items(d.FListBox),
             QStringList({"[x] precio", "[x] id", "[x] nombre", "[x] cantidad", "[x] importe_precio", "[x] activo"}));
    // The "mark all" box starts checked because every column is checked; clicking it clears all
    // marks and a second click sets them again.
    QVERIFY(d.FCheckMarcar->isChecked());
    d.FCheckMarcar->click();
    QCOMPARE(items(d.FListBox).filter(QStringLiteral("[x]")).size(), 0);
    d.FCheckMarcar->click();
    // Rows 1 and 5 of the list as shown above are id and activo.
    for (int row : unchecked)
        setChecked(d.FListBox, row, false);
    accept ? d.FBtnOk->click() : d.FBtnCancel->click();
    // Cancel leaves every column visible, as the "cancelar" row expects.
    QCOMPARE(d.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QList<bool> shown;
    for (int i = 0; i < f.g.ColumnCount(); ++i)
        shown << f.g.ColumnVisible(i);
    QCOMPARE(shown, visible);
    // The grid leaves its column-defining state once the dialog closes, however it was closed.
    QVERIFY(!f.g.definiendoColumnas());
}

void TestGridDialogs::totalsListsNumericVisibleColumns_data()
{
    QTest::addColumn<QString>("sumFields");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QStringList>("listed");

    // Only numeric columns are listed, so nombre and activo never appear.
    QTest::newRow("nada sumado") << "" << ""
                                 << QStringList{"id", "precio", "cantidad", "importe_precio"};
    // A hidden column is left out of the list.
    QTest::newRow("oculta no aparece") << "" << "cantidad" << QStringList{"id", "precio", "importe_precio"};
    // The plain-text search marks id and precio too, because their names appear inside cantidad
    // and importe_precio.
    QTest::newRow("búsqueda en el texto") << "cantidad,importe_precio," << ""
                                          << QStringList{"[x] id", "[x] precio", "[x] cantidad", "[x] importe_precio"};
    // The search is case-sensitive, so "PRECIO," marks nothing.
    QTest::newRow("distingue mayúsculas") << "PRECIO," << "" << QStringList{"id", "precio", "cantidad", "importe_precio"};
}

void TestGridDialogs::totalsListsNumericVisibleColumns()
{
    QFETCH(QString, sumFields);
    QFETCH(QString, hidden);
    QFETCH(QStringList, listed);

    Fixture f(m_db.connection());
    f.g.setSumFields(sumFields);
    if (!hidden.isEmpty())
        f.g.horizontalHeader()->hideSection(int(f.g.dataSetModel()->columnNames().indexOf(hidden)));
    grid::TFrmPersonalizarTotales d(&f.g);
    d.show();
    QCOMPARE(items(d.FListBox), listed);
}

void TestGridDialogs::totalsConfirmed_data()
{
    // footerBefore is the footer state before the dialog, sameTitle gives precio and cantidad the
    // same title, checked lists the rows to mark, and sumFields and footerAfter are the results
    // expected.
    QTest::addColumn<bool>("footerBefore");
    QTest::addColumn<bool>("sameTitle");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("sumFields");
    QTest::addColumn<bool>("footerAfter");

    // With nothing marked, SumFields is emptied and the footer keeps its earlier state.
    QTest::newRow("nada, pie apagado") << false << false << QList<int>{} << "" << false;
    QTest::newRow("nada, pie encendido") << true << false << QList<int>{} << "" << true;
    // Each summed field is followed by a comma, and marking any column turns the footer on.
    QTest::newRow("dos columnas") << false << false << QList<int>{1, 2} << "precio,cantidad," << true;
    // With a shared title one marked row adds both fields that carry it.
    QTest::newRow("un título para dos columnas") << false << true << QList<int>{1} << "precio,cantidad," << true;
    // Marking both rows that carry the shared title adds each field twice.
    QTest::newRow("el título marcado dos veces") << false << true << QList<int>{1, 2}
                                                 << "precio,precio,cantidad,cantidad," << true;
}

void TestGridDialogs::totalsConfirmed()
{
    QFETCH(bool, footerBefore);
    QFETCH(bool, sameTitle);
    QFETCH(QList<int>, checked);
    QFETCH(QString, sumFields);
    QFETCH(bool, footerAfter);

    Fixture f(m_db.connection());
    // Starts from a summed id, which the "all off" click below discards.
    f.g.setSumFields(QStringLiteral("id,"));
    f.g.setShowFooter(footerBefore);
    if (sameTitle) {
        for (const QString &field : {QStringLiteral("precio"), QStringLiteral("cantidad")}) {
            grid::GridLayoutColumn look;
            look.fieldName = field;
            look.title = QStringLiteral("Valor");
            f.g.layoutStore()->setColumnLook(look);
        }
    }
    grid::TFrmPersonalizarTotales d(&f.g);
    d.show();
    d.FCheckMarcar->click();   // all off
    for (int row : checked)
        setChecked(d.FListBox, row, true);
    d.FBtnOk->click();
    QCOMPARE(f.g.SumFields(), sumFields);
    QCOMPARE(f.g.ShowFooter(), footerAfter);
}

void TestGridDialogs::sortOrder_data()
{
    // The right list keeps items in the order they were checked; a checked item there sorts
    // ascending and an unchecked one descending.
    QTest::addColumn<QString>("steps");   // +n / -n: check or uncheck left item n; *: Marcar todos; dn: right item n descending
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("indexFieldNames");
    QTest::addColumn<QList<int>>("ids");

    // Each field in indexFieldNames ends with ASC or DESC and a semicolon; ids is the row order
    // that results.
    QTest::newRow("un campo") << "+2" << QStringList{"[x] precio"} << "precio ASC;" << QList<int>{8, 6, 2, 4, 1, 3, 7, 5};
    QTest::newRow("descendente") << "+3 +2 d0" << QStringList{"cantidad", "[x] precio"}
                                 << "cantidad DESC;precio ASC;" << QList<int>{8, 2, 6, 3, 1, 5, 4, 7};
    // Unchecking a field on the left removes it from the right list.
    QTest::newRow("desmarcar quita") << "+2 +3 -2" << QStringList{"[x] cantidad"} << "cantidad ASC;"
                                     << QList<int>{7, 4, 5, 1, 3, 6, 2, 8};
    // An empty right list clears the sort, giving id order again.
    QTest::newRow("lista vacía quita el orden") << "+2 -2" << QStringList{} << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // The box starts checked with nothing marked, so the first click clears it and the second
    // marks every field.
    QTest::newRow("marcar todos") << "* *"
                                  << QStringList{"[x] id", "[x] nombre", "[x] precio", "[x] cantidad",
                                                 "[x] importe_precio", "[x] activo"}
                                  << "id ASC;nombre ASC;precio ASC;cantidad ASC;importe_precio ASC;activo ASC;"
                                  << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // A third click unmarks every field and the sort is cleared.
    QTest::newRow("marcar todos y quitar") << "* * *" << QStringList{} << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // One item titled Valor stands for both fields that carry that title, and both go into the
    // sort.
    QTest::newRow("un título para dos columnas") << "=Valor +2" << QStringList{"[x] Valor"}
                                                 << "precio ASC;cantidad ASC;" << QList<int>{8, 6, 2, 4, 1, 3, 7, 5};
}

void TestGridDialogs::sortOrder()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, order);
    QFETCH(QString, indexFieldNames);
    QFETCH(QList<int>, ids);

    Fixture f(m_db.connection());
    // Starts from a sort the dialog does not show: its right list opens empty.
    DB_CHECK(f.q.setIndexFieldNames(QStringLiteral("nombre DESC")));
    grid::TFrmDefinirOrden d(&f.g);
    QVERIFY(d.FCheckMarcar->isChecked());
    for (const QString &step : steps.split(u' ')) {
        if (step.startsWith(u'=')) {
            for (const QString &field : {QStringLiteral("precio"), QStringLiteral("cantidad")}) {
                grid::GridLayoutColumn look;
                look.fieldName = field;
                look.title = step.mid(1);
                f.g.layoutStore()->setColumnLook(look);
            }
            continue;
        }
        // The dialog is shown at the first step that is not a title step, so titles set by "="
        // steps are already in place when it lists fields.
        if (!d.isVisible()) {
            d.show();
            QCOMPARE(d.FListBoxOrden->count(), 0);
            QCOMPARE(items(d.FListBox).filter(QStringLiteral("[x]")).size(), 0);
        }
        // n is read from the text after the first character; it is 0 for "*" and unused there.
        const int n = step.mid(1).toInt();
        if (step == QLatin1String("*"))
            d.FCheckMarcar->click();
        else if (step.startsWith(u'+'))
            setChecked(d.FListBox, n, true);
        else if (step.startsWith(u'-'))
            setChecked(d.FListBox, n, false);
        else if (step.startsWith(u'd'))
            setChecked(d.FListBoxOrden, n, false);
    }
    QCOMPARE(items(d.FListBoxOrden), order);
    d.FBtnOk->click();
    QCOMPARE(f.q.indexFieldNames(), indexFieldNames);
    QCOMPARE(gridtest::idsVisibles(f.g.model()), ids);
    // After the new sort is applied the cursor is on record 1.
    QCOMPARE(f.q.recNo(), 1);
}

void TestGridDialogs::colourScheme_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<TcustomDBGrid7::TFormato>("formato");

    QTest::newRow("Predeterminado") << 0 << TcustomDBGrid7::ftNONE;
    QTest::newRow("Azul") << 1 << TcustomDBGrid7::ftAZUL;
    QTest::newRow("Rojo suave") << 5 << TcustomDBGrid7::ftROJOSUAVE;
    QTest::newRow("nada elegido") << -1 << TcustomDBGrid7::ftGRIS;
}

void TestGridDialogs::colourScheme()
{
    QFETCH(int, row);
    QFETCH(TcustomDBGrid7::TFormato, formato);

    Fixture f(m_db.connection());
    // ftGRIS is set first, so the dialog opens with Gris, row 2, current.
    f.g.setFormato(TcustomDBGrid7::ftGRIS);
    grid::TFrmSeleccionarColores d(&f.g);
    d.show();
    QCOMPARE(items(d.FListBox), QStringList({"Predeterminado", "Azul", "Gris", "Negro", "Naranja", "Rojo suave"}));
    QCOMPARE(d.FListBox->currentRow(), 2);
    // With no row selected, OK leaves the format at ftGRIS.
    if (row < 0)
        d.FListBox->clearSelection();
    else
        d.FListBox->setCurrentRow(row);
    d.FBtnOk->click();
    QCOMPARE(f.g.Formato(), formato);
}

void TestGridDialogs::help()
{
    grid::TFrmAbout d;
    d.show();
    // Labels are found as children of the scroll area's inner widget, 26 in all.
    const QList<QLabel *> labels = d.FScrollbox->widget()->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 26);
    QCOMPARE(labels[0]->text(), QStringLiteral("FILTROS CAMPOS DE TEXTO:"));
    // Section headings, at 0 and 12, are bold, and the lines under them are not.
    QVERIFY(labels[0]->font().bold());
    QVERIFY(!labels[1]->font().bold());
    QCOMPARE(labels[12]->text(), QStringLiteral("FILTROS CAMPOS DE NUMERICOS:"));
    QVERIFY(labels[12]->font().bold());
    QCOMPARE(labels[14]->text(),
             QStringLiteral("    Ejemplo: para buscar los valores iguales a \"0\", solo coloque 0 en el filtro"));
    QCOMPARE(labels[1]->font().pointSize(), 12);
    // A body line sits at x = 25, 25 pixels below the heading above it.
    QCOMPARE(labels[1]->pos(), QPoint(25, labels[0]->y() + 25));
    QCOMPARE(d.FBtnCancel->text(), QStringLiteral("Cerrar"));
    // The cancel button reads "Cerrar" and has a fixed geometry.
    QCOMPARE(d.FBtnCancel->geometry(), QRect(10, 440, 75, 25));
}

QTEST_MAIN(TestGridDialogs)
#include "tst_griddialogs.moc"
