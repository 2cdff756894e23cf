/*
 * Exercises db::Query against a scratch schema: how each column type maps to a field class and
 * value, parameters, navigation, bookmarks, sorting, silenced controls, editing and posting with
 * and without keys, typed numbers, server errors, a killed session, and a filter kept across
 * reopen. initTestCase fills table tipos with one row of edge values and one row of NULLs; the
 * other tests build and drop their own tables. Every Query runs on m_db's connection, except the
 * killed-session test, which opens two of its own.
 */
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QSignalSpy>
#include <QTest>

using db::DbError;
using db::Query;

class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void types_data();
    void types();
    void valuesOutsideCppTypes();
    void parametersStayData_data();
    void parametersStayData();
    void navigationAndBookmarks();
    void sortIsStable();
    void controlsDisabledDuringScan();
    void missingField();
    void posting_data();
    void posting();
    void postingWithoutKey_data();
    void postingWithoutKey();
    void typedNumbers_data();
    void typedNumbers();
    void postErrorGoesToHooksThenRaises();
    void serverError();
    void killedSessionSurfacesAndReconnects();
    void reopenKeepsFilterThatNoLongerFits();

private:
    // The rows of a statement, each row's columns joined by "|".
    QStringList rows(const QString &sql);

    testsupport::ScratchSchema m_db{QStringLiteral("tst_query")};
};

// A reopen whose columns no longer fit the filter keeps its text and says why; the next
// reopen that fits applies it again.
void TestQuery::reopenKeepsFilterThatNoLongerFits()
{
    // The filter names column a and keeps one of two rows.
    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT 1 AS a UNION ALL SELECT 2"));
    DB_CHECK(q.open());
    DB_CHECK(q.setFilter(QStringLiteral("(a > 1)")));
    q.setFiltered(true);
    QCOMPARE(q.recordCount(), 1);
    QVERIFY(!q.filterError());

    // The reopened statement calls its column b. open still succeeds, filterError gives the
    // reason, and the filter text and filtered flag stay set while both rows show.
    q.setSql(QStringLiteral("SELECT 1 AS b UNION ALL SELECT 2"));
    DB_CHECK(q.open());
    QVERIFY(q.filterError().has_value());
    QVERIFY2(!q.filterError()->message().isEmpty(), "the reason is kept");
    QCOMPARE(q.filter(), QStringLiteral("(a > 1)"));
    QVERIFY(q.filtered());
    QCOMPARE(q.recordCount(), 2);

    // With column a back, the kept filter applies again without another setFilter.
    q.setSql(QStringLiteral("SELECT 1 AS a UNION ALL SELECT 2"));
    DB_CHECK(q.open());
    QVERIFY(!q.filterError());
    QCOMPARE(q.recordCount(), 1);
}

// NULL is written as "NULL" so it is not confused with empty text.
QStringList TestQuery::rows(const QString &sql)
{
    Query q(&m_db.connection());
    q.setSql(sql);
    q.open();
    QStringList result;
    for (q.first(); !q.eof(); q.next()) {
        QStringList columns;
        for (int c = 0; c < q.fieldCount(); ++c)
            columns << (q.field(c).isNull() ? QStringLiteral("NULL") : q.field(c).asString());
        result << columns.join(u'|');
    }
    return result;
}

// Row 1 holds values at the edges of their types (INT minimum, INT UNSIGNED maximum, BIGINT
// minimum). Row 2 sets only id, and c_ts is declared NULL so it can stay NULL there too.
void TestQuery::initTestCase()
{
    DB_CHECK(m_db.exec(QStringLiteral(
        "CREATE TABLE tipos (id INT PRIMARY KEY, c_bool TINYINT(1), c_tiny TINYINT, c_small SMALLINT,"
        " c_medium MEDIUMINT, c_int INT, c_uint INT UNSIGNED, c_big BIGINT, c_dec DECIMAL(12,2),"
        " c_float FLOAT, c_double DOUBLE, c_bit BIT(8), c_year YEAR, c_char CHAR(3), c_varchar VARCHAR(40),"
        " c_enum ENUM('a','b'), c_set SET('x','y'), c_text TEXT, c_json JSON, c_blob BLOB, c_geom GEOMETRY,"
        " c_binary BINARY(2), c_varbinary VARBINARY(4), c_date DATE, c_time TIME, c_datetime DATETIME,"
        " c_ts TIMESTAMP NULL)")));
    // fromUtf8 because the text holds ñ, é and an emoji. The C++ "\\n" reaches the server as \n,
    // which it stores as a newline.
    DB_CHECK(m_db.exec(QString::fromUtf8(
        "INSERT INTO tipos VALUES (1, 1, -5, -300, 70000, -2147483648, 4294967295, -9223372036854775808,"
        " 1234567890.25, 1.5, 2.25, b'101', 2024, 'ñú', 'Café 😀', 'b', 'x,y', 'línea\\nsegunda',"
        " '{\"a\": 1}', x'00FF', ST_GeomFromText('POINT(1 1)'), x'0102', x'0A0B0C', '2024-02-29',"
        " '10:20:30', '2024-02-29 23:59:59', '2024-03-01 08:00:00')")));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO tipos (id) VALUES (2)")));
}

