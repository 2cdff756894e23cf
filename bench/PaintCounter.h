#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QStringList>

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

class ContadorDePintadas : public QObject {
public:
    int pintadas = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++pintadas;
        return false;
    }
};

} // namespace bench
