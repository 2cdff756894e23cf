// Exporting the million-row benchmark result already shown in a grid: to a CSV file and to
// an .xlsx workbook, through the grid's own menu operations (the progress form, the pass off
// the GUI thread), in the same run and in turn: the CSV against
// `mariadb --batch --quick -e 'SELECT ...' > file` on the same data, the .xlsx against
// bench/anchor_xlsx.c, bare libxlsxwriter writing the same cells with the same formats. For
// each export: wall time from the menu command to the file closed, the growth of resident
// memory over what the grid held before, and the longest pause of the event loop while the
// file was written.
//
//   bench_export [--repeticiones N] [--sin-excel]
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "BenchTable.h"
#include "GridWindow.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "grid/GridExport.h"
#include "grid/GridOptionsMenu.h"
#include "grid/GridPrompts.h"
#include "grid/TListForm1.h"
#include "grid/tDBGrid7.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::ms;
using benchprocess::resetPeak;
using benchprocess::statusKiB;

// The command-line client writing the whole result into a file: wall milliseconds.
double clientToFile(const testsupport::ServerParams &p, const QString &table, const QString &file)
{
    return benchprocess::runClient(p, table, QFile::encodeName(file).constData()).wall * 1000;
}

struct Medida {
    double wall = 0;
    double pausaMaxima = 0;
    long crecimientoKiB = 0;
    long picoKiB = 0;
    qint64 bytes = 0;
};

