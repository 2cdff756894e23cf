// The structure extraction: its fixed parts, and a script that rebuilds the database it was
// taken from (replayed with the mariadb client, compared with mariadb-dump).
#include "schema/ExtraccionEstructura.h"

#include "TestServer.h"

#include "db/Connection.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace schema;

class TstExtraccion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sinPartes();
    void separarBegin_data();
    void separarBegin();
    void tablasYVistas();
    void reconstruye();

private:
    QByteArray cliente(const QStringList &args, const QByteArray &entrada = {});
    QString volcado(const QString &base);

    testsupport::ScratchSchema m_esquema{QStringLiteral("brenlo_tst_extraccion")};
    db::Connection m_cx;
    const QString m_copia = QStringLiteral("brenlo_tst_extraccion_copia");
};

void TstExtraccion::initTestCase()
{
    DB_CHECK(testsupport::connectTo(m_cx, m_esquema.name()));
    DB_CHECK({
        // Tables with keys between them, a name that needs quoting, unicode and a 4-byte
        // character in a default.
        m_esquema.exec("CREATE TABLE padre (id INT PRIMARY KEY, nombre VARCHAR(20) DEFAULT 'año 😀')");
        // 200 tables in all, with keys between them.
        for (int i = 0; i < 198; ++i)
            m_esquema.exec(QStringLiteral("CREATE TABLE hija%1 (id INT PRIMARY KEY, padre_id INT, previa INT, "
                                          "FOREIGN KEY (padre_id) REFERENCES padre(id)%2)")
                               .arg(i)
                               .arg(i > 0 ? QStringLiteral(", FOREIGN KEY (previa) REFERENCES hija%1(id)").arg(i - 1)
                                          : QString()));
        // 100 routines and 50 triggers in all.
        for (int i = 0; i < 48; ++i) {
            m_esquema.exec(QStringLiteral("CREATE PROCEDURE pr%1(IN a INT)\nBEGIN\n  SELECT COUNT(*) FROM hija%1 "
                                          "WHERE id > a;\nEND")
                               .arg(i));
            m_esquema.exec(QStringLiteral("CREATE FUNCTION fn%1(a INT) RETURNS INT DETERMINISTIC RETURN a + %1").arg(i));
            m_esquema.exec(QStringLiteral("CREATE TRIGGER tr%1 BEFORE INSERT ON hija%1 FOR EACH ROW SET NEW.previa = "
                                          "NEW.previa")
                               .arg(i));
        }
        m_esquema.exec("CREATE TABLE `tabla; rara` (`select` INT, KEY (`select`))");
        m_esquema.exec("CREATE FUNCTION f_begin(x INT) RETURNS INT DETERMINISTIC\nbegin\n  -- the beginning\n"
                       "  RETURN x + 1;\nend");
        m_esquema.exec("CREATE FUNCTION `f ñ`() RETURNS VARCHAR(10) RETURN '😀'");
        m_esquema.exec("CREATE PROCEDURE p_uno(IN a INT)\nBEGIN\n  lbl: LOOP\n    LEAVE lbl;\n  END LOOP lbl;\n"
                       "  SELECT a, 'CREATE TABLE x' AS t FROM padre;\nEND");
        m_esquema.exec("CREATE PROCEDURE `p;dos`() SELECT 2");
        m_esquema.exec("CREATE TRIGGER tg_a BEFORE INSERT ON padre FOR EACH ROW SET NEW.nombre = UPPER(NEW.nombre)");
        m_esquema.exec("CREATE TRIGGER `tg b` AFTER UPDATE ON hija0 FOR EACH ROW BEGIN\n  set @x = 1;\nEND");
        // Views named so that listing order differs from dependency order.
        m_esquema.exec("CREATE VIEW v_c AS SELECT id FROM padre");
        m_esquema.exec("CREATE VIEW v_b AS SELECT id FROM v_c");
        m_esquema.exec("CREATE VIEW v_a AS SELECT id FROM v_b");
        // 20 chained views in all, each named before the one it reads.
        m_esquema.exec("CREATE VIEW w_99 AS SELECT id FROM v_a");
        for (int i = 98; i > 82; --i)
            m_esquema.exec(QStringLiteral("CREATE VIEW w_%1 AS SELECT id FROM w_%2").arg(i).arg(i + 1));
        m_esquema.exec("CREATE EVENT e_uno ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01 00:00:00' DISABLE DO SELECT 1");
        // A sequence with settings of its own, and a table whose default takes from it.
        m_esquema.exec("CREATE SEQUENCE sec START WITH 100 INCREMENT BY 5 MINVALUE 10 MAXVALUE 100000 CACHE 20 CYCLE");
        m_esquema.exec("CREATE TABLE con_sec (id INT DEFAULT NEXTVAL(sec))");
        // A column alias and a string that name another view: only what the view reads counts.
        m_esquema.exec("CREATE VIEW y_a AS SELECT id AS y_b, 'y_b' AS s FROM padre");
        m_esquema.exec("CREATE VIEW y_b AS SELECT y_b FROM y_a JOIN padre ON padre.id = y_a.y_b");
        // A trigger placed before its sibling.
        m_esquema.exec("CREATE TRIGGER tg_a0 BEFORE INSERT ON padre FOR EACH ROW PRECEDES tg_a SET NEW.id = NEW.id");
        // Objects made under other character sets and collations.
        m_esquema.exec("SET NAMES utf8mb3 COLLATE utf8mb3_unicode_ci");
        m_esquema.exec("CREATE PROCEDURE p_mb3() SELECT 'año' = 'ANO'");
        m_esquema.exec("CREATE FUNCTION f_mb3() RETURNS VARCHAR(5) DETERMINISTIC RETURN 'ñ'");
        m_esquema.exec("CREATE TRIGGER tg_mb3 AFTER INSERT ON padre FOR EACH ROW SET @ñ = 'ñ'");
        m_esquema.exec("CREATE EVENT e_mb3 ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01 00:00:00' DISABLE DO SET @e = 'ñ'");
        m_esquema.exec("CREATE VIEW v_mb3 AS SELECT 'ñ' AS n");
        m_esquema.exec("SET NAMES latin1");
        m_esquema.exec("CREATE PROCEDURE p_latin1() SELECT 'a' = 'A'");
        m_esquema.exec("SET NAMES utf8mb4");
    });
    DB_CHECK(m_cx.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_copia));
}

