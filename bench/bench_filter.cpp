// Times one pass of the client-side filter over 1,000,000 generated rows.

#include "db/FilterExpression.h"
#include "db/RowStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using db::DataType;
using db::FilterExpression;

namespace {

constexpr int RowCount = 1000000;

struct Generator {
    quint64 state = 0x9E3779B97F4A7C15ULL;
    quint32 next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33);
    }
};

// The machine may be shared: report the processor time of the best pass beside its wall
// time, the first being what the filter itself costs.
struct Timing {
    double wallMs = 1e300;
    double cpuMs = 1e300;
};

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
        best.cpuMs = std::min(best.cpuMs, 1000.0 * double(cpuEnd - cpuStart) / CLOCKS_PER_SEC);
    }
    return best;
}

} // namespace

int main()
{
    const std::vector<FilterExpression::Column> columns = {
        {QStringLiteral("id"), 0, DataType::Integer},
        {QStringLiteral("nombre"), 1, DataType::WideString},
        {QStringLiteral("precio"), 2, DataType::BCD},
        {QStringLiteral("fecha"), 3, DataType::Date},
    };

    db::RowStore store;
    store.reset(int(columns.size()));
    std::vector<db::RowStore::Record> records;
    records.reserve(RowCount);
    Generator random;
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ     ";
    for (int i = 0; i < RowCount; ++i) {
        std::string id = std::to_string(i + 1);
        std::string name(40, ' ');
        for (char &c : name)
            c = Letters[random.next() % (sizeof(Letters) - 1)];
        const quint32 cents = random.next() % 10000000;
        char price[32];
        std::snprintf(price, sizeof price, "%u.%02u", cents / 100, cents % 100);
        char date[16];
        std::snprintf(date, sizeof date, "20%02u-%02u-%02u", random.next() % 25,
                      random.next() % 12 + 1, random.next() % 28 + 1);
        const char *data[] = {id.c_str(), name.c_str(), price, date};
        const unsigned long lengths[] = {id.size(), name.size(), std::strlen(price),
                                         std::strlen(date)};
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
        {"DECIMAL BETWEEN 1000 AND 5000,5", "(precio BETWEEN 1000 AND 5000,5)", true},
        {"DECIMAL > 3 AND LIKE", "(precio > 3) AND (nombre LIKE 'libro*%')", true},
        {"DATE >= '2020-03-15'", "(fecha >= '2020-03-15')", true},
    };
    std::printf("%d rows, best of 5 passes         wall ms   cpu ms     rows\n", RowCount);
    {
        // What any filter on the name column pays to reach its cells.
        quint64 bytes = 0;
        const Timing t = bestOf5([&] {
            bytes = 0;
            for (db::RowStore::Record record : records)
                bytes += store.cell(record, 1).size;
        });
        std::printf("%-36s %8.1f %8.1f  (%llu bytes)\n", "reading the cells only", t.wallMs,
                    t.cpuMs, (unsigned long long)bytes);
    }
    for (const Case &c : cases) {
        const auto filter = FilterExpression::compile(QString::fromUtf8(c.expression), columns,
                                                      c.caseInsensitive);
        int matched = 0;
        const Timing t = bestOf5([&] {
            matched = 0;
            for (db::RowStore::Record record : records)
                matched += filter->matches(store, record);
        });
        std::printf("%-36s %8.1f %8.1f  %7d\n", c.label, t.wallMs, t.cpuMs, matched);
    }
    return 0;
}
