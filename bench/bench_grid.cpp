// Typing into a filter box of a grid that shows a million rows: the time from the key's
// release until the grid has painted the filtered rows. Then a scroll from the top to the
// bottom, counting the cells the grid's model turned into text.
//
//   bench_grid [--filas 10000000]
//
// --filas 10000000 shows the ten-million-row table (created on the server the first time).
// While the query opens, a timer on the event loop records the longest pause between its
// ticks: how long the window could not answer.
#include "BenchHarness.h"
#include "PaintCounter.h"
#include "BenchTable.h"
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "grid/DataSetModel.h"
#include "grid/TMyEdit.h"
#include "grid/tDBGrid7.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int Repeticiones = 7;

struct Caso {
    const char *descripcion;
    const char *columna;
    QString antes;    // the box's text before the measured key
    char tecla;       // the character typed, 0 for Backspace
};

using bench::ContadorDePintadas;
using bench::ms;

ContadorDePintadas contador;

// Lets the grid lay itself out and paint, as the event loop does after a key.
void pintar(grid::tDBGrid7 &g)
{
    const int antes = contador.pintadas;
    g.viewport()->update();
    QElapsedTimer limite;
    limite.start();
    while (contador.pintadas == antes && limite.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    int filas = benchtable::Rows;
    filas = bench::intArgument(app.arguments(), "--filas", filas);

    db::Connection cx;
    QString tabla;
    try {
        testsupport::connectTo(cx);
        tabla = benchtable::prepare(cx, filas);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }

    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT * FROM %1").arg(tabla));
    db::DataSource ds(&q);
    grid::tDBGrid7 g;
    g.setDataSource(&ds);
    g.setShowFilter(true);
    g.setReadOnly(true);
    g.resize(1280, 800);
    g.show();
    g.Loaded();
    g.viewport()->installEventFilter(&contador);
    if (!QTest::qWaitForWindowExposed(&g)) {
        std::fprintf(stderr, "error: la ventana no se mostró\n");
        return 1;
    }

    // The longest time the event loop went without running a 10 ms timer.
    QElapsedTimer latido;
    double pausaMaxima = 0;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        pausaMaxima = std::max(pausaMaxima, ms(latido));
        latido.restart();
    });
    latido.start();
    reloj.start();
    QTest::qWait(50);

    QElapsedTimer t;
    t.start();
    if (!benchtable::open(q))
        return 1;
    const double abrir = ms(t);
    pintar(g);
    const double mostrar = ms(t);
    QTest::qWait(50);
    reloj.stop();
    std::printf("tabla brenlo_bench.%s: %d filas x %d columnas\n", qPrintable(tabla), q.recordCount(), q.fieldCount());
    std::printf("abrir la consulta: %.0f ms; hasta ver la primera página: %.0f ms\n", abrir, mostrar);
    std::printf("pausa más larga del bucle de eventos mientras se abre: %.0f ms\n", pausaMaxima);

    // The same open with the rows read on another thread (Query::fetch) and handed to the
    // grid on this one (Query::publish): only the hand-over stops the event loop.
    {
        std::unique_ptr<db::Query> leida;
        std::atomic<bool> lista = false;
        pausaMaxima = 0;
        latido.restart();
        reloj.start();
        t.restart();
        std::thread lector([&] {
            try {
                leida = q.fetch();
            } catch (const db::DbError &e) {
                std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
            }
            lista = true;
        });
        while (!lista)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        lector.join();
        const double leer = ms(t);
        QElapsedTimer entrega;
        entrega.start();
        if (leida)
            q.publish(std::move(leida));
        pintar(g);
        const double entregar = ms(entrega);
        QTest::qWait(50);
        reloj.stop();
        std::printf("en otro hilo: leer %.0f ms, entregar y pintar %.0f ms; pausa más larga: %.0f ms\n\n", leer,
                    entregar, pausaMaxima);
    }

    grid::DataSetModel *model = g.dataSetModel();
    const int columnasVisibles = g.columnAt(g.viewport()->width() - 1) < 0
        ? g.ColumnCount()
        : g.columnAt(g.viewport()->width() - 1) + 1;
    const int filasVisibles = g.rowAt(g.viewport()->height() - 1) - g.rowAt(0) + 1;
    std::printf("se ven %d filas x %d columnas (%d celdas por página)\n\n", filasVisibles, columnasVisibles,
                filasVisibles * columnasVisibles);

    const std::vector<Caso> casos = {
        {"texto, primera letra (todas las filas)", "nombre", QString(), 'a'},
        {"texto, '*abc' + '*' (contiene abc)", "nombre", QStringLiteral("*abc"), '*'},
        {"texto, '*ab' + 'c' (termina en abc)", "nombre", QStringLiteral("*ab"), 'c'},
        {"numero, '7' (cantidad = 7)", "cantidad", QString(), '7'},
        {"numero, '>99' + '9' (precio > 999)", "precio", QStringLiteral(">99"), '9'},
        {"borrar la ultima letra (sin filtro)", "nombre", QStringLiteral("a"), 0},
    };

    std::printf("%-42s %10s %10s %10s %10s %12s\n", "tecla en un filtro (hasta pintar)", "mediana", "maximo",
                "solo filtro", "filas", "conversiones");
    bool dentro = true;
    for (const Caso &c : casos) {
        grid::TMyEdit *box = g.filtro(g.horizontalHeader()->visualIndex(q.fieldByName(QLatin1String(c.columna)).index()));
        if (!box) {
            std::fprintf(stderr, "error: la columna %s no tiene filtro\n", c.columna);
            return 1;
        }
        std::vector<double> tiempos;
        quint64 conversiones = 0;
        for (int r = 0; r < Repeticiones; ++r) {
            g.pQuitarFiltros();
            box->setText(c.antes);
            g.pFiltrar();
            box->setFocus();
            box->setCursorPosition(int(box->text().size()));
            pintar(g);

            const Qt::Key key = c.tecla ? Qt::Key(QChar(c.tecla).toUpper().unicode()) : Qt::Key_Backspace;
            const QString text = c.tecla ? QString(QChar(c.tecla)) : QString();
            QTest::sendKeyEvent(QTest::Press, box, key, text, Qt::NoModifier);
            model->resetConversions();
            t.restart();
            QTest::sendKeyEvent(QTest::Release, box, key, text, Qt::NoModifier);
            pintar(g);
            tiempos.push_back(ms(t));
            conversiones = model->conversions();
        }
        const int coincidencias = q.recordCount();

        // The same filter change on the dataset alone, without the grid, for comparison.
        const QString expresion = q.filter();
        const bool filtrado = q.filtered();
        std::vector<double> soloFiltro;
        for (int r = 0; r < Repeticiones; ++r) {
            g.pQuitarFiltros();
            box->setText(c.antes);
            g.pFiltrar();
            const QString previa = q.filter();
            q.disableControls();
            t.restart();
            q.setFilter(expresion);
            q.setFiltered(filtrado);
            soloFiltro.push_back(ms(t));
            q.setFilter(previa);
            q.enableControls();
        }
        std::sort(tiempos.begin(), tiempos.end());
        std::sort(soloFiltro.begin(), soloFiltro.end());
        const double mediana = tiempos[tiempos.size() / 2];
        dentro = dentro && mediana < (filas > benchtable::Rows ? 300 : 150);
        std::printf("%-42s %7.1f ms %7.1f ms %7.1f ms %10d %12llu\n", c.descripcion, mediana, tiempos.back(),
                    soloFiltro[soloFiltro.size() / 2], coincidencias, static_cast<unsigned long long>(conversiones));
    }
    std::printf("objetivo: menos de %d ms por tecla -> %s\n\n", filas > benchtable::Rows ? 300 : 150,
                dentro ? "cumplido" : "NO cumplido");

    // Scrolling the whole result: only the pages shown are read and converted.
    g.pQuitarFiltros();
    g.setFocus();
    pintar(g);
    model->resetConversions();
    QScrollBar *bar = g.verticalScrollBar();
    constexpr int Pasos = 200;
    t.restart();
    for (int i = 0; i <= Pasos; ++i) {
        bar->setValue(int(qint64(bar->maximum()) * i / Pasos));
        g.viewport()->repaint();
    }
    const double recorrido = ms(t);
    const quint64 conversiones = model->conversions();
    const quint64 celdas = quint64(q.recordCount()) * quint64(q.fieldCount());
    std::printf("desplazamiento de arriba abajo en %d pasos: %.0f ms (%.2f ms por página)\n", Pasos, recorrido,
                recorrido / (Pasos + 1));
    std::printf("  celdas convertidas a texto: %llu de %llu (%.4f%%); %d paginas de ~%d celdas\n",
                static_cast<unsigned long long>(conversiones), static_cast<unsigned long long>(celdas),
                100.0 * double(conversiones) / double(celdas), Pasos + 1, filasVisibles * columnasVisibles);
    std::printf("  ultima fila visible: %d de %d\n", g.rowAt(g.viewport()->height() - 1) + 1, q.recordCount());
    bench::pImprimirCarga("al terminar");
    return 0;
}