void TstExtraccion::cleanupTestCase()
{
    try {
        m_cx.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_copia);
    } catch (const db::DbError &) {
        // The scratch copy goes with the server's next start anyway.
    }
}

QByteArray TstExtraccion::cliente(const QStringList &args, const QByteArray &entrada)
{
    const testsupport::ServerParams p = testsupport::serverParams();
    QProcess proceso;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), p.password);
    proceso.setProcessEnvironment(env);
    const QString programa = args.first();
    proceso.start(programa, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("-h") + p.host,
                                        QStringLiteral("-P") + QString::number(p.port), QStringLiteral("-u") + p.user}
                                + args.mid(1));
    proceso.write(entrada);
    proceso.closeWriteChannel();
    proceso.waitForFinished(120000);
    if (proceso.exitCode() != 0)
        qWarning().noquote() << proceso.readAllStandardError();
    return proceso.readAllStandardOutput();
}

QString TstExtraccion::volcado(const QString &base)
{
    QString texto = QString::fromUtf8(cliente({QStringLiteral("mariadb-dump"), QStringLiteral("--no-data"),
                                               QStringLiteral("--routines"), QStringLiteral("--triggers"),
                                               QStringLiteral("--events"), QStringLiteral("--skip-dump-date"), base}));
    texto.replace(base, QStringLiteral("BASE"));
    return texto;
}

