/*
 * Tests the record form that TFrmDynEditor builds for whatever dataset is attached to it, using a
 * scratch schema with one table d. The schema is made once per run, while init reseeds two rows
 * and opens a new query before every test, hiding id, and cleanup deletes that query. Each test
 * attaches the query and checks the generated controls: their kind, placement and width, the
 * values they follow as the navigator moves, and what the date picker writes back on post. byTop
 * sorts the controls by vertical position so tests can take them as label/input pairs, and fechaDe
 * reads back what a post actually stored.
 */
#include "editor/TFrmDynEditor.h"
#include "editor/TFrmDynEditorPicker.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "forms/TDBNavigator.h"

#include "TestServer.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QtTest>

#include <algorithm>

using editor::DynDatePicker;
using editor::TFrmDynEditor;

class TstDynEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void layoutOrder();
    void nilDataSet();
    void pickerWrites_data();
    void pickerWrites();
    void widening();
    void nuloYVacio_data();
    void nuloYVacio();

private:
    QVariant fechaDe(int id);
    static QList<QWidget *> byTop(const TFrmDynEditor &f);

    // Lives for the whole run; m_query is replaced in every init and deleted in every cleanup.
    testsupport::ScratchSchema *m_schema = nullptr;
    db::Query *m_query = nullptr;
};

void TstDynEditor::initTestCase()
{
    m_schema = new testsupport::ScratchSchema(QStringLiteral("brenlo_tst_dyneditor"));
    DB_CHECK(m_schema->exec("CREATE TABLE d (id INT PRIMARY KEY, activo TINYINT(1), fecha DATE, "
                            "notas TEXT, cantidad INT)"));
}

void TstDynEditor::cleanupTestCase()
{
    delete m_schema;
}

void TstDynEditor::init()
{
    DB_CHECK(m_schema->exec("DELETE FROM d"));
    // Row 1 has every column set, and row 2 has activo 0 and a NULL fecha; pickerWrites uses both
    // rows for its checked and unchecked starting states.
    DB_CHECK(m_schema->exec("INSERT INTO d VALUES (1, 1, '2024-03-05', 'uno', 10), (2, 0, NULL, 'dos', 20)"));
    m_query = new db::Query(&m_schema->connection());
    // The column order fixes the order of the controls that layoutOrder expects, with id last.
    m_query->setSql(QStringLiteral("SELECT activo, fecha, notas, cantidad, id FROM d ORDER BY id"));
    DB_CHECK(m_query->open());
    // layoutOrder expects no control for a field that is not visible, so hiding id here keeps it
    // off the form.
    m_query->fieldByName("id").setVisible(false);
}

void TstDynEditor::cleanup()
{
    delete m_query;
}

QVariant TstDynEditor::fechaDe(int id)
{
    // A separate query on the same connection reads what the table holds, not the form's record
    // buffer.
    db::Query check(&m_schema->connection());
    check.setSql(QStringLiteral("SELECT fecha FROM d WHERE id = %1").arg(id));
    check.open();
    return check.field(0).value();
}

QList<QWidget *> TstDynEditor::byTop(const TFrmDynEditor &f)
{
    QList<QWidget *> controls = f.generatedControls();
    // stable_sort keeps the order that generatedControls gave for any controls that share a y.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    return controls;
}

