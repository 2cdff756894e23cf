// The DROP / CREATE headers the routine windows read with the SQL lexer: the DEFINER clause
// replaced in place (a role, CURRENT_USER, names quoted for ANSI_QUOTES), never a second
// one, and nothing inside strings or comments taken for a header.
#include "routines/TextoDdl.h"

#include <QTest>

using namespace routines;

// Exercises the text-level DDL helpers without a server.
class TstTextoDdl : public QObject {
    Q_OBJECT
private slots:
    void conDefiner_data();
    void conDefiner();
    void cabeceraTrigger();
    void dropInicial_data();
    void dropInicial();
    void definerDeLista_data();
    void definerDeLista();
};

// Where there is no clause, the new one goes right after CREATE, or after CREATE OR REPLACE,
// followed by a space. The DEFINER texts inside the comment and the string stay as they are. An
// existing clause in any form is replaced in place, while the word DEFINER in the body is left
// untouched.
void TstTextoDdl::conDefiner_data()
{
    QTest::addColumn<QString>("create");
    QTest::addColumn<QString>("esperado");
    const QString nuevo = QStringLiteral("DEFINER=`n`@`%`\n");
    QTest::newRow("usuario y host") << "CREATE DEFINER=`a`@`%` PROCEDURE `p`() SELECT 1"
                                    << "CREATE " + nuevo + " PROCEDURE `p`() SELECT 1";
    QTest::newRow("un rol sin host") << "CREATE DEFINER=`rol` PROCEDURE p() SELECT 1"
                                     << "CREATE " + nuevo + " PROCEDURE p() SELECT 1";
    QTest::newRow("CURRENT_USER()") << "CREATE DEFINER=CURRENT_USER() FUNCTION f() RETURNS INT RETURN 1"
                                    << "CREATE " + nuevo + " FUNCTION f() RETURNS INT RETURN 1";
    QTest::newRow("comillas de ANSI_QUOTES") << "CREATE DEFINER=\"root\"@\"localhost\" PROCEDURE \"p\"()\nAS BEGIN NULL; END"
                                             << "CREATE " + nuevo + " PROCEDURE \"p\"()\nAS BEGIN NULL; END";
    QTest::newRow("host sin comillas") << "CREATE DEFINER=root@localhost TRIGGER tg BEFORE INSERT ON t FOR EACH ROW SET NEW.x=1"
                                       << "CREATE " + nuevo + " TRIGGER tg BEFORE INSERT ON t FOR EACH ROW SET NEW.x=1";
    QTest::newRow("con espacios") << "CREATE DEFINER = 'a' @ 'h' EVENT e ON SCHEDULE EVERY 1 DAY DO SELECT 1"
                                  << "CREATE " + nuevo + " EVENT e ON SCHEDULE EVERY 1 DAY DO SELECT 1";
    QTest::newRow("sin cláusula, en comentario y cadena")
        << "CREATE /* DEFINER=`x`@`y` */ PROCEDURE p() SELECT 'DEFINER=`a`@`b`'"
        << "CREATE " + nuevo + " /* DEFINER=`x`@`y` */ PROCEDURE p() SELECT 'DEFINER=`a`@`b`'";
    QTest::newRow("OR REPLACE sin cláusula") << "CREATE OR REPLACE TRIGGER tg BEFORE INSERT ON t FOR EACH ROW SET NEW.x=1"
                                             << "CREATE OR REPLACE " + nuevo
                                                    + " TRIGGER tg BEFORE INSERT ON t FOR EACH ROW SET NEW.x=1";
    QTest::newRow("DEFINER en el cuerpo") << "CREATE DEFINER=`a`@`h` PROCEDURE p() SELECT 1 AS DEFINER"
                                          << "CREATE " + nuevo + " PROCEDURE p() SELECT 1 AS DEFINER";
}

void TstTextoDdl::conDefiner()
{
    QFETCH(QString, create);
    QFETCH(QString, esperado);
    // Reading the result back with fDefinerDe must give the new clause only, which also shows no
    // second clause was left.
    const QString resultado = fConDefiner(create, QStringLiteral("`n`@`%`"));
    QCOMPARE(resultado, esperado);
    QCOMPARE(fDefinerDe(resultado), QStringLiteral("`n`@`%`"));
}

