/*
 * Tests two list pickers. fElegirOpcion shows tFrmMsgLista, with list fLista and buttons btnok and
 * btncancel. fElegirTipoDato shows a form with list ListBox1 of eighteen SQL type names and
 * buttons btnAceptar and btnCancelar. Before each blocking call, whenModal installs an action that
 * reads the list, changes the selection and clicks a button. The return value, the in/out argument
 * and what was shown are then compared. Other tests check that a double click accepts the option
 * picker but leaves the type picker open, and the fixed layout of a directly built tFrmMsgLista.
 */
#include "ModalDriver.h"

#include "dialogs/FrmLista.h"
#include "dialogs/FrmMsgLista.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace dialogs;

namespace {

// Mouse events go to the viewport, in its coordinates, because item views take mouse input there.
void doubleClickRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    const QPoint centre = list->visualItemRect(item).center();
    // A real double click: the view only takes it for the item it saw pressed first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void elegirOpcion_data();
    void elegirOpcion();
    void elegirOpcionDoubleClick();
    void elegirOpcionLayout();
    void elegirTipoDato_data();
    void elegirTipoDato();
    void elegirTipoDatoDoubleClickKeepsOpen();
};

// `select` -2 keeps the preselection, -1 clears the selection, else picks that row.
void TestPickers::elegirOpcion_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<int>("select");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("finalIndex");

    // The list has three entries. An index of -1 or 6000 preselects row 0, while 5000 or 3
    // preselects nothing, and accepting then yields -1. Accepting with nothing selected still
    // returns true, with -1. Cancelling returns false and leaves the index at its input of 1, even
    // after row 2 was picked.
    QTest::newRow("keeps index") << 1 << 1 << -2 << true << true << 1;
    QTest::newRow("first entry") << 0 << 0 << -2 << true << true << 0;
    QTest::newRow("user picks") << 0 << 0 << 2 << true << true << 2;
    QTest::newRow("negative is first") << -1 << 0 << -2 << true << true << 0;
    QTest::newRow("6000 is first") << 6000 << 0 << -2 << true << true << 0;
    QTest::newRow("5000 beyond list") << 5000 << -1 << -2 << true << true << -1;
    QTest::newRow("beyond list") << 3 << -1 << -2 << true << true << -1;
    QTest::newRow("nothing selected") << 1 << 1 << -1 << true << true << -1;
    QTest::newRow("cancelled") << 1 << 1 << 2 << false << false << 1;
}

void TestPickers::elegirOpcion()
{
    QFETCH(int, index);
    QFETCH(int, preselected);
    QFETCH(int, select);
    QFETCH(bool, accept);
    QFETCH(bool, result);
    QFETCH(int, finalIndex);

    // -3 is outside the -1 to 2 a shown form can report, so the compare fails if the dialog never
    // appeared.
    int shownSelection = -3;
    QStringList shownItems;
    modaldriver::whenModal([&](QWidget *form) {
        auto *list = form->findChild<QListWidget *>(QStringLiteral("fLista"));
        for (int row = 0; row < list->count(); ++row)
            shownItems << list->item(row)->text();
        const QList<QListWidgetItem *> selected = list->selectedItems();
        shownSelection = selected.isEmpty() ? -1 : list->row(selected.first());
        if (select == -1)
            list->clearSelection();
        else if (select >= 0)
            list->setCurrentRow(select);
        form->findChild<QPushButton *>(accept ? QStringLiteral("btnok")
                                              : QStringLiteral("btncancel"))->click();
    });
    const QStringList options = {"NORMAL", "UNICO", "LLAVE PRIMARIA"};
    int value = index;
    // value is read as the preselection and overwritten with the chosen row when the form is
    // accepted.
    QCOMPARE(fElegirOpcion(QStringLiteral("Tipo de indice"), QStringLiteral("Seleccione por favor "),
                           options, value),
             result);
    QCOMPARE(shownItems, options);
    QCOMPARE(shownSelection, preselected);
    QCOMPARE(value, finalIndex);
}

