/*
 * Tests the grid's three export paths: copy to the clipboard, a CSV file and an xlsx workbook.
 * They are started from tDBGrid7's options menu (popUp), or by driving GridExportText,
 * GridExportXlsx and GridExportRunner directly. initTestCase replaces the error display, notice
 * and file-prompt hooks with lambdas that record messages and answer the save prompt from
 * m_siguienteArchivo, so no dialog blocks. The modal delimiter chooser is answered by a polling
 * timer that responderLista arms before the action fires. Output is read back through leerCsv, or
 * through unzip and QXmlStreamReader for sheets and styles, and cleanup fails any test that leaves
 * errors unchecked.
 */
#include "GridTestTable.h"

#include "grid/GridExport.h"
#include "grid/GridExportProgress.h"
#include "grid/GridExportRunner.h"
#include "grid/GridExportSource.h"
#include "grid/GridExportText.h"
#include "grid/GridExportXlsx.h"
#include "grid/GridOptionsMenu.h"
#include "grid/GridPrompts.h"
#include "grid/TFGauge.h"
#include "grid/TListForm1.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

using grid::TcustomDBGrid7;
using grid::tDBGrid7;

namespace {

// Selects which export path exportar drives in each data-driven row.
enum class Exportacion { Copiar, Csv, Excel };

// A CSV text read the RFC 4180 way: quoted fields may hold the delimiter, doubled quotes
// and line breaks; records end with CR LF.
QList<QStringList> leerCsv(const QString &texto, QChar delimitador)
{
    QList<QStringList> filas;
    QStringList fila;
    QString campo;
    bool entreComillas = false;
    // Only records closed by CR LF are returned, so any text after the last CR LF is dropped and
    // empty input gives an empty list; the exports end every record with CR LF.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (entreComillas) {
            // Inside quotes, a doubled quote is one literal quote and a single one closes the
            // quoting; delimiters and line breaks inside are kept as text.
            if (c == u'"' && i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                campo += u'"';
                ++i;
            } else if (c == u'"') {
                entreComillas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            entreComillas = true;
        } else if (c == delimitador) {
            fila << campo;
            campo.clear();
        } else if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') {
            fila << campo;
            filas << fila;
            fila.clear();
            campo.clear();
            ++i;
        } else {
            campo += c;
        }
    }
    return filas;
}

// One parsed cell: the t attribute, the text of its v or t element, the text of its f element, and
// the s style index (0 when missing).
struct Celda {
    QString tipo;      // the t attribute: "inlineStr", or empty for a number
    QString valor;
    QString formula;
    int estilo = 0;
};
using Hoja = QMap<int, QMap<QString, Celda>>;   // row number -> column letters -> cell

// Only the standard output of unzip -p is kept, so a member that does not exist reads as empty
// bytes, which the sheet4 check relies on.
QByteArray delZip(const QString &archivo, const QString &parte)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, parte});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

Hoja leerHoja(const QString &archivo, int numero)
{
    Hoja hoja;
    // Sheets are numbered from 1 as sheet1.xml, sheet2.xml and so on.
    QXmlStreamReader xml(delZip(archivo, QStringLiteral("xl/worksheets/sheet%1.xml").arg(numero)));
    QString ref;
    Celda celda;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            // Each c element starts a fresh Celda from its t and s attributes, so no value or
            // formula carries over from the previous cell.
            celda = {xml.attributes().value(QLatin1String("t")).toString(), {}, {}, xml.attributes().value(QLatin1String("s")).toInt()};
        } else if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t")) {
            // The t element of an inline string and the v element of a number or formula both land
            // in valor.
            celda.valor = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == u"f") {
            celda.formula = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"c") {
            // The reference splits at its first digit: AB12 gives row 12 and columns AB.
            qsizetype digito = 0;
            while (digito < ref.size() && !ref.at(digito).isDigit())
                ++digito;
            hoja[ref.mid(digito).toInt()][ref.left(digito)] = celda;
        }
    }
    return hoja;
}

