/*
 * Sums decimal text cells column by column, exactly where it can. Each Total holds a 128-bit sum
 * in units of 10^-escala and a long double part for values not read exactly. It also counts the
 * cells that were not numbers. fTexto turns a Total into a grouped two-decimal string. sumar
 * splits a row range across up to 8 threads, each filling its own copy of the empty totals. It
 * then merges the copies into m_totales in order, so totals build up over repeated calls.
 */
#include "GridTotalsSuma.h"

#include "db/Query.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <thread>

namespace grid {

namespace {

// Decimals beyond this are summed as long doubles: 10^30 times a 37-digit value would not
// fit the 128-bit sum.
constexpr int MaxEscala = 30;
constexpr int MaxDigitos = 37;
constexpr unsigned MaxHilos = 8;

// Callers pass exponents of at most 30.
__int128 potencia10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

enum class Lectura { Exacta, Otra };

// Reads "[-+]digits[.digits]" as an integer in units of 10^-escala. Anything else (an
// exponent, more decimals than the scale, more digits than fit) is left to the caller.
Lectura leerExacto(std::string_view s, int escala, __int128 &valor)
{
    const char *p = s.data();
    const char *const end = p + s.size();
    bool negativo = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negativo = *p == '-';
        ++p;
    }
    int digitos = 0;
    int decimales = -1;
    // Up to 18 digits in 64 bits, which covers nearly every value; the rest in 128.
    quint64 corto = 0;
    // 18 decimal digits stay below 10^18, which fits in 64 bits. The decimal point does not count
    // as a digit.
    for (; p != end && digitos < 18; ++p) {
        const unsigned d = unsigned(*p) - unsigned('0');
        if (d < 10) {
            corto = corto * 10 + d;
            ++digitos;
            if (decimales >= 0)
                ++decimales;
        } else if (*p == '.' && decimales < 0) {
            decimales = 0;
        } else {
            return Lectura::Otra;
        }
    }
    unsigned __int128 largo = corto;
    for (; p != end; ++p) {
        const unsigned d = unsigned(*p) - unsigned('0');
        if (d < 10) {
            // 37 digits stay below 10^37, which is within the 128-bit range.
            if (++digitos > MaxDigitos)
                return Lectura::Otra;
            largo = largo * 10 + d;
            if (decimales >= 0)
                ++decimales;
        } else if (*p == '.' && decimales < 0) {
            decimales = 0;
        } else {
            return Lectura::Otra;
        }
    }
    // An empty string, a lone sign or a lone point gives no exact reading.
    if (digitos == 0)
        return Lectura::Otra;
    if (decimales < 0)
        decimales = 0;
    if (decimales > escala)
        return Lectura::Otra;
    __int128 v = __int128(largo);
    // Example at scale 2: "12.5" reads as 125 with one decimal and is multiplied by 10 to give
    // 1250. "0.125" has three decimals and is left to the caller.
    if (decimales < escala && __builtin_mul_overflow(v, potencia10(escala - decimales), &v))
        return Lectura::Otra;
    valor = negativo ? -v : v;
    return Lectura::Exacta;
}

template<typename T>
bool leerFlotante(std::string_view s, T &valor)
{
    const char *end = s.data() + s.size();
    const char *p = s.data();
    // from_chars takes no leading plus sign.
    if (p != end && *p == '+')
        ++p;
    const auto r = std::from_chars(p, end, valor);
    // The whole text must be consumed, and infinities and NaN do not count as numbers.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(valor);
}

} // namespace

void GridTotalsSuma::Total::sumar(std::string_view texto)
{
    if (flotante) {
        double d;
        if (leerFlotante(texto, d)) {
            aproximada += d;
            conAproximada = true;
        } else {
            ++noNumericos;
        }
        return;
    }
    __int128 v;
    if (leerExacto(texto, escala, v) == Lectura::Exacta) {
        if (!__builtin_add_overflow(exacta, v, &exacta))
            return;
        aproximada += static_cast<long double>(v) / static_cast<long double>(potencia10(escala));
        conAproximada = true;
        return;
    }
    // Text that is not a plain decimal at this scale, such as "1e5" or "0.125" at scale 2, is read
    // as a long double. Text that neither reading accepts is counted as not numeric.
    long double l;
    if (leerFlotante(texto, l)) {
        aproximada += l;
        conAproximada = true;
    } else {
        ++noNumericos;
    }
}

void GridTotalsSuma::Total::unir(const Total &otro)
{
    if (__builtin_add_overflow(exacta, otro.exacta, &exacta)) {
        // Keep the sum of the two exact parts in the approximate one instead.
        aproximada += static_cast<long double>(otro.exacta) / static_cast<long double>(potencia10(escala));
        conAproximada = true;
    }
    aproximada += otro.aproximada;
    conAproximada = conAproximada || otro.conAproximada;
    noNumericos += otro.noNumericos;
}

