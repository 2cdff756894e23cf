#pragma once

#include "BenchProcess.h"
#include "PaintCounter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

// The longest time the event loop went without running a 10 ms timer, and the same gap in
// processor time of this thread: what the thread itself spent, without the time it waited
// for a processor on a busy machine.
class PausaDelBucle {
public:
    double pausaMaxima = 0;
    double ocupadoMaximo = 0;

    PausaDelBucle()
    {
        m_tic.setInterval(10);
        QObject::connect(&m_tic, &QTimer::timeout, [this] {
            pausaMaxima = std::max(pausaMaxima, bench::ms(m_latido));
            m_latido.restart();
            const double cpu = benchprocess::threadCpuMs();
            ocupadoMaximo = std::max(ocupadoMaximo, cpu - m_cpuTic);
            m_cpuTic = cpu;
        });
    }

    void iniciar()
    {
        pausaMaxima = 0;
        ocupadoMaximo = 0;
        m_cpuTic = benchprocess::threadCpuMs();
        m_latido.start();
        m_tic.start();
    }
    void detener() { m_tic.stop(); }

private:
    QElapsedTimer m_latido;
    double m_cpuTic = 0;
    QTimer m_tic;
};

} // namespace bench