// Each row gives the column, the expected field class, the raw bytes the field returns (empty
// skips the check) and the expected value (invalid skips it).
void TestQuery::types_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");

    // TINYINT(1) becomes a boolean field.
    QTest::newRow("tinyint(1)") << "c_bool" << "TBooleanField" << QByteArray("1") << QVariant(true);
    QTest::newRow("tinyint") << "c_tiny" << "TIntegerField" << QByteArray("-5") << QVariant(-5);
    QTest::newRow("smallint") << "c_small" << "TIntegerField" << QByteArray("-300") << QVariant(-300);
    QTest::newRow("mediumint") << "c_medium" << "TIntegerField" << QByteArray("70000") << QVariant(70000);
    QTest::newRow("int") << "c_int" << "TIntegerField" << QByteArray("-2147483648") << QVariant(int(-2147483648LL));
    // The INT UNSIGNED maximum does not fit an int, so the column becomes a large-int field.
    QTest::newRow("int unsigned") << "c_uint" << "TLargeintField" << QByteArray("4294967295") << QVariant(qlonglong(4294967295LL));
    QTest::newRow("bigint") << "c_big" << "TLargeintField" << QByteArray("-9223372036854775808")
                            << QVariant(qlonglong(std::numeric_limits<qint64>::min()));
    QTest::newRow("decimal") << "c_dec" << "TBCDField" << QByteArray("1234567890.25") << QVariant(1234567890.25);
    QTest::newRow("float") << "c_float" << "TFloatField" << QByteArray("1.5") << QVariant(1.5);
    QTest::newRow("double") << "c_double" << "TFloatField" << QByteArray("2.25") << QVariant(2.25);
    // BIT(8) b'101' reads as the number 5.
    QTest::newRow("bit") << "c_bit" << "TLargeintField" << QByteArray("5") << QVariant(qlonglong(5));
    QTest::newRow("year") << "c_year" << "TIntegerField" << QByteArray("2024") << QVariant(2024);
    QTest::newRow("char") << "c_char" << "TWideStringField" << QString::fromUtf8("ñú").toUtf8() << QVariant(QString::fromUtf8("ñú"));
    QTest::newRow("varchar emoji") << "c_varchar" << "TWideStringField" << QByteArray("Café 😀")
                                   << QVariant(QString::fromUtf8("Café 😀"));
    QTest::newRow("enum") << "c_enum" << "TWideStringField" << QByteArray("b") << QVariant(QStringLiteral("b"));
    QTest::newRow("set") << "c_set" << "TWideStringField" << QByteArray("x,y") << QVariant(QStringLiteral("x,y"));
    QTest::newRow("text") << "c_text" << "TMemoField" << QByteArray("línea\nsegunda")
                          << QVariant(QString::fromUtf8("línea\nsegunda"));
    QTest::newRow("json") << "c_json" << "TMemoField" << QByteArray("{\"a\": 1}") << QVariant(QStringLiteral("{\"a\": 1}"));
    QTest::newRow("blob") << "c_blob" << "TBlobField" << QByteArray("\x00\xFF", 2) << QVariant(QByteArray("\x00\xFF", 2));
    // Only the class and non-NULL state are checked for geometry.
    QTest::newRow("geometry") << "c_geom" << "TBlobField" << QByteArray() << QVariant();
    QTest::newRow("binary") << "c_binary" << "TVarBytesField" << QByteArray("\x01\x02") << QVariant(QByteArray("\x01\x02"));
    QTest::newRow("varbinary") << "c_varbinary" << "TVarBytesField" << QByteArray("\x0A\x0B\x0C") << QVariant(QByteArray("\x0A\x0B\x0C"));
    QTest::newRow("date") << "c_date" << "TDateField" << QByteArray("2024-02-29") << QVariant(QDate(2024, 2, 29));
    QTest::newRow("time") << "c_time" << "TTimeField" << QByteArray("10:20:30") << QVariant(QTime(10, 20, 30));
    QTest::newRow("datetime") << "c_datetime" << "TDateTimeField" << QByteArray("2024-02-29 23:59:59")
                              << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    QTest::newRow("timestamp") << "c_ts" << "TDateTimeField" << QByteArray("2024-03-01 08:00:00")
                               << QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
}

