// The grid's printable report over 10,000 rows of the benchmark table: laying the pages out
// (total page count), the preview until its first page is on screen, page 1 alone, and a
// PDF of every page. For scale, the same rows read by the mariadb client in the same run.
//
//   bench_report [--filas 10000]
#include "BenchHarness.h"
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
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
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
    grid::TGridReportOptions opciones;
    opciones.Title = QStringLiteral("Artículos");
    const int repeticiones = bench::fRepeticiones(app.arguments());
    bench::Serie cliente, maquetar, primeraPagina, primeraPaginaCpu, soloPagina1, escribirPdf, escribirPdfCpu;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("reporte.pdf"));
    bool escrito = true;
    int paginas = 0, filasPrimera = 0, filasPorPagina = 0;
    for (int r = 0; r < repeticiones; ++r) {
        cliente.add(clienteMariadb(testsupport::serverParams(), sql));

        // What the user waits for after choosing the orientation: the pages laid out, the
        // preview generated and its first page painted.
        QElapsedTimer t;
        t.start();
        double cpu = cpuMs();
        grid::GridReportLayout layout(&g, opciones, {}, {});
        maquetar.add(ms(t));
        paginas = layout.pageCount();
        filasPrimera = layout.rowsOnFirstPage();
        filasPorPagina = layout.rowsPerPage();
        const grid::GridReportPainter pintor(layout);
        {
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
            primeraPagina.add(ms(t));
            primeraPaginaCpu.add(cpuMs() - cpu);
            preview.close();
        }

        // Page 1 by itself: what the page model costs when only one page is painted.
        QImage hoja(QSize(794, 1123), QImage::Format_RGB32);
        hoja.fill(Qt::white);
        t.restart();
        {
            QPainter p(&hoja);
            pintor.paintPage(p, 1);
        }
        soloPagina1.add(ms(t));

        t.restart();
        cpu = cpuMs();
        escrito = pintor.writePdf(pdf) && escrito;
        escribirPdf.add(ms(t));
        escribirPdfCpu.add(cpuMs() - cpu);
    }

    std::printf("mediana (rango) de %d\n", repeticiones);
    std::printf("mariadb --batch --quick leyendo las mismas filas (conectar incluido): %s ms\n", cliente.texto(0).constData());
    std::printf("maquetar: %s ms, %d páginas (%d filas en la primera, %d en las demás)\n", maquetar.texto(1).constData(),
                paginas, filasPrimera, filasPorPagina);
    std::printf("vista previa hasta ver la primera página pintada: %s ms, %s ms de CPU (%s el cliente; límite "
                "2000 ms: %s)\n",
                primeraPagina.texto(0).constData(), primeraPaginaCpu.texto(0).constData(),
                bench::fRazon(primeraPagina, cliente).texto(2).constData(),
                primeraPagina.mediana() <= 2000 ? "cumple" : "NO cumple");
    std::printf("solo la página 1 en una imagen: %s ms\n", soloPagina1.texto(1).constData());
    std::printf("PDF de las %d páginas: %s ms, %s ms de CPU, %.1f MiB%s\n", paginas, escribirPdf.texto(0).constData(),
                escribirPdfCpu.texto(0).constData(), double(QFileInfo(pdf).size()) / (1024.0 * 1024.0),
                escrito ? "" : " (ERROR al escribir)");
    bench::pImprimirCarga("al terminar");
    return escrito ? 0 : 1;
}
