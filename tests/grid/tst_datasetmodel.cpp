/*
 * Checks grid::DataSetModel, the item model that shows a db::Query through a db::DataSource,
 * either on its own or inside a tDBGrid7. Each test builds a query, wraps it in a data source and
 * a model or grid, and opens the query. It then reads roles, header marks and row or column
 * counts, or writes through setData. QAbstractItemModelTester watches the model, so every reset or
 * row change the dataset causes must keep to the Qt model contract. initTestCase fills the scratch
 * schema once, and the editing test puts back the row it changes.
 */
#include "GridTestTable.h"

#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

using grid::DataSetModel;

class TestDataSetModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void modelContractThroughOpenFilterEditClose();
    void roles_data();
    void roles();
    void editingGoesThroughTheDataSet();
    void onlyShownCellsAreConverted();
    void nullIsNotAnEmptyText_data();
    void nullIsNotAnEmptyText();

private:
    // Scratch schema filled once by initTestCase; every test opens its queries on this connection.
    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_model")};
};

void TestDataSetModel::initTestCase()
{
    DB_CHECK(gridtest::crearArticulos(m_db));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE muchas (id INT PRIMARY KEY, texto VARCHAR(20))")));
    // 5000 rows, so converting every cell would far exceed the one-page bound checked in
    // onlyShownCellsAreConverted.
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO muchas SELECT seq, CONCAT('fila ', seq) FROM seq_1_to_5000")));
}

void TestDataSetModel::modelContractThroughOpenFilterEditClose()
{
    db::Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    db::DataSource ds(&q);
    DataSetModel model;
    // The tester is attached before setDataSource and open, so it sees every reset and row change
    // from the steps below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&ds);
    model.setEditable(true);

    DB_CHECK(q.open());
    // articulos has eight rows and nine columns; the filter below keeps ids 1, 3, 5 and 7.
    QCOMPARE(model.rowCount(), 8);
    QCOMPARE(model.columnCount(), 9);
    DB_CHECK(q.setFilter(QStringLiteral("(precio > 10)")));
    DB_CHECK(q.setFiltered(true));
    QCOMPARE(gridtest::idsVisibles(&model), QList<int>({1, 3, 5, 7}));
    // An insert adds a pending row the model counts (4 to 5), and cancel takes it away again.
    DB_CHECK(q.insert());
    QCOMPARE(model.rowCount(), 5);
    DB_CHECK(q.cancel());
    QCOMPARE(model.rowCount(), 4);
    DB_CHECK(q.setFiltered(false));
    // recNo is 1-based, so record 3 is model row 2; its vertical header carries the current-record
    // mark, which edit() turns to "I".
    DB_CHECK(q.setRecNo(3));
    QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    DB_CHECK(q.edit());
    QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("I"));
    DB_CHECK(q.cancel());
    // Rows change while controls are disabled: the model keeps its counts until enabled.
    q.disableControls();
    DB_CHECK(q.setFiltered(true));
    QCOMPARE(model.rowCount(), 8);
    q.enableControls();
    QCOMPARE(model.rowCount(), 4);
    // Closing drops both the row and the column counts to zero.
    q.close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

void TestDataSetModel::roles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("className");

    // Rows are 0-based model rows in id order: row 6 holds a NULL cantidad and an empty, non-NULL
    // nota, and row 1 holds a NULL nota.
    QTest::newRow("texto") << 0 << "nombre" << "Libro de cocina" << false << "TWideStringField";
    QTest::newRow("unicode") << 3 << "nombre" << QString::fromUtf8("Mouse óptico") << false << "TWideStringField";
    QTest::newRow("decimal") << 0 << "precio" << "12.50" << false << "TBCDField";
    QTest::newRow("entero NULL") << 6 << "cantidad" << "(NULL)" << true << "TIntegerField";
    QTest::newRow("texto vacío") << 6 << "nota" << "" << false << "TMemoField";
    QTest::newRow("memo NULL") << 1 << "nota" << "(NULL)" << true << "TMemoField";
    QTest::newRow("fecha") << 0 << "alta" << "2024-02-01" << false << "TDateField";
    QTest::newRow("hora") << 0 << "hora" << "09:30:00" << false << "TTimeField";
    QTest::newRow("fecha y hora") << 0 << "momento" << "2024-02-01 10:00:00" << false << "TDateTimeField";
    QTest::newRow("booleano") << 0 << "activo" << "1" << false << "TBooleanField";
}

void TestDataSetModel::roles()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, display);
    QFETCH(bool, isNull);
    QFETCH(QString, className);

    db::Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    db::DataSource ds(&q);
    DataSetModel model;
    model.setDataSource(&ds);
    DB_CHECK(q.open());
    // The column is found from the field's index, so model columns follow the query's field order.
    const int c = q.fieldByName(column).index();
    const QModelIndex index = model.index(row, c);
    QCOMPARE(index.data().toString(), display);
    QCOMPARE(index.data(DataSetModel::NullRole).toBool(), isNull);
    QCOMPARE(index.data(DataSetModel::FieldClassRole).toString(), className);
    // Raw bytes are a null QByteArray only for NULL; the empty nota at row 6 gives empty but
    // non-null bytes.
    QCOMPARE(index.data(DataSetModel::RawBytesRole).toByteArray().isNull(), isNull);
    QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), column);
}