QString GridTotalsSuma::Total::fTexto(const QLocale &locale) const
{
    __int128 centesimas;
    if (!conAproximada) {
        // Rounded half away from zero, from the exact sum.
        if (escala >= 2) {
            const __int128 d = potencia10(escala - 2);
            centesimas = exacta / d;
            const __int128 resto = exacta % d;
            if (2 * (resto < 0 ? -resto : resto) >= d)
                centesimas += exacta < 0 ? -1 : 1;
        } else if (__builtin_mul_overflow(exacta, potencia10(2 - escala), &centesimas)) {
            return locale.toString(double(exacta), 'f', 2);
        }
    } else {
        const long double v =
            static_cast<long double>(exacta) / static_cast<long double>(potencia10(escala)) + aproximada;
        if (!std::isfinite(v))
            return QString();
        // From 10^30 up, the double formatting handles the value instead of the 128-bit rounding.
        if (std::fabs(v) >= 1e30L)
            return locale.toString(double(v), 'f', 2);
        centesimas = static_cast<__int128>(std::roundl(v * 100));
    }
    return fFormatearCentesimas(centesimas, locale);
}

QString GridTotalsSuma::fFormatearCentesimas(__int128 centesimas, const QLocale &locale)
{
    const bool negativo = centesimas < 0;
    unsigned __int128 a = negativo ? -static_cast<unsigned __int128>(centesimas)
                                   : static_cast<unsigned __int128>(centesimas);
    const int decimales = int(a % 100);
    unsigned __int128 entero = a / 100;
    char digitos[48];
    int n = 0;
    do {
        digitos[n++] = char('0' + int(entero % 10));
        entero /= 10;
    } while (entero != 0);

    QString texto;
    if (negativo && a != 0)
        texto += locale.negativeSign();
    const QString grupo = locale.groupSeparator();
    // The digits were stored lowest first. A group separator follows whenever the number of digits
    // still to come is a positive multiple of three, so 1234567 becomes 1,234,567 in an English
    // locale.
    for (int i = n - 1; i >= 0; --i) {
        texto += QLatin1Char(digitos[i]);
        if (i > 0 && i % 3 == 0)
            texto += grupo;
    }
    texto += locale.decimalPoint();
    texto += QLatin1Char(char('0' + decimales / 10));
    texto += QLatin1Char(char('0' + decimales % 10));
    return texto;
}

GridTotalsSuma::GridTotalsSuma(const db::Query &query, std::vector<Columna> columnas)
    : m_query(query), m_columnas(std::move(columnas))
{
    for (Columna &c : m_columnas) {
        c.escala = c.flotante ? 0 : std::clamp(c.escala, 0, MaxEscala);
        Total t;
        t.escala = c.escala;
        t.flotante = c.flotante;
        m_vacios.push_back(t);
    }
    // m_vacios is a template of empty totals that carry each column's scale; each thread's part
    // starts from a copy of it.
    m_totales = m_vacios;
}

qint64 GridTotalsSuma::noNumericos() const
{
    qint64 n = 0;
    for (const Total &t : m_totales)
        n += t.noNumericos;
    return n;
}

void GridTotalsSuma::sumarTramo(int desde, int hasta, std::vector<Total> &totales) const
{
    const size_t n = m_columnas.size();
    for (int row = desde; row < hasta; ++row) {
        for (size_t c = 0; c < n; ++c) {
            const db::Cell cell = m_query.cellAt(row, m_columnas[c].campo);
            // NULL cells are neither summed nor counted as not numeric.
            if (!cell.isNull)
                totales[c].sumar(cell.view());
        }
    }
}

void GridTotalsSuma::sumar(int desde, int hasta)
{
    if (hasta <= desde || m_columnas.empty())
        return;
    const unsigned hilos = std::min(std::max(std::thread::hardware_concurrency(), 1u), MaxHilos);
    // Small ranges, or a single core, are summed on this thread directly into m_totales.
    if (hasta - desde < ParaleloDesde || hilos < 2) {
        sumarTramo(desde, hasta, m_totales);
        return;
    }
    // One equal part a thread; the parts' sums are joined in order.
    std::vector<std::vector<Total>> partes(hilos, m_vacios);
    // Example: 100000 rows on 8 threads give parts of 12500 rows, and limite caps the last part's
    // end at hasta.
    const int paso = int((qint64(hasta - desde) + hilos - 1) / hilos);
    auto limite = [&](unsigned i) { return int(std::min<qint64>(hasta, qint64(desde) + qint64(paso) * i)); };
    std::vector<std::thread> ayudantes;
    ayudantes.reserve(hilos - 1);
    unsigned lanzados = 1;
    for (unsigned i = 1; i < hilos; ++i) {
        try {
            ayudantes.emplace_back([this, &partes, i, a = limite(i), b = limite(i + 1)] {
                // Each helper writes only partes[i]. partes is fully sized before any helper
                // starts, so its elements never move.
                sumarTramo(a, b, partes[i]);
            });
            ++lanzados;
        } catch (const std::system_error &) {
            // No thread to be had: this one sums what the missing ones would have.
            break;
        }
    }
    sumarTramo(desde, limite(1), partes[0]);
    // Example: if only helpers 1 to 3 start, lanzados is 4, and this thread also sums the rows
    // from limite(4) to hasta into part 4.
    if (lanzados < hilos)
        sumarTramo(limite(lanzados), hasta, partes[lanzados]);
    for (std::thread &t : ayudantes)
        t.join();
    // The parts are merged in order after every join. When all threads ran, lanzados equals hilos,
    // and the bound stops at the last part.
    for (unsigned i = 0; i <= std::min(lanzados, hilos - 1); ++i) {
        for (size_t c = 0; c < m_totales.size(); ++c)
            m_totales[c].unir(partes[i][c]);
    }
}

} // namespace grid
