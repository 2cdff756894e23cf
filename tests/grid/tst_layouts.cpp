/*
 * Checks that a tDBGrid7's column layout, colour scheme, type-ahead option and default column are
 * written to files under GridLayoutStore::fCarpeta() when the grid is destroyed, and are read back
 * by the next grid that uses the same unique file name. Fixture wires a query, a data source and a
 * grid in the order a window does, then calls Loaded and opens the query. initTestCase points
 * XDG_DATA_HOME at a temporary folder so the files land there, and init wipes that folder so no
 * test sees another's files. The end of a block is what writes the files, and a later Fixture is
 * what reads them.
 */
#include "GridTestTable.h"

#include "grid/DataSetModel.h"
#include "grid/GridLayoutCodec.h"
#include "grid/GridLayoutStore.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

using grid::GridLayoutColumn;
using grid::GridLayoutStore;
using grid::TcustomDBGrid7;
using grid::tDBGrid7;

class TestLayouts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void roundTrip_data();
    void roundTrip();
    void onlyDefaultColumnWithoutAutomaticLoad();
    void repeatedNamesRoundTrip_data();
    void repeatedNamesRoundTrip();
    void optionsFile_data();
    void optionsFile();
    void badColumnsFileIgnoredAndRewritten_data();
    void badColumnsFileIgnoredAndRewritten();
    void lastClosedWins_data();
    void lastClosedWins();
    void deletedFolderLosesOnlyLayouts();
    void datasetGoneBeforeGrid();

private:
    // A grid named `name` over the test table, as a window sets it up.
    struct Fixture {
        // automatic sets GuardaColumnasAutomatico. openBeforeLoad chooses whether the query opens
        // before or after Loaded, so both orders of columns arriving and layout loading are
        // covered. sql defaults to the whole articulos table.
        Fixture(db::Connection &cx, const QString &name, bool automatic, bool openBeforeLoad = false,
                const QString &sql = QStringLiteral("SELECT * FROM articulos ORDER BY id"));
        // Members are destroyed in reverse order, so the grid goes first while its data source and
        // query still exist; datasetGoneBeforeGrid builds the opposite order by hand.
        db::Query q;
        db::DataSource ds;
        std::unique_ptr<tDBGrid7> g;
    };

    // Full file name: the store's folder, a slash, Nombre, then one of the store's suffixes.
    static QString path(const QString &suffix) { return GridLayoutStore::fCarpeta() + u'/' + Nombre + suffix; }
    static QByteArray readFile(const QString &file);
    static void writeFile(const QString &file, const QByteArray &bytes);
    // The logical index is the model column, found by looking up the field's name; an absent field
    // gives -1.
    static int logicalOf(const TcustomDBGrid7 &g, const QString &field);

    // One fixed name shared by every grid here, so a later grid reads what an earlier one wrote.
    static inline const QString Nombre = QStringLiteral("grid_0F3D1E5A-1111-4222-8333-944455556666");
    QTemporaryDir m_home;
    // Scratch database of the run, where initTestCase builds the articulos table.
    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_layouts")};
};

TestLayouts::Fixture::Fixture(db::Connection &cx, const QString &name, bool automatic, bool openBeforeLoad,
                              const QString &sql)
    : q(&cx), ds(&q), g(std::make_unique<tDBGrid7>())
{
    q.setSql(sql);
    g->setNombreUnicoArchivo(name);
    g->setGuardaColumnasAutomatico(automatic);
    // The default column is read when the filter boxes are made, so they must be shown for it to
    // come back.
    g->setShowFilter(true);
    g->setDataSource(&ds);
    g->resize(900, 320);
    g->show();
    if (openBeforeLoad)
        q.open();
    g->Loaded();
    if (!openBeforeLoad)
        q.open();
    // Lets queued work finish before the test inspects the grid.
    QCoreApplication::processEvents();
}