void TestQuery::types()
{
    QFETCH(QString, column);
    QFETCH(QString, className);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);

    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM tipos ORDER BY id"));
    DB_CHECK(q.open());
    const db::Field &f = q.fieldByName(column);
    QCOMPARE(f.className(), className);
    // isNumeric is true exactly for the boolean, integer, large-int, BCD and float classes.
    QCOMPARE(f.isNumeric(), className == "TBooleanField" || className == "TIntegerField"
                                || className == "TLargeintField" || className == "TBCDField"
                                || className == "TFloatField");
    QVERIFY(!f.isNull());
    if (!bytes.isEmpty())
        QCOMPARE(f.asBytes(), bytes);
    if (value.isValid())
        QCOMPARE(f.value(), value);

    // f stays bound to its column, so after next it shows the second record's value.
    q.next();   // the row of NULLs
    QVERIFY(f.isNull());
    QCOMPARE(f.asString(), QString());
    QVERIFY(f.value().isNull());
}

void TestQuery::valuesOutsideCppTypes()
{
    Query q(&m_db.connection());
    // Each value lies outside what the C++ types hold: above the qint64 range, a TIME below -24 h
    // or past a day, and a zero date.
    q.setSql(QStringLiteral("SELECT CAST(18446744073709551615 AS UNSIGNED) AS big, CAST('-838:59:59' AS TIME) AS neg,"
                            " CAST('100:00:00' AS TIME) AS long_time, CAST(x AS DATE) AS zero"
                            " FROM (SELECT '0000-00-00' AS x) s"));
    DB_CHECK(m_db.exec(QStringLiteral("SET SESSION sql_mode = ''")));
    DB_CHECK(q.open());
    QCOMPARE(q.fieldByName("big").className(), QStringLiteral("TLargeintField"));
    // Such values come back as text, not as numbers or QTime.
    QCOMPARE(q.fieldByName("big").value(), QVariant(QStringLiteral("18446744073709551615")));
    QCOMPARE(q.fieldByName("neg").value(), QVariant(QStringLiteral("-838:59:59")));
    QCOMPARE(q.fieldByName("long_time").value(), QVariant(QStringLiteral("100:00:00")));
    QCOMPARE(q.fieldByName("zero").asString(), QStringLiteral("0000-00-00"));
}

void TestQuery::parametersStayData_data()
{
    // Each value would break the statement if pasted into its text: quotes, backslashes, comment
    // marks, a second statement, or text shaped like a parameter name.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("quote") << QVariant(QStringLiteral("O'Neil"));
    QTest::newRow("backslash") << QVariant(QStringLiteral("C:\\temp\\"));
    QTest::newRow("statement break-out") << QVariant(QStringLiteral("'; DROP TABLE victima; --"));
    QTest::newRow("double quote") << QVariant(QStringLiteral("\" OR 1=1 -- "));
    QTest::newRow("backslash quote") << QVariant(QStringLiteral("\\'; DROP TABLE victima; #"));
    QTest::newRow("unicode") << QVariant(QString::fromUtf8("ñandú 😀"));
    QTest::newRow("parameter-like text") << QVariant(QStringLiteral(":otro"));
    QTest::newRow("integer") << QVariant(42);
    QTest::newRow("null") << QVariant();
}

