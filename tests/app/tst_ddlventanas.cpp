// DDL the user types in a query or script window reaches the main window's lists and
// completion at once, and only when the server took it.
#include "ListasPrueba.h"

#include "db/SqlNames.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "editor/TfSC.h"
#include "forms/CatalogoEsquema.h"
#include "forms/CatalogoObjetos.h"

#include <QSignalSpy>

using namespace listasprueba;

// Every slot shares one Ventana; hija's foreign key on padre makes the server refuse a DROP of
// padre later.
class TstDdlVentanas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void creadaSeVe_data();
    void creadaSeVe();
    void fallidaNoCambia_data();
    void fallidaNoCambia();

private:
    // Runs `sql` in a new window of the kind.
    void ejecutar(bool enScript, const QString &sql);
    std::unique_ptr<Ventana> v;
};

void TstDdlVentanas::initTestCase()
{
    v = std::make_unique<Ventana>(QStringLiteral("brenlo_tst_ddlventanas"));
    DB_CHECK({
        v->esquema.exec(QStringLiteral("CREATE TABLE padre (id INT PRIMARY KEY) ENGINE=InnoDB"));
        v->esquema.exec(QStringLiteral("CREATE TABLE hija (id INT, FOREIGN KEY (id) REFERENCES padre (id)) "
                                       "ENGINE=InnoDB"));
    });
    // Logs in and selects the test schema; Enter on the bases grid then opens it, which the
    // catalog check confirms.
    QVERIFY(v->ingresar());
    QVERIFY(v->elegirBase(v->esquema.name()));
    auto *bases = v->principal->findChild<QWidget *>(QStringLiteral("GBases"));
    QVERIFY(bases);
    bases->setFocus();
    QTest::keyClick(bases, Qt::Key_Return);
    QCOMPARE(v->datos->catalogo.baseDatos(), v->esquema.name());
}

// Marks each editor window as saved, then deletes every child window, so each row starts with no
// windows from the row before.
void TstDdlVentanas::cleanup()
{
    const QList<Tamdi *> ventanas = v->principal->fVentanasHijas();
    for (Tamdi *w : ventanas) {
        if (auto *editor = qobject_cast<editor::TaMdiEdicion *>(w))
            editor->pMarcarComoGuardado();
    }
    qDeleteAll(ventanas);
}

// A script window runs the whole text as a script; a query window runs it through its apply
// action.
void TstDdlVentanas::ejecutar(bool enScript, const QString &sql)
{
    if (enScript) {
        auto *w = new editor::TfSC(*v->datos);
        w->show();
        w->m1->setText(sql);
        w->fEjecutarComoScript();
        return;
    }
    auto *w = new editor::TfQuery(*v->datos);
    w->show();
    w->m1->setText(sql);
    w->acAplicarSqlExecute();
}

void TstDdlVentanas::creadaSeVe_data()
{
    QTest::addColumn<bool>("enScript");
    QTest::addColumn<QString>("tabla");
    QTest::newRow("query") << false << QStringLiteral("desde_query");
    // A name with a space and a backtick, quoted by fNombreSQL, checks that quoting survives into
    // the lists.
    QTest::newRow("script") << true << QStringLiteral("desde `script`");
}

// The table appears in the tables list and in completion without "Actualizar".
void TstDdlVentanas::creadaSeVe()
{
    QFETCH(bool, enScript);
    QFETCH(QString, tabla);
    CatalogoEsquema &completado = CatalogoEsquema::de(*v->datos, v->esquema.name());
    // Loads the completion catalog and waits up to 10 s, so the absence check runs on a loaded
    // catalog.
    completado.pPedir();
    QVERIFY(completado.fEsperar(10000));
    QVERIFY(!completado.esquema()->fTabla(tabla));
    const QStringList antes = Ventana::valores(v->datos->tablas, QStringLiteral("TABLE_NAME"));
    QVERIFY(!antes.contains(tabla));

    // The leading comment line checks that the statement is still recognized as DDL.
    ejecutar(enScript, QStringLiteral("-- nueva\nCREATE TABLE %1 (a INT)").arg(db::fNombreSQL(tabla)));

    // Checked right after running, without any refresh.
    QVERIFY(Ventana::valores(v->datos->tablas, QStringLiteral("TABLE_NAME")).contains(tabla));
    // Completion reloads on its own; this waits for that reload before checking for the new table.
    QVERIFY(completado.fEsperar(10000));
    QVERIFY(completado.esquema()->fTabla(tabla));
}

void TstDdlVentanas::fallidaNoCambia_data()
{
    QTest::addColumn<bool>("enScript");
    QTest::newRow("query") << false;
    QTest::newRow("script") << true;
}

// A DROP the server refuses (a child table refers to it) is no news: the lists stay on
// the table and nothing hears of a change.
void TstDdlVentanas::fallidaNoCambia()
{
    QFETCH(bool, enScript);
    // Selecting padre first lets the final check show that the current row did not move.
    QVERIFY(v->elegirTabla(QStringLiteral("padre")));
    const QStringList antes = Ventana::valores(v->datos->tablas, QStringLiteral("TABLE_NAME"));
    // Counts every change notice from the catalog; the refused DROP must cause none.
    QSignalSpy cambios(&v->datos->catalogo, &CatalogoObjetos::cambiado);

    ejecutar(enScript, QStringLiteral("DROP TABLE padre"));

    // The server still has the table after the refused DROP.
    QVERIFY(v->existeTabla(QStringLiteral("padre")));
    QCOMPARE(cambios.count(), 0);
    QCOMPARE(Ventana::valores(v->datos->tablas, QStringLiteral("TABLE_NAME")), antes);
    QCOMPARE(Tfmain::fValorActual(v->datos->tablas, QStringLiteral("TABLE_NAME")), QStringLiteral("padre"));
}

QTEST_MAIN(TstDdlVentanas)
#include "tst_ddlventanas.moc"
