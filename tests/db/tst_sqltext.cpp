// The SQL-text toolkit: string literals the server reads back unchanged, and the FROM's
// table found only in code.
#include "TestServer.h"

#include "db/Query.h"
#include "db/SqlText.h"

#include <QTest>

#include <memory>

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void literalReadBack_data();
    void literalReadBack();
    void tablaDelFrom_data();
    void tablaDelFrom();

private:
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_sqltext")};
    db::Connection m_cx;
};

void TestSqlText::initTestCase()
{
    DB_CHECK(testsupport::connectTo(m_cx, m_schema.name()));
}

void TestSqlText::literalReadBack_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QChar>("comilla");
    const QString dificiles[] = {QStringLiteral("O'Neil"), QStringLiteral("dice \"hola\""), QStringLiteral("a\\b\\'c"),
                                 QStringLiteral("fin\\"), QStringLiteral("línea\nnueva\ttab"),
                                 QString::fromUtf8("año 😀 ''"), QStringLiteral("nul:") + QChar(0) + QStringLiteral(":")};
    int i = 0;
    for (const QString &t : dificiles) {
        QTest::addRow("simples %d", i) << t << QChar(u'\'');
        QTest::addRow("dobles %d", i++) << t << QChar(u'"');
    }
}

void TestSqlText::literalReadBack()
{
    QFETCH(QString, texto);
    QFETCH(QChar, comilla);
    db::Query q(&m_cx);
    q.setSql(QStringLiteral("SELECT ") + db::fLiteralCadena(texto, comilla) + QStringLiteral(" AS v"));
    DB_CHECK(q.open());
    QCOMPARE(q.field(0).asString(), texto);
}

void TestSqlText::tablaDelFrom_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<int>("inicio");
    QTest::newRow("plain") << "SELECT a FROM pedidos WHERE x" << "pedidos" << 14;
    QTest::newRow("backquoted") << "SELECT `a b`.x FROM `a b`" << "a b" << 20;
    QTest::newRow("doubled backquote") << "select * from `x``y`" << "x`y" << 14;
    QTest::newRow("from in a string first") << "SELECT 'from nada' FROM t" << "t" << 24;
    QTest::newRow("from in a comment first") << "SELECT /* from c */ 1 FROM\n t2" << "t2" << 28;
    QTest::newRow("unterminated backquote") << "select * from `ab" << "ab" << 14;
    QTest::newRow("unterminated after a doubled backquote") << "select * from `a``b``" << "a`b`" << 14;
    QTest::newRow("none") << "SELECT 1" << "" << -1;
}

void TestSqlText::tablaDelFrom()
{
    QFETCH(QString, sql);
    QFETCH(QString, tabla);
    QFETCH(int, inicio);
    const std::optional<db::NombreEnTexto> t = db::fTablaDelFrom(sql);
    QCOMPARE(t ? t->nombre : QString(), tabla);
    QCOMPARE(t ? int(t->inicio) : -1, inicio);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