void TestQuery::parametersStayData()
{
    QFETCH(QVariant, value);
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS victima (v VARCHAR(100))")));
    Query q(&m_db.connection());
    // :v appears twice and both take the same value. es_nulo shows that a null QVariant arrives as
    // SQL NULL.
    q.setSql(QStringLiteral("SELECT :v AS v, :v IS NULL AS es_nulo, (SELECT COUNT(*) FROM victima) AS n"));
    DB_CHECK(q.setParam(QStringLiteral("v"), value));
    DB_CHECK(q.open());
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldByName("es_nulo").asInteger(), value.isNull() ? 1 : 0);
    if (!value.isNull())
        QCOMPARE(q.fieldByName("v").asString(), value.toString());
    // The count fails if the table was dropped, which shows no value ran as SQL.
    DB_CHECK(m_db.exec(QStringLiteral("SELECT COUNT(*) FROM victima")));
}

void TestQuery::navigationAndBookmarks()
{
    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT seq AS n FROM seq_1_to_5"));
    DB_CHECK(q.open());
    // After open the first record is current and bof is set.
    QVERIFY(q.bof());
    QVERIFY(!q.eof());
    QCOMPARE(q.recordCount(), 5);
    QCOMPARE(q.recNo(), 1);
    q.next();
    q.next();
    QCOMPARE(q.fieldByName("n").asInteger(), 3);
    const db::Bookmark b = q.bookmark();
    // Moving to the last record sets eof here, and a further next stays on record 5.
    q.last();
    QVERIFY(q.eof());
    QCOMPARE(q.recNo(), 5);
    q.next();
    QVERIFY(q.eof());
    QCOMPARE(q.fieldByName("n").asInteger(), 5);
    q.gotoBookmark(b);
    QCOMPARE(q.fieldByName("n").asInteger(), 3);
    q.first();
    // prior at the first record keeps it and sets bof.
    q.prior();
    QVERIFY(q.bof());
    QCOMPARE(q.recNo(), 1);
    // A bookmark still names its record under a sort.
    q.setIndexFieldNames(QStringLiteral("n DESC"));
    q.gotoBookmark(b);
    QCOMPARE(q.recNo(), 3);
    QCOMPARE(q.fieldByName("n").asInteger(), 3);
    q.close();
    QVERIFY(!q.isActive());
    // A closed query reports no records.
    QCOMPARE(q.recordCount(), 0);
}

void TestQuery::sortIsStable()
{
    Query q(&m_db.connection());
    // grupo is id % 3 and letra is CHAR(64 + id % 4), '@' to 'C'. Each pair occurs once, so the
    // expected order is fully determined.
    q.setSql(QStringLiteral("SELECT seq AS id, seq % 3 AS `mi grupo`, CHAR(64 + (seq % 4)) AS letra FROM seq_1_to_12"));
    DB_CHECK(q.open());
    // The names are separated by ';', and a name with a blank is written bare.
    q.setIndexFieldNames(QStringLiteral("mi grupo DESC;letra ASC"));
    QStringList order;
    for (q.first(); !q.eof(); q.next())
        order << q.fieldByName("id").asString();
    // Group 2 comes first: ids 2, 5, 8, 11 have letters B, A, @, C, giving 8, 5, 2, 11. Groups 1
    // and 0 follow the same way.
    QCOMPARE(order.join(','), QStringLiteral("8,5,2,11,4,1,10,7,12,9,6,3"));
    // An empty list drops the sort and goes back to server order.
    q.setIndexFieldNames(QString());
    q.first();
    QCOMPARE(q.fieldByName("id").asInteger(), 1);
}

void TestQuery::controlsDisabledDuringScan()
{
    Query q(&m_db.connection());
    db::DataSource ds(&q);
    q.setSql(QStringLiteral("SELECT seq FROM seq_1_to_100"));
    DB_CHECK(q.open());
    QSignalSpy reset(&ds, &db::DataSource::dataSetChanged);
    QSignalSpy moved(&ds, &db::DataSource::currentChanged);
    // While controls are off, neither DataSource signal fires during the scan of 100 records.
    q.disableControls();
    qint64 sum = 0;
    for (q.first(); !q.eof(); q.next())
        sum += q.field(0).asLargeInt();
    // 1 + … + 100 = 5050, so every record was visited.
    QCOMPARE(sum, 5050);
    QCOMPARE(reset.count() + moved.count(), 0);
    q.enableControls();
    // enableControls sends one dataSetChanged to catch up.
    QCOMPARE(reset.count(), 1);
}