// Whether the cell style `estilo` has a bold font, from the workbook's styles.
bool estiloNegrita(const QString &archivo, int estilo)
{
    // Font entries are counted in order, and a b inside one marks the latest as bold; cellXfs xf
    // entries map a style index to its fontId.
    QXmlStreamReader xml(delZip(archivo, QStringLiteral("xl/styles.xml")));
    QList<bool> fuentes;
    QList<int> xfs;
    QString seccion;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // cellStyleXfs is tracked as its own section only so that its xf entries are not counted
        // as cell styles.
        if (xml.name() == u"fonts" || xml.name() == u"cellXfs" || xml.name() == u"cellStyleXfs")
            seccion = xml.name().toString();
        else if (seccion == u"fonts" && xml.name() == u"font")
            fuentes << false;
        else if (seccion == u"fonts" && xml.name() == u"b")
            fuentes.last() = true;
        else if (seccion == u"cellXfs" && xml.name() == u"xf")
            xfs << xml.attributes().value(QLatin1String("fontId")).toInt();
    }
    // A style or font index out of range counts as not bold.
    return estilo < xfs.size() && xfs[estilo] < fuentes.size() && fuentes[xfs[estilo]];
}

QStringList filaDeHoja(const QMap<QString, Celda> &fila)
{
    QStringList valores;
    // Values come in the QMap's string order of column letters, which matches sheet order only
    // while columns are single letters.
    for (const Celda &c : fila)
        valores << c.valor;
    return valores;
}

} // namespace

// Registered so that Exportacion can serve as a QTest data column.
Q_DECLARE_METATYPE(Exportacion)

class TestExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void selectionRules_data();
    void selectionRules();
    void hiddenColumnLeftOut_data();
    void hiddenColumnLeftOut();
    void withoutOpenDataset_data();
    void withoutOpenDataset();
    void zeroWidthColumns_data();
    void zeroWidthColumns();
    void cancelledPromptsLeaveControlsEnabled_data();
    void cancelledPromptsLeaveControlsEnabled();
    void copyText();
    void copyTextQuotesWhatSplitsRows();
    void csvRoundTripThroughTheServer_data();
    void csvRoundTripThroughTheServer();
    void xlsxTypedCells();
    void xlsxKeepsEscapeLikeTexts();
    void xlsxSplitsOverTheSheetLimit();
    void passCancelsWithoutFreezing();
    void cancelledCsvLeavesNoFile();

private:
    // q, ds and g are declared in that order, so ds is built on an already constructed q, and g is
    // destroyed before the data source it shows.
    struct Fixture {
        Fixture(db::Connection &cx, const QString &sql);
        db::Query q;
        db::DataSource ds;
        tDBGrid7 g;
    };

    // Runs one export through the options menu; the rows it wrote, the title line first
    // (the spreadsheet's sum row left out).
    QList<QStringList> exportar(Exportacion tipo, tDBGrid7 &g, int delimitador = 0);
    // Answers the next list chooser: the row to pick, or -1 for Cancel.
    void responderLista(int fila);
    QString archivo(const QString &nombre) const { return m_dir.filePath(nombre); }

    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_exports")};
    QTemporaryDir m_dir;
    QString m_siguienteArchivo;   // what the save dialog answers; empty: cancelled
    QStringList m_avisos;
    QStringList m_errores;
    // The pending chooser answer; a QPointer, so it reads null once the timer has deleted itself.
    QPointer<QTimer> m_respuesta;
    QString m_captionLista;
    QStringList m_itemsLista;
};

TestExports::Fixture::Fixture(db::Connection &cx, const QString &sql) : q(&cx), ds(&q)
{
    q.setSql(sql);
    g.setDataSource(&ds);
    // Multi-select is needed for the selection-order rules.
    g.setOptions(g.Options() | TcustomDBGrid7::dgMultiSelect);
    g.resize(900, 320);
    g.show();
    g.Loaded();
    q.open();
    QCoreApplication::processEvents();
}

void TestExports::initTestCase()
{
    QVERIFY(m_dir.isValid());
    DB_CHECK(gridtest::crearArticulos(m_db));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE raros (id INT PRIMARY KEY, texto VARCHAR(100), nota TEXT)")));
    // Twelve rows of texts holding quotes, both delimiters, CR, LF, tabs, a backslash, leading and
    // trailing spaces, an empty text and characters outside the basic plane; the round trip needs
    // all twelve back byte for byte.
    DB_CHECK(m_db.exec(QString::fromUtf8(
        "INSERT INTO raros VALUES"
        " (1, 'comilla \" dentro', '\"al principio'),"
        " (2, 'punto;y coma', 'al final\"'),"
        " (3, 'coma, dentro', '\"\"'),"
        " (4, 'línea uno\\nlínea dos', 'tres\\nlíneas\\n'),"
        " (5, 'con CRLF\\r\\nfin', '\\r\\n'),"
        " (6, 'ñandú Ñ', 'año'),"
        " (7, 'emoji 😀 fin', '👍🏽'),"
        " (8, '  espacios  ', ' '),"
        " (9, '\"', '\";\",\"'),"
        " (10, '', 'vacío a la izquierda'),"
        " (11, 'tab\\taquí', 'barra \\\\ invertida'),"
        " (12, 'todo junto: \";,\\r\\nñ😀', 'fin')")));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE muchos (id INT PRIMARY KEY, nombre VARCHAR(20))")));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO muchos SELECT seq, CONCAT('fila ', seq) FROM seq_1_to_5000")));
    // Errors and notices are recorded instead of shown, and the save prompt answers with whatever
    // file name the test has set.
    db::setErrorDisplay([this](const db::DbError &e) { m_errores << e.message(); });
    grid::setAviso([this](QWidget *, const QString &texto) { m_avisos << texto; });
    grid::setPedirArchivo([this](QWidget *, const QString &, const QString &, const QString &) {
        return m_siguienteArchivo;
    });
}

