/*
 * Tests the grid's printed report: GridReportLayout's pagination, columns and footer, the report
 * action driven through its modal windows, and PDF output from GridReportPainter. initTestCase
 * fills a numeros table with 1000 rows, and Fixture opens a grid over the first filas of them.
 * Database errors are collected in m_errores instead of failing, so each test can assert that none
 * occurred; init clears them. responder arms handlers for the chain of windows the report action
 * opens: the title prompt, the orientation list and the print preview.
 */
#include "../dialogs/ModalDriver.h"
#include "TestServer.h"

#include "grid/GridOptionsMenu.h"
#include "grid/GridReport.h"
#include "grid/GridReportLayout.h"
#include "grid/GridReportPainter.h"
#include "grid/tDBGrid7.h"

#include "db/DataSource.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using grid::GridReportLayout;
using grid::TGridReportOptions;
using grid::tDBGrid7;

namespace {

// Pages of a PDF file as its page objects count them.
int paginasPdf(const QString &fileName)
{
    // Returns -1 when the file cannot be opened.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so binary streams cannot break the text search.
    const QString texto = QString::fromLatin1(f.readAll());
    // The lookahead skips /Pages and longer names. For example, "/Type /Page\n" counts, while
    // "/Type/Pages" does not.
    return int(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// What the preview showed before the test closed it.
struct Vista {
    // The defaults (not shown, no pages, portrait) are what a cancelled chain leaves behind.
    bool mostrada = false;
    int paginas = 0;
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
};

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pages_data();
    void pages();
    void columns_data();
    void columns();
    void everyRowWhateverTheSelection_data();
    void everyRowWhateverTheSelection();
    void cancelledPromptsLeaveNoReport_data();
    void cancelledPromptsLeaveNoReport();
    void pdf_data();
    void pdf();

private:
    // The grid is a direct member, so it is destroyed before its data source and query.
    struct Fixture {
        Fixture(db::Connection &cx, int filas);
        db::Query q;
        db::DataSource ds;
        tDBGrid7 g;
    };
    // Answers the title prompt with `titulo`, the orientation list with `orientacion`, and
    // closes the preview, noting what it showed; -1 cancels the step.
    void responder(const QString &titulo, int orientacion, Vista *vista);

    testsupport::ScratchSchema m_db{QStringLiteral("tst_grid_report")};
    // Messages of database errors reported during the current test.
    QStringList m_errores;
};

TestReport::Fixture::Fixture(db::Connection &cx, int filas) : q(&cx), ds(&q)
{
    // filas caps the id, so the query returns rows 1 to filas; 0 returns none.
    q.setSql(QStringLiteral("SELECT id, nombre, precio, alta FROM numeros WHERE id <= %1 ORDER BY id").arg(filas));
    g.setDataSource(&ds);
    g.resize(700, 300);
    g.show();
    // Loaded runs before the query opens, as a window does it.
    g.Loaded();
    q.open();
    QCoreApplication::processEvents();
}

void TestReport::initTestCase()
{
    DB_CHECK(m_db.exec(QStringLiteral(
        "CREATE TABLE numeros (id INT PRIMARY KEY, nombre VARCHAR(40), precio DECIMAL(10,2), alta DATE)")));
    // The MariaDB sequence table gives ids 1 to 1000, a name per id, precio as id divided by 4 and
    // one date per row.
    DB_CHECK(m_db.exec(QStringLiteral(
        "INSERT INTO numeros SELECT seq, CONCAT('artículo ', seq), seq / 4, '2024-01-01' + INTERVAL seq DAY"
        " FROM seq_1_to_1000")));
    // Errors are only recorded here; tests check m_errores afterwards.
    db::setErrorDisplay([this](const db::DbError &e) { m_errores << e.message(); });
}

void TestReport::init()
{
    m_errores.clear();
}

void TestReport::responder(const QString &titulo, int orientacion, Vista *vista)
{
    // Each handler arms the handler of the next window before clicking through, so it is already
    // in place when that window opens.
    modaldriver::whenModal([=](QWidget *prompt) {
        // Only a null title cancels; an empty but non-null string would be typed in.
        if (titulo.isNull()) {
            prompt->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
            return;
        }
        prompt->findChild<QLineEdit *>(QStringLiteral("edit"))->setText(titulo);
        modaldriver::whenModal([=](QWidget *lista) {
            // Any negative orientation cancels the list.
            if (orientacion < 0) {
                lista->findChild<QPushButton *>(QStringLiteral("btncancel"))->click();
                return;
            }
            // The row selects the orientation; the tests expect row 1 to give landscape.
            lista->findChild<QListWidget *>(QStringLiteral("fLista"))->setCurrentRow(orientacion);
            modaldriver::whenModal([=](QWidget *preview) {
                // mostrada is true only when the window really is a QPrintPreviewDialog.
                vista->mostrada = qobject_cast<QPrintPreviewDialog *>(preview) != nullptr;
                if (auto *w = preview->findChild<QPrintPreviewWidget *>()) {
                    vista->paginas = w->pageCount();
                    vista->orientacion = w->orientation();
                }
                preview->close();
            });
            lista->findChild<QPushButton *>(QStringLiteral("btnok"))->click();
        });
        prompt->findChild<QPushButton *>(QStringLiteral("btnAceptar"))->click();
    });
}

// Pages hold a title band and column headers on the first page, headers on every other,
// whole rows and the footer; the last page takes what is left.
void TestReport::pages_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("paginas");
    // With no rows there is still one page. 56 rows fill the first page exactly, and the 57th
    // starts a second.
    QTest::newRow("sin filas") << 0 << false << 1;
    QTest::newRow("una") << 1 << false << 1;
    QTest::newRow("primera llena") << 56 << false << 1;
    QTest::newRow("una más") << 57 << false << 2;
    QTest::newRow("mil vertical") << 1000 << false << 17;
    QTest::newRow("mil horizontal") << 1000 << true << 25;
}

void TestReport::pages()
{
    QFETCH(int, filas);
    QFETCH(bool, horizontal);
    QFETCH(int, paginas);
    Fixture f(m_db.connection(), filas);
    TGridReportOptions o;
    o.Title = QStringLiteral("Números");
    o.Landscape = horizontal;
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The fixed moment makes the footer's date and time predictable.
    const GridReportLayout l(&f.g, o, {}, {}, momento);

    QCOMPARE(l.rowCount(), filas);
    QCOMPARE(l.pageCount(), paginas);
    // Pages must follow one another without gaps, each must fit its bands and rows in the body,
    // and every page but the last must be full.
    int cubiertas = 0;
    for (int p = 1; p <= l.pageCount(); ++p) {
        QCOMPARE(l.firstRowOfPage(p), cubiertas);
        cubiertas += l.rowsOnPage(p);
        // The title band counts only on page 1.
        const double bandas = (p == 1 ? l.titleHeight() : 0) + l.headerHeight() + l.footerHeight();
        const double usado = bandas + l.rowsOnPage(p) * l.rowHeight();
        QVERIFY(usado <= l.bodyHeight());
        if (p < l.pageCount())
            QVERIFY2(usado + l.rowHeight() > l.bodyHeight(), "a page before the last has room for one more row");
    }
    QCOMPARE(cubiertas, filas);
    const QString fecha = QLocale::system().toString(momento.date(), QLocale::ShortFormat);
    // arg fills both %1 markers with the page count, so the last page reads "Página N de N",
    // followed by the date in the system's short format and the time.
    QCOMPARE(l.footerText(l.pageCount()), QStringLiteral("Página %1 de %1   |   %2 14:07:09").arg(paginas).arg(fecha));
}

void TestReport::columns_data()
{
    QTest::addColumn<QList<int>>("ocultas");
    QTest::addColumn<int>("ancho");   // every column's width; 0 leaves them as the grid made them
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QString>("error");
    QTest::newRow("todas") << QList<int>{} << 0 << QStringList{"id", "nombre", "precio", "alta"} << QString();
    QTest::newRow("oculta") << QList<int>{2} << 0 << QStringList{"id", "nombre", "alta"} << QString();
    QTest::newRow("más anchas que la página") << QList<int>{} << 400 << QStringList{"id", "nombre", "precio", "alta"}
                                              << QString();
    // -1 is clamped to 0 below, giving every column zero width.
    QTest::newRow("ancho cero") << QList<int>{} << -1 << QStringList{}
                                << QStringLiteral("No hay columnas visibles con ancho > 0.");
    QTest::newRow("todas ocultas") << QList<int>{0, 1, 2, 3} << 0 << QStringList{}
                                   << QStringLiteral("No hay columnas visibles con ancho > 0.");
}

void TestReport::columns()
{
    QFETCH(QList<int>, ocultas);
    QFETCH(int, ancho);
    QFETCH(QStringList, titulos);
    QFETCH(QString, error);
    Fixture f(m_db.connection(), 10);
    QHeaderView *header = f.g.horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (ancho != 0)
            header->resizeSection(c, std::max(ancho, 0));
        if (ocultas.contains(c))
            header->hideSection(c);
    }
    // The layout constructor throws db::DbError when no column can be printed; if an error is
    // expected but nothing is thrown, QVERIFY2 fails.
    try {
        const GridReportLayout l(&f.g, TGridReportOptions(), {}, {});
        QVERIFY2(error.isEmpty(), "the layout was built");
        QStringList vistos;
        double derecha = 0;
        for (const GridReportLayout::Column &c : l.columns()) {
            vistos << c.title;
            // Columns are placed left to right without gaps, each starting where the previous one
            // ended.
            QCOMPARE(c.left, derecha);
            derecha += c.width;
        }
        QCOMPARE(vistos, titulos);
        // Even with 400 per column, the total must fit the body width; the tolerance absorbs
        // floating sums.
        QVERIFY(derecha <= l.bodyWidth() + 1e-6);
        // Numbers to the right, dates centred, texts to the left.
        for (const GridReportLayout::Column &c : l.columns()) {
            const Qt::Alignment esperada = c.title == QLatin1String("alta") ? Qt::AlignHCenter
                : c.title == QLatin1String("nombre")                        ? Qt::AlignLeft
                                                                             : Qt::AlignRight;
            QCOMPARE(c.alignment, esperada);
        }
    } catch (const db::DbError &e) {
        QCOMPARE(e.message(), error);
    }
}

