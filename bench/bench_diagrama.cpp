// The relations diagram with 200 tables and 300 foreign keys: every box added and laid out,
// and the event loop's longest pause while a box is dragged across the diagram.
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Td td;
    db::Connection control;
    if (!bench::fAbrirSesion(td, control, kBase, pCrear))
        return 1;
    schema::Tfrelations1 w(td);
    w.resize(1200, 800);
    w.show();
    QCoreApplication::processEvents();
    QStringList tablas;
    for (int i = 0; i < 200; ++i)
        tablas << QStringLiteral("t%1").arg(i);
    QElapsedTimer t;
    t.start();
    w.fAgregarTablas(tablas, QPointF(0, 0));
    w.escena->pOrdenar();
    w.vista->viewport()->repaint();
    const double agregar = double(t.nsecsElapsed()) / 1e6;
    std::printf("diagrama: %d cajas, %d relaciones agregadas y ordenadas en %.0f ms (objetivo <= 1000 ms)\n",
                int(w.escena->cajas().size()), w.escena->relaciones(), agregar);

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
    std::printf("arrastrar una caja 120 pasos: %.0f ms en total, pausa máxima del bucle de eventos %.0f ms "
                "(objetivo < 50 ms)\n",
                double(arrastre.nsecsElapsed()) / 1e6, pausa.pausaMaxima);
    control.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + kBase);
    return 0;
}