void TstExtraccion::sinPartes()
{
    OpcionesExtraccion o;
    o.funciones = o.tablas = o.procedimientos = o.triggers = false;
    QStringList l;
    DB_CHECK(l = fExtraerEstructura(m_cx, m_esquema.name(), o));
    QCOMPARE(l.mid(0, 2), QStringList({"DELIMITER //", ""}));
    QCOMPARE(l.mid(2, 12), fCabeceraExtraccion());
    QCOMPARE(l.at(14), QString());
    QCOMPARE(l.last(), QStringLiteral("DELIMITER ;"));
    QVERIFY(!l.join(u'\n').contains(QStringLiteral("/*--")));
}

void TstExtraccion::separarBegin_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("word") << "RETURNS INT\nbegin\nend" << "RETURNS INT\n begin \nend";
    QTest::newRow("longer words kept") << "beginning begin_x" << "beginning begin_x";
    QTest::newRow("strings and comments kept") << "'begin' -- begin\n" << "'begin' -- begin\n";
    QTest::newRow("capitals kept") << "BEGIN" << "BEGIN";
}

void TstExtraccion::separarBegin()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(fSepararBegin(texto), esperado);
}

void TstExtraccion::tablasYVistas()
{
    OpcionesExtraccion o;
    o.funciones = o.procedimientos = o.triggers = false;
    QStringList l;
    DB_CHECK(l = fExtraerEstructura(m_cx, m_esquema.name(), o));
    const QString texto = l.join(u'\n');
    QVERIFY(texto.contains(QStringLiteral("CREATE TABLE IF NOT EXISTS `padre`")));
    QVERIFY(!texto.contains(QStringLiteral("CREATE TABLE `")));
    // Views untouched, after every table, each after the one it reads.
    const qsizetype a = texto.indexOf(QStringLiteral("VIEW `v_a`"));
    const qsizetype b = texto.indexOf(QStringLiteral("VIEW `v_b`"));
    const qsizetype c = texto.indexOf(QStringLiteral("VIEW `v_c`"));
    QVERIFY(c > 0 && c < b && b < a);
    QVERIFY(c > texto.lastIndexOf(QStringLiteral("CREATE TABLE IF NOT EXISTS")));
    // A view comes after the one it reads, whatever its column aliases say.
    QVERIFY(texto.indexOf(QStringLiteral("VIEW `y_a`")) < texto.indexOf(QStringLiteral("VIEW `y_b`")));
    // The sequence with its settings, before the table that takes from it.
    const qsizetype sec = texto.indexOf(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS `sec` start with 100"));
    QVERIFY(sec > 0 && sec < texto.indexOf(QStringLiteral("`con_sec`")));
}

// The script rebuilds the database: replayed into an empty one with the mariadb client,
// its dump differs from the original's in nothing but the name: sequences, the order of views
// and triggers, and each object's SQL mode and character set included.
void TstExtraccion::reconstruye()
{
    QStringList l;
    DB_CHECK(l = fExtraerEstructura(m_cx, m_esquema.name(), OpcionesExtraccion{}));
    DB_CHECK(m_cx.execute(QStringLiteral("CREATE DATABASE ") + m_copia));
    // --comments: the client would otherwise strip the comments of the bodies it sends.
    cliente({QStringLiteral("mariadb"), QStringLiteral("--comments"), m_copia}, l.join(u'\n').toUtf8() + '\n');
    // The one change the script makes on purpose: a blank on each side of a function's
    // lower-case "begin".
    static const QRegularExpression blancos(QStringLiteral(" ?\\bbegin\\b ?"));
    const QString original = volcado(m_esquema.name()).replace(blancos, QStringLiteral("begin"));
    const QString copia = volcado(m_copia).replace(blancos, QStringLiteral("begin"));
    QVERIFY(original.contains(QStringLiteral("f_begin")));
    if (original != copia) {
        const QStringList a = original.split(u'\n');
        const QStringList b = copia.split(u'\n');
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (a.value(i) != b.value(i)) {
                qWarning().noquote() << "original: [" + a.value(i) + "]\ncopia:    [" + b.value(i) + "]";
                break;
            }
        }
    }
    QCOMPARE(copia, original);
}

QTEST_GUILESS_MAIN(TstExtraccion)
#include "tst_extraccion.moc"
