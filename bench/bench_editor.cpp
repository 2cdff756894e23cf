// The SQL editor window on a 50 MB script: the time to load the file into the editor, then
// the latency from one keystroke until the editor has painted it, while every keystroke
// re-arms the parameter scan (which must stay off the keystroke's path).
#include "BenchHarness.h"
#include "PaintCounter.h"
#include "editor/ParamPanel.h"
#include "editor/SqlEditor.h"
#include "editor/TaMdiEdicion.h"
#include "forms/Td.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 TamanoArchivo = 50LL * 1024 * 1024;
constexpr int Pulsaciones = 41;

using bench::ContadorDePintadas;
using bench::ms;

ContadorDePintadas contador;

bool esperarPintada(int antes)
{
    QElapsedTimer limite;
    limite.start();
    while (contador.pintadas == antes && limite.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return contador.pintadas != antes;
}

QString escribirScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("no se puede escribir %1").arg(path);
    QByteArray bloque;
    for (int i = 0; i < 1000; ++i) {
        bloque += "INSERT INTO clientes (id, nombre, ciudad, alta) VALUES (" + QByteArray::number(i)
            + ", 'cliente " + QByteArray::number(i) + "', :ciudad, NOW()); -- fila " + QByteArray::number(i)
            + "\n";
    }
    qint64 escrito = 0;
    while (escrito < TamanoArchivo)
        escrito += file.write(bloque);
    return QString();
}

struct Cifras {
    double mediana;
    double p90;
    double maximo;
};

Cifras resumir(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10], v.back()};
}

// Types `tecla` `veces` times at the caret; each measure runs from the key press until the
// editor has painted the change.
std::vector<double> teclear(QsciScintilla *editor, Qt::Key tecla, int veces)
{
    std::vector<double> tiempos;
    for (int i = 0; i < veces; ++i) {
        const int antes = contador.pintadas;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(editor, tecla);
        esperarPintada(antes);
        tiempos.push_back(ms(t));
        if (qEnvironmentVariableIsSet("BENCH_DETALLE"))
            std::printf("  %c %.1f ms\n", tecla == Qt::Key_Space ? '_' : 'a', ms(t));
        // The next key comes as from a quick typist, not before the loop is idle.
        QTest::qWait(30);
    }
    return tiempos;
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    Td td;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.sql"));
    if (const QString error = escribirScript(path); !error.isEmpty()) {
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("script: %.1f MiB\n", double(QFileInfo(path).size()) / (1024.0 * 1024.0));

    editor::TaMdiEdicion w(td);
    w.resize(1000, 700);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    w.m1->viewport()->installEventFilter(&contador);

    QElapsedTimer t;
    t.start();
    w.LoadFile(path);
    const double carga = ms(t);
    const int antes = contador.pintadas;
    w.m1->viewport()->update();
    esperarPintada(antes);
    std::printf("carga del archivo en el editor: %.0f ms (pintado: %.0f ms)\n", carga, ms(t));

    // At the start, in the middle and at the end of the text: a letter, then a blank (the
    // keyword check of typing).
    struct Lugar {
        const char *nombre;
        int linea;
    };
    const int ultima = w.m1->lines() - 1;
    for (const Lugar &lugar : {Lugar{"inicio", 0}, Lugar{"medio", ultima / 2}, Lugar{"final", ultima}}) {
        w.m1->setCursorPosition(lugar.linea, lugar.linea == ultima ? 0 : 20);
        w.m1->ensureCursorVisible();
        QCoreApplication::processEvents();
        const Cifras letra = resumir(teclear(w.m1, Qt::Key_A, Pulsaciones));
        std::printf("%s, tecla -> pintado (letra): mediana %.1f ms, p90 %.1f ms, max %.1f ms\n", lugar.nombre,
                    letra.mediana, letra.p90, letra.maximo);
        const Cifras blanco = resumir(teclear(w.m1, Qt::Key_Space, Pulsaciones));
        std::printf("%s, tecla -> pintado (blanco): mediana %.1f ms, p90 %.1f ms, max %.1f ms\n", lugar.nombre,
                    blanco.mediana, blanco.p90, blanco.maximo);
    }
    std::printf("escaneo de parametros pendiente durante las pulsaciones: %s\n",
                w.paramPanel()->escaneoPendiente() ? "si" : "no");

    w.pMarcarComoGuardado();

    // The bare editor component with the same text and no window around it: what the
    // component itself costs per keystroke.
    if (qEnvironmentVariableIsSet("BENCH_PLANO")) {
        QsciScintilla plano;
        plano.setUtf8(true);
        plano.resize(1000, 700);
        plano.show();
        if (!QTest::qWaitForWindowExposed(&plano))
            qWarning("la ventana de comparación no llegó a mostrarse");
        plano.viewport()->installEventFilter(&contador);
        plano.setText(w.m1->wholeText());
        plano.setCursorPosition(plano.lines() / 2, 20);
        QCoreApplication::processEvents();
        const Cifras base = resumir(teclear(&plano, Qt::Key_A, Pulsaciones));
        std::printf("componente solo, tecla -> pintado: mediana %.1f ms\n", base.mediana);
    }
    bench::pImprimirCarga("al terminar");
    return 0;
}
