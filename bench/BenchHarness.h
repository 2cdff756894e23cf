#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// What every benchmark shares: the offscreen platform set before the application object, at
// least five runs of each measure, their median and range, and the machine's load printed
// beside the figures (the machine may be shared: a figure means little without it).
namespace bench {

constexpr int MinRepeticiones = 5;

// Offscreen unless the caller chose a platform: to be called before QApplication exists.
// Runs the program until `listo` holds; false after 30 s.
inline bool fEsperar(const std::function<bool()> &listo)
{
    QElapsedTimer t;
    t.start();
    while (!listo()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline void pPlataformaSinPantalla()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// "--repeticiones N" from the arguments, never fewer than five runs.
inline int fRepeticiones(const QStringList &args, int byDefault = MinRepeticiones)
{
    const int i = int(args.indexOf(QLatin1String("--repeticiones")));
    const int n = i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : byDefault;
    return std::max(MinRepeticiones, n);
}

// The load averages of /proc/loadavg (1, 5 and 15 minutes).
inline QByteArray fCarga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.mid(0, 3).join(' ');
}

inline void pImprimirCarga(const char *cuando)
{
    std::printf("carga de la máquina %s: %s\n", cuando, fCarga().constData());
    std::fflush(stdout);
}

// The samples of one measure.
class Serie {
public:
    void add(double v) { m_v.push_back(v); }
    bool empty() const { return m_v.empty(); }
    std::size_t size() const { return m_v.size(); }
    const std::vector<double> &valores() const { return m_v; }
    double mediana() const
    {
        if (m_v.empty())
            return 0;
        std::vector<double> v = m_v;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double minimo() const { return m_v.empty() ? 0 : *std::min_element(m_v.begin(), m_v.end()); }
    double maximo() const { return m_v.empty() ? 0 : *std::max_element(m_v.begin(), m_v.end()); }
    // "median (min–max)" with `decimales` decimals, each value multiplied by `escala`.
    QByteArray texto(int decimales = 3, double escala = 1) const
    {
        char b[96];
        std::snprintf(b, sizeof b, "%.*f (%.*f–%.*f)", decimales, mediana() * escala, decimales, minimo() * escala,
                      decimales, maximo() * escala);
        return b;
    }

private:
    std::vector<double> m_v;
};

// The run-by-run ratio a/b of two series measured alternately, as a series.
inline Serie fRazon(const Serie &a, const Serie &b)
{
    Serie r;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        r.add(b.valores()[i] > 0 ? a.valores()[i] / b.valores()[i] : 0);
    return r;
}

} // namespace bench
