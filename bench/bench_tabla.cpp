// The table window on a table of 300 columns, 60 indexes and 20 triggers: the time from
// its creation to a painted window with every list filled, against the `mariadb` client
// running the same five statements; and a column move on a table of a million rows: when
// the wait form appears, the event loop's longest pause while the ALTER runs, and the same
// ALTER run by the client.
//
//   bench_tabla [--repeticiones N] [--filas N]
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "BenchSession.h"
#include "EventLoopPause.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/ErrorDisplay.h"
#include "dialogs/FrmWait.h"
#include "dialogs/RunWithWait.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"
#include "schema/DefinicionColumna.h"
#include "schema/SentenciasColumna.h"
#include "schema/Tftabla.h"
#include "Hijos.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kBase = QStringLiteral("brenlo_bench_tabla");
int gFilas = 1000000;

void pCrearTablas(db::Connection &c)
{
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    c.execute(QStringLiteral("CREATE DATABASE ") + kBase);
    c.execute(QStringLiteral("USE ") + kBase);
    QStringList columnas{QStringLiteral("id INT PRIMARY KEY AUTO_INCREMENT")};
    for (int i = 1; i < 300; ++i) {
        columnas << (i % 3 == 0 ? QStringLiteral("c%1 VARCHAR(10) DEFAULT 'x' COMMENT 'columna %1'")
                                : QStringLiteral("c%1 INT NOT NULL DEFAULT %1"))
                        .arg(i);
    }
    // 59 indexes besides the primary key: 60 in all.
    for (int i = 1; i < 60; ++i)
        columnas << QStringLiteral("KEY k%1 (c%1, c%2)").arg(i).arg(i + 100);
    c.execute(QStringLiteral("CREATE TABLE ancha (") + columnas.join(QStringLiteral(", ")) + QStringLiteral(")"));
    const char *momentos[] = {"BEFORE INSERT", "AFTER INSERT", "BEFORE UPDATE", "AFTER UPDATE", "BEFORE DELETE",
                              "AFTER DELETE"};
    for (int i = 0; i < 20; ++i) {
        c.execute(QStringLiteral("CREATE TRIGGER tg%1 %2 ON ancha FOR EACH ROW SET @ultimo = %1")
                      .arg(i)
                      .arg(QLatin1String(momentos[i % 6])));
    }
    c.execute(QStringLiteral("CREATE TABLE grande (id INT PRIMARY KEY AUTO_INCREMENT, a INT NOT NULL, "
                             "b VARCHAR(20), c INT DEFAULT 7)"));
    c.execute(QStringLiteral("INSERT INTO grande (a, b, c) SELECT seq, CONCAT('fila ', seq), seq % 100 FROM seq_1_to_%1")
                  .arg(gFilas));
}

// Notes the time by which the watched widget had first painted with `listo` holding (after
// its paint returned).
class PintadaLista : public bench::TrasPintar {
public:
    std::function<bool()> listo;
    double ms = -1;
    QElapsedTimer *reloj = nullptr;

    PintadaLista()
    {
        cuenta = [this] { return ms < 0 && listo(); };
        despues = [this] {
            if (ms < 0)
                ms = bench::ms(*reloj);
        };
    }
};

// From `new Tftabla` to every list painted with its rows and the DDL read, in ms.
double fAbrirVentana(Td &td, const QString &tabla)
{
    QElapsedTimer t;
    t.start();
    schema::Tftabla w(td);
    w.setTabla(tabla);
    w.setWindowTitle(QStringLiteral("Tabla: ") + tabla);
    w.setReleerAlMostrar(true);
    w.resize(1200, 800);
    // Each list's first paint with its rows in it.
    PintadaLista pintadas[4];
    const std::pair<grid::tDBGrid7 *, db::Query *> listas[] = {
        {hijo<grid::tDBGrid7>(w, "g11"), &w.qestruc},
        {hijo<grid::tDBGrid7>(w, "G12"), &w.qindex},
        {hijo<grid::tDBGrid7>(w, "g13"), &w.trig},
        {hijo<grid::tDBGrid7>(w, "gfk"), &w.qfk}};
    for (int i = 0; i < 4; ++i) {
        pintadas[i].reloj = &t;
        pintadas[i].listo = [q = listas[i].second] { return q->isActive() && q->recordCount() > 0; };
        listas[i].first->viewport()->installEventFilter(&pintadas[i]);
    }
    double ddl = -1;
    w.show();
    const bool ok = bench::fEsperar([&] {
        if (ddl < 0 && w.qddl.isActive())
            ddl = bench::ms(t);
        for (const PintadaLista &p : pintadas) {
            if (p.ms < 0)
                return false;
        }
        return ddl >= 0;
    });
    if (!ok || w.qestruc.recordCount() != 300 || w.trig.recordCount() != 20 || w.qindex.recordCount() < 60)
        std::fprintf(stderr, "aviso: la ventana no cargó lo esperado (%d columnas, %d filas de índices, %d triggers)\n",
                     w.qestruc.recordCount(), w.qindex.recordCount(), w.trig.recordCount());
    double ms = ddl;
    for (const PintadaLista &p : pintadas)
        ms = std::max(ms, p.ms);
    return ms;
}