// fCabeceraCreate starts at drop->fin, just past the DROP. It returns the trigger's unquoted name,
// the timing, the event and the table without its schema, plus offsets for the PRECEDES or FOLLOWS
// clause and the DEFINER clause.
void TstTextoDdl::cabeceraTrigger()
{
    const QString texto = QStringLiteral("DROP TRIGGER IF EXISTS `t g`;\n \nCREATE DEFINER=`o`@`%` TRIGGER `t g`\nBEFORE "
                                         "INSERT\nON db.`tabla 1` FOR EACH ROW PRECEDES otro SET NEW.x = 1;");
    const std::optional<DropInicial> drop = fDropInicial(texto);
    QVERIFY(drop);
    const std::optional<CabeceraCreate> h = fCabeceraCreate(texto, drop->fin);
    QVERIFY(h);
    QCOMPARE(h->tipo, QStringLiteral("TRIGGER"));
    QCOMPARE(h->nombre, QStringLiteral("t g"));
    QCOMPARE(h->momento, QStringLiteral("BEFORE"));
    QCOMPARE(h->evento, QStringLiteral("INSERT"));
    QCOMPARE(h->tabla, QStringLiteral("tabla 1"));
    QCOMPARE(texto.mid(h->inicioOrden, h->finOrden - h->inicioOrden), QStringLiteral("PRECEDES otro"));
    QCOMPARE(texto.mid(h->inicioDefiner, h->finDefiner - h->inicioDefiner), QStringLiteral("DEFINER=`o`@`%`"));
    QCOMPARE(fDefinerDe(texto), QStringLiteral("`o`@`%`"));
}

// fin is the offset just past the DROP's semicolon, counted from the start of the text. For "DROP
// PROCEDURE IF EXISTS p;", that is 27. In "db.`f;1`;" the quoted ';' is skipped, which gives 23.
// The 9 characters of "-- viejo\n" plus the 23 characters of the DROP give 32.
void TstTextoDdl::dropInicial_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("fin");
    QTest::newRow("procedimiento") << "DROP PROCEDURE IF EXISTS p;\n \nCREATE PROCEDURE p() SELECT 1" << "PROCEDURE" << "p" << 27;
    QTest::newRow("calificado y citado") << "drop function db.`f;1`;" << "FUNCTION" << "f;1" << 23;
    QTest::newRow("comentario antes") << "-- viejo\nDROP EVENT IF EXISTS e;" << "EVENT" << "e" << 32;
    QTest::newRow("no es un DROP") << "CREATE PROCEDURE p() SELECT 1" << "" << "" << 0;
    QTest::newRow("DROP de una tabla") << "DROP TABLE t;" << "" << "" << 0;
}

void TstTextoDdl::dropInicial()
{
    QFETCH(QString, texto);
    QFETCH(QString, tipo);
    QFETCH(QString, nombre);
    QFETCH(int, fin);
    const std::optional<DropInicial> d = fDropInicial(texto);
    // No result is expected when tipo is empty. That covers both the text without a DROP and the
    // DROP of a table.
    QCOMPARE(d.has_value(), !tipo.isEmpty());
    if (!d)
        return;
    QCOMPARE(d->tipo, tipo);
    QCOMPARE(d->nombre, nombre);
    QCOMPARE(int(d->fin), fin);
}

// Unlike fDefinerCitado, this helper splits at the last '@'. So "a@b@h" keeps "a@b" as the user,
// and a name with no '@' is quoted as a role on its own.
void TstTextoDdl::definerDeLista_data()
{
    QTest::addColumn<QString>("listado");
    QTest::addColumn<QString>("citado");
    QTest::newRow("usuario y host") << "root@localhost" << "`root`@`localhost`";
    QTest::newRow("comodín") << "otro@%" << "`otro`@`%`";
    QTest::newRow("rol") << "rol" << "`rol`";
    QTest::newRow("arroba en el usuario") << "a@b@h" << "`a@b`@`h`";
}

void TstTextoDdl::definerDeLista()
{
    QFETCH(QString, listado);
    QFETCH(QString, citado);
    QCOMPARE(fDefinerDeLista(listado), citado);
}

QTEST_MAIN(TstTextoDdl)
#include "tst_textoddl.moc"
