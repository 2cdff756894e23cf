/*
 * Checks that FilterExpression turns grid filter text into a row predicate over a RowStore, and
 * that FilterPattern's LIKE matching agrees with a plain recursive matcher. initTestCase loads the
 * ten fixed rows into m_store once and keeps each record handle in m_records, so every later test
 * reads the same data. The data-driven tests compile an expression against Columns and list the
 * 1-based ids of the records it keeps, in row order. Other slots check that bad text raises
 * DbError with a known message prefix, that quotedName output reads back as one field, and what
 * isNumberLiteral accepts.
 */
#include "db/DbError.h"
#include "db/FilterExpression.h"
#include "db/FilterPattern.h"
#include "db/RowStore.h"

#include <QTest>

#include <cstring>

using db::DataType;
using db::FilterExpression;

namespace {

// The rows as the server sends them; nullptr is NULL. Row 8 is NULL but for its id, row 10
// holds an empty name and a price that is not a number.
const char *const Rows[][9] = {
    // id    nombre                   precio                      peso       fecha
    //       momento                  hora           activo  codigo
    {"1", "Libro de cocina", "5.00", "1.5", "2024-02-01",
     "2024-02-01 10:00:00", "10:00:00", "1", "18446744073709551615"},
    {"2", "libro rojo", "6.50", "22.5", "2024-02-29",
     "2024-02-29 23:59:59.500000", "-01:30:00", "0", "18446744073709551614"},
    {"3", "Canción", "7", "1.5e+20", "2024-03-15",
     "2024-03-15 00:00:00", "100:00:00", "1", "-9223372036854775808"},
    {"4", "Acción de gracias", "0.25", "0.25", "2024-03-16",
     "2024-02-01 10:00:00.250000", "09:59:59", "0", "1"},
    {"5", "Ñandú López", "-5.00", "-3", "0000-00-00",
     "0000-00-00 00:00:00", "838:59:59", "1", "2"},
    {"6", "O'Brien's pub", "12345678901234567890.5", "3", "2023-12-31",
     "2023-12-31 23:59:59", "-838:59:59", "0", "3"},
    {"7", "rojo pálido", "3", "7", "2024-01-15",
     "2024-01-15 08:00:00", "00:00:00", "1", "4"},
    {"8", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"9", "ÑOÑO pez grande", "5", "5", "2024-02-15",
     "2024-02-15 12:30:00", "12:30:00", "1", "5"},
    {"10", "", "abc", "1.5", "2024-02-10",
     "2024-02-10 00:00:00", "00:00:01", "0", "6"},
};

// Maps each name a filter may use to its index in Rows and the type its values are compared by.
// The "backquotes, case of name" row shows that a differently cased name such as PRECIO still
// finds its column.
const std::vector<FilterExpression::Column> Columns = {
    {QStringLiteral("id"), 0, DataType::Integer},
    {QStringLiteral("nombre"), 1, DataType::WideString},
    {QStringLiteral("precio"), 2, DataType::BCD},
    {QStringLiteral("peso"), 3, DataType::Float},
    {QStringLiteral("fecha"), 4, DataType::Date},
    {QStringLiteral("momento"), 5, DataType::DateTime},
    {QStringLiteral("hora"), 6, DataType::Time},
    {QStringLiteral("activo"), 7, DataType::Boolean},
    {QStringLiteral("codigo"), 8, DataType::Largeint},
};

// LIKE as the textbook recursion, on UTF-16 (the test texts stay in the BMP).
bool plainLike(const QString &text, int t, const QString &pattern, int p)
{
    // With the pattern used up, the match holds only if the text is used up too, so "ab" LIKE "a"
    // fails.
    if (p == pattern.size())
        return t == text.size();
    // '%' tries every split of the rest of the text, from the empty run up to all of it. That is
    // exponential in the worst case, but the random patterns have at most seven characters.
    if (pattern.at(p) == u'%') {
        for (int from = t; from <= text.size(); ++from) {
            if (plainLike(text, from, pattern, p + 1))
                return true;
        }
        return false;
    }
    // A literal or '_' needs one more character; at the end of the text it fails.
    if (t == text.size())
        return false;
    return (pattern.at(p) == u'_' || pattern.at(p) == text.at(t))
        && plainLike(text, t + 1, pattern, p + 1);
}

// Expected ids for filters that keep every row, including row 8.
const QList<int> All = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Row 8 is left out because all its columns except id are NULL.
const QList<int> NotNull = {1, 2, 3, 4, 5, 6, 7, 9, 10};

} // namespace

