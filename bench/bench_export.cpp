// Exporting the million-row benchmark result already shown in a grid: to a CSV file and to
// an .xlsx workbook, through the grid's own menu operations (the progress form, the pass off
// the GUI thread), against `mariadb --batch --quick -e 'SELECT ...' > file` on the same data
// in the same run. For each export: wall time, the growth of resident memory over what the
// grid held before, and the longest pause of the event loop while the file was written.
//
//   bench_export [--repeticiones N] [--sin-excel]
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
using benchprocess::median;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int repeticiones = 3;
    repeticiones = std::max(1, bench::intArgument(args, "--repeticiones", repeticiones));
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
    std::vector<double> cliente, paraCsv, pausasCsv;
    long crecimientoCsv = 0;
    qint64 bytesCsv = 0;
    for (int r = 0; r < repeticiones; ++r) {
        cliente.push_back(clientToFile(params, tabla, salidaCliente));
        archivoPedido = csv;
        const Medida m = medir([&] { g.popUp()->acExportarCSV->trigger(); }, csv);
        paraCsv.push_back(m.wall);
        pausasCsv.push_back(m.pausaMaxima);
        crecimientoCsv = std::max(crecimientoCsv, m.crecimientoKiB);
        bytesCsv = m.bytes;
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
        return 1;
    }
    const double ratio = median(paraCsv) / median(cliente);
    std::printf("mariadb --batch --quick > archivo: %.0f ms (%.1f MiB)\n", median(cliente),
                QFileInfo(salidaCliente).size() / 1048576.0);
    std::printf("exportar CSV desde la grilla:      %.0f ms (%.1f MiB); razón %.2f (objetivo <= 0.50: %s)\n",
                median(paraCsv), bytesCsv / 1048576.0, ratio, ratio <= 0.5 ? "cumple" : "NO cumple");
    std::printf("  crecimiento de memoria: %.1f MiB (objetivo <= 32: %s); pausa más larga del bucle de eventos: %.0f ms\n",
                crecimientoCsv / 1024.0, crecimientoCsv <= 32 * 1024 ? "cumple" : "NO cumple", median(pausasCsv));

    if (conExcel) {
        archivoPedido = xlsx;
        const Medida m = medir([&] { g.popUp()->acExportarExcel->trigger(); }, xlsx);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "error: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("exportar XLSX desde la grilla:     %.0f ms (%.1f MiB); razón %.2f frente al cliente\n", m.wall,
                    m.bytes / 1048576.0, m.wall / median(cliente));
        std::printf("  memoria residente máxima: %.0f MiB; crecimiento: %.1f MiB (objetivo <= 64: %s);"
                    " pausa más larga del bucle de eventos: %.0f ms\n",
                    m.picoKiB / 1024.0, m.crecimientoKiB / 1024.0, m.crecimientoKiB <= 64 * 1024 ? "cumple" : "NO cumple",
                    m.pausaMaxima);
    }
    return 0;
}
