// Completion on a database of 5,000 tables of 20 columns: the catalogue's load (off the GUI
// thread, with the longest pause of the GUI's event loop meanwhile) and its memory, the time
// from Ctrl+Space until the list has painted, and from each typed character until the
// narrowed list has painted; against the `mariadb` client reading the same rows.
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "BenchSession.h"
#include "EventLoopPause.h"
#include "PaintCounter.h"

#include "editor/ListaCompletado.h"
#include "editor/SqlEditor.h"
#include "editor/TaMdiEdicion.h"
#include "forms/CatalogoEsquema.h"
#include "db/Query.h"

#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

// The database is kept between runs; preparar rebuilds it only when the number of its tables
// differs from the one asked for.
const QString kBase = QStringLiteral("brenlo_bench_completar");

using bench::ms;

void preparar(db::Connection &cx, int tablas, int columnas)
{
    cx.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + kBase);
    db::Query cuenta(&cx);
    cuenta.setSql("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + kBase + "'");
    cuenta.open();
    const int hay = cuenta.field(0).asString().toInt();
    cuenta.close();
    // Only the count of tables is compared, so a run with another --columnas and the same --tablas
    // keeps the tables built before.
    if (hay == tablas)
        return;
    std::printf("creando %d tablas de %d columnas...\n", tablas, columnas);
    std::fflush(stdout);
    cx.execute(QStringLiteral("DROP DATABASE ") + kBase);
    cx.execute(QStringLiteral("CREATE DATABASE ") + kBase);
    QString cols;
    // Column types cycle with the index: 0 INT, 1 VARCHAR(40), 2 DATETIME, then INT again, each
    // after the INT primary key `id`.
    for (int c = 0; c < columnas; ++c)
        cols += QStringLiteral(", columna_%1 %2")
                    .arg(c)
                    .arg(c % 3 == 0 ? "INT" : c % 3 == 1 ? "VARCHAR(40)" : "DATETIME");
    for (int t = 0; t < tablas; ++t) {
        // Names are zero-padded to five digits (tabla_00000 up to tabla_04999 for the default
        // 5,000), which the prefix checks in main rely on.
        cx.execute(QStringLiteral("CREATE TABLE %1.tabla_%2 (id INT PRIMARY KEY%3) ENGINE=Aria")
                       .arg(kBase)
                       .arg(t, 5, 10, QLatin1Char('0'))
                       .arg(cols));
    }
}