class TestFilterExpression : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void matches_data();
    void matches();
    void malformed_data();
    void malformed();
    void patternsAgreeWithPlainMatching();
    void quotedNamesReadBack_data();
    void quotedNamesReadBack();
    void numberLiterals_data();
    void numberLiterals();

private:
    // m_records holds the handle from each append, in Rows order, so index i is the record with id
    // i + 1.
    db::RowStore m_store;
    std::vector<db::RowStore::Record> m_records;
};

void TestFilterExpression::initTestCase()
{
    // Nine columns, the width of Rows; append below reads that many values and lengths per row.
    m_store.reset(9);
    for (const auto &row : Rows) {
        // A NULL gets length 0, the same as row 10's empty name. The nullptr itself is what marks
        // it as NULL.
        unsigned long lengths[9];
        for (int c = 0; c < 9; ++c)
            lengths[c] = row[c] ? std::strlen(row[c]) : 0;
        m_records.push_back(m_store.append(row, lengths));
    }
}

// Each row gives the filter text, whether text comparisons ignore case, and the ids expected in
// ascending order.
void TestFilterExpression::matches_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<QList<int>>("ids");

    // As the grid writes them
    QTest::newRow("greater") << "(precio > 3)" << true << QList<int>{1, 2, 3, 6, 9};
    QTest::newRow("greater or equal") << "(precio >= 3)" << true << QList<int>{1, 2, 3, 6, 7, 9};
    QTest::newRow("less") << "(precio < 3)" << true << QList<int>{4, 5};
    QTest::newRow("less or equal") << "(precio <= 5)" << true << QList<int>{1, 4, 5, 7, 9};
    // "5.00" equals 5 because the comparison is numeric, not textual.
    QTest::newRow("equal, trailing zeros") << "(precio = 5)" << true << QList<int>{1, 9};
    QTest::newRow("not equal") << "(precio <> 5)" << true << QList<int>{2, 3, 4, 5, 6, 7};
    // BETWEEN includes both ends: 5.00, 3 and 5 qualify, and 0.25 lies below 1.
    QTest::newRow("between") << "(precio BETWEEN 1 AND 5)" << true << QList<int>{1, 7, 9};
    // NOT does not pick up row 8 or row 10, whose comparison with 7 is unknown rather than false.
    QTest::newRow("not") << "(NOT precio = 7)" << true << QList<int>{1, 2, 4, 5, 6, 7, 9};
    QTest::newRow("or list") << "((precio = 5) OR(precio = 6.5) OR(precio = 7))" << true
                             << QList<int>{1, 2, 3, 9};
    QTest::newRow("and of nots") << "((NOT precio = 5) AND(NOT precio = 6.5))" << true
                                 << QList<int>{3, 4, 5, 6, 7};
    QTest::newRow("range") << "((precio > 3) AND(precio < 10))" << true
                           << QList<int>{1, 2, 3, 9};
    // '*' acts as a wildcard here, as the expected ids show: 'libro*%' keeps both "Libro de
    // cocina" and "libro rojo".
    QTest::newRow("two boxes") << "(precio > 3) AND (nombre LIKE 'libro*%')" << true
                               << QList<int>{1, 2};

    // Numbers
    QTest::newRow("decimal comma") << "(precio = 0,25)" << true << QList<int>{4};
    QTest::newRow("decimal point") << "(precio = .25)" << true << QList<int>{4};
    QTest::newRow("negative") << "(precio = -5)" << true << QList<int>{5};
    QTest::newRow("above negative") << "(precio > -5)" << true
                                    << QList<int>{1, 2, 3, 4, 6, 7, 9};
    QTest::newRow("exponent") << "(precio = 6.5e0)" << true << QList<int>{2};
    QTest::newRow("leading decimal comma") << "(precio = ,25)" << true << QList<int>{4};
    QTest::newRow("trailing point") << "(precio = 5.)" << true << QList<int>{1, 9};
    QTest::newRow("trailing comma") << "(precio = 7,)" << true << QList<int>{3};
    QTest::newRow("sign and leading point") << "(precio = +.25)" << true << QList<int>{4};
    QTest::newRow("negative leading comma") << "(precio > -,5)" << true
                                           << QList<int>{1, 2, 3, 4, 6, 7, 9};
    // 0.5e0001 is 0.5 × 10 = 5, so rows 1 and 9 match.
    QTest::newRow("exponent, leading zeros") << "(precio = 0.5e0001)" << true << QList<int>{1, 9};
    // 25e-0002 is 25 / 100 = 0.25.
    QTest::newRow("negative exponent, leading zeros") << "(precio = 25e-0002)" << true
                                                      << QList<int>{4};
    // The literal and row 6's value differ only past the digits a double holds. Only a decimal
    // comparison can tell that …890.5 is greater than …890.4.
    QTest::newRow("beyond a double's digits") << "(precio > 12345678901234567890.4)" << true
                                              << QList<int>{6};
    QTest::newRow("exact big decimal") << "(precio = 12345678901234567890.5)" << true
                                       << QList<int>{6};
    // A value that is not a number matches nothing, not even row 10, whose precio is the same text
    // "abc".
    QTest::newRow("text against number") << "(precio = 'abc')" << true << QList<int>{};
    // A quoted value is still read as a number for a BCD column: '6,50' is 6.5 and matches row 2.
    QTest::newRow("quoted number") << "(precio = '6,50')" << true << QList<int>{2};
    // Both codigo values here lie above the qint64 range. Only row 1's maximum is greater than the
    // literal.
    QTest::newRow("bigint unsigned") << "(codigo > 18446744073709551614)" << true
                                     << QList<int>{1};
    // Only row 3 holds the qint64 minimum. Rows 1 and 2, above the qint64 maximum, must not wrap
    // round to negative.
    QTest::newRow("bigint min") << "(codigo < 0)" << true << QList<int>{3};
    QTest::newRow("float exponent") << "(peso > 1e19)" << true << QList<int>{3};
    QTest::newRow("float comma") << "(peso = 1,5)" << true << QList<int>{1, 10};
    // Rows 1 and 10 (1.5), 4 (0.25), 5 (-3, an end point) and 6 (3, an end point) qualify. Row 2's
    // 22.5 does not.
    QTest::newRow("float between") << "(peso BETWEEN -3 AND 3)" << true
                                   << QList<int>{1, 4, 5, 6, 10};
    QTest::newRow("boolean") << "(activo = 1)" << true << QList<int>{1, 3, 5, 7, 9};
    // Row 8's id is not NULL, so it counts.
    QTest::newRow("integer") << "(id >= 8)" << true << QList<int>{8, 9, 10};

    // Dates, times, date-times
    QTest::newRow("date between") << "(fecha BETWEEN '2024-02-01' AND '2024-02-29')" << true
                                  << QList<int>{1, 2, 9, 10};
    QTest::newRow("date from") << "(fecha >= '2024-03-15')" << true << QList<int>{3, 4};
    // The zero date sorts before every real date, so it joins 2023-12-31.
    QTest::newRow("date before, zero date") << "(fecha < '2024-01-01')" << true
                                            << QList<int>{5, 6};
    QTest::newRow("zero date") << "(fecha = '0000-00-00')" << true << QList<int>{5};
    // A date equals a date-time literal at midnight of that day.
    QTest::newRow("date against midnight") << "(fecha = '2024-02-01 00:00:00')" << true
                                           << QList<int>{1};
    // A literal that does not parse as a date keeps no row.
    QTest::newRow("not a date") << "(fecha = 'mañana')" << true << QList<int>{};
    QTest::newRow("date-time equal") << "(momento = '2024-02-01 10:00:00')" << true
                                     << QList<int>{1};
    // Row 4's extra quarter second makes it later than the literal.
    QTest::newRow("date-time after, fractions")
        << "(momento > '2024-02-01 10:00:00')" << true << QList<int>{2, 3, 4, 9, 10};
    // A bare date means midnight of that day, so 2024-03-15 00:00:00 is included and row 4's
    // February value is not.
    QTest::newRow("date-time from a date") << "(momento >= '2024-03-15')" << true
                                           << QList<int>{3};
    // The upper date is taken as midnight of 02-29, which leaves out row 2 at 23:59:59.5.
    QTest::newRow("date-time between dates")
        << "(momento BETWEEN '2024-02-01' AND '2024-02-29')" << true << QList<int>{1, 4, 9, 10};
    // Row 2 equals the literal exactly, so it is not less. Row 3 in March is later.
    QTest::newRow("date-time fraction literal") << "(momento < '2024-02-29 23:59:59.5')" << true
                                                << QList<int>{1, 4, 5, 6, 7, 9, 10};
    // Times compare as signed durations, not clock times: 100:00:00 and 838:59:59 count as after
    // 10:00:00.
    QTest::newRow("time after") << "(hora > '10:00:00')" << true << QList<int>{3, 5, 9};
    QTest::newRow("time negative") << "(hora < '00:00:00')" << true << QList<int>{2, 6};
    // The matching values are 10:00:00 (an end point), 09:59:59, 00:00:00 (the other end point)
    // and 00:00:01.
    QTest::newRow("time between") << "(hora BETWEEN '00:00:00' AND '10:00:00')" << true
                                  << QList<int>{1, 4, 7, 10};
    QTest::newRow("time lowest") << "(hora = '-838:59:59')" << true << QList<int>{6};
    // Durations past a day are kept as they are, so 100 h and 838 h pass.
    QTest::newRow("time past a day") << "(hora >= '24:00:00')" << true << QList<int>{3, 5};

    // Texts and patterns
    QTest::newRow("prefix star") << "(nombre LIKE 'libro*%')" << true << QList<int>{1, 2};
    // Compared with case, "Libro" does not start with "libro".
    QTest::newRow("prefix star, case") << "(nombre LIKE 'libro*%')" << false << QList<int>{2};
    // Row 8's NULL is excluded even under NOT LIKE, while row 10's empty name is kept.
    QTest::newRow("not like") << "(nombre NOT LIKE 'rojo%')" << true
                              << QList<int>{1, 2, 3, 4, 5, 6, 9, 10};
    // With no trailing '%', the text must end at "ción": "Acción de gracias" goes on past it and
    // is not found.
    QTest::newRow("suffix star") << "(nombre LIKE '*ción')" << true << QList<int>{3};
    // Even with the grid's trailing '%', this stays an end-of-text match: row 4 is not found. 'Ó'
    // folds to 'ó'.
    QTest::newRow("suffix star from the grid") << "(nombre LIKE '*CIÓN%')" << true
                                               << QList<int>{3};
    QTest::newRow("contains star") << "(nombre LIKE '*pez*%')" << true << QList<int>{5, 9};
    QTest::newRow("contains percent") << "(nombre LIKE '%ción%')" << true << QList<int>{3, 4};
    // Accented ó does not count as o: "Canción" and "Acción de gracias" each lack two plain o's,
    // while "ÑOÑO" has them.
    QTest::newRow("contains, several") << "(nombre LIKE '%o%o%')" << true
                                       << QList<int>{1, 2, 7, 9};
    // Case folding reaches beyond ASCII: 'ñoño' matches "ÑOÑO".
    QTest::newRow("enye, no case") << "(nombre LIKE 'ñoño%')" << true << QList<int>{9};
    QTest::newRow("enye, case") << "(nombre LIKE 'ñ%')" << false << QList<int>{};
    QTest::newRow("enye upper, case") << "(nombre LIKE 'Ñ%')" << false << QList<int>{5, 9};
    // '_' takes the whole two-byte UTF-8 'Ñ' as one character.
    QTest::newRow("one character, two bytes") << "(nombre LIKE '_andú%')" << false
                                              << QList<int>{5};
    // '_' stands for 'Ó', and the pattern has no '%', so it must cover the whole text.
    QTest::newRow("one accented character") << "(nombre LIKE 'CANCI_N')" << true
                                            << QList<int>{3};
    QTest::newRow("accents keep case") << "(nombre LIKE 'CANCI_N')" << false << QList<int>{};
    // The doubled quote stands for one apostrophe inside the literal.
    QTest::newRow("doubled quote") << "(nombre LIKE 'O''Brien%')" << true << QList<int>{6};
    // '%' matches any text, including row 10's empty one, but never NULL.
    QTest::newRow("anything but NULL") << "(nombre LIKE '%')" << true << NotNull;
    QTest::newRow("empty text") << "(nombre = '')" << true << QList<int>{10};
    QTest::newRow("text equal, case") << "(nombre = 'LIBRO ROJO')" << false << QList<int>{};
    QTest::newRow("text equal, no case") << "(nombre = 'LIBRO ROJO')" << true << QList<int>{2};
    QTest::newRow("unicode equal, no case") << "(nombre = 'ñoño PEZ GRANDE')" << true
                                            << QList<int>{9};
    // Compared without case, "Acción de gracias" and the empty text sort before 'B'.
    QTest::newRow("text order") << "(nombre < 'B')" << true << QList<int>{4, 10};
    // LIKE on a date column compares the date's text as the server sent it.
    QTest::newRow("like on a date") << "(fecha LIKE '2024-02%')" << true
                                    << QList<int>{1, 2, 9, 10};

    // Logic, NULLs, names
    QTest::newRow("AND before OR") << "(precio = 5) OR (precio = 7) AND (nombre LIKE 'x%')"
                                   << true << QList<int>{1, 9};
    QTest::newRow("parentheses") << "((precio = 5) OR (precio = 7)) AND (nombre LIKE 'c%')"
                                 << true << QList<int>{3};
    // Rows 8 and 10 stay out because their comparisons are unknown, and NOT of unknown stays
    // unknown.
    QTest::newRow("not a group") << "NOT ((precio = 5) OR (precio = 7))" << true
                                 << QList<int>{2, 4, 5, 6, 7};
    QTest::newRow("is null") << "(nombre IS NULL)" << true << QList<int>{8};
    QTest::newRow("is not null") << "(precio IS NOT NULL)" << true << NotNull;
    // Unknown OR true is true, so row 8 is kept through IS NULL; row 6 is the only price above
    // 100.
    QTest::newRow("unknown or true") << "(precio > 100) OR (nombre IS NULL)" << true
                                     << QList<int>{6, 8};
    QTest::newRow("brackets") << "([precio] > 3)" << true << QList<int>{1, 2, 3, 6, 9};
    QTest::newRow("backquotes, case of name") << "(`PRECIO` > 3)" << true
                                              << QList<int>{1, 2, 3, 6, 9};
    QTest::newRow("lower-case keywords") << "(precio between 1 and 5) or (nombre like 'rojo%')"
                                         << true << QList<int>{1, 7, 9};
    // A blank expression compiles to a filter that keeps every row, NULLs included.
    QTest::newRow("empty") << "  " << true << All;
}