void TestDataSetModel::editingGoesThroughTheDataSet()
{
    db::Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    db::DataSource ds(&q);
    DataSetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDataSource(&ds);
    DB_CHECK(q.open());
    // Model row 1 is id 2, which is record number 2.
    const QModelIndex cantidad = model.index(1, q.fieldByName(QStringLiteral("cantidad")).index());
    QVERIFY(!(model.flags(cantidad) & Qt::ItemIsEditable));
    // Until setEditable is called, the cell is neither flagged editable nor written.
    QVERIFY(!model.setData(cantidad, QStringLiteral("11")));

    model.setEditable(true);
    QVERIFY(model.flags(cantidad) & Qt::ItemIsEditable);
    // setData moves the dataset to the cell's record and into Edit, and the new value shows before
    // any post.
    QVERIFY(model.setData(cantidad, QStringLiteral("11")));
    QCOMPARE(q.state(), db::DataSetState::Edit);
    QCOMPARE(q.recNo(), 2);
    QCOMPARE(cantidad.data().toString(), QStringLiteral("11"));
    // An emptied number is NULL, not an empty text.
    QVERIFY(model.setData(cantidad, QString()));
    QVERIFY(cantidad.data(DataSetModel::NullRole).toBool());
    QVERIFY(model.setData(cantidad, QStringLiteral("12")));
    // Only post stores the value; a separate query then reads back the stored 12.
    DB_CHECK(q.post());

    db::Query check(&m_db.connection());
    check.setSql(QStringLiteral("SELECT cantidad FROM articulos WHERE id = 2"));
    DB_CHECK(check.open());
    QCOMPARE(check.field(0).asInteger(), 12);
    // Sets the row back to 10 so that tests run after this one see that value, not 12.
    DB_CHECK(m_db.exec(QStringLiteral("UPDATE articulos SET cantidad = 10 WHERE id = 2")));
}

void TestDataSetModel::nullIsNotAnEmptyText_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("greyed");

    // A text reading (NULL) displays like NULL, but it is neither NullRole nor greyed; zero is a
    // value, not NULL.
    QTest::newRow("NULL") << "NULL" << "(NULL)" << true << true;
    QTest::newRow("empty text") << "''" << "" << false << false;
    QTest::newRow("a text reading (NULL)") << "'(NULL)'" << "(NULL)" << false << false;
    QTest::newRow("NULL number") << "CAST(NULL AS SIGNED)" << "(NULL)" << true << true;
    QTest::newRow("zero") << "0" << "0" << false << false;
}

// The grid shows NULL as a grey marker, an empty text as nothing; editing NULL starts from
// an empty input, and NullRole tells NULL from a text that reads like the marker.
void TestDataSetModel::nullIsNotAnEmptyText()
{
    QFETCH(QString, expression);
    QFETCH(QString, display);
    QFETCH(bool, isNull);
    QFETCH(bool, greyed);

    db::Query q(&m_db.connection());
    // A one-row, one-column result named v, so the cell under test is index (0, 0).
    q.setSql(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS v"));
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    DB_CHECK(q.open());
    const QModelIndex index = g.model()->index(0, 0);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), display);
    QCOMPARE(index.data(DataSetModel::NullRole).toBool(), isNull);
    // EditRole is empty for NULL, so an editor opens blank instead of holding the marker text.
    QCOMPARE(index.data(Qt::EditRole).toString(), isNull ? QString() : display);
    QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>() == DataSetModel::nullColor(), greyed);
}

void TestDataSetModel::onlyShownCellsAreConverted()
{
    db::Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM muchas ORDER BY id"));
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    g.resize(500, 300);
    g.show();
    // The window must be exposed and the viewport repainted after open, so the conversion count
    // covers a real paint.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    DB_CHECK(q.open());
    QCoreApplication::processEvents();
    g.viewport()->repaint();

    // Rows that fit the viewport plus two for partly shown rows. For example, a 270-pixel viewport
    // with 30-pixel rows gives 9 + 2 = 11 rows, a page of 22 cells and a bound of 66 conversions,
    // against 10000 cells in the table.
    const int visibleRows = g.viewport()->height() / g.verticalHeader()->defaultSectionSize() + 2;
    const quint64 page = quint64(visibleRows) * 2;   // two columns
    QVERIFY2(g.dataSetModel()->conversions() <= page * 3,
             qPrintable(QStringLiteral("%1 conversiones").arg(g.dataSetModel()->conversions())));

    // The counter is reset so the second bound measures only the paint after the jump to the end.
    g.dataSetModel()->resetConversions();
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    g.viewport()->repaint();
    QVERIFY(g.dataSetModel()->conversions() > 0);
    QVERIFY2(g.dataSetModel()->conversions() <= page * 3,
             qPrintable(QStringLiteral("%1 conversiones").arg(g.dataSetModel()->conversions())));
    // An id above 4900 in the bottom visible cell shows that the paint really came from the end of
    // the 5000 rows.
    QCOMPARE(g.indexAt(QPoint(5, g.viewport()->height() - 5)).data().toInt() > 4900, true);
}

QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
