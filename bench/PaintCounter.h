#pragma once

#include "BenchHarness.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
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

// Calls `despues` once the watched widget's paint event has returned, for a paint for which
// `cuenta` (when set) held as it began: the filter sees the event before the widget paints,
// so the call is queued behind it.
class TrasPintar : public QObject {
public:
    std::function<bool()> cuenta;
    std::function<void()> despues;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && despues && (!cuenta || cuenta()))
            QMetaObject::invokeMethod(this, [this] { despues(); }, Qt::QueuedConnection);
        return false;
    }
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