void TstDynEditor::layoutOrder()
{
    TFrmDynEditor f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Editor dinamico"));
    QCOMPARE(f.size(), QSize(900, 680));
    f.AttachDataSet(m_query, false);

    // boolean, date, memo, integer; the hidden key gets nothing.
    const QList<QWidget *> c = byTop(f);
    // Seven controls: the checkbox carries its own caption, and fecha, notas and cantidad each get
    // a label and an input.
    QCOMPARE(c.size(), 7);
    QVERIFY(qobject_cast<QCheckBox *>(c[0]));
    QCOMPARE(static_cast<QCheckBox *>(c[0])->text(), QStringLiteral("activo"));
    QCOMPARE(c[0]->y(), 16);
    QCOMPARE(c[0]->x(), 16);
    QVERIFY(qobject_cast<QLabel *>(c[1]));
    // The layout has a 16-pixel top margin, 10 pixels after each input, and 18 from a label to its
    // input. For example, the fecha label sits at 16 + checkbox height + 10.
    QCOMPARE(c[1]->y(), 16 + c[0]->height() + 10);
    QVERIFY(qobject_cast<DynDatePicker *>(c[2]));
    QCOMPARE(c[2]->y(), c[1]->y() + 18);
    QCOMPARE(c[2]->height(), 26);
    QVERIFY(qobject_cast<QLabel *>(c[3]));
    QCOMPARE(static_cast<QLabel *>(c[3])->text(), QStringLiteral("notas"));
    QCOMPARE(c[3]->y(), c[2]->y() + 26 + 10);
    QVERIFY(qobject_cast<QPlainTextEdit *>(c[4]));
    QCOMPARE(c[4]->height(), 100);
    QCOMPARE(static_cast<QPlainTextEdit *>(c[4])->toPlainText(), QStringLiteral("uno"));
    QVERIFY(qobject_cast<QLabel *>(c[5]));
    QCOMPARE(c[5]->y(), c[4]->y() + 100 + 10);
    QVERIFY(qobject_cast<QLineEdit *>(c[6]));
    QCOMPARE(c[6]->y(), c[5]->y() + 18);
    QCOMPARE(c[6]->height(), 26);
    QCOMPARE(static_cast<QLineEdit *>(c[6])->text(), QStringLiteral("10"));
    for (QWidget *w : c)
        QCOMPARE(w->property("tag").toInt(), 999);

    // The navigator moves the controls along.
    f.navigator()->btnClick(forms::TDBNavigator::nbNext);
    QCOMPARE(static_cast<QLineEdit *>(c[6])->text(), QStringLiteral("20"));
    QVERIFY(!static_cast<QCheckBox *>(c[0])->isChecked());

    // A closed dataset leaves only the navigator.
    m_query->close();
    // Attaching again rebuilds the form, and a closed dataset gives no field controls.
    f.AttachDataSet(m_query, false);
    QVERIFY(f.generatedControls().isEmpty());
}

void TstDynEditor::nilDataSet()
{
    TFrmDynEditor f;
    f.AttachDataSet(m_query, false);
    const int before = f.generatedControls().size();
    try {
        // A null dataset must raise DbError before anything is torn down; the checks after it show
        // that the old controls and dataset stay.
        f.AttachDataSet(nullptr, false);
        QFAIL("no error raised");
    } catch (const db::DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("Dataset is nil"));
    }
    QCOMPARE(f.generatedControls().size(), before);
    QCOMPARE(f.dataSource()->dataSet(), m_query);
}

void TstDynEditor::pickerWrites_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<QVariant>("written");
    // Record 2 has a NULL date, so the picker starts unchecked and shows today, and checking it
    // stores today. Record 1 starts checked on 2024-03-05, and unchecking it stores NULL.
    QTest::newRow("checking a NULL date writes the date shown") << 2 << false << QVariant(QDate::currentDate());
    QTest::newRow("unchecking writes NULL") << 1 << true << QVariant();
}

void TstDynEditor::pickerWrites()
{
    QFETCH(int, recNo);
    QFETCH(bool, checkedBefore);
    QFETCH(QVariant, written);
    TFrmDynEditor f;
    f.AttachDataSet(m_query, false);
    QCOMPARE(f.datePickers().size(), 1);
    DynDatePicker *picker = f.datePickers().first();
    QCOMPARE(picker->fieldName(), QStringLiteral("fecha"));
    m_query->setRecNo(recNo);
    QCOMPARE(picker->isChecked(), checkedBefore);
    if (checkedBefore)
        QCOMPARE(picker->dateTime().date(), QDate(2024, 3, 5));
    else
        QCOMPARE(picker->dateTime().date(), QDate::currentDate());

    // The click alone puts the query in Edit; posting through the navigator brings it back to
    // Browse with the value stored.
    picker->checkBox()->click();
    QCOMPARE(m_query->state(), db::DataSetState::Edit);
    f.navigator()->btnClick(forms::TDBNavigator::nbPost);
    QCOMPARE(m_query->state(), db::DataSetState::Browse);
    QCOMPARE(fechaDe(recNo), written);
    QCOMPARE(picker->isChecked(), !checkedBefore);
}