QByteArray TestLayouts::readFile(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty array, so it compares equal to an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestLayouts::writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    // A failing QVERIFY returns only from this helper; the calling test still records the failure.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int TestLayouts::logicalOf(const TcustomDBGrid7 &g, const QString &field)
{
    return int(g.dataSetModel()->columnNames().indexOf(field));
}

void TestLayouts::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Layout files go to a folder of this run, not to the user's own.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    // Confirms the redirect took effect before any test writes a file.
    QVERIFY(GridLayoutStore::fCarpeta().startsWith(m_home.path()));
    QVERIFY(GridLayoutStore::fCarpeta().endsWith(QStringLiteral("/vey/ConfigGRID")));
    DB_CHECK(gridtest::crearArticulos(m_db));
    // Any database error reported fails the current test instead of being shown.
    db::setErrorDisplay([](const db::DbError &e) { QFAIL(qPrintable(e.message())); });
}

void TestLayouts::init()
{
    // Every test starts with no layout files at all.
    QDir(GridLayoutStore::fCarpeta()).removeRecursively();
}

void TestLayouts::roundTrip_data()
{
    QTest::addColumn<bool>("openBeforeLoad");
    QTest::newRow("abierto después de cargar") << false;
    QTest::newRow("abierto antes de cargar") << true;
}

// Every attribute of a column, the colour scheme's digit, the type-ahead mode and the
// default column survive the grid's destruction and come back in the next one.
void TestLayouts::roundTrip()
{
    QFETCH(bool, openBeforeLoad);

    QList<GridLayoutColumn> saved;
    {
        // The writing grid does not load automatically, yet it still saves on destruction, as the
        // file checks after the block prove.
        Fixture a(m_db.connection(), Nombre, false);
        QHeaderView *h = a.g->horizontalHeader();
        h->moveSection(h->visualIndex(logicalOf(*a.g, QStringLiteral("precio"))), 0);
        h->resizeSection(logicalOf(*a.g, QStringLiteral("nombre")), 222);
        h->resizeSection(logicalOf(*a.g, QStringLiteral("nota")), 77);
        // nota is resized before it is hidden, so a width is recorded for a hidden column.
        h->hideSection(logicalOf(*a.g, QStringLiteral("nota")));
        GridLayoutColumn look;
        look.fieldName = QStringLiteral("cantidad");
        look.title = QStringLiteral("Cant. ñ");
        look.color = QColor(0x12, 0x34, 0x56);
        look.fontColor = QColor(0xAB, 0xCD, 0xEF);
        look.font = QFont(QStringLiteral("Sans"), 13, QFont::Bold).toString();
        look.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
        look.readOnly = true;
        // The look is set through the store; the model checks further down show it reaching the
        // cells.
        a.g->layoutStore()->setColumnLook(look);
        a.g->setUseFLocate(true);
        a.g->setFormato(TcustomDBGrid7::ftGRIS);
        a.g->setColumnaPredeterminada(QStringLiteral("cantidad"));
        saved = a.g->layoutStore()->columns();
        // The store keeps one entry per query column, nine for articulos.
        QCOMPARE(saved.size(), 9);
    }
    // Each option file is one text line ending in CRLF: the colour digit of ftGRIS, SI for
    // UseFLocate on, and the default column's name.
    QCOMPARE(readFile(path(GridLayoutStore::SufijoColor)), QByteArray("2\r\n"));
    QCOMPARE(readFile(path(GridLayoutStore::SufijoOtros)), QByteArray("SI\r\n"));
    QCOMPARE(readFile(path(GridLayoutStore::SufijoColPred)), QByteArray("cantidad\r\n"));

    // Only this reading grid loads automatically, and only here does the opening order matter.
    Fixture b(m_db.connection(), Nombre, true, openBeforeLoad);
    QCOMPARE(b.g->layoutStore()->columns(), saved);
    const QHeaderView *h = b.g->horizontalHeader();
    QCOMPARE(h->logicalIndex(0), logicalOf(*b.g, QStringLiteral("precio")));
    QCOMPARE(h->sectionSize(logicalOf(*b.g, QStringLiteral("nombre"))), 222);
    QVERIFY(h->isSectionHidden(logicalOf(*b.g, QStringLiteral("nota"))));
    const int c = logicalOf(*b.g, QStringLiteral("cantidad"));
    const QModelIndex cell = b.g->model()->index(0, c);
    QCOMPARE(b.g->model()->headerData(c, Qt::Horizontal).toString(), QStringLiteral("Cant. ñ"));
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(0xAB, 0xCD, 0xEF));
    QCOMPARE(cell.data(Qt::FontRole).value<QFont>().pointSize(), 13);
    QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    // readOnly affects only its own column: precio, checked next, stays editable.
    QVERIFY(!(b.g->model()->flags(cell) & Qt::ItemIsEditable));
    QVERIFY(b.g->model()->flags(b.g->model()->index(0, logicalOf(*b.g, QStringLiteral("precio"))))
            & Qt::ItemIsEditable);
    QVERIFY(b.g->UseFLocate());
    // The default column is read when the filter boxes are made.
    QTRY_COMPARE(b.g->ColumnaPredeterminada(), QStringLiteral("cantidad"));
}