void TestQuery::missingField()
{
    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT 1 AS uno"));
    DB_CHECK(q.open());
    // findField returns nullptr for an unknown name and ignores case; fieldByName and setParam
    // throw instead.
    QVERIFY(q.findField(QStringLiteral("dos")) == nullptr);
    QVERIFY(q.findField(QStringLiteral("UNO")) != nullptr);
    QVERIFY_THROWS_EXCEPTION(DbError, q.fieldByName(QStringLiteral("dos")));
    QVERIFY_THROWS_EXCEPTION(DbError, q.setParam(QStringLiteral("nada"), 1));
}

void TestQuery::posting_data()
{
    QTest::addColumn<QString>("create");
    // The same steps run with an auto-increment key, a composite key (b, id) and no key.
    QTest::newRow("single auto-increment key")
        << "CREATE TABLE p (id INT AUTO_INCREMENT PRIMARY KEY, a VARCHAR(20), b INT, f DOUBLE, t TIMESTAMP DEFAULT '2020-01-01 00:00:00')";
    QTest::newRow("composite key")
        << "CREATE TABLE p (id INT, a VARCHAR(20), b INT, f DOUBLE, t TIMESTAMP DEFAULT '2020-01-01 00:00:00', PRIMARY KEY (b, id))";
    QTest::newRow("no key")
        << "CREATE TABLE p (id INT, a VARCHAR(20), b INT, f DOUBLE, t TIMESTAMP DEFAULT '2020-01-01 00:00:00')";
}

void TestQuery::posting()
{
    QFETCH(QString, create);
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS p")));
    DB_CHECK(m_db.exec(create));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO p (id, a, b, f) VALUES (1, 'uno', 10, 0.1), (2, 'dos', 20, 0.2), (3, 'dos', 20, 0.2)")));
    const bool autoIncrement = create.contains("AUTO_INCREMENT");

    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM p ORDER BY id"));
    DB_CHECK(q.open());

    // Edit the second of two identical-looking rows: only it changes.
    q.next();
    DB_CHECK(q.edit());
    q.fieldByName("a").setValue(QString::fromUtf8("O'Neil ñ"));
    // A null QVariant writes NULL.
    q.fieldByName("f").setValue(QVariant());
    DB_CHECK(q.post());
    QCOMPARE(q.state(), db::DataSetState::Browse);
    QCOMPARE(q.fieldByName("a").asString(), QString::fromUtf8("O'Neil ñ"));

    // Insert: the new record takes the server's defaults (and its generated key).
    q.last();
    DB_CHECK(q.append());
    // Only the auto-increment table makes its own id.
    if (!autoIncrement)
        q.fieldByName("id").setValue(4);
    q.fieldByName("a").setValue(QStringLiteral("cuatro"));
    q.fieldByName("b").setValue(40);
    DB_CHECK(q.post());
    QCOMPARE(q.recordCount(), 4);
    QCOMPARE(q.fieldByName("id").asInteger(), 4);
    // t was never set, so the value read back is the server's default.
    QCOMPARE(q.fieldByName("t").asString(), QStringLiteral("2020-01-01 00:00:00"));

    // Delete the first record.
    q.first();
    // After the delete, the next record (id 2) becomes current.
    DB_CHECK(q.remove());
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.fieldByName("id").asInteger(), 2);

    // A second Query reads what was stored, not the edited query's buffer.
    Query check(&m_db.connection());
    check.setSql(QStringLiteral("SELECT id, a, b, f FROM p ORDER BY id"));
    DB_CHECK(check.open());
    QStringList rows;
    for (check.first(); !check.eof(); check.next())
        rows << QStringList{check.field(0).asString(), check.field(1).asString(), check.field(2).asString(),
                            check.field(3).isNull() ? QStringLiteral("NULL") : check.field(3).asString()}.join('|');
    QCOMPARE(rows, (QStringList{QString::fromUtf8("2|O'Neil ñ|20|NULL"), "3|dos|20|0.2", "4|cuatro|40|NULL"}));
}