void TestFilterExpression::matches()
{
    QFETCH(QString, expression);
    QFETCH(bool, caseInsensitive);
    QFETCH(QList<int>, ids);

    std::unique_ptr<FilterExpression> filter;
    try {
        // A compile error fails the test with the DbError's message instead of escaping QtTest.
        filter = FilterExpression::compile(expression, Columns, caseInsensitive);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QList<int> found;
    // Each record is tested in stored order, so found comes out ascending, as ids does.
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (filter->matches(m_store, m_records[i]))
            found << int(i) + 1;
    }
    QCOMPARE(found, ids);
}

// Each expression must throw DbError. Only the message prefix is checked, so the detail after it
// may vary.
void TestFilterExpression::malformed_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");

    const QString invalid = QStringLiteral("Expresión de filtro no válida: ");
    QTest::newRow("unclosed parenthesis") << "((precio > 3)" << invalid;
    QTest::newRow("extra parenthesis") << "(precio > 3))" << invalid;
    QTest::newRow("missing value") << "(precio > )" << invalid;
    QTest::newRow("missing operator") << "(precio 3)" << invalid;
    // "==" is not an operator the syntax accepts.
    QTest::newRow("doubled operator") << "(precio == 3)" << invalid;
    QTest::newRow("unterminated quote") << "(nombre LIKE 'abc)" << invalid;
    QTest::newRow("unterminated bracket") << "([precio > 3)" << invalid;
    QTest::newRow("between one value") << "(precio BETWEEN 1)" << invalid;
    QTest::newRow("between no high") << "(precio BETWEEN 1 AND)" << invalid;
    QTest::newRow("dangling AND") << "(precio > 3) AND" << invalid;
    QTest::newRow("two terms without AND") << "(precio > 3) (precio < 5)" << invalid;
    QTest::newRow("empty parentheses") << "()" << invalid;
    QTest::newRow("bare NOT") << "(NOT)" << invalid;
    QTest::newRow("garbage") << "@#!" << invalid;
    // Digits followed by letters do not form a number.
    QTest::newRow("bad number") << "(precio > 3abc)" << invalid;
    QTest::newRow("separator alone") << "(precio > ,)" << invalid;
    QTest::newRow("two separators") << "(precio > 1,5,5)" << invalid;
    // A comparison must start with the field name.
    QTest::newRow("value without field") << "(3 = precio)" << invalid;
    // The message names the field as it was written, brackets removed and blank kept.
    QTest::newRow("unknown field") << "(precios > 3)"
                                   << QStringLiteral("Campo desconocido en el filtro: precios");
    QTest::newRow("unknown field in brackets") << "([mi campo] LIKE 'a%')"
                                               << QStringLiteral("Campo desconocido en el filtro: mi campo");
}

