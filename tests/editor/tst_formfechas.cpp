// The record form and date-time columns: a post that changes another field leaves every
// date, time and fraction as the server had it; a wheel over an unfocused date field
// changes nothing; a value the user edits keeps its seconds and fraction.
#include "editor/TFrmDynEditor.h"
#include "editor/TFrmDynEditorPicker.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "forms/TDBNavigator.h"

#include "TestServer.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QWheelEvent>
#include <QtTest>

using editor::DynDatePicker;
using editor::TFrmDynEditor;

namespace {

// Every temporal column is cast to CHAR so the checks compare the server's own text, fractions
// included, rather than values Qt has parsed; the leading id is skipped by textos().
const QString kTexto = QStringLiteral(
    "SELECT id, CAST(dt6 AS CHAR) AS dt6, CAST(ts AS CHAR) AS ts, CAST(t3 AS CHAR) AS t3, "
    "CAST(d AS CHAR) AS d, nombre FROM f WHERE id = 1");

} // namespace

// Each test gets a freshly inserted row, query and form from init(), freed in cleanup(); the
// scratch schema and its table live for the whole run.
class TstFormFechas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void otroCampoNoTocaFechas();
    void ruedaSinFoco_data();
    void ruedaSinFoco();
    void edicionConservaSegundos_data();
    void edicionConservaSegundos();

private:
    QStringList textos();
    DynDatePicker *picker(const QString &campo) const;

    testsupport::ScratchSchema *m_schema = nullptr;
    db::Query *m_query = nullptr;
    TFrmDynEditor *m_form = nullptr;
};

void TstFormFechas::initTestCase()
{
    // The table's columns differ in fractional precision (DATETIME(6), TIMESTAMP without fraction,
    // TIME(3), DATE) so each row of the data tests hits a different case.
    m_schema = new testsupport::ScratchSchema(QStringLiteral("brenlo_tst_formfechas"));
    DB_CHECK(m_schema->exec("CREATE TABLE f (id INT PRIMARY KEY, dt6 DATETIME(6), ts TIMESTAMP NULL, "
                            "t3 TIME(3), d DATE, nombre VARCHAR(20))"));
}

void TstFormFechas::cleanupTestCase()
{
    delete m_schema;
}

void TstFormFechas::init()
{
    // The row is deleted and inserted again before every test, so a post made by one test never
    // reaches the next.
    DB_CHECK(m_schema->exec("DELETE FROM f"));
    DB_CHECK(m_schema->exec("INSERT INTO f VALUES (1, '2024-05-06 07:08:09.123456', '2023-01-02 03:04:05', "
                            "'12:34:56.789', '2022-12-31', 'uno')"));
    m_query = new db::Query(&m_schema->connection());
    m_query->setSql(QStringLiteral("SELECT id, dt6, ts, t3, d, nombre FROM f ORDER BY id"));
    DB_CHECK(m_query->open());
    m_form = new TFrmDynEditor;
    m_form->resize(600, 300);   // shorter than the fields: the form scrolls
    m_form->AttachDataSet(m_query, false);
    m_form->show();
    // The form must be the active window for the focus checks (setFocus, hasFocus, Tab) to take
    // effect.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TstFormFechas::cleanup()
{
    delete m_form;
    delete m_query;
}

QStringList TstFormFechas::textos()
{
    // A separate query on the same connection reads what the server stored, independent of the
    // form's dataset; the list holds dt6, ts, t3, d and nombre in that order.
    db::Query q(&m_schema->connection());
    q.setSql(kTexto);
    q.open();
    QStringList t;
    for (int i = 1; i < q.fieldCount(); ++i)
        t << q.field(i).asString();
    return t;
}

// Linear search by field name; returns nullptr when no picker matches, which callers check with
// QVERIFY.
DynDatePicker *TstFormFechas::picker(const QString &campo) const
{
    for (DynDatePicker *p : m_form->datePickers()) {
        if (p->fieldName() == campo)
            return p;
    }
    return nullptr;
}

void TstFormFechas::otroCampoNoTocaFechas()
{
    const QStringList antes = textos();
    QCOMPARE(antes.first(), QStringLiteral("2024-05-06 07:08:09.123456"));
    // Four pickers for dt6, ts, t3 and d; nombre is plain text.
    QCOMPARE(m_form->datePickers().size(), 4);
    // Every date field shows its whole value, seconds and milliseconds included.
    QCOMPARE(picker("dt6")->editor()->text(), QStringLiteral("06/05/2024 07:08:09.123"));
    QCOMPARE(picker("ts")->editor()->text(), QStringLiteral("02/01/2023 03:04:05"));
    QCOMPARE(picker("t3")->editor()->text(), QStringLiteral("12:34:56.789"));

    // The user walks through every field to the name and changes it.
    QLineEdit *nombre = nullptr;
    // The name editor is found by its current text "uno", the value inserted by init().
    for (QWidget *w : m_form->generatedControls()) {
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->text() == QLatin1String("uno"))
            nombre = e;
    }
    QVERIFY(nombre);
    // Focusing each picker and pressing Tab makes every date field lose focus, the moment a picker
    // could write its value back.
    for (DynDatePicker *p : m_form->datePickers()) {
        p->editor()->setFocus();
        QTest::keyClick(p->editor(), Qt::Key_Tab);
    }
    nombre->setFocus();
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("dos"));
    // Edit shows that the typed name reached the dataset; Browse after the post shows it was
    // saved.
    QCOMPARE(m_query->state(), db::DataSetState::Edit);
    m_form->navigator()->btnClick(forms::TDBNavigator::nbPost);
    QCOMPARE(m_query->state(), db::DataSetState::Browse);

    // Only the last column may change; every date, time and fraction must read as before.
    QStringList esperado = antes;
    esperado.last() = QStringLiteral("dos");
    QCOMPARE(textos(), esperado);
}

