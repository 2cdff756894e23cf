// The script window's run on a generated script of 100,000 INSERT statements (about 10 MB)
// against the command-line client fed the same statements from a file, in the same run;
// the peak memory the run adds; and how long "Cancelar" takes to give control back while a
// statement sleeps on the server.
//
//   bench_script [--sentencias N]
//
// The script runs in one transaction (autocommit off, COMMIT at the end) for both.
#include "BenchHarness.h"
#include "BenchProcess.h"
#include "BenchSession.h"
#include "PaintCounter.h"
#include "TestServer.h"

#include "db/Query.h"
#include "dialogs/FrmWait.h"
#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"
#include "editor/TfSC.h"
#include "forms/Td.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::ms;
using benchprocess::resetPeak;
using benchprocess::statusKiB;

constexpr int SentenciasPorDefecto = 100000;
const char *const Tabla = "script_bench";

// The statements, each ended by `fin` and a line feed, in one transaction as a dump has
// them: a commit per row would measure the server's disk flushes instead of the clients.
QByteArray generar(int sentencias, const QByteArray &fin)
{
    QByteArray out;
    out.reserve(qsizetype(sentencias) * 110);
    out += "SET autocommit = 0" + fin + "\n";
    for (int i = 1; i <= sentencias; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "INSERT INTO " + QByteArray(Tabla) + " (id, nombre, nota, importe) VALUES (" + n + ", 'cliente " + n
            + "', 'nota de la fila " + n + " del script', " + QByteArray::number(i % 100000) + ".25)" + fin + "\n";
    }
    out += "COMMIT" + fin + "\n";
    return out;
}

// The command-line client reading the file as its standard input; wall seconds.
double correrCliente(const testsupport::ServerParams &p, const QString &database, const QString &archivo)
{
    return benchprocess::runProgram({"mariadb", "--no-defaults", "-h" + p.host.toUtf8(),
                                     "-P" + QByteArray::number(p.port), "-u" + p.user.toUtf8(), database.toUtf8()},
                                    archivo.toLocal8Bit().constData(), {{"MYSQL_PWD", p.password.toUtf8()}})
        .wall;
}

QString contar(db::Connection &cx)
{
    db::Query q(&cx);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Tabla)));
    q.open();
    return q.field(0).asString();
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    int sentencias = SentenciasPorDefecto;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--sentencias")); i > 0 && i + 1 < args.size())
        sentencias = args.at(i + 1).toInt();

    const testsupport::ServerParams p = testsupport::serverParams();
    const QString database = QStringLiteral("brenlo_bench");
    Td td;
    db::Connection control;
    if (!bench::fAbrirSesion(td, control, database, [](db::Connection &c) {
            c.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS brenlo_bench"));
            c.execute(QStringLiteral("USE brenlo_bench"));
            c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(Tabla)));
            c.execute(QStringLiteral("CREATE TABLE %1 (id INT PRIMARY KEY, nombre VARCHAR(40), nota VARCHAR(60),"
                                     " importe DECIMAL(10,2))")
                          .arg(QLatin1String(Tabla)));
        }))
        return 1;

    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("script.sql"));
    {
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(generar(sentencias, ";")) < 0) {
            std::fprintf(stderr, "error: no se puede escribir %s\n", qPrintable(archivo));
            return 1;
        }
    }
    const QString script = QString::fromUtf8(generar(sentencias, "$$"));
    std::printf("script: %d sentencias, %.1f MiB\n", sentencias, double(script.size()) / (1024.0 * 1024.0));

    editor::TfSC w(td);
    w.resize(1000, 700);
    w.show();
    w.m1->setText(script);
    w.pMarcarComoGuardado();
    QCoreApplication::processEvents();

    // Client and window alternate, each on an emptied table; the medians count.
    std::vector<double> cliente, ventana;
    long picoKiB = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        control.execute(QStringLiteral("TRUNCATE TABLE %1").arg(QLatin1String(Tabla)));
        cliente.push_back(correrCliente(p, database, archivo));
        if (contar(control) != QString::number(sentencias))
            std::fprintf(stderr, "aviso: el cliente dejó %s filas\n", qPrintable(contar(control)));

        control.execute(QStringLiteral("TRUNCATE TABLE %1").arg(QLatin1String(Tabla)));
        w.m1->setText(script);
        w.pMarcarComoGuardado();
        QCoreApplication::processEvents();
        const long base = statusKiB("VmRSS:");
        resetPeak();
        QElapsedTimer t;
        t.start();
        w.pEjecutarScript();
        ventana.push_back(double(t.nsecsElapsed()) / 1e9);
        picoKiB = std::max(picoKiB, statusKiB("VmHWM:") - base);
        if (contar(control) != QString::number(sentencias))
            std::fprintf(stderr, "aviso: la ventana dejó %s filas: %s\n", qPrintable(contar(control)),
                         qPrintable(w.logPanel()->text().left(300)));
        std::printf("  vuelta %d: mariadb < archivo %.2f s, ventana %.2f s\n", vuelta + 1, cliente.back(),
                    ventana.back());
        std::fflush(stdout);
    }
    std::sort(cliente.begin(), cliente.end());
    std::sort(ventana.begin(), ventana.end());
    const double c = cliente[cliente.size() / 2];
    const double v = ventana[ventana.size() / 2];
    std::printf("mariadb < archivo: %.2f s   ventana de scripts: %.2f s   ventana / mariadb: %.2fx\n", c, v, v / c);
    const double textoMiB = double(script.size()) / (1024.0 * 1024.0);
    std::printf("memoria añadida por la ejecución (pico RSS sobre el de antes): %.1f MiB (texto: %.1f MiB, %.1fx el texto)\n",
                double(picoKiB) / 1024.0, textoMiB, double(picoKiB) / 1024.0 / textoMiB);

    // "Cancelar" on a sleeping statement: from the click until the run has returned.
    w.m1->setText(QStringLiteral("SELECT SLEEP(30)$$"));
    QElapsedTimer desdeClic;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&vigia, &desdeClic] {
        dialogs::tFrmWait *form = dialogs::tFrmWait::find();
        if (!form || !form->isVisible())
            return;
        vigia.stop();
        // Let the statement reach the server first.
        QTimer::singleShot(300, [form, &desdeClic] {
            desdeClic.start();
            form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
        });
    });
    vigia.start();
    QElapsedTimer total;
    total.start();
    w.pEjecutarScript();
    std::printf("cancelar SELECT SLEEP(30): control devuelto %.0f ms después del clic (ejecución total %.0f ms)\n",
                desdeClic.isValid() ? ms(desdeClic) : -1.0, ms(total));

    control.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(Tabla)));
    bench::pImprimirCarga("al terminar");
    return 0;
}
