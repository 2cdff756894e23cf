/*
 * Tests the grid's clipboard generators: tab-separated text for a spreadsheet, one column as a
 * comma list, and UPDATE and INSERT statements. Each one is built from a Query and a column list,
 * taken either from fColumnasDeQuery or from a tDBGrid7. A three-row table with a quote, a row of
 * NULLs and a blob backs every test. init reopens the query on record 2 and puts a marker text on
 * the clipboard, so a test can tell whether a generator wrote to it and where it left the cursor.
 * Respuestas answers the table and key prompts; cleanup checks that the wait frame, the cursor and
 * the query's controls are restored.
 */
#include "TestServer.h"

#include "db/Query.h"
#include "dialogs/FrmWait.h"
#include "db/DataSource.h"
#include "grid/Generadores.h"
#include "grid/tDBGrid7.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Every generated row ends in CR LF, including the last, so splitting gives a trailing empty
// entry.
const QString Crlf = QStringLiteral("\r\n");
// Placed on the clipboard by init; if it is still there, the generator wrote nothing.
const QString Anterior = QStringLiteral("antes");

// Answers the program's text prompts in turn while it lives: a text is typed and accepted,
// no text cancels. Remembers what each prompt asked.
class Respuestas {
public:
    // The timer starts in the constructor, so the object must exist before the call that opens a
    // prompt. It fires every 5 ms inside the prompt's own event loop.
    explicit Respuestas(QList<std::optional<QString>> respuestas) : m_respuestas(std::move(respuestas))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { pResponder(); });
        m_timer.start();
    }
    QStringList preguntas;   // caption + " / " + prompt of every prompt shown
    QStringList propuestas;  // the text each prompt offered

private:
    void pResponder()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog already handled is skipped, so one prompt gets one answer even though the timer
        // fires again before the dialog closes.
        if (!modal || !modal->isVisible() || modal == m_ultimo)
            return;
        m_ultimo = modal;
        auto *prompt = modal->findChild<QLabel *>(QStringLiteral("prompt"));
        preguntas << modal->windowTitle() + QStringLiteral(" / ") + (prompt ? prompt->text() : QString());
        // Once the list runs out, any further prompt is cancelled.
        const std::optional<QString> respuesta =
            m_respuestas.isEmpty() ? std::nullopt : m_respuestas.takeFirst();
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("edit"));
        propuestas << (edit ? edit->text() : QString());
        // Return accepts the typed text. Escape goes to the focused widget, or to the dialog
        // itself if none has focus, and cancels the prompt.
        if (respuesta && edit) {
            edit->setText(*respuesta);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
        }
    }

    QList<std::optional<QString>> m_respuestas;
    QTimer m_timer;
    QPointer<QWidget> m_ultimo;   // a later prompt may reuse the address of a gone one
};

// Expected entries in preguntas: the dialog caption, " / ", then the prompt text.
const QString PreguntaTabla = QStringLiteral("Copiar al portapapeles / Ingrese el nombre de la tabla");
const QString PreguntaClave = QStringLiteral("Copiar al portapapeles / Ingrese el campo clave");

} // namespace

class TestClipboardGenerators : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void paraExcel();
    void paraExcelCeldasEspeciales();
    void columnaDecimal();
    void columnaComoLista_data();
    void columnaComoLista();
    void updates();
    void updatesCancelled_data();
    void updatesCancelled();
    void updatesUnknownKey();
    void inserts();
    void insertsWithoutEligibleColumns();
    void insertsNeedARecord();
    void onTheGrid();

private:
    QString portapapeles() const { return QGuiApplication::clipboard()->text(); }
    // Whatever happened, the frame of the generator is gone again.
    void verificarMarcoCerrado();

    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_clipgen")};
    std::unique_ptr<db::Query> m_q;
};