benchprocess::Run fCliente(const testsupport::ServerParams &p, const QString &sql)
{
    return benchprocess::runProgram({"mariadb", "--no-defaults", "-h" + p.host.toUtf8(),
                                     "-P" + QByteArray::number(p.port), "-u" + p.user.toUtf8(), "--batch",
                                     kBase.toUtf8(), "-e", sql.toUtf8()},
                                    nullptr, {{"MYSQL_PWD", p.password.toUtf8()}});
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    const int repeticiones = bench::fRepeticiones(app.arguments());
    gFilas = bench::intArgument(app.arguments(), "--filas", 1000000);
    db::setErrorDisplay([](const db::DbError &e) { std::fprintf(stderr, "error: %s\n", qPrintable(e.message())); });

    const testsupport::ServerParams p = testsupport::serverParams();
    Td td;
    db::Connection control;
    QElapsedTimer preparacion;
    preparacion.start();
    if (!bench::fAbrirSesion(td, control, kBase, pCrearTablas))
        return 1;
    std::printf("preparación (300 columnas, 60 índices, 20 triggers; %d filas): %.1f s\n", gFilas,
                double(preparacion.elapsed()) / 1000.0);

    // Opening: the first one warms the server's caches up and is not counted.
    fAbrirVentana(td, QStringLiteral("ancha"));
    bench::Serie ventana, cliente;
    const QString cinco = QStringLiteral(
        "SELECT * FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'ancha' AND TABLE_SCHEMA = '%1'; "
        "SHOW INDEX FROM ancha; SELECT * FROM information_schema.key_column_usage WHERE table_schema = '%1' "
        "AND table_name = 'ancha' ORDER BY referenced_table_name; SHOW TRIGGERS LIKE 'ancha'; SHOW CREATE TABLE ancha")
                              .arg(kBase);
    for (int i = 0; i < repeticiones; ++i) {
        ventana.add(fAbrirVentana(td, QStringLiteral("ancha")));
        cliente.add(fCliente(p, cinco).wall * 1000.0);
    }
    std::printf("abrir la ventana de tabla (300 columnas, 60 índices, 20 triggers) hasta pintada con las listas "
                "llenas, mediana (rango) de %d: %s ms (objetivo <= 300 ms)\n  mariadb con las mismas 5 sentencias "
                "(conectar incluido): %s ms   razón: %s\n",
                repeticiones, ventana.texto(0).constData(), cliente.texto(0).constData(),
                bench::fRazon(ventana, cliente).texto(2).constData());

    // A column move on the big table: "c" (third row) goes up, after "id".
    {
        schema::Tftabla w(td);
        w.setTabla(QStringLiteral("grande"));
        w.setWindowTitle(QStringLiteral("Tabla: grande"));
        w.resize(1000, 700);
        w.show();
        if (!bench::fEsperar([&] { return w.qddl.isActive(); }))
            return 1;
        w.qestruc.setRecNo(4);   // c
        const QString sentencia = schema::fSentenciaMoverColumna(
            w.tabla(), schema::fLeerDatosTabla(td.cx, w.tabla(), schema::DefinicionColumna::fDeRegistro(w.qestruc)),
            QStringLiteral("a"));

        // Measures `mover` (a statement through the execution service, then the lists again):
        // when the wait form comes up and the event loop's longest pause.
        const auto medir = [&](const char *que, const std::function<void()> &mover) {
            double aparece = -1;
            QElapsedTimer t;
            QTimer vigia;
            vigia.setInterval(5);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                dialogs::tFrmWait *form = dialogs::tFrmWait::find();
                if (aparece < 0 && form && form->isVisible())
                    aparece = bench::ms(t);
            });
            bench::PausaDelBucle pausa;
            vigia.start();
            pausa.iniciar();
            t.start();
            mover();
            const double total = bench::ms(t);
            pausa.detener();
            vigia.stop();
            std::printf("  %s: %.2f s en total (ALTER y las listas otra vez); formulario de espera %s%.0f ms "
                        "(objetivo <= 300 ms); pausa máxima del bucle de eventos %.0f ms (%.0f ms de CPU del hilo; "
                        "objetivo <= 100 ms)\n",
                        que, total / 1000.0, aparece < 0 ? "no apareció " : "a los ", aparece < 0 ? 0.0 : aparece,
                        pausa.pausaMaxima, pausa.ocupadoMaximo);
        };
        std::printf("mover una columna en una tabla de %d filas:\n", gFilas);
        medir("ventana, \"Subir campo\"", [&] { hijo<QAction>(w, "acsubir")->trigger(); });
        const benchprocess::Run r = fCliente(p, sentencia);
        std::printf("  mariadb, la misma sentencia (%s): %.2f s\n", qPrintable(sentencia), r.wall);

        // The same kind of move when the server must copy every row.
        const QString copia = QStringLiteral("ALTER TABLE grande MODIFY COLUMN b VARCHAR(20) AFTER id, ALGORITHM=COPY");
        medir("ventana, el mismo camino con un ALTER que copia la tabla", [&] {
            const db::SqlRunResult r = dialogs::fEjecutarSqlConEspera(td.cx, copia, db::RunPolicy::OneStatement);
            if (const db::StatementRun *fallo = r.firstFailure())
                std::fprintf(stderr, "error: %s\n", qPrintable(fallo->error->texto()));
            w.CargarDatosTabla();
        });
        const benchprocess::Run rc = fCliente(p, copia);
        std::printf("  mariadb, el ALTER que copia (%s): %.2f s\n", qPrintable(copia), rc.wall);
    }
    control.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    bench::pImprimirCarga("al terminar");
    return 0;
}