// Runs the event loop until the list's viewport has painted once more than `antes`.
bool esperarPintada(const bench::ContadorDePintadas &contador, int antes)
{
    // The wait gives up after 5 s; false then means the viewport did not paint again.
    QElapsedTimer limite;
    limite.start();
    while (contador.pintadas == antes && limite.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return contador.pintadas != antes;
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int tablas = bench::intArgument(args, "--tablas", 5000);
    const int columnas = bench::intArgument(args, "--columnas", 20);
    // As in fRepeticiones, fewer than MinRepeticiones rounds are raised to that minimum.
    const int rondas = std::max(bench::MinRepeticiones, bench::intArgument(args, "--rondas", 5));

    Td td;
    db::Connection control;
    if (!bench::fAbrirSesion(td, control, kBase, [&](db::Connection &cx) { preparar(cx, tablas, columnas); }))
        return 1;

    bench::pImprimirCarga("antes de medir");
    // ---- the catalogue's load, with the GUI's event loop watched meanwhile
    bench::Serie cargas, pausas;
    // The same catalogue object serves every round: the first round issues the first request,
    // later rounds ask for a reload of it.
    CatalogoEsquema &catalogo = CatalogoEsquema::de(td, kBase);
    for (int i = 0; i < rondas; ++i) {
        // The pause watcher and the local loop are made anew each round; the connection to
        // `cargado` ends with `bucle`, so a later load does not quit an old loop.
        bench::PausaDelBucle pausa;
        QEventLoop bucle;
        QObject::connect(&catalogo, &CatalogoEsquema::cargado, &bucle, &QEventLoop::quit);
        // The watcher starts before the request, so any time the request itself spends on the GUI
        // thread shows as a pause.
        pausa.iniciar();
        QElapsedTimer t;
        t.start();
        if (i == 0)
            catalogo.pPedir();
        else
            catalogo.pRecargar();
        bucle.exec();
        cargas.add(ms(t));
        pausa.detener();
        pausas.add(pausa.pausaMaxima);
        if (!catalogo.ultimoError().isEmpty()) {
            std::fprintf(stderr, "error: %s\n", qPrintable(catalogo.ultimoError()));
            return 1;
        }
    }
    auto esquema = catalogo.esquema();
    std::size_t columnasLeidas = 0;
    for (const auto &t : esquema->tablas())
        columnasLeidas += t.columnas;
    std::printf("catálogo: %zu tablas, %zu columnas\n", esquema->tablas().size(), columnasLeidas);
    std::printf("  carga, mediana (rango) de %d   %s ms\n", rondas, cargas.texto(1).constData());
    std::printf("  pausa mayor del bucle         %s ms   (temporizador de 10 ms)\n", pausas.texto(1).constData());
    std::printf("  memoria del catálogo          %8.2f MiB\n", double(esquema->memoria()) / (1024.0 * 1024.0));

    bench::Serie cliente;
    const testsupport::ServerParams p = testsupport::serverParams();
    for (int i = 0; i < rondas; ++i) {
        // Each sample is the wall time of a `mariadb` process reading the same statement the
        // catalogue runs, in milliseconds.
        cliente.add(1000.0 * benchprocess::runProgram(
                                       {"mariadb", "--no-defaults", "-h" + p.host.toUtf8(),
                                        "-P" + QByteArray::number(p.port), "-u" + p.user.toUtf8(), "--batch",
                                        "--quick", "-e", db::EsquemaBase::fSentencia(kBase).toUtf8()},
                                       nullptr, {{"MYSQL_PWD", p.password.toUtf8()}})
                                       .wall);
    }
    std::printf("  mariadb --batch --quick, las mismas filas %s ms; carga / mariadb %.2fx\n",
                cliente.texto(1).constData(), cargas.mediana() / cliente.mediana());

    // ---- the list: Ctrl+Space after FROM, then typing
    editor::TaMdiEdicion ventana(td);
    ventana.resize(1000, 700);
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return 1;
    editor::ListaCompletado *lista = ventana.listaCompletado();
    bench::ContadorDePintadas contador;
    lista->vista()->viewport()->installEventFilter(&contador);
    ventana.m1->setText(QStringLiteral("SELECT * FROM "));
    // The caret goes to the end of "SELECT * FROM ", where completion offers table names.
    ventana.m1->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    ventana.m1->setFocus();

    bench::Serie aperturas, teclas;
    const QString escrito = QStringLiteral("tabla_0499");
    for (int i = 0; i < rondas * 4; ++i) {
        // Escape closes a list left open by the previous round, and the event processing lets that
        // close take effect before the count is read.
        QTest::keyClick(ventana.m1, Qt::Key_Escape);
        QCoreApplication::processEvents();
        int antes = contador.pintadas;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ventana.m1, Qt::Key_Space, Qt::ControlModifier);
        if (!esperarPintada(contador, antes)) {
            std::fprintf(stderr, "error: la lista no se pintó\n");
            return 1;
        }
        aperturas.add(ms(t));
        for (QChar c : escrito) {
            antes = contador.pintadas;
            t.restart();
            QTest::keyClicks(ventana.m1, QString(c));
            // A timeout is not treated as an error for a keystroke; that sample then holds the 5 s
            // wait.
            esperarPintada(contador, antes);
            teclas.add(ms(t));
        }
        // With the default tables, the names starting with tabla_0499 are tabla_04990 to
        // tabla_04999; the check expects visibles(1) to give tabla_04990 alone, so a run with
        // fewer tables ends here with 1.
        if (lista->visibles(1) != QStringList{QStringLiteral("tabla_04990")}) {
            std::fprintf(stderr, "error: la lista ofrece %s\n", qPrintable(lista->visibles(3).join(u',')));
            return 1;
        }
        // Back to "SELECT * FROM " for the next round.
        for (int k = 0; k < escrito.size(); ++k)
            QTest::keyClick(ventana.m1, Qt::Key_Backspace);
    }
    // Columns of two tables of the statement, then the functions.
    bench::Serie columnasDeDos;
    ventana.m1->setText(QStringLiteral("SELECT  FROM tabla_00001 a JOIN tabla_04999 b ON a.id = b.id"));
    // Position 7 lies just after "SELECT ", between the two spaces, where completion offers the
    // columns of the tables in the FROM and JOIN.
    ventana.m1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 7UL);
    for (int i = 0; i < rondas * 4; ++i) {
        QTest::keyClick(ventana.m1, Qt::Key_Escape);
        QCoreApplication::processEvents();
        const int antes = contador.pintadas;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ventana.m1, Qt::Key_Space, Qt::ControlModifier);
        esperarPintada(contador, antes);
        columnasDeDos.add(ms(t));
    }
    // Checked once after all rounds: the first two entries must be `id` and `columna_0`, the
    // leading columns of every generated table.
    if (lista->visibles(2) != QStringList{QStringLiteral("id"), QStringLiteral("columna_0")}) {
        std::fprintf(stderr, "error: la lista ofrece %s\n", qPrintable(lista->visibles(3).join(u',')));
        return 1;
    }
    std::printf("lista (%d tablas), mediana (rango), hasta después de pintada\n", tablas);
    std::printf("  Ctrl+Space -> pintada          %s ms\n", aperturas.texto(1).constData());
    std::printf("  tecla -> lista filtrada        %s ms\n", teclas.texto(1).constData());
    std::printf("  columnas de un JOIN -> pintada %s ms\n", columnasDeDos.texto(1).constData());
    bench::pImprimirCarga("después de medir");
    return 0;
}
