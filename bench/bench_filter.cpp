// Times one pass of the client-side filter over generated rows shaped like the benchmarks'
// table (eight columns): each record tested in turn on one thread, then the whole pass as a
// query's view runs it (FilterScan, on every core for large results).
//
//   bench_filter [--filas 10000000]

#include "BenchHarness.h"
#include "db/FilterExpression.h"
#include "db/FilterScan.h"
#include "db/RowStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

using db::DataType;
using db::FilterExpression;

namespace {

// Linear congruential generator with a fixed starting state, so every run builds the same rows;
// each call advances the 64-bit state and returns its bits above bit 32, which fit in 31 bits.
struct Generator {
    quint64 state = 0x9E3779B97F4A7C15ULL;
    quint32 next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33);
    }
};

// The machine may be shared: report the processor time of the best pass beside its wall
// time, the first being what the filter itself costs (summed over threads).
struct Timing {
    // Both fields start huge so the first round's figures always replace them through std::min.
    double wallMs = 1e300;
    double cpuMs = 1e300;
};

// Runs the pass five times and keeps the lowest wall time and the lowest processor time
// separately, so the two figures may come from different rounds.
template<typename Pass>
Timing bestOf5(Pass pass)
{
    Timing best;
    for (int round = 0; round < 5; ++round) {
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        pass();
        const auto end = std::chrono::steady_clock::now();
        const std::clock_t cpuEnd = std::clock();
        best.wallMs = std::min(best.wallMs,
                               std::chrono::duration<double, std::milli>(end - start).count());
        // Clock ticks become milliseconds: with CLOCKS_PER_SEC at 1,000,000, a difference of
        // 250,000 ticks gives 250.0 ms.
        best.cpuMs = std::min(best.cpuMs, 1000.0 * double(cpuEnd - cpuStart) / CLOCKS_PER_SEC);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    bench::pPlataformaSinPantalla();
    bench::pImprimirCarga("al empezar");
    int rowCount = 1000000;
    // Stopping at i + 1 < argc ignores a trailing "--filas" with no value; a non-numeric value
    // reads as 0 and is raised to 1 row.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--filas") == 0)
            rowCount = std::max(1, std::atoi(argv[i + 1]));
    }

    // Each entry gives a name, the cell's position in the row and its type; the positions must
    // match the order of data[] and lengths[] below.
    const std::vector<FilterExpression::Column> columns = {
        {QStringLiteral("id"), 0, DataType::Integer},
        {QStringLiteral("nombre"), 1, DataType::WideString},
        {QStringLiteral("precio"), 2, DataType::BCD},
        {QStringLiteral("cantidad"), 3, DataType::Integer},
        {QStringLiteral("alta"), 4, DataType::DateTime},
        {QStringLiteral("nota"), 5, DataType::WideString},
        {QStringLiteral("activo"), 6, DataType::Boolean},
        {QStringLiteral("peso"), 7, DataType::Float},
    };

    db::RowStore store;
    store.reset(int(columns.size()));
    db::RecordList records;
    Generator random;
    // sizeof minus one leaves out the terminating null, so the modulo never picks it; the trailing
    // spaces put spaces inside names.
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ     ";
    static const char Hex[] = "0123456789abcdef";
    for (int i = 0; i < rowCount; ++i) {
        const std::string id = std::to_string(i + 1);
        std::string name(40, ' ');
        for (char &c : name)
            c = Letters[random.next() % (sizeof(Letters) - 1)];
        // cents runs from 0 to 9,999,999, so 1234567 prints as "12345.67".
        const quint32 cents = random.next() % 10000000;
        char price[32];
        std::snprintf(price, sizeof price, "%u.%02u", cents / 100, cents % 100);
        const std::string quantity = std::to_string(random.next() % 1000);
        char date[32];
        // Years 2000 to 2024; days stop at 28 so every month gets a valid date.
        std::snprintf(date, sizeof date, "20%02u-%02u-%02u %02u:%02u:%02u", random.next() % 25,
                      random.next() % 12 + 1, random.next() % 28 + 1, random.next() % 24,
                      random.next() % 60, random.next() % 60);
        std::string note = "nota ";
        while (note.size() < 60)
            note += Hex[random.next() % 16];
        // Odd rows are active and even rows are not, so half the rows hold each value.
        const char *active = i % 2 ? "1" : "0";
        const std::string weight = std::to_string(double(i + 1) / 7.0);
        const char *data[] = {id.c_str(), name.c_str(), price, quantity.c_str(), date,
                              note.c_str(), active, weight.c_str()};
        // The lengths follow the same column order as data; "1" and "0" are each one byte long.
        const unsigned long lengths[] = {id.size(), name.size(), std::strlen(price),
                                         quantity.size(), std::strlen(date), note.size(), 1,
                                         weight.size()};
        records.push_back(store.append(data, lengths));
    }

    struct Case {
        const char *label;
        const char *expression;
        bool caseInsensitive;
    };
    const Case cases[] = {
        {"LIKE '%abc%', case-insensitive", "(nombre LIKE '%abc%')", true},
        {"LIKE 'ab*%', case-insensitive", "(nombre LIKE 'ab*%')", true},
        {"LIKE '%abc%', case-sensitive", "(nombre LIKE '%abc%')", false},
        {"LIKE '%' (every row)", "(nombre LIKE '%')", true},
        {"DECIMAL BETWEEN 1000 AND 5000,5", "(precio BETWEEN 1000 AND 5000,5)", true},
        {"DECIMAL > 3 AND LIKE", "(precio > 3) AND (nombre LIKE 'libro*%')", true},
        {"INT = 7", "(cantidad = 7)", true},
        {"DATETIME >= '2020-03-15'", "(alta >= '2020-03-15')", true},
    };
    std::printf("%d rows x %d columns, best of 5 passes; %u cores\n", rowCount,
                int(columns.size()), std::thread::hardware_concurrency());
    std::printf("%-36s %17s %17s %9s\n", "", "one by one", "view's scan", "");
    std::printf("%-36s %8s %8s %8s %8s %9s\n", "", "wall ms", "cpu ms", "wall ms", "cpu ms", "rows");
    {
        // What any filter on the name column pays to reach its cells.
        quint64 bytes = 0;
        const Timing t = bestOf5([&] {
            bytes = 0;
            for (size_t i = 0; i < records.size(); ++i)
                bytes += store.cell(records[i], 1).size;
        });
        std::printf("%-36s %8.1f %8.1f  (%llu bytes)\n", "reading the cells only", t.wallMs,
                    t.cpuMs, (unsigned long long)bytes);
    }
    double sequentialWall = 0;
    double scanWall = 0;
    for (const Case &c : cases) {
        const auto filter = FilterExpression::compile(QString::fromUtf8(c.expression), columns,
                                                      c.caseInsensitive);
        // Counts the matches of the per-record pass, the figure the scan's result must equal.
        int matched = 0;
        const Timing one = bestOf5([&] {
            matched = 0;
            for (size_t i = 0; i < records.size(); ++i)
                matched += filter->matches(store, records[i]);
        });
        db::RowOrder view;
        // The scan is built once, outside the timing, so only selectAll is measured.
        const db::FilterScan scan(*filter, store, records);
        const Timing all = bestOf5([&] {
            view.clear();
            // Clearing before each round keeps rows from earlier rounds out of the count; the
            // capacity covers the largest possible result, every record.
            view.reserve(records.size());
            scan.selectAll(view);
        });
        // A scan that selects a different number of rows than the per-record pass ends the run
        // with status 1.
        if (view.size() != size_t(matched)) {
            std::fprintf(stderr, "error: %s: %zu rows from the scan, %d one by one\n", c.label,
                         view.size(), matched);
            return 1;
        }
        sequentialWall += one.wallMs;
        scanWall += all.wallMs;
        std::printf("%-36s %8.1f %8.1f %8.1f %8.1f %9d\n", c.label, one.wallMs, one.cpuMs,
                    all.wallMs, all.cpuMs, matched);
    }
    // The ratio of summed wall times is below 1 when the scan is faster: 500 ms against 2000 ms
    // prints 0.25.
    std::printf("view's scan against one by one (wall, all cases): %.2f\n", scanWall / sequentialWall);
    bench::pImprimirCarga("al terminar");
    return 0;
}