// Without GuardaColumnasAutomatico only the default column is read back.
void TestLayouts::onlyDefaultColumnWithoutAutomaticLoad()
{
    {
        Fixture a(m_db.connection(), Nombre, false);
        QHeaderView *h = a.g->horizontalHeader();
        // These are changes that automatic loading would restore; here they must not come back.
        h->moveSection(h->visualIndex(logicalOf(*a.g, QStringLiteral("precio"))), 0);
        a.g->setUseFLocate(true);
    }
    // Writes the default-column file by hand, replacing whatever the first grid saved.
    writeFile(path(GridLayoutStore::SufijoColPred), "precio\r\n");
    Fixture b(m_db.connection(), Nombre, false);
    // Visual position 0 still holds logical column 0, so the saved order was not applied.
    QCOMPARE(b.g->horizontalHeader()->logicalIndex(0), 0);
    QVERIFY(!b.g->UseFLocate());
    QTRY_COMPARE(b.g->ColumnaPredeterminada(), QStringLiteral("precio"));
}

void TestLayouts::repeatedNamesRoundTrip_data()
{
    QTest::addColumn<QString>("sql");
    // Two names that differ only in case, one name twice, and an empty name.
    QTest::newRow("nombres que difieren en mayúsculas")
        << "SELECT a.id, b.ID, a.nombre FROM articulos a JOIN articulos b ON b.id = a.id ORDER BY a.id";
    QTest::newRow("nombre repetido") << "SELECT id, id, nombre FROM articulos ORDER BY id";
    QTest::newRow("columna sin nombre") << "SELECT id, '', nombre FROM articulos ORDER BY id";
}

// Columns of one name, or of names that differ only in case, each keep their own width and
// place, and the layout is read back instead of thrown away.
void TestLayouts::repeatedNamesRoundTrip()
{
    QFETCH(QString, sql);
    QList<GridLayoutColumn> saved;
    {
        Fixture a(m_db.connection(), Nombre, true, false, sql);
        QHeaderView *h = a.g->horizontalHeader();
        // Each SQL yields three columns, so the indexes below are the same in every row.
        QCOMPARE(h->count(), 3);
        // Sections are addressed by index because their names cannot tell them apart.
        h->resizeSection(0, 111);
        h->resizeSection(1, 155);
        h->moveSection(h->visualIndex(1), 0);
        saved = a.g->layoutStore()->columns();
    }
    // The columns file is written even though the names repeat.
    QVERIFY(QFile::exists(path(GridLayoutStore::SufijoColumnas)));
    Fixture b(m_db.connection(), Nombre, true, false, sql);
    QCOMPARE(b.g->layoutStore()->columns(), saved);
    const QHeaderView *h = b.g->horizontalHeader();
    QCOMPARE(h->logicalIndex(0), 1);
    QCOMPARE(h->sectionSize(0), 111);
    QCOMPARE(h->sectionSize(1), 155);
}

