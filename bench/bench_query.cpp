// F9 in a query window on the million-row table, as the user runs it: how soon the first
// page of the grid is painted after F9, how long until the whole result is in against
// `mariadb --batch --quick` measured in the same run, and the longest pause of the event
// loop meanwhile (a 10 ms timer and the longest gap between its ticks, in wall time and in
// the processor time of the GUI thread). Also F9 on a statement without rows, which must
// stay as quick as a plain round trip.
//
//   bench_query [--repeticiones N]
#include "BenchProcess.h"
#include "BenchTable.h"
#include "EventLoopPause.h"
#include "FirstPagePaint.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/Query.h"
#include "db/QueryLoad.h"
#include "editor/LogPanel.h"
#include "editor/RecoveryStore.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "forms/Td.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"
#include "Hijos.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::ms;
using bench::PrimeraPagina;
using benchprocess::median;

struct Medida {
    double primeraPagina = 0, retorno = 0, total = 0, pausa = 0, ocupado = 0;
};

// Recovery copies of the window's text go to a folder of this run, whose lock is released
// before the folder goes.
struct CarpetaDeRecuperacion {
    QTemporaryDir dir;
    CarpetaDeRecuperacion() { editor::RecoveryStore::instance().setFolder(dir.filePath(QStringLiteral("recovery"))); }
    ~CarpetaDeRecuperacion() { editor::RecoveryStore::instance().setFolder(QString()); }
};

double peor(const std::vector<Medida> &medidas, double Medida::*campo)
{
    double p = 0;
    for (const Medida &m : medidas)
        p = std::max(p, m.*campo);
    return p;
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

    const CarpetaDeRecuperacion carpeta;

    const testsupport::ServerParams params = testsupport::serverParams();
    Td td;
    QString tabla;
    try {
        testsupport::connectTo(td.cx);
        tabla = benchtable::prepare(td.cx);
        td.cx.setDatabase(QStringLiteral("brenlo_bench"));
        td.sesion.open();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("servidor %s:%u, tabla brenlo_bench.%s (%d filas x 8 columnas)\n\n", qPrintable(params.host),
                params.port, qPrintable(tabla), benchtable::Rows);

    editor::TfQuery w(td);
    w.resize(1280, 800);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "error: la ventana no se mostró\n");
        return 1;
    }
    QElapsedTimer reloj;
    PrimeraPagina primera(*hijo<grid::tDBGrid7>(w, "g2"), reloj);
    hijo<grid::tDBGrid7>(w, "g2")->viewport()->installEventFilter(&primera);

    bench::PausaDelBucle bucleDeEventos;

    const auto error = [&w]() -> bool {
        if (w.logPanel()->btnresultado8()->text() == QStringLiteral("Exito !!!"))
            return false;
        std::fprintf(stderr, "error: %s\n", qPrintable(w.logPanel()->text()));
        return true;
    };

    benchprocess::runClient(params, tabla);   // a warm server for every reader
    std::vector<double> clienteParedes;
    std::vector<Medida> medidas;
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(tabla);
    for (int r = 0; r < repeticiones; ++r) {
        clienteParedes.push_back(benchprocess::runClient(params, tabla).wall);

        w.m1->setText(QStringLiteral("SELECT 1"));
        hijo<QAction>(w, "acAplicarSql")->trigger();   // lets the last result go before the clock starts
        QTest::qWait(50);
        w.m1->setText(sql);
        Medida m;
        primera.reiniciar();
        bucleDeEventos.iniciar();
        reloj.start();
        hijo<QAction>(w, "acAplicarSql")->trigger();
        m.retorno = ms(reloj);
        if (w.q.isLoading()) {
            QEventLoop bucle;
            QObject::connect(w.q.load(), &db::QueryLoad::finished, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        m.total = ms(reloj);
        QTest::qWait(30);   // the last rows painted too
        bucleDeEventos.detener();
        m.pausa = bucleDeEventos.pausaMaxima;
        m.ocupado = bucleDeEventos.ocupadoMaximo;
        m.primeraPagina = primera.ms;
        if (error())
            return 1;
        if (w.q.recordCount() != benchtable::Rows) {
            std::fprintf(stderr, "error: %d filas leídas\n", w.q.recordCount());
            return 1;
        }
        medidas.push_back(m);
    }

    // A statement without rows: F9 start to finish, a round trip and the window's steps.
    std::vector<double> sinFilas;
    w.m1->setText(QStringLiteral("DO 0"));
    for (int r = 0; r < 50; ++r) {
        reloj.start();
        hijo<QAction>(w, "acAplicarSql")->trigger();
        sinFilas.push_back(ms(reloj));
        if (error())
            return 1;
    }

    auto mediana = [&](double Medida::*campo) {
        std::vector<double> v;
        for (const Medida &m : medidas)
            v.push_back(m.*campo);
        return median(v);
    };
    const double cliente = median(clienteParedes) * 1000;
    std::printf("F9 en la ventana de consulta: %s (mediana de %d)\n", qPrintable(sql), repeticiones);
    std::printf("  primera página pintada        %8.0f ms (peor: %.0f ms; objetivo <= 300 ms)\n",
                mediana(&Medida::primeraPagina), peor(medidas, &Medida::primeraPagina));
    std::printf("  vuelta de F9                  %8.0f ms\n", mediana(&Medida::retorno));
    std::printf("  resultado completo            %8.0f ms\n", mediana(&Medida::total));
    std::printf("  mariadb --batch --quick       %8.0f ms\n", cliente);
    std::printf("  completo / mariadb: %.2fx (objetivo <= 1.00x)\n", mediana(&Medida::total) / cliente);
    std::printf("  pausa más larga del bucle     %8.0f ms (peor: %.0f ms; objetivo < 100 ms)\n",
                mediana(&Medida::pausa), peor(medidas, &Medida::pausa));
    std::printf("  ... de ellos, CPU de este hilo %8.0f ms (peor: %.0f ms); el resto, esperando procesador\n",
                mediana(&Medida::ocupado), peor(medidas, &Medida::ocupado));
    std::printf("F9 en una sentencia sin filas (DO 0, mediana de %zu): %.2f ms\n", sinFilas.size(),
                median(sinFilas));
    return 0;
}
