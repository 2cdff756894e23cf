/*
 * Tests the store that holds fetched rows. appendRow turns a row of optional byte arrays into the
 * pointer and length arrays that RowStore::append takes, and each returned Record is read back
 * cell by cell through RowStore::cell. The cases check that records spanning many blocks, and the
 * records held in a RecordList, survive a move. They also check that setIndexFieldNames orders
 * rows as a reference stable sort does, that Query stops reading at its memory limit, and that
 * pages released through db::pages are given back after idling.
 */
#include "TestServer.h"

#include "db/PageAllocator.h"
#include "db/Query.h"
#include "db/RowStore.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

using db::Query;
using db::RowStore;

namespace {

using Row = std::vector<std::optional<QByteArray>>;

// A NULL cell becomes a null pointer with length 0, while an empty text keeps a non-null pointer
// with length 0, so the store can tell the two apart.
RowStore::Record appendRow(RowStore &store, const Row &row)
{
    std::vector<const char *> data;
    std::vector<unsigned long> lengths;
    for (const auto &cell : row) {
        data.push_back(cell ? cell->constData() : nullptr);
        lengths.push_back(cell ? (unsigned long)cell->size() : 0);
    }
    return store.append(data.data(), lengths.data());
}

} // namespace

class TestRowStore : public QObject {
    Q_OBJECT
private slots:
    void recordsAcrossBlocks_data();
    void recordsAcrossBlocks();
    void recordListKeepsEachRecord_data();
    void recordListKeepsEachRecord();
    void sortWithTies_data();
    void sortWithTies();
    void readingStopsAtTheMemoryLimit();
    void keptPagesGoWhenIdle();

private:
    testsupport::ScratchSchema m_db{QStringLiteral("tst_rowstore")};
};

void TestRowStore::recordsAcrossBlocks_data()
{
    QTest::addColumn<Row>("row");

    // Sizes that do not divide a block, so that records end at every offset of its end.
    QTest::newRow("text of 1000 bytes") << Row{QByteArray("id"), QByteArray(1000, 'x')};
    QTest::newRow("multibyte text, odd length")
        << Row{QString::fromUtf8("ñandú €").repeated(37).toUtf8(), QByteArray("😀")};
    QTest::newRow("NULL beside an empty text") << Row{std::nullopt, QByteArray(""), std::nullopt, QByteArray("x")};
    // 300 << 10 is 307200 bytes, so a single record spans more than one block.
    QTest::newRow("a record larger than a block") << Row{QByteArray(300 << 10, 'g'), std::nullopt};
}

void TestRowStore::recordsAcrossBlocks()
{
    QFETCH(Row, row);
    RowStore store;
    store.reset(int(row.size()));
    db::RecordList records;
    // Each record differs from the last, so that a misplaced one shows.
    qsizetype rowBytes = 1;
    for (const auto &cell : row)
        rowBytes += cell ? cell->size() : 0;
    std::vector<Row> rows;
    // About 3 MiB of rows, clamped to 8..200000 rows. For example, the 1000-byte row gives
    // rowBytes 1003 and 3145728 / 1003 = 3136 rows, while the 300 KiB row gives 10.
    for (qsizetype i = 0, n = std::clamp<qsizetype>((3 << 20) / rowBytes, 8, 200000); i < n; ++i) {
        Row r = row;
        for (auto &cell : r) {
            // The first byte cycles through 'a'..'z' by row index, and empty cells are left alone.
            if (cell && !cell->isEmpty())
                (*cell)[0] = char('a' + i % 26);
        }
        rows.push_back(r);
        records.push_back(appendRow(store, r));
    }
    // Over 1 MiB reserved means several blocks were used.
    QVERIFY(store.bytesReserved() > (1 << 20));   // several blocks

    // Moved, as a query fetched on another thread is handed to the one that shows it.
    RowStore moved = std::move(store);
    db::RecordList movedRecords = std::move(records);
    QCOMPARE(movedRecords.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t c = 0; c < row.size(); ++c) {
            const db::Cell cell = moved.cell(movedRecords[i], int(c));
            QCOMPARE(cell.isNull, !rows[i][c].has_value());
            if (rows[i][c])
                QCOMPARE(QByteArray(cell.data, qsizetype(cell.size)), *rows[i][c]);
        }
    }
}

void TestRowStore::recordListKeepsEachRecord_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("deleted records") << "delete";
    QTest::newRow("records edited at the end of the store") << "edit";
    QTest::newRow("records held far from the others") << "far";
}

