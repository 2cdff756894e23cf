#pragma once

#include <QLocale>
#include <QString>

#include <string_view>
#include <vector>

namespace db {
class Query;
} // namespace db

namespace grid {

// Adds up numeric columns over the visible records of a query, reading the cells straight
// from the query's rows (no value object per cell). Integers and DECIMAL values are summed
// exactly as integers scaled to the column's decimals, so a million prices add up to the
// cent; FLOAT and DOUBLE values, and the rare value that does not fit that form, go to a
// long double. A value that cannot be read as a number is skipped and counted.
//
// Large ranges are split between the machine's cores. The query is only read, through its
// const accessors: nothing may change it while sumar() runs.
class GridTotalsSuma {
public:
    struct Columna {
        int campo;       // the field's index in the query
        int escala;      // decimals of the exact sum
        bool flotante;   // FLOAT or DOUBLE: summed as a long double
    };

    struct Total {
        int escala = 0;
        bool flotante = false;
        __int128 exacta = 0;          // in units of 10^-escala
        long double aproximada = 0;   // what could not be summed exactly
        bool conAproximada = false;
        qint64 noNumericos = 0;

        void sumar(std::string_view texto);
        void unir(const Total &otro);
        // The sum as "###,##0.00": thousands separators and two decimals of `locale`.
        QString fTexto(const QLocale &locale = QLocale()) const;
    };

    // Ranges with fewer rows than this are summed on the calling thread alone.
    static constexpr int ParaleloDesde = 100000;

    GridTotalsSuma(const db::Query &query, std::vector<Columna> columnas);

    // Adds the visible rows [desde, hasta).
    void sumar(int desde, int hasta);

    const std::vector<Columna> &columnas() const { return m_columnas; }
    const std::vector<Total> &totales() const { return m_totales; }
    // Values that could not be read as numbers, in every column together.
    qint64 noNumericos() const;

    // Formats a number of hundredths as "###,##0.00" in `locale`.
    static QString fFormatearCentesimas(__int128 centesimas, const QLocale &locale);

private:
    void sumarTramo(int desde, int hasta, std::vector<Total> &totales) const;

    const db::Query &m_query;
    std::vector<Columna> m_columnas;
    std::vector<Total> m_vacios;    // a zero total a column, for the threads' parts
    std::vector<Total> m_totales;
};

} // namespace grid