// Without a primary key a record is named by all its values: FLOAT and DOUBLE exactly, text
// with case and trailing blanks. A post changes that record, or refuses and changes nothing
// when the values name several.
void TestQuery::postingWithoutKey_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("remove");
    // Rows are counted from 0 in ORDER BY pct, BINARY lang. after is read in ORDER BY BINARY lang,
    // pct.
    QTest::addColumn<int>("row");   // in the order of the query
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("refused");

    // 5.3 and 9.9 are not exact in binary, so finding the record needs the stored FLOAT or DOUBLE
    // value matched exactly.
    const QString two = QStringLiteral("('ABW', 'Dutch', 5.3), ('ABW', 'Dutch', 9.9)");
    for (const char *type : {"FLOAT", "DOUBLE"}) {
        QTest::addRow("%s, update", type) << type << two << false << 1
                                          << QStringList{"ABW|Dutch|5.3", "ABW|Papiamento|9.9"} << false;
        QTest::addRow("%s, delete", type) << type << two << true << 1 << QStringList{"ABW|Dutch|5.3"} << false;
    }
    // Both show as 123457000: the grid cannot tell them apart.
    const QString alike = QStringLiteral("('ABW', 'Dutch', 123456789), ('ABW', 'Dutch', 123456788)");
    const QStringList alikeRows{"ABW|Dutch|123457000", "ABW|Dutch|123457000"};
    QTest::newRow("floats shown alike, update") << "FLOAT" << alike << false << 1 << alikeRows << true;
    QTest::newRow("floats shown alike, delete") << "FLOAT" << alike << true << 0 << alikeRows << true;
    const QString same = QStringLiteral("('ABW', 'Dutch', 5.3), ('ABW', 'Dutch', 5.3)");
    const QStringList sameRows{"ABW|Dutch|5.3", "ABW|Dutch|5.3"};
    QTest::newRow("identical rows, update") << "DOUBLE" << same << false << 0 << sameRows << true;
    QTest::newRow("identical rows, delete") << "DOUBLE" << same << true << 1 << sameRows << true;
    // 'Dutch', 'Dutch ' and 'dutch' are three records, though a comparison that ignores case and
    // pads trailing blanks would treat them as one. Only byte-exact matching picks the right one.
    const QString cases = QStringLiteral("('ABW', 'Dutch', 1), ('ABW', 'Dutch ', 1), ('ABW', 'dutch', 1)");
    QTest::newRow("case and trailing blanks, update")
        << "DOUBLE" << cases << false << 0 << QStringList{"ABW|Dutch |1", "ABW|Papiamento|1", "ABW|dutch|1"} << false;
    QTest::newRow("case and trailing blanks, delete")
        << "DOUBLE" << cases << true << 1 << QStringList{"ABW|Dutch|1", "ABW|dutch|1"} << false;
}

void TestQuery::postingWithoutKey()
{
    QFETCH(QString, type);
    QFETCH(QString, values);
    QFETCH(bool, remove);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    QFETCH(bool, refused);

    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS nk")));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE nk (code CHAR(3), lang VARCHAR(20), pct %1)").arg(type)));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO nk VALUES ") + values));
    const QString order = QStringLiteral(" FROM nk ORDER BY pct, BINARY lang");

    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT *") + order);
    DB_CHECK(q.open());
    // setRecNo counts from 1.
    q.setRecNo(row + 1);
    QString error;
    // A refused post or delete is caught so that the table can still be compared.
    try {
        if (remove) {
            q.remove();
        } else {
            q.edit();
            q.fieldByName("lang").setValue(QStringLiteral("Papiamento"));
            q.post();
        }
    } catch (const DbError &e) {
        error = e.message();
    }
    if (refused)
        QVERIFY2(error.startsWith(QStringLiteral("No se puede identificar el registro")), qPrintable(error));
    else
        QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(rows(QStringLiteral("SELECT code, lang, pct FROM nk ORDER BY BINARY lang, pct")), after);
}

// A typed value goes into the statement unquoted only when it is a finite decimal literal;
// anything else is sent as a string, which the server converts or refuses.
void TestQuery::typedNumbers_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");   // empty: the server refuses it

    QTest::newRow("integer") << "d" << "-12" << "-12";
    // +.5e1 is 0.5 × 10 = 5.
    QTest::newRow("fraction and exponent") << "d" << "+.5e1" << "5";
    QTest::newRow("inf is not the column inf") << "d" << "inf" << "";
    QTest::newRow("-inf is not its negation") << "d" << "-inf" << "";
    QTest::newRow("nan(id) calls no function") << "d" << "nan(id)" << "";
    QTest::newRow("hexadecimal") << "i" << "0x10" << "";
    QTest::newRow("text with a comment") << "i" << "1 -- x" << "";
    // 12.0 is a decimal literal, and the INT column stores it as 12.
    QTest::newRow("decimal into an integer") << "i" << "12.0" << "12";
}

