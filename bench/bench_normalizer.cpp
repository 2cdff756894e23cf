// The editor's two text rewriters over a collection of routines: the keyword normaliser
// (whole keywords of code upper-cased) and the query window's pretty-printer. Both work on
// the shared lexer's tokens and must stay linear, so each runs over 1 MB and over 10 MB of
// the same kind of text and the figures show MB/s and the time ratio (10 for linear).
#include "BenchHarness.h"
#include "editor/EditorKeywords.h"
#include "editor/KeywordCase.h"
#include "editor/KeywordSet.h"
#include "editor/SqlFormatter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One routine with what a real collection holds: strings with keywords inside, comments,
// backquoted names, names that begin with a keyword, parameters and nested calls.
QString routine(int n)
{
    const QString i = QString::number(n);
    return QStringLiteral(
               "delimiter $$\n"
               "create procedure `ventas por mes %1`(in p_desde date, in p_hasta date)\n"
               "begin\n"
               "  -- totales por cliente; select from where quedan como están aquí\n"
               "  declare v_total decimal(14,2) default 0;\n"
               "  /* el texto 'order by' del comentario no cambia */\n"
               "  select c.id, c.nombre, sum(p.importe) as total, count(*) as pedidos\n"
               "    from clientes c join pedidos p on p.cliente_id = c.id\n"
               "   where p.fecha between p_desde and p_hasta and c.nota <> 'select from where'\n"
               "     and order2 in (select order2 from `group` where `select` = %1)\n"
               "   group by c.id, c.nombre having sum(p.importe) > 100 order by total desc;\n"
               "  update resumen set total = v_total, nota = concat('mes ', month(p_desde)) where id = %1;\n"
               "end$$\n"
               "delimiter ;\n")
        .arg(i);
}

QString collection(qsizetype bytes)
{
    QString text;
    text.reserve(bytes + 1024);
    for (int n = 0; text.size() < bytes; ++n)
        text += routine(n);
    return text;
}

double medianMs(const std::function<void()> &run, int repetitions)
{
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer t;
        t.start();
        run();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char *name, const std::function<void(const QString &)> &rewrite)
{
    const QString small = collection(1LL * 1024 * 1024);
    const QString large = collection(10LL * 1024 * 1024);
    const double msSmall = medianMs([&] { rewrite(small); }, 5);
    const double msLarge = medianMs([&] { rewrite(large); }, bench::MinRepeticiones);
    const double mb = double(large.size()) / (1024.0 * 1024.0);
    std::printf("%-16s 1 MB: %8.1f ms   10 MB: %8.1f ms   %6.1f MB/s   10 MB / 1 MB: %.1f (10 = linear)\n",
                name, msSmall, msLarge, mb / (msLarge / 1000.0), msLarge / msSmall);
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    QCoreApplication app(argc, argv);
    bench::pImprimirCarga("al empezar");
    const editor::KeywordSet keywords(editor::palabrasClave());
    volatile qsizetype sink = 0;
    std::printf("Text rewriters over a routine collection (sizes in characters)\n");
    report("normaliser", [&](const QString &text) {
        sink = sink + editor::fNormalizarTexto(text, keywords, QStringLiteral(";")).size();
    });
    report("pretty-printer", [&](const QString &text) { sink = sink + editor::fFormatearStringSql(text).size(); });
    bench::pImprimirCarga("al terminar");
    return 0;
}