void TestLayouts::optionsFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");

    // before is UseFLocate set ahead of Loaded, and after is what it must be once the file is
    // read. SI without a line end still counts, and an empty file leaves the value as it was.
    QTest::newRow("SI") << QByteArray("SI\r\n") << false << true;
    QTest::newRow("NO") << QByteArray("NO\r\n") << true << false;
    QTest::newRow("sin fin de línea") << QByteArray("SI") << false << true;
    QTest::newRow("minúsculas no cuentan") << QByteArray("si\r\n") << false << false;
    QTest::newRow("vacío") << QByteArray() << true << true;
}

void TestLayouts::optionsFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, before);
    QFETCH(bool, after);

    writeFile(path(GridLayoutStore::SufijoOtros), contents);
    // No Fixture: the grid is never shown and no query is opened, so only the options file affects
    // UseFLocate.
    db::Query q(&m_db.connection());
    db::DataSource ds(&q);
    tDBGrid7 g;
    g.setNombreUnicoArchivo(Nombre);
    g.setGuardaColumnasAutomatico(true);
    g.setUseFLocate(before);
    g.Loaded();
    QCOMPARE(g.UseFLocate(), after);
}

void TestLayouts::badColumnsFileIgnoredAndRewritten_data()
{
    QTest::addColumn<QByteArray>("contents");

    // The bad files are built by editing the encoder's own output. The edits target nombre, the
    // second column, whose width and colour are left unset, so precio stays a good first column
    // with width 300.
    GridLayoutColumn precio;
    precio.fieldName = QStringLiteral("precio");
    precio.width = 300;
    GridLayoutColumn nombre;
    nombre.fieldName = QStringLiteral("nombre");
    const QByteArray good = grid::GridLayoutCodec::encode({precio});
    QByteArray negative = grid::GridLayoutCodec::encode({precio, nombre});
    negative.replace("\"width\": 64", "\"width\": -5");
    QByteArray badColor = grid::GridLayoutCodec::encode({precio, nombre});
    badColor.replace("\"color\": \"\"", "\"color\": \"rojizo\"");
    QByteArray future = good;
    future.replace("\"version\": 1", "\"version\": 2");

    QTest::newRow("truncado") << good.left(good.size() / 2);
    // The explicit length keeps the leading zero byte from ending the array.
    QTest::newRow("binario") << QByteArray("\x00\xFF\x10TPF0\x0BTDBGridColumns", 20);
    QTest::newRow("JSON ajeno") << QByteArray("{\"sessions\": [1, 2, 3]}");
    QTest::newRow("versión futura") << future;
    QByteArray hugeWidth = grid::GridLayoutCodec::encode({precio, nombre});
    hugeWidth.replace("\"width\": 64", "\"width\": 1e300");
    QByteArray deepColor = grid::GridLayoutCodec::encode({precio, nombre});
    deepColor.replace("\"color\": \"\"", "\"color\": \"#fff000fff\"");
    QTest::newRow("ancho enorme") << hugeWidth;
    QTest::newRow("color de más de ocho bits") << deepColor;
    QTest::newRow("ancho negativo tras una columna buena") << negative;
    QTest::newRow("color ilegible tras una columna buena") << badColor;
    QTest::newRow("vacío") << QByteArray();
}

// A file this version cannot read changes nothing (not even its good first column),
// goes away, and the grid's destruction writes a good one.
void TestLayouts::badColumnsFileIgnoredAndRewritten()
{
    QFETCH(QByteArray, contents);

    writeFile(path(GridLayoutStore::SufijoColumnas), contents);
    {
        // A bad file must leave the identity column order, keep precio from getting 300, add no
        // looks, and be removed during loading.
        Fixture f(m_db.connection(), Nombre, true);
        const QHeaderView *h = f.g->horizontalHeader();
        for (int i = 0; i < h->count(); ++i)
            QCOMPARE(h->logicalIndex(i), i);
        QVERIFY(h->sectionSize(logicalOf(*f.g, QStringLiteral("precio"))) != 300);
        QVERIFY(f.g->layoutStore()->looks().isEmpty());
        QVERIFY(!QFile::exists(path(GridLayoutStore::SufijoColumnas)));
    }
    QList<GridLayoutColumn> read;
    QString reason;
    // After destruction, the file is readable again and holds all nine columns, starting at id.
    QVERIFY2(grid::GridLayoutCodec::decode(readFile(path(GridLayoutStore::SufijoColumnas)), read, &reason),
             qPrintable(reason));
    QCOMPARE(read.size(), 9);
    QCOMPARE(read.first().fieldName, QStringLiteral("id"));
}