void TestFilterExpression::malformed()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);

    // The test passes on the first DbError whose message has the prefix; QFAIL is reached only
    // when compile accepts the text.
    try {
        FilterExpression::compile(expression, Columns, true);
    } catch (const db::DbError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        return;
    }
    QFAIL("no error raised");
}

// Long texts take the searches that look at 16 bytes at a time; the few characters make
// near misses, overlaps and block edges likely.
void TestFilterExpression::patternsAgreeWithPlainMatching()
{
    // Even rounds draw from the first five characters only (ASCII). Odd rounds add 'ñ' and 'Ñ',
    // which take two bytes in UTF-8.
    const QString textChars = QStringLiteral("abAB-ñÑ");
    // '%' and '_' appear twice each so wildcards come up more often. Patterns hold no 'Ñ', so
    // case-sensitive rounds also exercise missing it.
    const QString patternChars = QStringLiteral("abAB-ñ%%__");
    // The fixed seed draws the same 20000 cases on every run, so a failure can be reproduced.
    quint32 seed = 12345;
    // A linear congruential step. The shift drops the low bits, which repeat with short periods in
    // a power-of-two modulus.
    auto random = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(n));
    };
    // round % 2 picks the alphabet and round % 4 < 2 picks case folding, so each block of four
    // covers all four combinations.
    for (int round = 0; round < 20000; ++round) {
        const bool ascii = round % 2 == 0;
        QString text;
        // Texts run from 0 to 69 characters and patterns from 0 to 7, empty ones included.
        for (int i = random(70); i > 0; --i)
            text += textChars.at(random(ascii ? 5 : 7));
        QString pattern;
        for (int i = random(8); i > 0; --i)
            pattern += patternChars.at(random(patternChars.size()));
        const bool caseInsensitive = round % 4 < 2;
        // FilterPattern takes the pattern as UTF-8 and matches UTF-8 bytes, while the reference
        // works on UTF-16 characters.
        const db::filter::FilterPattern compiled(pattern.toStdString(), caseInsensitive);
        // Without case, the reference folds both sides with toCaseFolded before matching.
        const bool expected = caseInsensitive
            ? plainLike(text.toCaseFolded(), 0, pattern.toCaseFolded(), 0)
            : plainLike(text, 0, pattern, 0);
        const QByteArray bytes = text.toUtf8();
        if (compiled.matches(std::string_view(bytes.constData(), size_t(bytes.size())))
            != expected) {
            QFAIL(qPrintable(QStringLiteral("'%1' LIKE '%2' (sin mayúsculas: %3) debería dar %4")
                                 .arg(text, pattern)
                                 .arg(caseInsensitive)
                                 .arg(expected)));
        }
    }
}