void TestRowStore::recordListKeepsEachRecord()
{
    QFETCH(QString, change);
    RowStore store;
    store.reset(2);
    db::RecordList records;
    // More records than one chunk of the list holds; NULL and empty texts take turns.
    constexpr int Count = 1200000;
    // Column 0 is the prefix followed by the index. Column 1 is NULL for even i and an empty text
    // for odd i.
    auto rowOf = [](int i, const QByteArray &prefix) {
        return Row{prefix + QByteArray::number(i), i % 2 ? std::optional<QByteArray>(QByteArray()) : std::nullopt};
    };
    for (int i = 0; i < Count; ++i)
        records.push_back(appendRow(store, rowOf(i, {})));

    // Every 997th record changes; a far one is a copy in a small heap allocation.
    std::vector<std::optional<Row>> expected(Count);
    std::vector<std::vector<quint8>> heldFar;
    RowStore scratch;
    // Rows 0, 997, 1994, and so on change. "delete" nulls the list entry, "edit" appends a new
    // record at the store's end, and "far" copies 32 bytes of a record from a scratch store into a
    // vector that the entry then points at.
    for (int i = 0; i < Count; i += 997) {
        if (change == QLatin1String("delete")) {
            records[size_t(i)] = nullptr;
            continue;
        }
        const Row row = rowOf(i, change.toLatin1());
        expected[size_t(i)] = row;
        if (change == QLatin1String("edit")) {
            records[size_t(i)] = appendRow(store, row);
        } else {
            scratch.reset(2);
            const RowStore::Record r = appendRow(scratch, row);
            heldFar.emplace_back(r, r + 32);
            records[size_t(i)] = heldFar.back().data();
        }
    }

    const db::RecordList moved = std::move(records);
    QCOMPARE(moved.size(), size_t(Count));
    for (int i = 0; i < Count; ++i) {
        const bool changed = i % 997 == 0;
        if (changed && change == QLatin1String("delete")) {
            QVERIFY(moved[size_t(i)] == nullptr);
            continue;
        }
        const Row want = changed ? *expected[size_t(i)] : rowOf(i, {});
        for (int c = 0; c < 2; ++c) {
            // Every entry, the far copies included, is read through the original store, so each
            // record must be readable wherever it lives.
            const db::Cell cell = store.cell(moved[size_t(i)], c);
            QCOMPARE(cell.isNull, !want[size_t(c)].has_value());
            if (want[size_t(c)] && QByteArray(cell.data, qsizetype(cell.size)) != *want[size_t(c)])
                QFAIL(qPrintable(QStringLiteral("record %1, column %2").arg(i).arg(c)));
        }
    }
}

void TestRowStore::sortWithTies_data()
{
    QTest::addColumn<QString>("fields");

    QTest::newRow("text") << "nombre";
    QTest::newRow("text descending") << "nombre DESC";
    QTest::newRow("decimal") << "precio";
    QTest::newRow("decimal descending") << "precio DESC";
    QTest::newRow("two columns") << "grupo;nombre DESC";
    QTest::newRow("date") << "alta";
}