void TstDynEditor::widening()
{
    TFrmDynEditor f;
    f.AttachDataSet(m_query, false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QList<QWidget *> c = byTop(f);
    QList<int> widths;
    for (QWidget *w : c)
        widths << w->width();
    const int client = f.scrollBox()->viewport()->width();
    // Inputs span the viewport less 16 pixels on each side; for example, a viewport 880 wide gives
    // 848.
    QCOMPARE(c[6]->width(), client - 32);

    f.resize(f.width() + 200, f.height());
    // The relayout after a resize comes through events, so the width is polled until it matches.
    QTRY_COMPARE(c[6]->width(), widths[6] + 200);
    // Labels keep their width while every other control grows by the 200 pixels added.
    for (int i = 0; i < c.size(); ++i) {
        if (qobject_cast<QLabel *>(c[i]))
            QCOMPARE(c[i]->width(), widths[i]);
        else
            QCOMPARE(c[i]->width(), widths[i] + 200);
    }
}

void TstDynEditor::nuloYVacio_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("marca");   // what the empty input shows, greyed

    // Row 3 is all NULL and row 4 holds an empty string and 0. A NULL shows empty text with a
    // greyed "(NULL)" mark, while an empty string shows nothing and 0 shows "0".
    QTest::newRow("texto NULL") << 3 << "notas" << "" << "(NULL)";
    QTest::newRow("texto vacio") << 4 << "notas" << "" << "";
    QTest::newRow("numero NULL") << 3 << "cantidad" << "" << "(NULL)";
    QTest::newRow("numero") << 4 << "cantidad" << "0" << "";
}

// The record form shows NULL as the grid does, apart from an empty text; moving to another
// record takes the mark away.
void TstDynEditor::nuloYVacio()
{
    QFETCH(int, id);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, marca);

    // The rows are added after init, so the query is reopened to see them and id is hidden again
    // before attaching.
    DB_CHECK(m_schema->exec("INSERT INTO d VALUES (3, NULL, NULL, NULL, NULL), (4, 0, NULL, '', 0)"));
    DB_CHECK(m_query->close());
    DB_CHECK(m_query->open());
    m_query->fieldByName("id").setVisible(false);
    TFrmDynEditor f;
    f.AttachDataSet(m_query, false);
    QVERIFY(m_query->locate([id](const db::Query &q) { return q.fieldByName(QStringLiteral("id")).asInteger() == id; }));
    // Inputs follow the labels: the one after the label named `campo`.
    const QList<QWidget *> c = byTop(f);
    QWidget *input = nullptr;
    // The loop does not stop at the first match, so it relies on each field having just one label.
    for (int i = 0; i + 1 < c.size(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(c[i]); label && label->text() == campo)
            input = c[i + 1];
    }
    QVERIFY(input);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(input)) {
        QCOMPARE(memo->toPlainText(), texto);
        QCOMPARE(memo->placeholderText(), marca);
    } else {
        auto *edit = qobject_cast<QLineEdit *>(input);
        QVERIFY(edit);
        QCOMPARE(edit->text(), texto);
        QCOMPARE(edit->placeholderText(), marca);
    }
    // The first record holds values: no mark.
    QVERIFY(m_query->locate([](const db::Query &q) { return q.fieldByName(QStringLiteral("id")).asInteger() == 1; }));
    // Moving to a record with values must clear the mark on the same input.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(input))
        QCOMPARE(memo->placeholderText(), QString());
    else
        QCOMPARE(static_cast<QLineEdit *>(input)->placeholderText(), QString());
}

QTEST_MAIN(TstDynEditor)
#include "tst_dynEditor.moc"
