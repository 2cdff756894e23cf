// The grid's printable report over 10,000 rows of the benchmark table: laying the pages out
// (total page count), the preview until its first page is on screen, page 1 alone, and a
// PDF of every page. For scale, the same rows read by the mariadb client in the same run.
//
//   bench_report [--filas 10000]
#include "BenchTable.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "grid/GridReportLayout.h"
#include "grid/GridReportPainter.h"
#include "grid/tDBGrid7.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>

using bench::ms;

namespace {

// The mariadb client reading the same rows, its output thrown away.
double clienteMariadb(const testsupport::ServerParams &p, const QString &sql)
{
    QProcess proceso;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), p.password);
    proceso.setProcessEnvironment(env);
    proceso.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    proceso.start(QStringLiteral("mariadb"),
                  {QStringLiteral("--no-defaults"), QStringLiteral("-h") + p.host,
                   QStringLiteral("-P%1").arg(p.port), QStringLiteral("-u") + p.user, QStringLiteral("--batch"),
                   QStringLiteral("--quick"), QStringLiteral("brenlo_bench"), QStringLiteral("-e"), sql});
    proceso.waitForFinished(-1);
    return ms(t);
}

// Processor time of this process, in milliseconds: on a shared machine the wall clock also
// counts the time other programs had the cores.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int filas = 10000;
    filas = bench::intArgument(app.arguments(), "--filas", filas);

    db::Connection cx;
    db::Query q(&cx);
    QString sql;
    try {
        testsupport::connectTo(cx);
        const QString tabla = benchtable::prepare(cx);
        sql = QStringLiteral("SELECT * FROM %1 WHERE id <= %2 ORDER BY id").arg(tabla).arg(filas);
        q.setSql(sql);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    g.setReadOnly(true);
    g.resize(1280, 800);
    g.show();
    g.Loaded();
    if (!benchtable::open(q))
        return 1;
    QTest::qWait(50);
    std::printf("reporte de %d filas x %d columnas\n", q.recordCount(), q.fieldCount());
    const double cliente = clienteMariadb(testsupport::serverParams(), sql);

    grid::TGridReportOptions opciones;
    opciones.Title = QStringLiteral("Artículos");

    // What the user waits for after choosing the orientation: the pages laid out, the
    // preview generated and its first page painted.
    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    grid::GridReportLayout layout(&g, opciones, {}, {});
    const double maquetar = ms(t);
    const grid::GridReportPainter pintor(layout);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout.pageLayout());
    QPrintPreviewDialog preview(&printer);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter *p) { pintor.print(p); });
    bench::ContadorDePintadas contador;
    auto *vista = preview.findChild<QGraphicsView *>();
    if (!vista) {
        std::fprintf(stderr, "error: la vista previa no tiene su vista de páginas\n");
        return 1;
    }
    vista->viewport()->installEventFilter(&contador);
    preview.show();
    QElapsedTimer limite;
    limite.start();
    while (contador.pintadas == 0 && limite.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double primeraPagina = ms(t);
    const double primeraPaginaCpu = cpuMs() - cpu;
    preview.close();

    // Page 1 by itself: what the page model costs when only one page is painted.
    QImage hoja(QSize(794, 1123), QImage::Format_RGB32);
    hoja.fill(Qt::white);
    t.restart();
    {
        QPainter p(&hoja);
        pintor.paintPage(p, 1);
    }
    const double soloPagina1 = ms(t);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("reporte.pdf"));
    t.restart();
    cpu = cpuMs();
    const bool escrito = pintor.writePdf(pdf);
    const double escribirPdf = ms(t);
    const double escribirPdfCpu = cpuMs() - cpu;

    std::printf("mariadb --batch --quick leyendo las mismas filas: %.0f ms\n", cliente);
    std::printf("maquetar: %.1f ms, %d páginas (%d filas en la primera, %d en las demás)\n", maquetar,
                layout.pageCount(), layout.rowsOnFirstPage(), layout.rowsPerPage());
    std::printf("vista previa hasta ver la primera página: %.0f ms, %.0f ms de CPU (%.2fx el cliente; límite "
                "2000 ms: %s)\n",
                primeraPagina, primeraPaginaCpu, primeraPagina / cliente, primeraPagina <= 2000 ? "cumple" : "NO cumple");
    std::printf("solo la página 1 en una imagen: %.1f ms\n", soloPagina1);
    std::printf("PDF de las %d páginas: %.0f ms, %.0f ms de CPU, %.1f MiB%s\n", layout.pageCount(), escribirPdf,
                escribirPdfCpu,
                double(QFileInfo(pdf).size()) / (1024.0 * 1024.0), escrito ? "" : " (ERROR al escribir)");
    return escrito ? 0 : 1;
}
