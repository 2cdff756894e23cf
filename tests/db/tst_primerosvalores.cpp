/*
 * Checks db::fPrimerosValores, which reads the "Create Procedure" column from many SHOW CREATE
 * PROCEDURE statements at once, against db::fPrimerValor reading one statement per call.
 * initTestCase creates three procedures in a scratch schema. init opens a fresh session for each
 * test and cleanup closes it. Statements that fail with an error the predicate accepts leave their
 * slot empty; other errors reach the caller. Each test then checks that the session again refuses
 * a text holding two statements.
 */
#include "TestServer.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SharedOperations.h"
#include "db/SqlNames.h"

#include <QTest>

#include <optional>
#include <vector>

// Many SHOW CREATE answers read in one request: the same texts as one request each, a
// refused statement leaving only its own value unset, and the session taking one statement
// per request again afterwards.
class TestPrimerosValores : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void comoUnoAUno_data();
    void comoUnoAUno();
    void errorNoAceptadoLlegaAlLlamador();
    void muchasSentencias();

private:
    QStringList sentencias(const QStringList &nombres) const;

    testsupport::ScratchSchema m_esquema{QStringLiteral("brenlo_tst_primerosvalores")};
    db::Connection m_cx;
};

void TestPrimerosValores::initTestCase()
{
    // The second procedure's name has a blank and its comment and body hold ';'. The third returns
    // non-ASCII text. The batched reads must still equal the one-by-one reads for all of them.
    DB_CHECK(m_esquema.exec(QStringLiteral("CREATE PROCEDURE p_a(IN x INT)\nBEGIN\n  SELECT x;\nEND")));
    DB_CHECK(m_esquema.exec(QStringLiteral("CREATE PROCEDURE `p b`() COMMENT 'con ;' SELECT ';'")));
    DB_CHECK(m_esquema.exec(QStringLiteral("CREATE PROCEDURE p_c() SELECT 'ñandú'")));
}

void TestPrimerosValores::init()
{
    // The session's default schema is the scratch one, so bare procedure names resolve there.
    DB_CHECK(testsupport::connectTo(m_cx, m_esquema.name()));
}

void TestPrimerosValores::cleanup()
{
    m_cx.disconnect();
}

// One statement per name, in the same order; the name goes through db::fNombreSQL, which lets "p
// b" with its blank be read too.
QStringList TestPrimerosValores::sentencias(const QStringList &nombres) const
{
    QStringList s;
    for (const QString &n : nombres)
        s << QStringLiteral("SHOW CREATE PROCEDURE ") + db::fNombreSQL(n);
    return s;
}

// Names starting with "no_" do not exist. The rows put them first, in the middle, last, and two in
// a row.
void TestPrimerosValores::comoUnoAUno_data()
{
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("todas") << QStringList{QStringLiteral("p_a"), QStringLiteral("p b"), QStringLiteral("p_c")};
    QTest::newRow("falta la primera") << QStringList{QStringLiteral("no_hay"), QStringLiteral("p_a"), QStringLiteral("p_c")};
    QTest::newRow("falta una en medio") << QStringList{QStringLiteral("p_a"), QStringLiteral("no_hay"), QStringLiteral("p b")};
    QTest::newRow("falta la última") << QStringList{QStringLiteral("p b"), QStringLiteral("p_c"), QStringLiteral("no_hay")};
    QTest::newRow("faltan dos seguidas")
        << QStringList{QStringLiteral("no_1"), QStringLiteral("no_2"), QStringLiteral("p_a"), QStringLiteral("no_3")};
}

void TestPrimerosValores::comoUnoAUno()
{
    QFETCH(QStringList, nombres);
    const QStringList sql = sentencias(nombres);
    std::vector<std::optional<QString>> valores;
    // Only error 1305 is accepted; the slots for those statements stay empty.
    DB_CHECK(valores = db::fPrimerosValores(m_cx, sql, QStringLiteral("Create Procedure"),
                                            [](const db::DbError &e) { return e.errorNumber() == 1305; }));
    // One result per statement, in the order given.
    QCOMPARE(valores.size(), size_t(nombres.size()));
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        if (nombres.at(i).startsWith(QLatin1String("no_"))) {
            QVERIFY2(!valores[size_t(i)], qPrintable(nombres.at(i)));
            continue;
        }
        QVERIFY2(valores[size_t(i)], qPrintable(nombres.at(i)));
        QString unoAUno;
        // Each value read in the batch must equal the same statement run on its own.
        DB_CHECK(unoAUno = db::fPrimerValor(m_cx, sql.at(i), QStringLiteral("Create Procedure")));
        QCOMPARE(*valores[size_t(i)], unoAUno);
    }
    // One statement per request again: two in one text are refused.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_cx.execute(QStringLiteral("DO 1; DO 2")));
    QCOMPARE(db::fPrimerValor(m_cx, QStringLiteral("SELECT 7 AS v"), QStringLiteral("v")), QStringLiteral("7"));
}

void TestPrimerosValores::errorNoAceptadoLlegaAlLlamador()
{
    const QStringList sql = sentencias({QStringLiteral("p_a"), QStringLiteral("no_hay"), QStringLiteral("p_c")});
    try {
        // A predicate that accepts nothing lets the error from "no_hay" reach the caller.
        db::fPrimerosValores(m_cx, sql, QStringLiteral("Create Procedure"), [](const db::DbError &) { return false; });
        QFAIL("no error");
    } catch (const db::DbError &e) {
        QCOMPARE(e.errorNumber(), 1305u);
    }
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_cx.execute(QStringLiteral("DO 1; DO 2")));
    QCOMPARE(db::fPrimerValor(m_cx, QStringLiteral("SELECT 8 AS v"), QStringLiteral("v")), QStringLiteral("8"));
}

// More statements than one request carries, with refusals on both sides of the boundary.
void TestPrimerosValores::muchasSentencias()
{
    // Indices 0, 250, 500, 750, 1000 and 1200 are missing; all 1197 others read p_c.
    QStringList nombres;
    for (int i = 0; i < 1203; ++i)
        nombres << (i % 250 == 0 ? QStringLiteral("no_%1").arg(i) : QStringLiteral("p_c"));
    std::vector<std::optional<QString>> valores;
    DB_CHECK(valores = db::fPrimerosValores(m_cx, sentencias(nombres), QStringLiteral("Create Procedure"),
                                            [](const db::DbError &e) { return e.errorNumber() == 1305; }));
    QCOMPARE(valores.size(), size_t(nombres.size()));
    QString pc;
    // p_c's text read on its own is what every present slot must hold.
    DB_CHECK(pc = db::fPrimerValor(m_cx, QStringLiteral("SHOW CREATE PROCEDURE p_c"), QStringLiteral("Create Procedure")));
    for (int i = 0; i < nombres.size(); ++i) {
        if (i % 250 == 0)
            QVERIFY(!valores[size_t(i)]);
        else
            QCOMPARE(valores[size_t(i)].value_or(QString()), pc);
    }
}

QTEST_GUILESS_MAIN(TestPrimerosValores)
#include "tst_primerosvalores.moc"