void TestExports::init()
{
    // Each test starts with no recorded messages and with the save prompt cancelling until the
    // test names a file.
    m_avisos.clear();
    m_errores.clear();
    m_siguienteArchivo.clear();
}

void TestExports::cleanup()
{
    // An answer the test armed and no list chooser took must not answer the next test's.
    delete m_respuesta;
    // A test that expects errors must compare and clear m_errores itself; any error left here
    // fails the test unless it has already failed.
    QVERIFY2(m_errores.isEmpty() || QTest::currentTestFailed(), qPrintable(m_errores.join(u'\n')));
}

void TestExports::responderLista(int fila)
{
    // Any earlier timer still waiting is dropped, so only one answer is armed at a time.
    delete m_respuesta;
    // Armed before the action fires because the chooser runs modally and blocks the trigger;
    // polling every 5 ms finds it once it is the active modal widget.
    auto *espera = new QTimer(this);
    m_respuesta = espera;
    espera->setInterval(5);
    connect(espera, &QTimer::timeout, this, [this, espera, fila] {
        // Ticks that come before the chooser is up, or while some other modal widget is active, do
        // nothing.
        auto *form = qobject_cast<grid::TListForm1 *>(QApplication::activeModalWidget());
        if (!form)
            return;
        // The timer is stopped and deleted at its first hit, so it answers one chooser only; after
        // that the QPointer clears and cleanup's delete does nothing.
        espera->stop();
        espera->deleteLater();
        // The caption and items are kept for tests that check what the chooser offered.
        m_captionLista = form->windowTitle();
        m_itemsLista.clear();
        for (int i = 0; i < form->ListBox1->count(); ++i)
            m_itemsLista << form->ListBox1->item(i)->text();
        if (fila < 0) {
            form->BitBtn2->click();
        } else {
            form->ListBox1->setCurrentRow(fila);
            form->BitBtn1->click();
        }
    });
    espera->start();
}

