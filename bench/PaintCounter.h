#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

// What the GUI benchmarks share: milliseconds of a timer, and a counter of the paints of
// the widget under measure (a measure ends when it has painted).
namespace bench {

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
