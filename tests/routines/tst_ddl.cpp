// The re-runnable texts of routines and triggers: the lines the editors load, and the
// keyword normalisation that must never change what a body means.
#include "forms/Td.h"

#include "TestServer.h"

#include "db/Query.h"

#include <QTest>

// Works on its own scratch schema through the separate connection m_cx, opened in initTestCase on
// that schema's name; the DDL tests run their statements on m_cx.
class TstDdl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void procedimiento();
    void trigger();
    void normalizar_data();
    void normalizar();
    void evento_data();
    void evento();

private:
    testsupport::ScratchSchema m_esquema{QStringLiteral("brenlo_tst_ddl")};
    db::Connection m_cx;
};

void TstDdl::initTestCase()
{
    DB_CHECK(testsupport::connectTo(m_cx, m_esquema.name()));
}

void TstDdl::procedimiento()
{
    // The stored body comes back with its keywords upper-cased and a blank added before FROM and
    // WHERE. The extracted lines open with a DROP line and a blank entry, and they end with a
    // blank entry.
    DB_CHECK(m_cx.execute(QStringLiteral("CREATE DEFINER=`a`@`%` PROCEDURE `p`()\nBEGIN\nselect 1 from t where x=1;\nEND")));
    db::Query q(&m_cx);
    q.setSql(QStringLiteral("show create procedure p"));
    DB_CHECK(q.open());
    QCOMPARE(Td::fExtraerST(q), QStringList({"DROP PROCEDURE IF EXISTS p;", " ", "CREATE DEFINER=`a`@`%` PROCEDURE `p`()",
                                             "BEGIN", "SELECT 1  FROM t  WHERE x=1;", "END;", " "}));
    // A name that needs quoting is quoted in the DROP line.
    DB_CHECK(m_cx.execute(QStringLiteral("CREATE PROCEDURE `p; x`() SELECT 1")));
    // The query is closed before new SQL is set on it.
    q.close();
    q.setSql(QStringLiteral("show create procedure `p; x`"));
    DB_CHECK(q.open());
    // The name holds a semicolon and a blank, so the DROP line keeps its backticks, while the
    // plain name p above has them dropped.
    QCOMPARE(Td::fExtraerST(q).first(), QStringLiteral("DROP PROCEDURE IF EXISTS `p; x`;"));
}

void TstDdl::trigger()
{
    DB_CHECK(m_cx.execute(QStringLiteral("CREATE TABLE t (x INT)")));
    // The body's 'set new.x' must appear as ' SET  NEW.x' in the extracted lines.
    DB_CHECK(m_cx.execute(QStringLiteral("CREATE TRIGGER trg_a BEFORE INSERT ON t FOR EACH ROW BEGIN\nset new.x = 1;\nEND")));
    db::Query q(&m_cx);
    q.setSql(QStringLiteral("SHOW TRIGGERS"));
    DB_CHECK(q.open());
    QCOMPARE(Td::fExtraerTrigger(q), QStringList({"DROP TRIGGER IF EXISTS trg_a;", " ", "CREATE TRIGGER trg_a",
                                                  "BEFORE INSERT", "ON t FOR EACH ROW ", "BEGIN", " SET  NEW.x = 1;",
                                                  "END;", " "}));
    // Extraction leaves the query on record 1.
    QCOMPARE(q.recNo(), 1);
}