QList<QStringList> TestExports::exportar(Exportacion tipo, tDBGrid7 &g, int delimitador)
{
    // Each branch fires one menu action and parses what it produced into rows of strings.
    grid::GridOptionsMenu *menu = g.popUp();
    switch (tipo) {
    case Exportacion::Copiar: {
        QApplication::clipboard()->clear();
        menu->acCopiar->trigger();
        QList<QStringList> filas;
        // Empty pieces are skipped, so the closing CR LF adds no row; this split ignores quoting,
        // so it suits only cells without line breaks.
        for (const QString &linea : QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            QStringList valores = linea.split(u'\t');
            valores.removeLast();   // every value, the last one too, is followed by a tab
            filas << valores;
        }
        return filas;
    }
    case Exportacion::Csv: {
        // Any earlier file is removed so that a failed export cannot be read as this one's output.
        m_siguienteArchivo = archivo(QStringLiteral("exportado.csv"));
        QFile::remove(m_siguienteArchivo);
        // The chooser row picks the delimiter, 0 for ';' and 1 for ','; the parser below uses the
        // matching character.
        responderLista(delimitador);
        menu->acExportarCSV->trigger();
        QFile f(m_siguienteArchivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = f.readAll();
        // A file without the three-byte prefix comes back as a single marker row, so the callers'
        // comparisons fail with a readable value.
        if (!bytes.startsWith("\xEF\xBB\xBF"))
            return {{QStringLiteral("sin marca de orden de bytes")}};
        return leerCsv(QString::fromUtf8(bytes.mid(3)), delimitador == 1 ? u',' : u';');
    }
    case Exportacion::Excel: {
        m_siguienteArchivo = archivo(QStringLiteral("exportado.xlsx"));
        QFile::remove(m_siguienteArchivo);
        menu->acExportarExcel->trigger();
        QList<QStringList> filas;
        const Hoja hoja = leerHoja(m_siguienteArchivo, 1);
        for (auto it = hoja.begin(); it != hoja.end(); ++it) {
            // Rows holding any formula are the sum row, which is left out.
            if (std::none_of(it->begin(), it->end(), [](const Celda &c) { return !c.formula.isEmpty(); }))
                filas << filaDeHoja(*it);
        }
        return filas;
    }
    }
    return {};
}

void TestExports::selectionRules_data()
{
    QTest::addColumn<Exportacion>("tipo");
    QTest::addColumn<QList<int>>("seleccion");   // grid rows, in the order selected
    QTest::addColumn<QStringList>("ids");

    // No selection and a single selected row both export every row. Two or more selected rows
    // export just those rows, in the order they were selected; grid row 5 is id 6.
    const QStringList todos = {"1", "2", "3", "4", "5", "6", "7", "8"};
    const std::pair<const char *, Exportacion> tipos[] = {
        {"copiar", Exportacion::Copiar}, {"csv", Exportacion::Csv}, {"excel", Exportacion::Excel}};
    for (const auto &[nombre, tipo] : tipos) {
        QTest::addRow("%s: sin selección, todas", nombre) << tipo << QList<int>() << todos;
        QTest::addRow("%s: una seleccionada, todas", nombre) << tipo << QList<int>{3} << todos;
        QTest::addRow("%s: dos, en el orden elegido", nombre) << tipo << QList<int>{5, 1} << QStringList{"6", "2"};
        QTest::addRow("%s: tres, en el orden elegido", nombre)
            << tipo << QList<int>{7, 0, 4} << QStringList{"8", "1", "5"};
    }
}

void TestExports::selectionRules()
{
    QFETCH(Exportacion, tipo);
    QFETCH(QList<int>, seleccion);
    QFETCH(QStringList, ids);

    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    // Cleared first so that only the listed rows end up selected.
    f.g.clearSelection();
    for (int fila : seleccion)
        f.g.selectionModel()->select(f.g.model()->index(fila, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const QList<QStringList> filas = exportar(tipo, f.g);
    QVERIFY(!filas.isEmpty());
    // The copy and CSV titles are upper case, while the workbook keeps the field name as it is.
    QCOMPARE(filas.first().first(), tipo == Exportacion::Excel ? QStringLiteral("id") : QStringLiteral("ID"));
    QStringList leidos;
    for (qsizetype i = 1; i < filas.size(); ++i)
        leidos << filas[i].first();
    QCOMPARE(leidos, ids);
    // Whatever the path, the dataset's controls must be left enabled.
    QVERIFY(!f.q.controlsDisabled());
    if (tipo == Exportacion::Csv)
        QCOMPARE(m_avisos, QStringList{QStringLiteral("Listo !!!")});
    if (tipo == Exportacion::Copiar)
        QCOMPARE(m_avisos, QStringList{QStringLiteral("Ahora pegue sus datos en la hoja electrónica ...")});
}

void TestExports::hiddenColumnLeftOut_data()
{
    QTest::addColumn<Exportacion>("tipo");
    QTest::newRow("copiar") << Exportacion::Copiar;
    QTest::newRow("csv") << Exportacion::Csv;
    QTest::newRow("excel") << Exportacion::Excel;
}

void TestExports::hiddenColumnLeftOut()
{
    QFETCH(Exportacion, tipo);
    Fixture f(m_db.connection(), QStringLiteral("SELECT id, nombre, precio, cantidad FROM articulos ORDER BY id"));
    // The last column moved first and the name hidden: column order, not field order.
    f.g.horizontalHeader()->moveSection(3, 0);
    f.g.setColumnHidden(1, true);

    const QList<QStringList> filas = exportar(tipo, f.g);
    // Nine rows: the titles and eight records.
    QCOMPARE(filas.size(), 9);
    QStringList titulos = filas.first();
    // Workbook titles are lower case, so they are upper-cased before the shared comparison.
    if (tipo == Exportacion::Excel)
        titulos = QStringList{titulos[0].toUpper(), titulos[1].toUpper(), titulos[2].toUpper()};
    QCOMPARE(titulos, (QStringList{"CANTIDAD", "ID", "PRECIO"}));
    // Record 1 in visual order: cantidad 3, then id 1, then precio as the written text 12.50, or
    // as the number 12.5 in the workbook.
    QCOMPARE(filas[1], (QStringList{"3", "1", tipo == Exportacion::Excel ? "12.5" : "12.50"}));
}

void TestExports::withoutOpenDataset_data()
{
    QTest::addColumn<Exportacion>("tipo");
    QTest::addColumn<QStringList>("errores");
    QTest::addColumn<QStringList>("avisos");
    const QStringList sinDatos{QStringLiteral("No hay idems seleccionados ...")};
    // Before its first open the grid has nothing to copy and says only its closing words.
    QTest::newRow("copiar") << Exportacion::Copiar << QStringList()
                            << QStringList{QStringLiteral("Ahora pegue sus datos en la hoja electrónica ...")};
    QTest::newRow("csv") << Exportacion::Csv << sinDatos << QStringList();
    QTest::newRow("excel") << Exportacion::Excel << sinDatos << QStringList();
}

void TestExports::withoutOpenDataset()
{
    QFETCH(Exportacion, tipo);
    QFETCH(QStringList, errores);
    QFETCH(QStringList, avisos);
    // The grid gets no data source at all, only Loaded.
    tDBGrid7 g;
    g.Loaded();
    m_siguienteArchivo = archivo(QStringLiteral("nunca.dat"));
    // Clipboard text set beforehand must survive a copy that finds nothing.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    QAction *accion = tipo == Exportacion::Copiar ? g.popUp()->acCopiar
                      : tipo == Exportacion::Csv  ? g.popUp()->acExportarCSV
                                                  : g.popUp()->acExportarExcel;
    accion->trigger();
    QCOMPARE(m_errores, errores);
    // Cleared after comparing so that cleanup does not fail on the expected error.
    m_errores.clear();
    QCOMPARE(m_avisos, avisos);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("antes"));
    QVERIFY(!QFile::exists(m_siguienteArchivo));
}

void TestExports::zeroWidthColumns_data()
{
    QTest::addColumn<Exportacion>("tipo");
    QTest::addColumn<QStringList>("avisos");
    QTest::newRow("copiar") << Exportacion::Copiar
                            << QStringList{QStringLiteral("Ahora pegue sus datos en la hoja electrónica ...")};
    QTest::newRow("csv") << Exportacion::Csv << QStringList();
    QTest::newRow("excel") << Exportacion::Excel << QStringList();
}

void TestExports::zeroWidthColumns()
{
    QFETCH(Exportacion, tipo);
    QFETCH(QStringList, avisos);
    Fixture f(m_db.connection(), QStringLiteral("SELECT id, nombre FROM articulos ORDER BY id"));
    // Both columns at width 0 leave nothing to export. Every path reports the same error and
    // writes no file, while copy still gives its closing notice.
    f.g.setColumnWidth(0, 0);
    f.g.setColumnWidth(1, 0);
    m_siguienteArchivo = archivo(QStringLiteral("nunca.dat"));
    switch (tipo) {
    case Exportacion::Copiar:
        f.g.popUp()->acCopiar->trigger();
        break;
    case Exportacion::Csv:
        f.g.popUp()->acExportarCSV->trigger();
        break;
    case Exportacion::Excel:
        f.g.popUp()->acExportarExcel->trigger();
        break;
    }
    QCOMPARE(m_errores, QStringList{QStringLiteral("No hay columnas visibles con ancho > 0.")});
    // The expected error is cleared so that cleanup does not count it.
    m_errores.clear();
    QCOMPARE(m_avisos, avisos);
    QVERIFY(!QFile::exists(m_siguienteArchivo));
    QVERIFY(!f.q.controlsDisabled());
}

void TestExports::cancelledPromptsLeaveControlsEnabled_data()
{
    QTest::addColumn<Exportacion>("tipo");
    QTest::addColumn<bool>("eligeArchivo");
    // Cancel at the save prompt (an empty name), or, for CSV, at the delimiter chooser after a
    // name has been given.
    QTest::newRow("csv: sin archivo") << Exportacion::Csv << false;
    QTest::newRow("csv: sin delimitador") << Exportacion::Csv << true;
    QTest::newRow("excel: sin archivo") << Exportacion::Excel << false;
}

void TestExports::cancelledPromptsLeaveControlsEnabled()
{
    QFETCH(Exportacion, tipo);
    QFETCH(bool, eligeArchivo);
    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    const QString destino = archivo(QStringLiteral("cancelado.dat"));
    m_siguienteArchivo = eligeArchivo ? destino : QString();
    m_captionLista.clear();
    if (tipo == Exportacion::Csv) {
        // The chooser appears only once a file name is given, so an answer is armed only then.
        if (eligeArchivo)
            responderLista(-1);
        f.g.popUp()->acExportarCSV->trigger();
    } else {
        f.g.popUp()->acExportarExcel->trigger();
    }
    if (eligeArchivo) {
        // The chooser offers ';' at row 0 and ',' at row 1, the rows that exportar and the round
        // trip rely on.
        QCOMPARE(m_captionLista, QStringLiteral("Seleccionar tipo de delimitación ..."));
        QCOMPARE(m_itemsLista, (QStringList{"Delimitado por ; ", "Delimitado por , "}));
    }
    // A cancelled export leaves no file, no notice and no wait cursor, and it leaves the grid, the
    // dataset controls and the menu actions enabled.
    QVERIFY(!QFile::exists(destino));
    QVERIFY(m_avisos.isEmpty());
    QVERIFY(!f.q.controlsDisabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(f.g.isEnabled());
    QVERIFY(f.g.popUp()->acExportarCSV->isEnabled());
}

void TestExports::copyText()
{
    Fixture f(m_db.connection(), QStringLiteral("SELECT id, nombre, nota FROM articulos WHERE id IN (1, 2, 4) ORDER BY id"));
    f.g.popUp()->acCopiar->trigger();
    // Every value, the last one too, is followed by a tab, and each record by CR LF; id 2's NULL
    // nota copies as an empty value, not as the grid's NULL marker.
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromUtf8("ID\tNOMBRE\tNOTA\t\r\n"
                               "1\tLibro de cocina\tuno\t\r\n"
                               "2\tlibro infantil\t\t\r\n"
                               "4\tMouse óptico\tcuatro\t\r\n"));
}

// A cell holding a tab, a line break or a double quote is quoted as spreadsheets read the
// clipboard, so each record pastes as one row.
void TestExports::copyTextQuotesWhatSplitsRows()
{
    Fixture f(m_db.connection(),
              QStringLiteral("SELECT 'a\\tb' AS x, 'l1\\r\\nl2' AS y, 'di \"hola\"' AS z, 'llano' AS w"));
    f.g.popUp()->acCopiar->trigger();
    // The tab, the CR LF and the quotes each put their cell in quotes, with the inner quotes
    // doubled; the plain cell stays bare.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("X\tY\tZ\tW\t\r\n"
                            "\"a\tb\"\t\"l1\r\nl2\"\t\"di \"\"hola\"\"\"\tllano\t\r\n"));
}