void TestFilterExpression::quotedNamesReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");

    // A name that needs no quoting is written bare. The others go inside backquotes with each
    // inner backquote doubled, e.g. "a`b" → "`a``b`".
    QTest::newRow("plain") << "nombre" << "nombre";
    QTest::newRow("blank") << "nombre completo" << "`nombre completo`";
    QTest::newRow("leading digit") << "1col" << "`1col`";
    QTest::newRow("dash") << "a-b" << "`a-b`";
    QTest::newRow("keyword") << "and" << "`and`";
    QTest::newRow("backquote") << "a`b" << "`a``b`";
    // The whole text, parentheses and quotes included, becomes one quoted name.
    QTest::newRow("would inject") << "x LIKE '%') OR (y" << "`x LIKE '%') OR (y`";
    // Non-ASCII letters do not force quoting.
    QTest::newRow("unicode") << QStringLiteral("a\u00F1o") << QStringLiteral("a\u00F1o");
}

// A name written by quotedName reads back as that one field.
void TestFilterExpression::quotedNamesReadBack()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QCOMPARE(FilterExpression::quotedName(name), written);
    // The name sits second, at Rows column 1 (nombre), so the lookup must go past "otro". IS NULL
    // on that column matches only row 8.
    const std::vector<FilterExpression::Column> columns = {{QStringLiteral("otro"), 0, DataType::Integer},
                                                           {name, 1, DataType::WideString}};
    std::unique_ptr<FilterExpression> filter;
    try {
        filter = FilterExpression::compile("(" + written + " IS NULL)", columns, true);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QList<int> found;
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (filter->matches(m_store, m_records[i]))
            found << int(i) + 1;
    }
    QCOMPARE(found, QList<int>{8});
}

void TestFilterExpression::numberLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");

    // Accepted are a comma or point separator with digits on at least one side, a sign, an
    // exponent with leading zeros, and surrounding blanks.
    for (const char *yes : {"12", "-0,5", ",5", "5.", "+.5", "1e0001", "2.5E-3", " 7 "})
        QTest::newRow(yes) << QString::fromLatin1(yes) << true;
    // Refused are lone signs or separators, an exponent without digits, two separators, trailing
    // letters, hexadecimal, an inner blank, and an exponent as large as 12345.
    for (const char *no : {"", ".", ",", "+", "1e", "1e+", "1,5,5", "5a", "1e12345", "0x1F", "1 2"})
        QTest::newRow(no) << QString::fromLatin1(no) << false;
}

void TestFilterExpression::numberLiterals()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(FilterExpression::isNumberLiteral(text), number);
}

// Runs the slots with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestFilterExpression)
#include "tst_filterexpression.moc"
