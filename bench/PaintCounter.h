#pragma once

#include "BenchHarness.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <functional>

// What the GUI benchmarks share: milliseconds of a timer, a counter of the paints of the
// widget under measure (a measure ends when it has painted), and the numbers given on the
// command line.
namespace bench {

// The number after `name` among the program's arguments, or `byDefault` without one.
inline int intArgument(const QStringList &args, const char *name, int byDefault)
{
    const int i = int(args.indexOf(QLatin1String(name)));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : byDefault;
}

inline double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Calls `despues` once the watched widget has painted, for a paint for which `cuenta` (when
// set) held as it began. The filter sees the paint event before the widget: it hands the
// event on itself, through the other filters to the widget, and calls `despues` when that
// returns.
class TrasPintar : public QObject {
public:
    std::function<bool()> cuenta;
    std::function<void()> despues;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_dentro || !despues)
            return false;
        const bool cuentaEsta = !cuenta || cuenta();
        m_dentro = true;
        QCoreApplication::sendEvent(watched, event);
        m_dentro = false;
        if (cuentaEsta)
            despues();
        return true;
    }

private:
    bool m_dentro = false;
};

// Counts the paints of the watched widget, each once it has painted.
class ContadorDePintadas : public TrasPintar {
public:
    int pintadas = 0;
    ContadorDePintadas()
    {
        despues = [this] { ++pintadas; };
    }
};

} // namespace bench