void TestExports::csvRoundTripThroughTheServer_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("terminador");
    // item is the chooser row, and terminador is the matching delimiter for the server's load.
    QTest::newRow("punto y coma") << 0 << QStringLiteral(";");
    QTest::newRow("coma") << 1 << QStringLiteral(",");
}

void TestExports::csvRoundTripThroughTheServer()
{
    QFETCH(int, item);
    QFETCH(QString, terminador);
    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM raros ORDER BY id"));
    const QList<QStringList> filas = exportar(Exportacion::Csv, f.g, item);
    // Thirteen rows: the titles and the twelve rows of raros.
    QCOMPARE(filas.size(), 13);
    QCOMPARE(filas.first(), (QStringList{"ID", "TEXTO", "NOTA"}));
    QCOMPARE(m_avisos, QStringList{QStringLiteral("Listo !!!")});

    // The server reads the file back with the matching options and gets every value.
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS vuelta")));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE vuelta LIKE raros")));
    // ESCAPED BY '' takes backslashes literally, enclosure by '"' reads the quoted and doubled
    // quotes back, and IGNORE 1 LINES skips the title row.
    DB_CHECK(m_db.exec(QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE vuelta CHARACTER SET utf8mb4"
                                      " FIELDS TERMINATED BY '%2' OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''"
                                      " LINES TERMINATED BY '\\r\\n' IGNORE 1 LINES (id, texto, nota)")
                           .arg(m_siguienteArchivo, terminador)));
    db::Query avisos(&m_db.connection());
    // A warning count of 0 shows the load took every field without complaint.
    avisos.setSql(QStringLiteral("SELECT @@warning_count"));
    DB_CHECK(avisos.open());
    QCOMPARE(avisos.field(0).asInteger(), 0);

    db::Query distintos(&m_db.connection());
    // Lists every id of raros with no byte-identical row in vuelta, plus the difference in row
    // count when vuelta does not hold exactly 12 rows. BINARY keeps the collation from treating
    // different texts as equal.
    distintos.setSql(QStringLiteral(
        "SELECT r.id FROM raros r LEFT JOIN vuelta v ON v.id = r.id"
        " AND BINARY v.texto = BINARY r.texto AND BINARY v.nota = BINARY r.nota WHERE v.id IS NULL"
        " UNION ALL SELECT COUNT(*) - 12 FROM vuelta HAVING COUNT(*) <> 12"));
    DB_CHECK(distintos.open());
    QStringList malos;
    for (distintos.first(); !distintos.eof(); distintos.next())
        malos << distintos.field(0).asString();
    QVERIFY2(malos.isEmpty(), qPrintable(QStringLiteral("distintos: ") + malos.join(u',')));
}