void TestClipboardGenerators::initTestCase()
{
    // The Spanish locale writes decimals with a comma; the expected outputs use a point, so
    // numbers must not follow the locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    DB_CHECK(m_schema.exec(QStringLiteral(
        "CREATE TABLE g (id INT PRIMARY KEY, nombre VARCHAR(40), precio DOUBLE, datos BLOB)")));
    // Row 1 has a single quote, row 2 is NULL except its id, and row 3 has double quotes; these
    // cover each quoting rule.
    DB_CHECK(m_schema.exec(QStringLiteral(
        "INSERT INTO g VALUES (1, 'O''Neil', 12.5, 'x'), (2, NULL, NULL, NULL), "
        "(3, 'Ana \"la\" grande', 7, NULL)")));
}

void TestClipboardGenerators::init()
{
    m_q = std::make_unique<db::Query>(&m_schema.connection());
    // doble is computed and not a column of g; the INSERT tests rely on it being left out.
    m_q->setSql(QStringLiteral("SELECT g.*, id * 2 AS doble FROM g ORDER BY id"));
    DB_CHECK(m_q->open());
    // Starting on record 2 shows where each generator leaves the cursor: the Excel, list and
    // UPDATE outputs end on record 1, while INSERTs return to record 2.
    m_q->setRecNo(2);
    QGuiApplication::clipboard()->setText(Anterior);
}

void TestClipboardGenerators::cleanup()
{
    verificarMarcoCerrado();
}

void TestClipboardGenerators::verificarMarcoCerrado()
{
    // Whatever a generator did, the query's controls are enabled again, no override cursor
    // remains, and no wait form is visible.
    QVERIFY(!m_q->controlsDisabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (QWidget *w : ventanas)
        QVERIFY2(!qobject_cast<dialogs::tFrmWait *>(w) || !w->isVisible(), "wait form left open");
}

void TestClipboardGenerators::paraExcel()
{
    sqlgen::ColumnasGrid columnas = sqlgen::fColumnasDeQuery(*m_q);
    // Hides id and datos. Each line still begins with an empty field before the first visible
    // column.
    columnas[0].visible = false;
    columnas[3].visible = false;
    DB_CHECK(grid::pCopiarParaExcel(*m_q, columnas));
    // A cell with a double quote is wrapped in quotes with its quotes doubled, a NULL gives an
    // empty field, and 12.5 keeps its point.
    QCOMPARE(portapapeles(), QStringLiteral("\tNOMBRE\tPRECIO\tDOBLE\r\n"
                                            "\tO'Neil\t12.5\t2\r\n"
                                            "\t\t\t4\r\n"
                                            "\t\"Ana \"\"la\"\" grande\"\t7\t6\r\n"));
    QCOMPARE(m_q->recNo(), 1);
}

// Tabs, line breaks and quotes inside a cell keep the row one row for a spreadsheet.
void TestClipboardGenerators::paraExcelCeldasEspeciales()
{
    // Headers come out upper-cased. Any cell or header holding a tab, a line break, a CR or a
    // quote is wrapped in quotes; "llano" is not.
    m_q->setSql(QStringLiteral("SELECT 'a\\tb' AS `t\tab`, 'l1\\nl2' AS y, 'r\\r' AS z, 'x\"y' AS q, 'llano' AS w"));
    DB_CHECK(m_q->open());
    DB_CHECK(grid::pCopiarParaExcel(*m_q, sqlgen::fColumnasDeQuery(*m_q)));
    QCOMPARE(portapapeles(), QStringLiteral("\"T\tAB\"\tY\tZ\tQ\tW\r\n"
                                            "\"a\tb\"\t\"l1\nl2\"\t\"r\r\"\t\"x\"\"y\"\tllano\r\n"));
}

// A DECIMAL column gives its values, with a point whatever the locale.
void TestClipboardGenerators::columnaDecimal()
{
    m_q->setSql(QStringLiteral("SELECT CAST(precio AS DECIMAL(8,2)) AS importe FROM g ORDER BY id"));
    DB_CHECK(m_q->open());
    DB_CHECK(grid::pCopiarColumnaComoLista(*m_q, sqlgen::fColumnasDeQuery(*m_q), QStringLiteral("importe")));
    // DECIMAL keeps its scale (12.50, 7.00) and NULL is written out. Each value is followed by ",
    // ", and the list ends with CR LF.
    QCOMPARE(portapapeles(), QStringLiteral("12.50, NULL, 7.00, \r\n"));
}

void TestClipboardGenerators::columnaComoLista_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("numbers") << "Precio" << "12.5, NULL, 7, \r\n";
    // Precio finds precio, so names match regardless of case. An unknown name gives an empty entry
    // for each of the three rows.
    QTest::newRow("unmatched name") << "no_existe" << ", , , \r\n";
}