void TstFormFechas::ruedaSinFoco_data()
{
    QTest::addColumn<QString>("campo");
    QTest::newRow("DATETIME(6)") << "dt6";
    QTest::newRow("TIMESTAMP") << "ts";
    QTest::newRow("TIME(3)") << "t3";
    QTest::newRow("DATE") << "d";
}

void TstFormFechas::ruedaSinFoco()
{
    QFETCH(QString, campo);
    DynDatePicker *p = picker(campo);
    QVERIFY(p);
    // Focus goes to the navigator so that no picker has focus when the wheel turns.
    m_form->navigator()->setFocus();
    const QDateTime antes = p->dateTime();

    QWidget *bajo = p->editor();
    const QPoint centro = bajo->rect().center();
    // An angle delta of (0, -120) is one notch toward the user.
    QWheelEvent rueda(centro, bajo->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bajo, &rueda);

    QCOMPARE(p->dateTime(), antes);
    QVERIFY(!bajo->hasFocus());
    // Browse shows the wheel did not start an edit either.
    QCOMPARE(m_query->state(), db::DataSetState::Browse);
    // Left to the form under it, which scrolls with it (a wheel the user turns goes on to
    // the parents while nobody accepts it).
    QVERIFY(!rueda.isAccepted());
}

void TstFormFechas::edicionConservaSegundos_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QDateTime>("nuevo");
    QTest::addColumn<QString>("guardado");
    // 123 ms typed into a DATETIME(6) column is stored as ".123000", padded to six digits.
    QTest::newRow("DATETIME(6)") << "dt6" << QDateTime(QDate(2024, 5, 7), QTime(7, 8, 9, 123))
                                 << "2024-05-07 07:08:09.123000";
    QTest::newRow("TIMESTAMP") << "ts" << QDateTime(QDate(2023, 1, 2), QTime(3, 4, 6)) << "2023-01-02 03:04:06";
    // Today's date is used because only the time part is saved in a TIME column.
    QTest::newRow("TIME(3)") << "t3" << QDateTime(QDate::currentDate(), QTime(12, 34, 57, 789)) << "12:34:57.789";
}

void TstFormFechas::edicionConservaSegundos()
{
    QFETCH(QString, campo);
    QFETCH(QDateTime, nuevo);
    QFETCH(QString, guardado);
    DynDatePicker *p = picker(campo);
    QVERIFY(p);
    p->editor()->setFocus();
    QVERIFY(p->editor()->hasFocus());
    p->editor()->setDateTime(nuevo);
    QCOMPARE(m_query->state(), db::DataSetState::Edit);
    m_form->navigator()->btnClick(forms::TDBNavigator::nbPost);
    // Maps the field to its place in textos(): dt6 is 0, ts 1, t3 2.
    const int columna = int(QStringList({"dt6", "ts", "t3", "d"}).indexOf(campo));
    QCOMPARE(textos().at(columna), guardado);
}

QTEST_MAIN(TstFormFechas)
#include "tst_formfechas.moc"