void TestLayouts::lastClosedWins_data()
{
    QTest::addColumn<bool>("firstClosesLast");
    QTest::newRow("el primero se cierra último") << true;
    QTest::newRow("el segundo se cierra último") << false;
}

// Two windows of one class share the grid's files.
void TestLayouts::lastClosedWins()
{
    QFETCH(bool, firstClosesLast);

    // Both grids share Nombre and both load automatically, like two windows of one class.
    auto first = std::make_unique<Fixture>(m_db.connection(), Nombre, true);
    auto second = std::make_unique<Fixture>(m_db.connection(), Nombre, true);
    first->g->horizontalHeader()->resizeSection(1, 111);
    second->g->horizontalHeader()->resizeSection(1, 222);
    // One grid is closed here. Resetting an already empty pointer does nothing, so the next two
    // lines close whichever grid remains.
    if (firstClosesLast)
        second.reset();
    else
        first.reset();
    first.reset();
    second.reset();

    Fixture next(m_db.connection(), Nombre, true);
    // The grid destroyed last writes last, and its width is the one that comes back.
    QCOMPARE(next.g->horizontalHeader()->sectionSize(1), firstClosesLast ? 111 : 222);
}

void TestLayouts::deletedFolderLosesOnlyLayouts()
{
    {
        Fixture f(m_db.connection(), Nombre, true);
        f.g->horizontalHeader()->resizeSection(1, 123);
    }
    // Removes the whole layout folder between two grids.
    QVERIFY(QDir(GridLayoutStore::fCarpeta()).removeRecursively());
    {
        Fixture f(m_db.connection(), Nombre, true);
        // With nothing to load, section 1 keeps the width the grid gives it, and the eight rows of
        // articulos still load.
        QVERIFY(f.g->horizontalHeader()->sectionSize(1) != 123);
        QCOMPARE(f.q.recordCount(), 8);
        f.g->horizontalHeader()->resizeSection(1, 124);
    }
    // Destruction recreates the folder with the columns, colour and options files.
    for (const QString &suffix : {GridLayoutStore::SufijoColumnas, GridLayoutStore::SufijoColor, GridLayoutStore::SufijoOtros})
        QVERIFY(QFile::exists(path(suffix)));
    Fixture f(m_db.connection(), Nombre, true);
    QCOMPARE(f.g->horizontalHeader()->sectionSize(1), 124);
}

// A window's query dies before its child grid: the grid still writes the columns it
// showed last, not an empty list.
void TestLayouts::datasetGoneBeforeGrid()
{
    {
        // Query and data source are held in unique_ptrs so they can be destroyed before the grid.
        auto q = std::make_unique<db::Query>(&m_db.connection());
        auto ds = std::make_unique<db::DataSource>(q.get());
        tDBGrid7 g;
        g.setNombreUnicoArchivo(Nombre);
        g.setDataSource(ds.get());
        // Loaded runs before the SQL is set, so the columns only appear when the query opens.
        g.Loaded();
        q->setSql(QStringLiteral("SELECT * FROM articulos"));
        DB_CHECK(q->open());
        g.horizontalHeader()->resizeSection(2, 155);
        // Data source first, then the query, both while the grid still lives.
        ds.reset();
        q.reset();
        // The grid now shows no columns, yet the file read below still lists the nine it showed
        // last, with 155 at index 2.
        QCOMPARE(g.ColumnCount(), 0);
    }
    QList<GridLayoutColumn> read;
    QVERIFY(grid::GridLayoutCodec::decode(readFile(path(GridLayoutStore::SufijoColumnas)), read));
    QCOMPARE(read.size(), 9);
    QCOMPARE(read[2].width, 155);
}

QTEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