void TstDdl::normalizar_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("normalizada");
    QTest::newRow("set new") << "set new.x = 1;" << " SET  NEW.x = 1;";
    // With a blank after it, only IF is changed and given an extra blank, while 'end' stays
    // lower-case; compare the 'end if;' row.
    QTest::newRow("end if then blank") << "end if " << "end  IF ";
    // When ';' follows, the whole pair becomes END IF.
    QTest::newRow("end if;") << "end if;" << "END IF;";
    QTest::newRow("select from where") << "select 1 from t where x=1;" << "SELECT 1  FROM t  WHERE x=1;";
    QTest::newRow("insert into values") << "insert into t values (1)" << " INSERT  INTO t  VALUES (1)";
    // Words inside quotes are left alone.
    QTest::newRow("string kept") << "select 'if set from ' x" << "SELECT 'if set from ' x";
    QTest::newRow("comments kept") << "x = 1; -- set from where \n/* if else */" << "x = 1; -- set from where \n/* if else */";
    // Keywords match only as whole words, so p_set, offset and into_x are untouched.
    QTest::newRow("longer identifiers kept") << "p_set = offset + into_x" << "p_set = offset + into_x";
    QTest::newRow("parameter named p_set") << "set p_set = 2" << " SET p_set = 2";
    QTest::newRow("quoted name kept") << "select `select ` from `from `" << "SELECT `select `  FROM `from `";
    // A word right after a dot is a member name and is kept.
    QTest::newRow("qualified name kept") << "x.set = 1, y.from = 2" << "x.set = 1, y.from = 2";
    // Text already in capitals comes back unchanged, with no blanks added.
    QTest::newRow("capitals kept") << "IF x THEN SET y = 1; END IF" << "IF x THEN SET y = 1; END IF";
    QTest::newRow("comment across lines") << "/* a\nset x */ set y" << "/* a\nset x */  SET y";
    // "a--if (…)" is a minus a negated IF(): a blank after the dashes would make a comment.
    QTest::newRow("dashes before a keyword") << "set r = a--if (b, 1, 2);" << " SET r = a--IF (b, 1, 2);";
    QTest::newRow("dashes before new") << "set r = a--new.x;" << " SET r = a--NEW.x;";
    // A blank after the dot still marks 't. set' as qualified, while the SET before it is
    // normalised.
    QTest::newRow("qualified name after a blank") << "update t set t. set = 1" << "update t  SET t. set = 1";
    // A dot at the end of the previous line still marks 'from' as qualified.
    QTest::newRow("qualified name on the next line") << "x.\nfrom = 1" << "x.\nfrom = 1";
}

void TstDdl::normalizar()
{
    QFETCH(QString, linea);
    QFETCH(QString, normalizada);
    QCOMPARE(Td::fNormalizarTexto(linea), normalizada);
}

void TstDdl::evento_data()
{
    QTest::addColumn<QString>("create");
    QTest::addColumn<QString>("texto");
    // The expected text has a DROP line followed by '\n\r' before CREATE, with each clause on its
    // own line. The CRLF after begin becomes a blank, the one before end becomes a plain line end,
    // and the final end becomes END.
    QTest::newRow("schedule and body")
        << "CREATE DEFINER=`root`@`localhost` EVENT `e1` ON SCHEDULE EVERY 1 DAY STARTS '2025-01-01 00:00:00' ON "
           "COMPLETION NOT PRESERVE ENABLE DO begin\r\n  select 1;\r\nend"
        << "DROP EVENT IF EXISTS e1;\n\rCREATE DEFINER=`root`@`localhost` EVENT `e1`\nON SCHEDULE EVERY 1 DAY STARTS "
           "'2025-01-01 00:00:00'\nON COMPLETION NOT PRESERVE ENABLE\nDO\nbegin   select 1;\nEND";
    // A line comment keeps its line end, so it cannot swallow the rest of the body; words in
    // strings stay where they are.
    QTest::newRow("comment and string")
        << "CREATE EVENT e2 ON SCHEDULE EVERY 1 HOUR DO begin -- do nothing on end\nselect ' DO on end ';\nend"
        << "DROP EVENT IF EXISTS e2;\n\rCREATE EVENT e2\nON SCHEDULE EVERY 1 HOUR\nDO\nbegin -- do nothing on end\nselect "
           "' DO on end ';\nEND";
}

void TstDdl::evento()
{
    QFETCH(QString, create);
    QFETCH(QString, texto);
    // The event name is chosen by the create text: any text containing 'e1' is treated as event
    // e1, and every other text as e2.
    const QString nombre = create.contains(QLatin1String("e1")) ? QStringLiteral("e1") : QStringLiteral("e2");
    QCOMPARE(Td::fTextoEvento(create, nombre), texto);
}

QTEST_GUILESS_MAIN(TstDdl)
#include "tst_ddl.moc"