void TestQuery::typedNumbers()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    // Strict mode makes the server refuse a string that does not convert, instead of storing 0
    // with a warning.
    DB_CHECK(m_db.exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES'")));
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS num")));
    DB_CHECK(m_db.exec(QStringLiteral("DROP FUNCTION IF EXISTS nan")));
    // A column named inf and a function nan(x) make an unquoted "inf" or "nan(id)" read as
    // something other than a number.
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE num (id INT PRIMARY KEY, inf DOUBLE, d DOUBLE, i INT)")));
    DB_CHECK(m_db.exec(QStringLiteral("CREATE FUNCTION nan(x INT) RETURNS INT DETERMINISTIC RETURN 99")));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO num VALUES (1, 7, 1.5, 3)")));

    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM num"));
    DB_CHECK(q.open());
    q.edit();
    q.fieldByName(column).setValue(typed);
    bool threw = false;
    try {
        q.post();
    } catch (const DbError &) {
        threw = true;
        // cancel leaves the edit so the next check reads the stored row.
        q.cancel();
    }
    QCOMPARE(threw, stored.isEmpty());
    // On refusal the row keeps its first value.
    const QString before = column == "d" ? QStringLiteral("1.5") : QStringLiteral("3");
    QCOMPARE(rows(QStringLiteral("SELECT %1 FROM num").arg(column)), QStringList{stored.isEmpty() ? before : stored});
    DB_CHECK(m_db.exec(QStringLiteral("DROP FUNCTION nan")));
    DB_CHECK(m_db.exec(QStringLiteral("SET SESSION sql_mode = ''")));
}

void TestQuery::postErrorGoesToHooksThenRaises()
{
    DB_CHECK(m_db.exec(QStringLiteral("DROP TABLE IF EXISTS u")));
    // v is UNIQUE, so giving row 2 v = 1 makes the post fail with a duplicate.
    DB_CHECK(m_db.exec(QStringLiteral("CREATE TABLE u (id INT PRIMARY KEY, v INT UNIQUE)")));
    DB_CHECK(m_db.exec(QStringLiteral("INSERT INTO u VALUES (1, 1), (2, 2)")));
    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM u ORDER BY id"));
    DB_CHECK(q.open());
    QString seen;
    // The hook runs with the error before post throws it.
    q.onPostError = [&](Query &, const DbError &e) { seen = e.message(); };
    q.next();
    q.edit();
    q.fieldByName("v").setValue(1);
    QVERIFY_THROWS_EXCEPTION(DbError, q.post());
    QVERIFY2(seen.contains("Duplicate"), qPrintable(seen));
    QCOMPARE(q.state(), db::DataSetState::Edit);   // the user can mend the value
    q.cancel();
    // cancel brings back the value read from the server.
    QCOMPARE(q.fieldByName("v").asInteger(), 2);
}

void TestQuery::serverError()
{
    Query q(&m_db.connection());
    q.setSql(QStringLiteral("SELECT * FROM no_existe"));
    try {
        q.open();
        QFAIL("se esperaba un error");
    } catch (const DbError &e) {
        // A missing table gives error 1146 and SQLSTATE 42S02; the message names the table.
        QCOMPARE(e.errorNumber(), 1146u);
        QCOMPARE(e.sqlState(), QStringLiteral("42S02"));
        QVERIFY(e.message().contains("no_existe"));
    }
    QVERIFY(!q.isActive());
    // A statement error leaves the connection up.
    QVERIFY(m_db.connection().isConnected());
}

void TestQuery::killedSessionSurfacesAndReconnects()
{
    db::Connection victim;
    db::Connection killer;
    DB_CHECK(testsupport::connectTo(victim, m_db.name()));
    // The second session ends the first one by its server thread id.
    DB_CHECK(testsupport::connectTo(killer));
    DB_CHECK(killer.execute(QStringLiteral("KILL %1").arg(victim.serverId())));

    Query q(&victim);
    q.setSql(QStringLiteral("SELECT 1"));
    try {
        q.open();
        QFAIL("se esperaba un error");
    } catch (const DbError &e) {
        QVERIFY(e.errorNumber() != 0);
        QVERIFY(!e.message().isEmpty());
    }
    // The lost session is reported as disconnected, and connect brings back the same Connection
    // for the same Query.
    QVERIFY(!victim.isConnected());
    DB_CHECK(victim.connect());
    DB_CHECK(q.open());
    QCOMPARE(q.field(0).asInteger(), 1);
}

// Runs the slots with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