void TestClipboardGenerators::columnaComoLista()
{
    QFETCH(QString, campo);
    QFETCH(QString, esperado);
    DB_CHECK(grid::pCopiarColumnaComoLista(*m_q, sqlgen::fColumnasDeQuery(*m_q), campo));
    QCOMPARE(portapapeles(), esperado);
    QCOMPARE(m_q->recNo(), 1);
}

void TestClipboardGenerators::updates()
{
    sqlgen::ColumnasGrid columnas = sqlgen::fColumnasDeQuery(*m_q);
    // Only the first three columns are kept, so the SET lists id, nombre and precio.
    columnas.resize(3);   // id, nombre, precio
    // Answers are used in order: first the table name, then the key field.
    Respuestas respuestas({QStringLiteral("mis clientes"), QStringLiteral("id")});
    DB_CHECK(grid::pCopiarUpdates(*m_q, columnas));
    QCOMPARE(respuestas.preguntas, QStringList({PreguntaTabla, PreguntaClave}));
    // The table offered is the result's own.
    QCOMPARE(respuestas.propuestas.first(), QStringLiteral("g"));
    // Names quoted where they need it, texts single-quoted, the key by its own type.
    QCOMPARE(portapapeles().split(Crlf),
             QStringList({"UPDATE `mis clientes` SET id = 1, nombre = 'O''Neil', precio = 12.5 WHERE id= 1; ",
                          "UPDATE `mis clientes` SET id = 2, nombre = NULL, precio = NULL WHERE id= 2; ",
                          "UPDATE `mis clientes` SET id = 3, nombre = 'Ana \"la\" grande', precio = 7 "
                          "WHERE id= 3; ",
                          ""}));
    QCOMPARE(m_q->recNo(), 1);
}

void TestClipboardGenerators::updatesCancelled_data()
{
    QTest::addColumn<int>("respondidas");
    QTest::newRow("table cancelled") << 0;
    QTest::newRow("key cancelled") << 1;
}

void TestClipboardGenerators::updatesCancelled()
{
    QFETCH(int, respondidas);
    QList<std::optional<QString>> lista;
    for (int i = 0; i < respondidas; ++i)
        lista << QStringLiteral("t");
    Respuestas respuestas(lista);
    // The first unanswered prompt is cancelled, and no prompt follows it. The clipboard keeps the
    // marker and the cursor stays on record 2.
    DB_CHECK(grid::pCopiarUpdates(*m_q, sqlgen::fColumnasDeQuery(*m_q)));
    QCOMPARE(respuestas.preguntas.size(), respondidas + 1);
    QCOMPARE(portapapeles(), Anterior);
    QCOMPARE(m_q->recNo(), 2);
}

void TestClipboardGenerators::updatesUnknownKey()
{
    // codigo is not a column, so the call throws DbError; the marker stays on the clipboard.
    Respuestas respuestas({QStringLiteral("t"), QStringLiteral("codigo")});
    bool raised = false;
    try {
        grid::pCopiarUpdates(*m_q, sqlgen::fColumnasDeQuery(*m_q));
    } catch (const db::DbError &) {
        raised = true;
    }
    QVERIFY(raised);
    QCOMPARE(portapapeles(), Anterior);
}

