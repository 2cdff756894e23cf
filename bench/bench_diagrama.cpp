// The relations diagram with 200 tables and 300 foreign keys: every box added and laid out,
// and the event loop's longest pause while a box is dragged across the diagram.
#include "BenchHarness.h"
#include "EventLoopPause.h"
#include "BenchSession.h"
#include "TestServer.h"

#include "forms/Td.h"
#include "schema/Tfrelations1.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const QString kBase = QStringLiteral("brenlo_bench_diagrama");

void pCrear(db::Connection &c)
{
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    c.execute(QStringLiteral("CREATE DATABASE ") + kBase);
    c.execute(QStringLiteral("USE ") + kBase);
    // 200 tables; table i refers to i-1 and, for every other table, also to i/2: 300 keys.
    for (int i = 0; i < 200; ++i) {
        QString sql = QStringLiteral("CREATE TABLE t%1 (id INT PRIMARY KEY, nombre VARCHAR(40), a INT, b INT").arg(i);
        if (i > 0)
            sql += QStringLiteral(", FOREIGN KEY (a) REFERENCES t%1(id)").arg(i - 1);
        if (i > 0 && i % 2 == 0)
            sql += QStringLiteral(", FOREIGN KEY (b) REFERENCES t%1(id)").arg(i / 2);
        c.execute(sql + QLatin1Char(')'));
    }
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    Td td;
    db::Connection control;
    if (!bench::fAbrirSesion(td, control, kBase, pCrear))
        return 1;
    const int repeticiones = bench::fRepeticiones(app.arguments());
    QStringList tablas;
    for (int i = 0; i < 200; ++i)
        tablas << QStringLiteral("t%1").arg(i);
    bench::Serie agregar, arrastrar, pausas;
    int cajas = 0, relaciones = 0;
    for (int r = 0; r < repeticiones; ++r) {
        // Each run on a window of its own, from an empty diagram to the boxes painted.
        schema::Tfrelations1 w(td);
        w.resize(1200, 800);
        w.show();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        w.fAgregarTablas(tablas, QPointF(0, 0));
        w.escena->pOrdenar();
        w.vista->viewport()->repaint();
        agregar.add(double(t.nsecsElapsed()) / 1e6);
        cajas = int(w.escena->cajas().size());
        relaciones = w.escena->relaciones();

        // A box dragged across the view, one step per frame.
        schema::CajaTabla *caja = w.escena->cajas().value(100);
        bench::PausaDelBucle pausa;
        pausa.iniciar();
        QElapsedTimer arrastre;
        arrastre.start();
        for (int paso = 0; paso < 120; ++paso) {
            caja->moveBy(5, 3);
            w.vista->ensureVisible(caja);
            w.vista->viewport()->repaint();
            QCoreApplication::processEvents();
        }
        pausa.detener();
        arrastrar.add(double(arrastre.nsecsElapsed()) / 1e6);
        pausas.add(pausa.pausaMaxima);
    }
    std::printf("mediana (rango) de %d\n", repeticiones);
    std::printf("diagrama: %d cajas, %d relaciones agregadas, ordenadas y pintadas en %s ms (objetivo <= 1000 ms)\n",
                cajas, relaciones, agregar.texto(0).constData());
    std::printf("arrastrar una caja 120 pasos: %s ms en total, pausa máxima del bucle de eventos %s ms "
                "(objetivo < 50 ms)\n",
                arrastrar.texto(0).constData(), pausas.texto(0).constData());
    control.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    bench::pImprimirCarga("al terminar");
    return 0;
}
