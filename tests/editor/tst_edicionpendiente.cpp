// F9 with a record edited and not posted (in the navigator or in a cell editor still open)
// asks first: GUARDAR posts it and runs, DESCARTAR drops it and runs, CANCELAR keeps it and
// does not run.
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"

#include "dialogs/MsgSTBase.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include "../dialogs/ModalDriver.h"
#include "EditorWindowFixture.h"
#include "Hijos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using editor::TfQuery;

// abrirSesion, m_esquema, m_errores, valor and nuevaVentana are not declared in this class; they
// come from the EditorWindowFixture base.
class TstEdicionPendiente : public QObject, private EditorWindowFixture<TfQuery> {
    Q_OBJECT

public:
    TstEdicionPendiente() : EditorWindowFixture(QStringLiteral("brenlo_tst_edicionpendiente")) {}

private slots:
    void initTestCase();
    void init();
    void f9ConRegistroEditado_data();
    void f9ConRegistroEditado();
};

void TstEdicionPendiente::initTestCase()
{
    abrirSesion();
    // When the session could not open, the table is not created, so the failure reported is the
    // session's.
    if (QTest::currentTestFailed())
        return;
    DB_CHECK(m_esquema.exec("CREATE TABLE notas (id INT PRIMARY KEY, nombre VARCHAR(20))"));
}

void TstEdicionPendiente::init()
{
    // Cleared for each row so that the empty-errors check after F9 sees only this row's errors.
    m_errores.clear();
    DB_CHECK(m_esquema.exec("DELETE FROM notas"));
    DB_CHECK(m_esquema.exec("INSERT INTO notas VALUES (1, 'uno')"));
}

void TstEdicionPendiente::f9ConRegistroEditado_data()
{
    // enCelda types the change into an open grid cell editor instead of through the dataset. boton
    // is the object name of the button clicked in the question, guardado is what the table must
    // hold afterwards, and ejecuta says whether the new SQL ran.
    QTest::addColumn<bool>("enCelda");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("ejecuta");
    QTest::newRow("registro, guardar") << false << "dtBtnSi" << "cambiado" << true;
    QTest::newRow("registro, descartar") << false << "dtBtnNo" << "uno" << true;
    QTest::newRow("registro, cancelar") << false << "dtBtnCancel" << "uno" << false;
    QTest::newRow("celda abierta, guardar") << true << "dtBtnSi" << "cambiado" << true;
    QTest::newRow("celda abierta, cancelar") << true << "dtBtnCancel" << "uno" << false;
}

void TstEdicionPendiente::f9ConRegistroEditado()
{
    QFETCH(bool, enCelda);
    QFETCH(QString, boton);
    QFETCH(QString, guardado);
    QFETCH(bool, ejecuta);

    auto w = nuevaVentana();
    w->m1->setText(QStringLiteral("SELECT id, nombre FROM notas"));
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    // Applying SQL loads in the background, so the test waits up to 60 seconds for loading to end
    // before using the result.
    QVERIFY(QTest::qWaitFor([&w] { return !w->q.isLoading(); }, 60000));
    QVERIFY(w->q.isActive());

    if (enCelda) {
        // The column is found by name from the model, not by its position.
        const int columna = int(hijo<grid::tDBGrid7>(*w, "g2")->dataSetModel()->columnNames().indexOf(QStringLiteral("nombre")));
        QVERIFY(columna >= 0);
        const QModelIndex celda = hijo<grid::tDBGrid7>(*w, "g2")->model()->index(0, columna);
        hijo<grid::tDBGrid7>(*w, "g2")->setFocus();
        hijo<grid::tDBGrid7>(*w, "g2")->setCurrentIndex(celda);
        // The static_cast calls QAbstractItemView::edit(index) to open the cell's editor, rather
        // than any edit the grid class declares.
        static_cast<QAbstractItemView *>(hijo<grid::tDBGrid7>(*w, "g2"))->edit(celda);
        auto *editor = qobject_cast<QLineEdit *>(hijo<grid::tDBGrid7>(*w, "g2")->indexWidget(celda));
        QVERIFY(editor);
        // The text stays in the open editor and is not committed, which is the pending cell edit
        // F9 has to deal with.
        editor->setText(QStringLiteral("cambiado"));
    } else {
        w->q.edit();
        w->q.fieldByName(QStringLiteral("nombre")).setAsString(QStringLiteral("cambiado"));
    }

    QString pregunta;
    // Handles the next modal dialog: it records the question, checks the GUARDAR and DESCARTAR
    // captions, and clicks the button for this row.
    modaldriver::whenModal([&pregunta, boton](QWidget *box) {
        auto *msg = qobject_cast<dialogs::tMsgSTBase *>(box);
        QVERIFY(msg);
        pregunta = msg->Texto();
        QVERIFY(box->findChild<QPushButton *>(QStringLiteral("dtBtnSi")));
        QCOMPARE(box->findChild<QPushButton *>(QStringLiteral("dtBtnSi"))->text(), QStringLiteral("GUARDAR"));
        QCOMPARE(box->findChild<QPushButton *>(QStringLiteral("dtBtnNo"))->text(), QStringLiteral("DESCARTAR"));
        box->findChild<QPushButton *>(boton)->click();
    });
    // The extra column vez appears only if this statement runs, and the check on the result relies
    // on that.
    const QString nuevo = QStringLiteral("SELECT id, nombre, 2 AS vez FROM notas");
    w->m1->setText(nuevo);
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    QVERIFY(QTest::qWaitFor([&w] { return !w->q.isLoading(); }, 60000));

    QCOMPARE(pregunta, QStringLiteral("El registro tiene cambios sin guardar.\n¿Desea guardarlos antes de ejecutar?"));
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    QCOMPARE(valor(QStringLiteral("SELECT nombre FROM notas WHERE id = 1")), guardado);
    QCOMPARE(w->q.findField(QStringLiteral("vez")) != nullptr, ejecuta);
    if (!ejecuta) {
        // Nothing changed: the record is still being edited with what was typed.
        QCOMPARE(w->q.state(), db::DataSetState::Edit);
        QCOMPARE(w->q.fieldByName(QStringLiteral("nombre")).asString(), QStringLiteral("cambiado"));
        // The edit still open after CANCELAR is dropped before the window is marked as saved.
        w->q.cancel();
    }
    w->pMarcarComoGuardado();
}

QTEST_MAIN(TstEdicionPendiente)
#include "tst_edicionpendiente.moc"