void TestClipboardGenerators::inserts()
{
    Respuestas respuestas({QStringLiteral("tabla con espacio")});
    // Only the table is asked for. datos, a blob, and doble, a computed column, are left out of
    // the column list.
    DB_CHECK(grid::pCopiarInserts(m_q.get(), sqlgen::fColumnasDeQuery(*m_q)));
    QCOMPARE(respuestas.preguntas, QStringList{PreguntaTabla});
    QCOMPARE(respuestas.propuestas, QStringList{QStringLiteral("g")});
    const QString cabecera = QStringLiteral("INSERT INTO `tabla con espacio`(id, nombre, precio) VALUES ");
    QCOMPARE(portapapeles().split(Crlf),
             QStringList({cabecera + "(1, 'O''Neil', 12.5);",
                          cabecera + "(2, NULL, NULL);",
                          cabecera + "(3, 'Ana \"la\" grande', 7);",
                          ""}));
    // The user stays on the row they were on.
    QCOMPARE(m_q->recNo(), 2);
}

void TestClipboardGenerators::insertsWithoutEligibleColumns()
{
    sqlgen::ColumnasGrid columnas = sqlgen::fColumnasDeQuery(*m_q);
    for (sqlgen::ColumnaGrid &c : columnas)
        c.visible = c.campo >= 3;   // the blob and the computed column
    Respuestas respuestas({QStringLiteral("t")});
    QString mensaje;
    try {
        grid::pCopiarInserts(m_q.get(), columnas);
    } catch (const db::DbError &e) {
        mensaje = e.message();
    }
    QCOMPARE(mensaje, QStringLiteral("No hay columnas elegibles para generar INSERTs."));
    QCOMPARE(portapapeles(), Anterior);
}

void TestClipboardGenerators::insertsNeedARecord()
{
    Respuestas respuestas({QStringLiteral("t")});
    // A null query, an empty result and a closed query each return without a prompt and leave the
    // clipboard unchanged.
    grid::pCopiarInserts(nullptr, {});
    m_q->setSql(QStringLiteral("SELECT * FROM g WHERE id < 0"));
    DB_CHECK(m_q->open());
    DB_CHECK(grid::pCopiarInserts(m_q.get(), sqlgen::fColumnasDeQuery(*m_q)));
    m_q->close();
    DB_CHECK(grid::pCopiarInserts(m_q.get(), {}));
    // A prompt is modal: one asked inside a call is answered and noted before it returns,
    // and none may be left open or queued behind it.
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(respuestas.preguntas.isEmpty());
    QCOMPARE(portapapeles(), Anterior);
}

void TestClipboardGenerators::onTheGrid()
{
    // The grid's columns in the order the user sees them, its first one hidden.
    db::DataSource source(m_q.get());
    grid::tDBGrid7 g;
    g.setDataSource(&source);
    // Loaded is called after setDataSource so the grid builds its columns from the open query.
    g.Loaded();
    // Moving section 2 to 1 puts precio before nombre, and hiding section 0 hides id; the output
    // follows this visual order.
    g.horizontalHeader()->moveSection(2, 1);
    g.horizontalHeader()->hideSection(0);
    grid::pCopiarParaExcel(&g);
    QCOMPARE(portapapeles(), QStringLiteral("\tPRECIO\tNOMBRE\tDATOS\tDOBLE\r\n"
                                            "\t12.5\tO'Neil\tx\t2\r\n"
                                            "\t\t\t\t4\r\n"
                                            "\t7\t\"Ana \"\"la\"\" grande\"\t\t6\r\n"));

    Respuestas respuestas({QStringLiteral("t")});
    // From the grid, the INSERT keeps only the visible columns that can be inserted, in visual
    // order: precio, then nombre.
    grid::pCopiarInserts(&g);
    QCOMPARE(portapapeles().section(Crlf, 0, 0),
             QStringLiteral("INSERT INTO t(precio, nombre) VALUES (12.5, 'O''Neil');"));
}

QTEST_MAIN(TestClipboardGenerators)
#include "tst_clipboardgenerators.moc"