void TestPickers::elegirOpcionDoubleClick()
{
    modaldriver::whenModal([](QWidget *form) {
        doubleClickRow(form->findChild<QListWidget *>(QStringLiteral("fLista")), 2);
    });
    int value = 0;
    // The double click alone accepts the form and stores row 2; no button is clicked.
    QVERIFY(fElegirOpcion(QStringLiteral("c"), QStringLiteral("t"), {"a", "b", "c"}, value));
    QCOMPARE(value, 2);
}

void TestPickers::elegirOpcionLayout()
{
    tFrmMsgLista form(QStringLiteral("Tipo de indice"), QStringLiteral("Seleccione por favor "),
                      {"a"}, 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("Tipo de indice"));
    QCOMPARE(form.size(), QSize(700, 400));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    auto *title = form.findChild<QLabel *>(QStringLiteral("fLabelTitulo"));
    QCOMPARE(title->text(), QStringLiteral("Seleccione por favor "));
    QVERIFY(title->font().bold());
    // The list's height is fixed inside the 700 by 400 form.
    QCOMPARE(form.findChild<QListWidget *>(QStringLiteral("fLista"))->height(), 308);
    QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("btnok"))->text(), QStringLiteral("Aceptar"));
    QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("btncancel"))->text(),
             QStringLiteral("Cancelar"));
}

void TestPickers::elegirTipoDato_data()
{
    QTest::addColumn<int>("select");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("typeName");
    // Rows run 0 to 17 in the order of `expected` below: row 4 is "DECIMAL(18,2)" and row 17 is
    // "JSON".
    QTest::newRow("first") << 0 << true << true << "INT";
    QTest::newRow("decimal") << 4 << true << true << "DECIMAL(18,2)";
    QTest::newRow("last") << 17 << true << true << "JSON";
    // Accepting with no selection returns false and leaves the string as it was, just like
    // cancelling.
    QTest::newRow("nothing selected") << -1 << true << false << "antes";
    QTest::newRow("cancelled") << 9 << false << false << "antes";
}

void TestPickers::elegirTipoDato()
{
    QFETCH(int, select);
    QFETCH(bool, accept);
    QFETCH(bool, result);
    QFETCH(QString, typeName);

    QStringList shown;
    bool selectedAtStart = true;
    modaldriver::whenModal([&](QWidget *form) {
        auto *list = form->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        selectedAtStart = !list->selectedItems().isEmpty();
        if (select >= 0)
            list->setCurrentRow(select);
        form->findChild<QPushButton *>(accept ? QStringLiteral("btnAceptar")
                                              : QStringLiteral("btnCancelar"))->click();
    });
    QString value = QStringLiteral("antes");
    QCOMPARE(fElegirTipoDato(value), result);
    QCOMPARE(value, typeName);
    // Unlike the option picker, the type picker opens with nothing selected.
    QVERIFY(!selectedAtStart);
    const QStringList expected = {"INT", "BIGINT", "SMALLINT", "TINYINT", "DECIMAL(18,2)",
                                  "FLOAT", "DOUBLE", "BOOLEAN", "CHAR(10)", "VARCHAR(255)",
                                  "TEXT", "MEDIUMTEXT", "LONGTEXT", "DATE", "DATETIME",
                                  "TIMESTAMP", "TIME", "JSON"};
    QCOMPARE(shown, expected);
}

void TestPickers::elegirTipoDatoDoubleClickKeepsOpen()
{
    bool openAfterDoubleClick = false;
    int doubleClicks = 0;
    modaldriver::whenModal([&](QWidget *form) {
        auto *list = form->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        // The spy is created inside the action, so it counts only the double click made here.
        QSignalSpy spy(list, &QListWidget::itemDoubleClicked);
        doubleClickRow(list, 1);
        doubleClicks = spy.count();
        // The type picker stays open after a double click, so Aceptar must still be clicked; it
        // returns the double-clicked row, "BIGINT".
        openAfterDoubleClick = form->isVisible();
        form->findChild<QPushButton *>(QStringLiteral("btnAceptar"))->click();
    });
    QString value;
    QVERIFY(fElegirTipoDato(value));
    QCOMPARE(doubleClicks, 1);
    QVERIFY(openAfterDoubleClick);
    QCOMPARE(value, QStringLiteral("BIGINT"));
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