// The report lists every row of the dataset, one row selected or several.
void TestReport::everyRowWhateverTheSelection_data()
{
    QTest::addColumn<QList<int>>("seleccion");
    QTest::addColumn<int>("orientacion");
    QTest::newRow("una seleccionada") << QList<int>{3} << 0;
    QTest::newRow("varias seleccionadas") << QList<int>{2, 5, 7} << 1;
}

void TestReport::everyRowWhateverTheSelection()
{
    QFETCH(QList<int>, seleccion);
    QFETCH(int, orientacion);
    Fixture f(m_db.connection(), 100);
    // Multi-select with whole rows lets several rows be selected; the report must still list all
    // 100.
    f.g.setOptions(f.g.Options() | tDBGrid7::dgMultiSelect | tDBGrid7::dgRowSelect);
    for (int r : seleccion)
        f.g.selectionModel()->select(f.g.model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The callback's values carry surrounding spaces, and the title texts checked below must have
    // them trimmed.
    f.g.setOnGetDatosReporteEvento([&f](QObject *sender, QString &razonSocial, QString &rango) {
        QCOMPARE(sender, &f.g);
        razonSocial = QStringLiteral("  ACME S.A. ");
        rango = QStringLiteral(" enero 2024 ");
    });

    Vista vista;
    responder(QStringLiteral("Inventario"), orientacion, &vista);
    // The checks follow right after trigger, so the prompts and the preview have been handled by
    // the time it returns.
    f.g.popUp()->acGenerarReporte->trigger();

    QVERIFY(m_errores.isEmpty());
    QVERIFY(vista.mostrada);
    const GridReportLayout *l = f.g.reporte()->layout();
    QVERIFY(l);
    QCOMPARE(l->rowCount(), 100);
    QCOMPARE(vista.paginas, l->pageCount());
    QCOMPARE(l->options().Landscape, orientacion == 1);
    QCOMPARE(vista.orientacion, orientacion == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(f.g.reporte()->FTituloReporte, QStringLiteral("Inventario"));
    // The three title texts are the company, the report title and the range, in that order.
    const QStringList titulo = {l->titleTexts()[0].text, l->titleTexts()[1].text, l->titleTexts()[2].text};
    QCOMPARE(titulo, (QStringList{"ACME S.A.", "Inventario", "enero 2024"}));
    // The query's controls must be enabled again once the report is done.
    QVERIFY(!f.q.controlsDisabled());
}

void TestReport::cancelledPromptsLeaveNoReport_data()
{
    QTest::addColumn<bool>("cancelarTitulo");
    QTest::newRow("título") << true;
    QTest::newRow("orientación") << false;
}

void TestReport::cancelledPromptsLeaveNoReport()
{
    QFETCH(bool, cancelarTitulo);
    Fixture f(m_db.connection(), 5);
    // A previous title, to see which cancel keeps it.
    f.g.reporte()->FTituloReporte = QStringLiteral("Anterior");
    Vista vista;
    responder(cancelarTitulo ? QString() : QStringLiteral("Nuevo"), -1, &vista);
    f.g.popUp()->acGenerarReporte->trigger();

    QVERIFY(!vista.mostrada);
    QVERIFY(!f.g.reporte()->layout());
    QVERIFY(!f.q.controlsDisabled());
    QVERIFY(f.g.popUp()->acGenerarReporte->isEnabled());
    // Cancelling at the title prompt keeps the previous title; cancelling at the orientation list
    // keeps the new one already typed.
    QCOMPARE(f.g.reporte()->FTituloReporte, cancelarTitulo ? QStringLiteral("Anterior") : QStringLiteral("Nuevo"));
    QVERIFY(m_errores.isEmpty());
}

void TestReport::pdf_data()
{
    QTest::addColumn<int>("desde");   // 0: every page, through QPdfWriter
    QTest::addColumn<int>("hasta");
    QTest::newRow("todas") << 0 << 0;
    // Pages 2 to 3 through a QPrinter in PDF mode.
    QTest::newRow("páginas 2 a 3 en una impresora PDF") << 2 << 3;
}

void TestReport::pdf()
{
    QFETCH(int, desde);
    QFETCH(int, hasta);
    Fixture f(m_db.connection(), 1000);
    TGridReportOptions o;
    o.Title = QStringLiteral("Mil filas");
    const GridReportLayout l(&f.g, o, {}, {});
    const grid::GridReportPainter painter(l);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("reporte.pdf"));
    int esperadas = l.pageCount();
    if (desde == 0) {
        QVERIFY(painter.writePdf(archivo));
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(archivo);
        // The printer takes the layout's page setup so the pages match the layout's pagination.
        printer.setPageLayout(l.pageLayout());
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(desde, hasta);
        QVERIFY(painter.print(&printer));
        // A page range prints hasta - desde + 1 pages, here 2.
        esperadas = hasta - desde + 1;
    }
    // More than 1000 bytes rules out an empty or stub file.
    QVERIFY(QFileInfo(archivo).size() > 1000);
    QCOMPARE(paginasPdf(archivo), esperadas);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