void TestExports::xlsxTypedCells()
{
    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM articulos ORDER BY id"));
    m_siguienteArchivo = archivo(QStringLiteral("tipos.xlsx"));
    f.g.popUp()->acExportarExcel->trigger();
    QVERIFY(QFile::exists(m_siguienteArchivo));
    const Hoja hoja = leerHoja(m_siguienteArchivo, 1);
    // Row 1 holds the titles, rows 2 to 9 the records and row 10 the sums.
    QCOMPARE(hoja.size(), 10);   // titles, eight rows, sums

    const auto &titulos = hoja[1];
    QCOMPARE(titulos["A"].valor, QStringLiteral("id"));
    // Titles are inline strings in a bold style.
    QCOMPARE(titulos["A"].tipo, QStringLiteral("inlineStr"));
    QVERIFY(estiloNegrita(m_siguienteArchivo, titulos["A"].estilo));

    const auto &uno = hoja[2];
    // Numbers carry no t attribute, while texts are inline strings.
    QCOMPARE(uno["A"].tipo, QString());
    QCOMPARE(uno["A"].valor, QStringLiteral("1"));
    QCOMPARE(uno["B"].tipo, QStringLiteral("inlineStr"));
    QCOMPARE(uno["B"].valor, QStringLiteral("Libro de cocina"));
    QCOMPARE(uno["C"].tipo, QString());
    QCOMPARE(uno["C"].valor.toDouble(), 12.5);
    QCOMPARE(uno["E"].tipo, QString());
    QCOMPARE(uno["E"].valor.toDouble(), 45323.0);   // 2024-02-01
    // Times are fractions of a day, with 09:30 being 9.5/24, and a date with a time is the day
    // serial plus that fraction, here 10:00 as 10/24.
    QVERIFY(qAbs(uno["F"].valor.toDouble() - 9.5 / 24) < 1e-9);
    QVERIFY(qAbs(uno["G"].valor.toDouble() - (45323.0 + 10.0 / 24)) < 1e-9);
    QCOMPARE(uno["H"].tipo, QStringLiteral("inlineStr"));
    QVERIFY(!estiloNegrita(m_siguienteArchivo, uno["A"].estilo));

    const auto &sumas = hoja[10];
    // The sum row covers data rows 2 to 9: ids 1 to 8 add up to 36, and the text column B gets no
    // formula.
    QCOMPARE(sumas["A"].formula, QStringLiteral("SUM(A2:A9)"));
    QCOMPARE(sumas["A"].valor.toDouble(), 36.0);
    QCOMPARE(sumas["C"].formula, QStringLiteral("SUM(C2:C9)"));
    QVERIFY(qAbs(sumas["C"].valor.toDouble() - 257.74) < 1e-9);
    QCOMPARE(sumas["D"].valor.toDouble(), 127.0);
    QVERIFY(sumas["B"].formula.isEmpty());
    // The sheet view has frozen panes.
    QVERIFY(delZip(m_siguienteArchivo, QStringLiteral("xl/worksheets/sheet1.xml")).contains("state=\"frozen\""));
}