void TestRowStore::sortWithTies()
{
    QFETCH(QString, fields);
    // Enough rows for the radix passes; names that tie across case (also of accented
    // letters, past the first eight bytes), share long prefixes and end inside them.
    Query q(&m_db.connection());
    // nombre is NULL when seq % 7 == 0; otherwise it joins a prefix picked by seq % 4 with a word
    // picked by seq % 5. precio is NULL when seq % 11 == 0; otherwise it is (seq % 6) - 2.5, from
    // -2.50 to 2.50. grupo runs 0..2, and alta is NULL when seq % 13 == 0, otherwise one of nine
    // consecutive days.
    q.setSql(QString::fromUtf8(
        "SELECT seq AS id,"
        " IF(seq % 7 = 0, NULL, CONCAT(ELT(seq % 4 + 1, 'prefijo común largo ', 'PREFIJO COMÚN LARGO ',"
        "   'Prefijo', ''), ELT(seq % 5 + 1, 'árbol', 'ÁRBOL', 'arbol', 'Zeta', ''))) AS nombre,"
        " IF(seq % 11 = 0, NULL, CAST((seq % 6) - 2.5 AS DECIMAL(5,2))) AS precio, seq % 3 AS grupo,"
        " IF(seq % 13 = 0, NULL, DATE('2024-01-01') + INTERVAL (seq % 9) DAY) AS alta"
        " FROM seq_1_to_400"));
    DB_CHECK(q.open());

    struct Key {
        int column;
        bool descending;
        bool numeric;
    };
    std::vector<Key> keys;
    // For example, "grupo;nombre DESC" gives two keys, and a second word on a key marks it
    // descending.
    for (const QString &part : fields.split(u';')) {
        const QStringList words = part.split(u' ');
        const db::Field &f = q.fieldByName(words[0]);
        keys.push_back({f.index(), words.size() > 1, f.isNumeric()});
    }
    // The expected order from first principles: case-folded texts, numbers by value, NULL
    // lowest, ties in the server's order.
    std::vector<int> expected;
    for (int r = 0; r < q.recordCount(); ++r)
        expected.push_back(r);
    // Returns negative, zero or positive. With a NULL, int(cb.isNull) - int(ca.isNull) gives -1
    // when only a is NULL, so NULL sorts first ascending and two NULLs tie. Numbers compare as
    // doubles, and everything else compares as case-folded text.
    auto compare = [&](int a, int b, const Key &k) {
        const db::Cell ca = q.cellAt(a, k.column), cb = q.cellAt(b, k.column);
        if (ca.isNull || cb.isNull)
            return int(cb.isNull) - int(ca.isNull);
        if (k.numeric) {
            const double x = QByteArray(ca.data, ca.size).toDouble(), y = QByteArray(cb.data, cb.size).toDouble();
            return (x > y) - (x < y);
        }
        return QString::fromUtf8(ca.data, ca.size).toCaseFolded().compare(QString::fromUtf8(cb.data, cb.size).toCaseFolded());
    };
    // A stable sort keeps the server's order on full ties, and setIndexFieldNames must match it
    // exactly.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        for (const Key &k : keys) {
            const int c = compare(a, b, k);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    QStringList want;
    // Column 0 is id, so want lists ids as text in the expected order.
    for (int r : expected)
        want << QString::fromUtf8(q.cellAt(r, 0).view().data(), int(q.cellAt(r, 0).size));

    q.setIndexFieldNames(fields);
    QStringList got;
    for (q.first(); !q.eof(); q.next())
        got << q.fieldByName(QStringLiteral("id")).asString();
    QCOMPARE(got.join(u','), want.join(u','));
}

void TestRowStore::readingStopsAtTheMemoryLimit()
{
    Query q(&m_db.connection());
    // 200000 rows of over 100 bytes pass 19 MB, so the read stops partway, and the notice names
    // both the row count and the 4 MiB limit.
    q.setMemoryLimit(4 << 20);
    q.setSql(QStringLiteral("SELECT seq, REPEAT('x', 100) FROM seq_1_to_200000"));
    DB_CHECK(q.open());
    QVERIFY2(q.recordCount() > 1000 && q.recordCount() < 200000, qPrintable(QString::number(q.recordCount())));
    QVERIFY2(q.readNotice().contains(QStringLiteral("%1 filas").arg(q.recordCount()))
                 && q.readNotice().contains(QStringLiteral("4 MiB")),
             qPrintable(q.readNotice()));
    q.last();
    QCOMPARE(q.field(0).asInteger(), q.recordCount());

    // The rest of the result was discarded: the connection goes on, and a result that fits
    // says nothing.
    q.setMemoryLimit(0);
    q.setSql(QStringLiteral("SELECT 1"));
    DB_CHECK(q.open());
    QCOMPARE(q.recordCount(), 1);
    QVERIFY(q.readNotice().isEmpty());
}

void TestRowStore::keptPagesGoWhenIdle()
{
    // Only meaningful when db::pages maps every array itself.
    if (!db::pages::mapsAll())
        QSKIP("arrays come from the heap here");
    // A result closed while the program then sits idle: its pages are not held for good.
    const size_t size = size_t(4) << 20;
    // Allocates 4 MiB, touches a byte and releases it. keptBytes must count the kept pages at once
    // and fall to 0 within 15 seconds of the event loop running.
    void *p = db::pages::allocate(size);
    static_cast<char *>(p)[0] = 1;
    db::pages::release(p, size);
    QVERIFY(db::pages::keptBytes() >= size);
    QTRY_COMPARE_WITH_TIMEOUT(db::pages::keptBytes(), size_t(0), 15000);
}

QTEST_GUILESS_MAIN(TestRowStore)
#include "tst_rowstore.moc"
