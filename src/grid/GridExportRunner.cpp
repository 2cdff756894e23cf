/*
 * Runs an export pass on a std::thread while the GUI thread spins a local event loop; a 30 ms
 * timer copies the rows done into the progress form and quits the loop once the pass flags its
 * end. Failures cross threads as an exception_ptr and are rethrown after the join.
 */
#include "GridExportRunner.h"

#include "GridExportProgress.h"
#include "TFGauge.h"

#include "db/DbError.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <new>
#include <thread>

namespace grid {

namespace {

// How often the form looks at the pass: often enough to look smooth and to notice the end.
constexpr int IntervaloMs = 30;

} // namespace

bool GridExportRunner::run(QWidget *parent, qint64 total, const Pass &pass)
{
    GridExportProgress progress;
    std::atomic<bool> terminado{false};
    bool resultado = false;
    std::exception_ptr fallo;

    TFGauge gauge(parent ? parent->window() : nullptr);
    gauge.setMaximo(total);
    gauge.setWindowModality(Qt::ApplicationModal);
    QObject::connect(&gauge, &TFGauge::cancelado, &gauge, [&progress] { progress.cancelled = true; });

    std::thread trabajo([&] {
        try {
            resultado = pass(progress);
        } catch (const db::DbError &) {
            fallo = std::current_exception();
        } catch (const std::bad_alloc &) {
            // Running out of memory gets a readable message of its own; any other standard
            // exception keeps its what() text.
            fallo = std::make_exception_ptr(db::DbError(QStringLiteral("No hay memoria suficiente para exportar.")));
        } catch (const std::exception &e) {
            fallo = std::make_exception_ptr(db::DbError(QString::fromLocal8Bit(e.what())));
        }
        terminado = true;
    });

    gauge.show();
    QEventLoop loop;
    QTimer reloj;
    reloj.setInterval(IntervaloMs);
    QObject::connect(&reloj, &QTimer::timeout, &loop, [&] {
        gauge.setPosicion(progress.done.load(std::memory_order_relaxed));
        if (terminado)
            loop.quit();
    });
    reloj.start();
    // When the pass has already ended by this point, the loop is not entered at all.
    if (!terminado)
        loop.exec();
    reloj.stop();
    // Joined before fallo and resultado are read, since the thread writes them.
    trabajo.join();
    gauge.close();

    if (fallo)
        std::rethrow_exception(fallo);
    return resultado;
}

} // namespace grid