// Spreadsheet programs read "_xHHHH_" as the character it names: a text that holds one
// literally must not come back as a carriage return.
void TestExports::xlsxKeepsEscapeLikeTexts()
{
    Fixture f(m_db.connection(),
              QStringLiteral("SELECT '_x000D_' AS a, 'x\ry' AS b, 'a_x41_b_x0041_' AS c"));
    m_siguienteArchivo = archivo(QStringLiteral("escapes.xlsx"));
    f.g.popUp()->acExportarExcel->trigger();
    QVERIFY(QFile::exists(m_siguienteArchivo));
    const QByteArray xml = delZip(m_siguienteArchivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    // A literal _x000D_ gets its underscore written as _x005F_, while a real CR becomes _x000D_.
    // _x41_, which lacks four hex digits, is left as it is, while _x0041_ is escaped.
    QVERIFY2(xml.contains(">_x005F_x000D_<"), xml.constData());
    QVERIFY2(xml.contains(">x_x000D_y<"), xml.constData());
    QVERIFY2(xml.contains(">a_x41_b_x005F_x0041_<"), xml.constData());
}

void TestExports::xlsxSplitsOverTheSheetLimit()
{
    Fixture f(m_db.connection(), QStringLiteral("SELECT id, nombre, precio FROM articulos ORDER BY id"));
    const QString destino = archivo(QStringLiteral("partido.xlsx"));
    const grid::GridExportSource source = grid::GridExportSource::fromGrid(f.g);
    grid::GridExportProgress progress;
    // Four rows a sheet: the title and three records.
    QVERIFY(grid::GridExportXlsx(source, 4).writeFile(destino, progress));
    QCOMPARE(progress.done.load(), qint64(8));

    const QList<Hoja> hojas = {leerHoja(destino, 1), leerHoja(destino, 2), leerHoja(destino, 3)};
    QVERIFY(delZip(destino, QStringLiteral("xl/worksheets/sheet4.xml")).isEmpty());
    QStringList ids;
    for (const Hoja &hoja : hojas) {
        QCOMPARE(filaDeHoja(hoja[1]), (QStringList{"id", "nombre", "precio"}));
        // Each sheet's rows after its title, with the formula row skipped, must together give the
        // ids in order.
        for (auto it = std::next(hoja.begin()); it != hoja.end(); ++it) {
            if ((*it)["C"].formula.isEmpty())
                ids << (*it)["A"].valor;
        }
    }
    QCOMPARE(ids, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // Row 2 of the second sheet holds record 4, whose precio is stored as the number 9.99.
    QCOMPARE(hojas[1][2]["C"].tipo, QString());
    QCOMPARE(hojas[1][2]["C"].valor.toDouble(), 9.99);
    // The sum sits on the last sheet at row 4, after its two records. It adds column C across all
    // three sheets: rows 2 to 4 of the full sheets and rows 2 to 3 of the last.
    const Celda suma = hojas[2][4]["C"];
    QCOMPARE(suma.formula, QStringLiteral("SUM(Hoja1!C2:C4,Hoja2!C2:C4,Hoja3!C2:C3)"));
    QVERIFY(qAbs(suma.valor.toDouble() - 257.74) < 1e-9);
}

void TestExports::passCancelsWithoutFreezing()
{
    // A pass that would run forever: the progress form's "Cancelar" stops it while the
    // event loop keeps running.
    int latidos = 0;
    // A 10 ms heartbeat counts how often the event loop ran during the pass.
    QTimer latido;
    latido.setInterval(10);
    connect(&latido, &QTimer::timeout, this, [&] { ++latidos; });
    latido.start();
    // After 200 ms, the modal progress form is cancelled through its button if it is up.
    QTimer::singleShot(200, this, [] {
        if (auto *gauge = qobject_cast<grid::TFGauge *>(QApplication::activeModalWidget()))
            gauge->btnCancelar->click();
    });
    // The pass spins until cancelled, holding done at 50 of 100, and then reports that it did not
    // finish.
    const bool completo = grid::GridExportRunner::run(nullptr, 100, [](grid::GridExportProgress &progress) {
        while (!progress.cancelled)
            progress.done = std::min<qint64>(progress.done + 1, 50);
        return false;
    });
    QVERIFY(!completo);
    // At least five heartbeats show that events kept being dispatched during the pass, and no
    // modal widget may remain afterwards.
    QVERIFY(latidos >= 5);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestExports::cancelledCsvLeavesNoFile()
{
    Fixture f(m_db.connection(), QStringLiteral("SELECT * FROM muchos ORDER BY id"));
    const grid::GridExportSource source = grid::GridExportSource::fromGrid(f.g);
    // 5000 rows, so the writer has many steps still ahead when it sees the cancel.
    QCOMPARE(source.rowCount(), 5000);
    const QString destino = archivo(QStringLiteral("cortado.csv"));
    grid::GridExportProgress progress;
    // Cancelled before the write starts: the writer must return false, leave no file and report
    // exactly one Step of progress.
    progress.cancelled = true;
    QVERIFY(!grid::GridExportText(source, grid::GridExportText::csv(';')).writeFile(destino, progress));
    QVERIFY(!QFile::exists(destino));
    QCOMPARE(progress.done.load(), qint64(grid::GridExportProgress::Step));
}

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