// Runs one export the way the user does, answering the list chooser with its first item.
Medida medir(const std::function<void()> &exportar, const QString &archivo)
{
    QFile::remove(archivo);
    QTimer responder;
    responder.setInterval(5);
    QObject::connect(&responder, &QTimer::timeout, [] {
        if (auto *form = qobject_cast<grid::TListForm1 *>(QApplication::activeModalWidget()))
            form->BitBtn1->click();
    });
    responder.start();

    Medida m;
    QElapsedTimer latido;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        m.pausaMaxima = std::max(m.pausaMaxima, ms(latido));
        latido.restart();
    });
    const long antes = statusKiB("VmRSS:");
    resetPeak();
    latido.start();
    reloj.start();
    QElapsedTimer t;
    t.start();
    exportar();
    m.wall = ms(t);
    reloj.stop();
    m.picoKiB = statusKiB("VmHWM:");
    m.crecimientoKiB = std::max(0L, m.picoKiB - antes);
    m.bytes = QFileInfo(archivo).size();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int repeticiones = bench::fRepeticiones(args);
    const bool conExcel = !args.contains(QLatin1String("--sin-excel"));

    const testsupport::ServerParams params = testsupport::serverParams();
    db::Connection cx;
    QString tabla;
    try {
        testsupport::connectTo(cx);
        tabla = benchtable::prepare(cx);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }

    // Files go beside the build, not to /tmp, which may be memory.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_export-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "error: no se pudo crear la carpeta temporal\n");
        return 1;
    }
    const QString csv = dir.filePath(QStringLiteral("exportado.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("exportado.xlsx"));
    const QString salidaCliente = dir.filePath(QStringLiteral("cliente.tsv"));
    QString archivoPedido;
    grid::setPedirArchivo([&](QWidget *, const QString &, const QString &, const QString &) { return archivoPedido; });
    grid::setAviso([](QWidget *, const QString &) {});
    QString error;
    db::setErrorDisplay([&](const db::DbError &e) { error = e.message(); });

    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT * FROM %1").arg(tabla));
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    g.setReadOnly(true);
    if (!bench::mostrarGrilla(g))
        return 1;
    if (!benchtable::open(q))
        return 1;
    QTest::qWait(100);
    std::printf("tabla brenlo_bench.%s: %d filas x %d columnas en la grilla; memoria residente %.0f MiB\n\n",
                qPrintable(tabla), q.recordCount(), q.fieldCount(), statusKiB("VmRSS:") / 1024.0);

    clientToFile(params, tabla, salidaCliente);   // a warm server for every reader
    bench::pImprimirCarga("antes de medir");
    bench::Serie cliente, paraCsv, pausasCsv;
    long crecimientoCsv = 0;
    qint64 bytesCsv = 0;
    for (int r = 0; r < repeticiones; ++r) {
        cliente.add(clientToFile(params, tabla, salidaCliente));
        archivoPedido = csv;
        const Medida m = medir([&] { g.popUp()->acExportarCSV->trigger(); }, csv);
        paraCsv.add(m.wall);
        pausasCsv.add(m.pausaMaxima);
        crecimientoCsv = std::max(crecimientoCsv, m.crecimientoKiB);
        bytesCsv = m.bytes;
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
        return 1;
    }
    const bench::Serie razonCsv = bench::fRazon(paraCsv, cliente);
    std::printf("mediana (rango) de %d, en turno\n", repeticiones);
    std::printf("mariadb --batch --quick > archivo: %s ms (%.1f MiB)\n", cliente.texto(0).constData(),
                QFileInfo(salidaCliente).size() / 1048576.0);
    std::printf("exportar CSV desde la grilla:      %s ms (%.1f MiB); razón %s (objetivo <= 0.50: %s)\n",
                paraCsv.texto(0).constData(), bytesCsv / 1048576.0, razonCsv.texto(2).constData(),
                razonCsv.mediana() <= 0.5 ? "cumple" : "NO cumple");
    std::printf("  crecimiento de memoria: %.1f MiB (objetivo <= 32: %s); pausa más larga del bucle de eventos: %s ms\n",
                crecimientoCsv / 1024.0, crecimientoCsv <= 32 * 1024 ? "cumple" : "NO cumple",
                pausasCsv.texto(0).constData());

    if (conExcel) {
        // The anchor reads the rows into memory first, as the grid holds them, and times
        // its writing alone.
        const QByteArray ancla = QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/anchor_xlsx"));
        const QString salidaAncla = dir.filePath(QStringLiteral("ancla.txt"));
        const QString xlsxAncla = dir.filePath(QStringLiteral("ancla.xlsx"));
        bench::Serie paraXlsx, anclaXlsx, pausasXlsx;
        long crecimientoXlsx = 0, picoXlsx = 0;
        qint64 bytesXlsx = 0;
        for (int r = 0; r < repeticiones; ++r) {
            benchprocess::runProgram({ancla, params.host.toUtf8(), QByteArray::number(params.port), params.user.toUtf8(),
                                      "brenlo_bench", tabla.toUtf8(), QFile::encodeName(xlsxAncla)},
                                     nullptr, {{"MYSQL_PWD", params.password.toUtf8()}},
                                     QFile::encodeName(salidaAncla).constData());
            QFile f(salidaAncla);
            const double anclaS = f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
            if (anclaS <= 0) {
                std::fprintf(stderr, "error: %s no escribió el libro\n", ancla.constData());
                return 1;
            }
            anclaXlsx.add(anclaS * 1000);
            QFile::remove(xlsxAncla);
            archivoPedido = xlsx;
            const Medida m = medir([&] { g.popUp()->acExportarExcel->trigger(); }, xlsx);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "error: %s\n", qPrintable(error));
                return 1;
            }
            paraXlsx.add(m.wall);
            pausasXlsx.add(m.pausaMaxima);
            crecimientoXlsx = std::max(crecimientoXlsx, m.crecimientoKiB);
            picoXlsx = std::max(picoXlsx, m.picoKiB);
            bytesXlsx = m.bytes;
        }
        const bench::Serie razon = bench::fRazon(paraXlsx, anclaXlsx);
        std::printf("libxlsxwriter solo, las mismas celdas: %s ms\n", anclaXlsx.texto(0).constData());
        std::printf("exportar XLSX desde la grilla:     %s ms (%.1f MiB); razón %s frente a libxlsxwriter solo\n",
                    paraXlsx.texto(0).constData(), bytesXlsx / 1048576.0, razon.texto(2).constData());
        std::printf("  memoria residente máxima: %.0f MiB; crecimiento: %.1f MiB (objetivo <= 64: %s);"
                    " pausa más larga del bucle de eventos: %s ms\n",
                    picoXlsx / 1024.0, crecimientoXlsx / 1024.0, crecimientoXlsx <= 64 * 1024 ? "cumple" : "NO cumple",
                    pausasXlsx.texto(0).constData());
    }
    bench::pImprimirCarga("después de medir");
    return 0;
}
