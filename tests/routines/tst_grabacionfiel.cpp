// Saving, reverting a rejected save and giving a new DEFINER leave everything the user did
// not touch as it was: SHOW CREATE, the information_schema row and the grants, for objects
// made under SQL modes other than the session's, for a trigger with a place among its
// siblings and another definer, and for every routine of the server's sys schema.
#include "routines/TFEV.h"
#include "routines/TFFTLista.h"
#include "routines/TFSTLista.h"
#include "routines/TFTGLista.h"
#include "routines/TfFT.h"
#include "routines/TfST.h"
#include "routines/TfTG.h"
#include "routines/VentanasRutinas.h"

#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"

#include "db/SharedOperations.h"

#include "../editor/EditorWindowFixture.h"
#include "EditoresPrueba.h"

using namespace routines;

namespace {

// kOtro is the account created in initTestCase. It is the definer of every trigger fCreate makes
// and the grantee of EXECUTE on each routine, and its SHOW GRANTS output is part of every foto.
const QString kOtro = QStringLiteral("brenlo_otro");

// Builds the list window for a kind of object. Anything but a procedure or function, events
// included, gets the trigger list; cambiarDefiner uses casos(false), so it never asks for an
// event.
std::unique_ptr<TaListaRutinas> fNuevaLista(Td &datos, TipoObjeto tipo)
{
    switch (tipo) {
    case TipoObjeto::Procedimiento:
        return std::make_unique<TFSTLista>(datos);
    case TipoObjeto::Funcion:
        return std::make_unique<TFFTLista>(datos);
    default:
        break;
    }
    return std::make_unique<TFTGLista>(datos);
}

// The CREATE of one object under one SQL mode: %1 the name, %2 its table, %3 the trigger it
// goes before. Each body reads differently (or not at all) under the session's own mode.
QString fCreate(const QString &modo, TipoObjeto tipo)
{
    // The mode must match exactly. Any other mode, ORACLE in casos, falls through to the last
    // return of each branch, which uses ORACLE-mode syntax (AS BEGIN ... END, :NEW.s :=).
    const bool ansi = modo == QLatin1String("ANSI_QUOTES");
    const bool pipes = modo == QLatin1String("PIPES_AS_CONCAT");
    const bool barras = modo == QLatin1String("NO_BACKSLASH_ESCAPES");
    // Each trigger names kOtro at host % as its definer. PRECEDES %3 orders it before the sibling
    // trigger that crear makes first.
    const QString trigger = QStringLiteral("CREATE DEFINER=`brenlo_otro`@`%` TRIGGER %1 BEFORE INSERT ON %2 FOR EACH "
                                           "ROW PRECEDES %3 ");
    switch (tipo) {
    case TipoObjeto::Procedimiento:
        if (ansi)
            return QStringLiteral("CREATE PROCEDURE %1() SELECT \"x\" FROM (SELECT 1 AS \"x\") d");
        if (pipes)
            return QStringLiteral("CREATE PROCEDURE %1() SELECT 'a' || 'b' AS v");
        if (barras)
            return QStringLiteral("CREATE PROCEDURE %1() SELECT 'C:\\' AS ruta");
        return QStringLiteral("CREATE PROCEDURE %1 AS BEGIN SELECT 1 FROM DUAL; END");
    case TipoObjeto::Funcion:
        if (ansi)
            return QStringLiteral("CREATE FUNCTION %1() RETURNS INT RETURN (SELECT \"x\" FROM (SELECT 7 AS \"x\") d)");
        if (pipes)
            return QStringLiteral("CREATE FUNCTION %1() RETURNS VARCHAR(10) RETURN 'a' || 'b'");
        if (barras)
            return QStringLiteral("CREATE FUNCTION %1() RETURNS VARCHAR(10) RETURN 'C:\\'");
        return QStringLiteral("CREATE FUNCTION %1 RETURN INT AS BEGIN RETURN 8; END");
    case TipoObjeto::Trigger:
        if (ansi)
            return trigger + QStringLiteral("SET NEW.s = (SELECT \"y\" FROM (SELECT 'z' AS \"y\") d)");
        if (pipes)
            return trigger + QStringLiteral("SET NEW.s = 'a' || 'b'");
        if (barras)
            return trigger + QStringLiteral("SET NEW.s = 'C:\\'");
        return trigger + QStringLiteral("BEGIN :NEW.s := 'o'; END");
    default:
        break;
    }
    // Events come out of the switch through its default case and are built here.
    if (ansi)
        return QStringLiteral("CREATE EVENT %1 ON SCHEDULE EVERY 1 DAY DISABLE DO INSERT INTO %2 (\"s\") VALUES ('e')");
    if (pipes)
        return QStringLiteral("CREATE EVENT %1 ON SCHEDULE EVERY 1 DAY DISABLE DO INSERT INTO %2 (s) VALUES ('a' || 'b')");
    if (barras)
        return QStringLiteral("CREATE EVENT %1 ON SCHEDULE EVERY 1 DAY DISABLE DO INSERT INTO %2 (s) VALUES ('C:\\')");
    return QStringLiteral("CREATE EVENT %1 ON SCHEDULE EVERY 1 DAY DISABLE DO BEGIN INSERT INTO %2 (s) VALUES ('o'); END");
}

QString fPalabra(TipoObjeto tipo)
{
    // fPalabraTipo gives the kind's SQL keyword, which the statements in this file splice after
    // SHOW CREATE, DROP and GRANT EXECUTE ON.
    return fPalabraTipo(tipo);
}

} // namespace

class TstGrabacionFiel : public QObject, private EditorWindowFixture<TfST> {
    Q_OBJECT
public:
    TstGrabacionFiel() : EditorWindowFixture(QStringLiteral("brenlo_tst_grabacionfiel")) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void grabarSinCambios_data();
    void grabarSinCambios();
    void grabarConErrorDeTipeo_data();
    void grabarConErrorDeTipeo();
    void cambiarDefiner_data();
    void cambiarDefiner();
    void permisosTrasDropYCreate();
    void restaurarTrasDropYCreate();
    void definerRol();
    void lineasNoTocadas();
    void definerDeTriggerEnElTexto();
    void rutinasDeSys();

private:
    // Fills the modo and tipo columns for every combination of mode and kind; with conEventos
    // false the event rows are left out.
    void casos(bool conEventos);
    // Makes the object of a case afresh: table, a sibling trigger, grants to the other account.
    QString crear(const QString &modo, TipoObjeto tipo, const QString &sufijo);
    // What must not change: SHOW CREATE (all but its time of creation), the
    // information_schema row (all but its times) and the other account's grants.
    QStringList foto(TipoObjeto tipo, const QString &nombre, bool conDefiner = true);
    // Gives each field of each result row as "name=value", rows in the order the server returns
    // them, leaving out the columns named in fuera (matched case-insensitively).
    QStringList filas(const QString &sql, const QStringList &fuera = {});
    // The program's own session settings, which every run puts back.
    QString sesion();
    // A failed check returns from this helper only; the calling slot goes on to its next step.
    void esperarExito(TaEditorRutina &w);
};

void TstGrabacionFiel::initTestCase()
{
    abrirSesion();
    if (QTest::currentTestFailed())
        return;
    pRegistrarVentanasRutinas();
    // Dropping the account first means an account left over from an earlier run cannot make CREATE
    // USER fail.
    DB_CHECK({
        m_esquema.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(kOtro));
        m_esquema.exec(QStringLiteral("CREATE USER '%1'@'%'").arg(kOtro));
    });
}

void TstGrabacionFiel::cleanupTestCase()
{
    DB_CHECK(m_esquema.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(kOtro)));
}

QStringList TstGrabacionFiel::filas(const QString &sql, const QStringList &fuera)
{
    QStringList r;
    db::Query q(&m_esquema.connection());
    q.setSql(sql);
    try {
        // A server error is caught and reported as a test failure at this point, and the caller
        // gets an empty list.
        q.open();
    } catch (const db::DbError &e) {
        QTest::qFail(qPrintable(QStringLiteral("error del servidor: ") + e.message()), __FILE__, __LINE__);
        return r;
    }
    // All rows are flattened into one list, so both the number and the order of rows take part in
    // any comparison.
    for (q.first(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            if (!fuera.contains(q.field(i).fieldName(), Qt::CaseInsensitive))
                r << q.field(i).fieldName() + QLatin1Char('=') + q.field(i).asString();
        }
    }
    return r;
}

QStringList TstGrabacionFiel::foto(TipoObjeto tipo, const QString &nombre, bool conDefiner)
{
    // The name is put in single quotes unescaped; the names used by these tests contain no quote.
    const QString literal = QLatin1Char('\'') + nombre + QLatin1Char('\'');
    QStringList r;
    // The creation and alteration times are left out because a save that re-creates the object
    // changes them. "Created" is the SHOW CREATE column; the others are information_schema
    // columns.
    QStringList fuera{QStringLiteral("Created"), QStringLiteral("CREATED"), QStringLiteral("LAST_ALTERED"),
                      QStringLiteral("LAST_EXECUTED")};
    // Without the definer, the DEFINER column and every SHOW CREATE text column are left out too,
    // since those texts spell the definer out. cambiarDefiner compares this reduced foto while the
    // definer differs.
    if (!conDefiner)
        fuera << QStringLiteral("DEFINER") << QStringLiteral("Create Procedure") << QStringLiteral("Create Function")
              << QStringLiteral("SQL Original Statement") << QStringLiteral("Create Event");
    r << filas(QStringLiteral("SHOW CREATE ") + fPalabra(tipo) + QStringLiteral(" `") + nombre + QLatin1Char('`'), fuera);
    switch (tipo) {
    case TipoObjeto::Trigger:
        r << filas(QStringLiteral("SELECT * FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                                  "TRIGGER_NAME = ")
                       + literal,
                   fuera);
        // The sibling's place too: ours stays first.
        r << filas(QStringLiteral("SELECT TRIGGER_NAME, ACTION_ORDER FROM information_schema.TRIGGERS WHERE "
                                  "TRIGGER_SCHEMA = DATABASE() ORDER BY EVENT_OBJECT_TABLE, ACTION_ORDER"));
        break;
    case TipoObjeto::Evento:
        r << filas(QStringLiteral("SELECT * FROM information_schema.EVENTS WHERE EVENT_SCHEMA = DATABASE() AND "
                                  "EVENT_NAME = ")
                       + literal,
                   fuera);
        break;
    default:
        r << filas(QStringLiteral("SELECT * FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() AND "
                                  "ROUTINE_NAME = ")
                       + literal,
                   fuera);
        break;
    }
    // The other account's grants close every foto, so losing the EXECUTE that crear gave shows up
    // as a difference.
    r << filas(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(kOtro));
    return r;
}

QString TstGrabacionFiel::crear(const QString &modo, TipoObjeto tipo, const QString &sufijo)
{
    // The name joins the keyword's first letter in lower case, "_", the first five letters of the
    // mode in lower case, and the suffix. For example, "PIPES_AS_CONCAT" with "_d" ends in
    // "_pipes_d", and ORACLE gives "oracl". Each test uses its own suffix, so its objects do not
    // clash with another test's.
    const QString nombre = fPalabra(tipo).left(1).toLower() + QLatin1Char('_') + modo.left(5).toLower() + sufijo;
    const QString tabla = QStringLiteral("t_") + nombre;
    const QString hermano = QStringLiteral("h_") + nombre;
    try {
        // The object and its table are dropped first, so every run starts from a new object.
        m_esquema.exec(QStringLiteral("DROP ") + fPalabra(tipo) + QStringLiteral(" IF EXISTS ") + nombre);
        m_esquema.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tabla);
        m_esquema.exec(QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (x INT, s VARCHAR(20))"));
        // The sibling exists before the trigger is created, so the trigger's PRECEDES clause has a
        // trigger to name.
        if (tipo == TipoObjeto::Trigger)
            m_esquema.exec(QStringLiteral("CREATE TRIGGER ") + hermano + QStringLiteral(" BEFORE INSERT ON ") + tabla
                           + QStringLiteral(" FOR EACH ROW SET NEW.x = 1"));
        // Made as a client on another character set and SQL mode would make it.
        m_esquema.exec(QStringLiteral("SET NAMES utf8mb3"));
        // The mode applies to the CREATE alone, so the object records that mode.
        m_esquema.exec(QStringLiteral("SET SESSION sql_mode = '") + modo + QLatin1Char('\''));
        m_esquema.exec(fCreate(modo, tipo)
                           .replace(QStringLiteral("%1"), nombre)
                           .replace(QStringLiteral("%2"), tabla)
                           .replace(QStringLiteral("%3"), hermano));
        // Session mode and character set are put back, so the snapshots and the editors that
        // follow read under the defaults.
        m_esquema.exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
        m_esquema.exec(QStringLiteral("SET NAMES utf8mb4"));
        // Only procedures and functions take EXECUTE grants; triggers and events get none.
        if (tipo == TipoObjeto::Procedimiento || tipo == TipoObjeto::Funcion)
            m_esquema.exec(QStringLiteral("GRANT EXECUTE ON ") + fPalabra(tipo) + QLatin1Char(' ') + nombre
                           + QStringLiteral(" TO '%1'@'%'").arg(kOtro));
    } catch (const db::DbError &e) {
        // Any failed step marks the test failed. The name is still returned, so the caller's steps
        // run against whatever was created.
        QTest::qFail(qPrintable(QStringLiteral("error del servidor: ") + e.message()), __FILE__, __LINE__);
    }
    return nombre;
}

void TstGrabacionFiel::casos(bool conEventos)
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("tipo");
    // Four modes times four kinds gives 16 rows, or 12 without events. Each row is named after its
    // mode and keyword, for example "ANSI_QUOTES" followed by the keyword.
    for (const char *modo : {"ANSI_QUOTES", "PIPES_AS_CONCAT", "NO_BACKSLASH_ESCAPES", "ORACLE"}) {
        for (const TipoObjeto tipo :
             {TipoObjeto::Procedimiento, TipoObjeto::Funcion, TipoObjeto::Trigger, TipoObjeto::Evento}) {
            if (tipo == TipoObjeto::Evento && !conEventos)
                continue;
            QTest::addRow("%s %s", modo, qPrintable(fPalabra(tipo))) << QString::fromLatin1(modo) << int(tipo);
        }
    }
}

QString TstGrabacionFiel::sesion()
{
    // The query runs on m_td.cx, the connection the editors use, not on m_esquema. It reads the
    // session that a save must leave as it found it.
    db::Query q(&m_td.cx);
    // The four settings are joined with "|" into one string, so a single comparison covers them
    // all.
    q.setSql(QStringLiteral("SELECT CONCAT_WS('|', @@SESSION.sql_mode, @@SESSION.character_set_client, "
                            "@@SESSION.collation_connection, @@SESSION.time_zone)"));
    try {
        q.open();
    } catch (const db::DbError &e) {
        QTest::qFail(qPrintable(QStringLiteral("error del servidor: ") + e.message()), __FILE__, __LINE__);
        return {};
    }
    return q.field(0).asString();
}

void TstGrabacionFiel::esperarExito(TaEditorRutina &w)
{
    QVERIFY2(w.logPanel()->text().contains(QStringLiteral("EXITO: ")), qPrintable(w.logPanel()->text()));
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join(QLatin1Char('\n'))));
}

void TstGrabacionFiel::grabarSinCambios_data()
{
    casos(true);
}

// Loaded and saved as it is, twice (the second save starts from the text the first one
// left in the editor): the server's object is the same.
void TstGrabacionFiel::grabarSinCambios()
{
    QFETCH(QString, modo);
    QFETCH(int, tipo);
    const QString nombre = crear(modo, TipoObjeto(tipo), QStringLiteral("_a"));
    const QStringList antes = foto(TipoObjeto(tipo), nombre);
    std::unique_ptr<TaEditorRutina> w = fNuevoEditor(m_td, TipoObjeto(tipo));
    w->resize(900, 700);
    w->show();
    w->init(nombre);
    QVERIFY2(w->m1->text().contains(QStringLiteral("CREATE")), qPrintable(w->m1->text()));
    const QString propia = sesion();
    // The second round saves the text that the first save left in the editor.
    for (int vez = 0; vez < 2; ++vez) {
        w->pGrabar();
        esperarExito(*w);
        QCOMPARE(foto(TipoObjeto(tipo), nombre), antes);
        // The save must restore the editor connection's mode, character set, collation and time
        // zone.
        QCOMPARE(sesion(), propia);
    }
    w->pMarcarComoGuardado();
}

void TstGrabacionFiel::grabarConErrorDeTipeo_data()
{
    casos(true);
}

void TstGrabacionFiel::grabarConErrorDeTipeo()
{
    QFETCH(QString, modo);
    QFETCH(int, tipo);
    const QString nombre = crear(modo, TipoObjeto(tipo), QStringLiteral("_b"));
    const QStringList antes = foto(TipoObjeto(tipo), nombre);
    std::unique_ptr<TaEditorRutina> w = fNuevoEditor(m_td, TipoObjeto(tipo));
    w->resize(900, 700);
    w->show();
    w->init(nombre);
    QString texto = w->m1->text();
    const qsizetype create = texto.indexOf(QStringLiteral("CREATE"));
    QVERIFY(create >= 0);
    // The junk goes at the end of the line holding the first CREATE, just before its newline, so
    // the server rejects the whole statement.
    texto.insert(texto.indexOf(QLatin1Char('\n'), create), QStringLiteral(" ERRORDETIPEO((("));
    w->m1->setText(texto);
    const QString propia = sesion();
    w->pGrabar();
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("ERROR")), qPrintable(w->logPanel()->text()));
    // After the rejection, SHOW CREATE, the information_schema row and the grants match the
    // snapshot taken before the edit.
    QCOMPARE(foto(TipoObjeto(tipo), nombre), antes);
    QCOMPARE(sesion(), propia);
    w->pMarcarComoGuardado();
}

void TstGrabacionFiel::cambiarDefiner_data()
{
    casos(false);
}

// A new DEFINER changes the definer alone; given back, the object is as it was.
void TstGrabacionFiel::cambiarDefiner()
{
    QFETCH(QString, modo);
    QFETCH(int, tipo);
    const QString nombre = crear(modo, TipoObjeto(tipo), QStringLiteral("_c"));
    const QStringList antes = foto(TipoObjeto(tipo), nombre);
    const QStringList antesSinDefiner = foto(TipoObjeto(tipo), nombre, false);
    // casos(false) leaves only routines and triggers, so these pick TRIGGERS with TRIGGER_SCHEMA
    // and TRIGGER_NAME, or ROUTINES with ROUTINE_SCHEMA and ROUTINE_NAME.
    const QString columna = TipoObjeto(tipo) == TipoObjeto::Trigger ? QStringLiteral("TRIGGERS") : QStringLiteral("ROUTINES");
    const QString prefijo = TipoObjeto(tipo) == TipoObjeto::Trigger ? QStringLiteral("TRIGGER") : QStringLiteral("ROUTINE");
    const QString definer = QStringLiteral("SELECT DEFINER FROM information_schema.%1 WHERE %2_SCHEMA = DATABASE() "
                                           "AND %2_NAME = '%3'")
                                .arg(columna, prefijo, nombre);
    const QString original = valor(definer);
    std::unique_ptr<TaListaRutinas> w = fNuevaLista(m_td, TipoObjeto(tipo));
    w->resize(900, 700);
    w->show();
    // Judging by the two calls, the arguments are the new definer, the current one and the
    // object's name, and success returns true. This call gives the object an account other than
    // its own, and the later call swaps the two back.
    QVERIFY(w->fCambiarDefiner(QStringLiteral("brenlo_nadie@localhost"), original, nombre));
    QCOMPARE(valor(definer), QStringLiteral("brenlo_nadie@localhost"));
    // With the definer columns left out, nothing else about the object may have changed.
    QCOMPARE(foto(TipoObjeto(tipo), nombre, false), antesSinDefiner);
    QVERIFY(w->fCambiarDefiner(original, QStringLiteral("brenlo_nadie@localhost"), nombre));
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join(QLatin1Char('\n'))));
    QVERIFY2(!w->logPanel()->text().contains(QStringLiteral("ERROR")), qPrintable(w->logPanel()->text()));
    // With the original definer given back, even the snapshot that includes the definer matches
    // the first one.
    QCOMPARE(foto(TipoObjeto(tipo), nombre), antes);
    w->pMarcarComoGuardado();
}

// A text the server cannot take as one CREATE OR REPLACE runs its DROP: the grants the
// object had are given again.
void TstGrabacionFiel::permisosTrasDropYCreate()
{
    const QString nombre = crear(QStringLiteral("PIPES_AS_CONCAT"), TipoObjeto::Procedimiento, QStringLiteral("_d"));
    const QStringList antes = filas(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(kOtro));
    // Precondition: the grant crear gave must name this procedure, or the comparison below would
    // prove nothing.
    QVERIFY(antes.join(QLatin1Char('\n')).contains(nombre));
    auto w = nuevaVentana();
    w->init(nombre);
    QString texto = w->m1->text();
    // This relies on the loaded text writing the name in backquotes right after PROCEDURE; the
    // next check confirms the replacement took place.
    texto.replace(QStringLiteral("PROCEDURE `") + nombre, QStringLiteral("PROCEDURE IF NOT EXISTS `") + nombre);
    QVERIFY(texto.contains(QStringLiteral("IF NOT EXISTS")));
    w->m1->setText(texto);
    w->pGrabar();
    esperarExito(*w);
    QCOMPARE(filas(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(kOtro)), antes);
    // The re-created procedure keeps the mode it was made under, PIPES_AS_CONCAT, not the
    // session's default.
    QCOMPARE(valor(QStringLiteral("SELECT SQL_MODE FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                  "AND ROUTINE_NAME = '%1'")
                       .arg(nombre)),
             QStringLiteral("PIPES_AS_CONCAT"));
    w->pMarcarComoGuardado();
}

// The same kind of text with a typo: the DROP ran, the CREATE was rejected, and the object
// comes back under its own SQL mode, with its grants.
void TstGrabacionFiel::restaurarTrasDropYCreate()
{
    const QString nombre = crear(QStringLiteral("PIPES_AS_CONCAT"), TipoObjeto::Funcion, QStringLiteral("_f"));
    const QStringList antes = foto(TipoObjeto::Funcion, nombre);
    auto w = std::make_unique<TfFT>(m_td);
    w->show();
    w->init(nombre);
    QString texto = w->m1->text();
    texto.replace(QStringLiteral("FUNCTION `") + nombre, QStringLiteral("FUNCTION IF NOT EXISTS `") + nombre);
    // Every RETURNS gets the junk, so the CREATE fails after the DROP has already run, and the
    // editor has to restore the object itself.
    texto.replace(QStringLiteral("RETURNS"), QStringLiteral("RETURNS ERRORDETIPEO((("));
    QVERIFY(texto.contains(QStringLiteral("IF NOT EXISTS")));
    w->m1->setText(texto);
    w->pGrabar();
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("se restauró la versión anterior")),
             qPrintable(w->logPanel()->text()));
    // The restored function matches the snapshot in full, grants and SQL mode included.
    QCOMPARE(foto(TipoObjeto::Funcion, nombre), antes);
    w->pMarcarComoGuardado();
}

// A role as the definer: "CAMBIAR Definer" replaces that clause, and the text never gets a
// second one.
void TstGrabacionFiel::definerRol()
{
    // A role has no host part, so the DEFINER clause names the role alone, and the server reports
    // it without an "@".
    DB_CHECK({
        m_esquema.exec(QStringLiteral("DROP ROLE IF EXISTS brenlo_rol"));
        m_esquema.exec(QStringLiteral("CREATE ROLE brenlo_rol"));
        m_esquema.exec(QStringLiteral("DROP PROCEDURE IF EXISTS p_rol"));
        m_esquema.exec(QStringLiteral("CREATE DEFINER=`brenlo_rol` PROCEDURE p_rol() SELECT 'r'"));
    });
    const QString definer = QStringLiteral("SELECT DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                           "DATABASE() AND ROUTINE_NAME = 'p_rol'");
    QCOMPARE(valor(definer), QStringLiteral("brenlo_rol"));
    TFSTLista w(m_td);
    w.resize(900, 700);
    w.show();
    QVERIFY(w.fCambiarDefiner(QStringLiteral("brenlo_nadie@localhost"), QStringLiteral("brenlo_rol"),
                              QStringLiteral("p_rol")));
    QVERIFY2(!w.logPanel()->text().contains(QStringLiteral("ERROR")), qPrintable(w.logPanel()->text()));
    QCOMPARE(valor(definer), QStringLiteral("brenlo_nadie@localhost"));
    // The body comes through the definer change unchanged.
    QCOMPARE(valor(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                  "DATABASE() AND ROUTINE_NAME = 'p_rol'")),
             QStringLiteral("SELECT 'r'"));
    w.pMarcarComoGuardado();
    // The role is dropped at the end; the procedure p_rol is left in the schema.
    DB_CHECK(m_esquema.exec(QStringLiteral("DROP ROLE IF EXISTS brenlo_rol")));
}

// A trigger's text shows no DEFINER: saved with a changed body it still belongs to its
// definer and keeps its place; a text that names another definer gives it that one.
void TstGrabacionFiel::definerDeTriggerEnElTexto()
{
    const QString nombre = crear(QStringLiteral("PIPES_AS_CONCAT"), TipoObjeto::Trigger, QStringLiteral("_e"));
    const QString orden = QStringLiteral("SELECT GROUP_CONCAT(TRIGGER_NAME ORDER BY ACTION_ORDER) FROM "
                                         "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                                         "EVENT_OBJECT_TABLE = 't_%1'")
                              .arg(nombre);
    const QString definer = QStringLiteral("SELECT DEFINER FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = "
                                           "DATABASE() AND TRIGGER_NAME = '%1'")
                                .arg(nombre);
    const QString antes = valor(orden);
    // PRECEDES put the trigger ahead of its sibling on the same table, so the list in ACTION_ORDER
    // reads the trigger's name first, then "h_" followed by it.
    QCOMPARE(antes, QStringLiteral("%1,h_%1").arg(nombre));
    auto w = std::make_unique<TfTG>(m_td);
    w->show();
    w->init(nombre);
    QString texto = w->m1->text();
    QVERIFY(!texto.contains(QStringLiteral("DEFINER")));
    // The PIPES_AS_CONCAT trigger body is SET NEW.s = 'a' || 'b', so turning 'b' into 'c' changes
    // the body and nothing else.
    texto.replace(QStringLiteral("'b'"), QStringLiteral("'c'"));
    w->m1->setText(texto);
    w->pGrabar();
    esperarExito(*w);
    // The text named no definer, yet the trigger keeps kOtro at % as its definer and its place
    // before the sibling.
    QCOMPARE(valor(definer), kOtro + QStringLiteral("@%"));
    QCOMPARE(valor(orden), antes);
    QVERIFY(valor(QStringLiteral("SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = "
                                 "DATABASE() AND TRIGGER_NAME = '%1'")
                      .arg(nombre))
                .contains(QStringLiteral("'c'")));
    texto = w->m1->text();
    // The second save starts from what the first left in the editor and adds an explicit
    // DEFINER=CURRENT_USER, which must become the trigger's definer.
    texto.replace(QStringLiteral("CREATE TRIGGER"), QStringLiteral("CREATE DEFINER=CURRENT_USER TRIGGER"));
    w->m1->setText(texto);
    w->pGrabar();
    esperarExito(*w);
    QCOMPARE(valor(definer), valor(QStringLiteral("SELECT CURRENT_USER()")));
    QCOMPARE(valor(orden), antes);
    w->pMarcarComoGuardado();
}

// Every routine of sys, copied into the scratch schema as the server's package makes them
// (its definer, SQL mode and character set), saved unchanged from its editor: identical.
void TstGrabacionFiel::rutinasDeSys()
{
    // Two passes: first every sys routine is copied into the scratch schema, then each copy is
    // loaded, saved and compared.
    std::vector<QStringList> rutinas;
    DB_CHECK(rutinas = db::fFilas(m_esquema.connection(),
                                  QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                                                 "WHERE ROUTINE_SCHEMA = 'sys' ORDER BY ROUTINE_NAME"),
                                  {QStringLiteral("ROUTINE_TYPE"), QStringLiteral("ROUTINE_NAME")}));
    // Fewer than 21 rows is taken to mean the server has no sys schema, and the test fails with
    // that message.
    QVERIFY2(rutinas.size() > 20, "el servidor no tiene el esquema sys");
    for (const QStringList &r : rutinas) {
        const QString tipo = r.value(0);
        const QString nombre = r.value(1);
        const QString columna = tipo == QLatin1String("PROCEDURE") ? QStringLiteral("Create Procedure")
                                                                   : QStringLiteral("Create Function");
        std::vector<QStringList> origen;
        // fFilas returns the columns in the order listed, so o holds sql_mode,
        // character_set_client, collation_connection and the CREATE text, in that order.
        DB_CHECK(origen = db::fFilas(m_esquema.connection(),
                                     QStringLiteral("SHOW CREATE ") + tipo + QStringLiteral(" sys.`") + nombre
                                         + QLatin1Char('`'),
                                     {QStringLiteral("sql_mode"), QStringLiteral("character_set_client"),
                                      QStringLiteral("collation_connection"), columna}));
        QCOMPARE(origen.size(), size_t(1));
        const QStringList &o = origen.front();
        // The copy is made under the original's character set, collation and SQL mode. Its CREATE
        // text carries no schema name, so it lands in the current schema. The session defaults are
        // put back afterwards.
        DB_CHECK({
            m_esquema.exec(QStringLiteral("DROP ") + tipo + QStringLiteral(" IF EXISTS `") + nombre + QLatin1Char('`'));
            m_esquema.exec(QStringLiteral("SET SESSION character_set_client = '%1'").arg(o.value(1)));
            m_esquema.exec(QStringLiteral("SET SESSION collation_connection = '%1'").arg(o.value(2)));
            m_esquema.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(o.value(0)));
            m_esquema.exec(o.value(3));
            m_esquema.exec(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
            m_esquema.exec(QStringLiteral("SET NAMES utf8mb4"));
        });
    }
    for (const QStringList &r : rutinas) {
        // Only two ROUTINE_TYPE values are expected here: PROCEDURE, and anything else is treated
        // as a function.
        const TipoObjeto tipo = r.value(0) == QLatin1String("PROCEDURE") ? TipoObjeto::Procedimiento : TipoObjeto::Funcion;
        const QString nombre = r.value(1);
        const QStringList antes = foto(tipo, nombre);
        std::unique_ptr<TaEditorRutina> w = fNuevoEditor(m_td, tipo);
        w->show();
        w->init(nombre);
        w->pGrabar();
        // The routine's name heads the failure message, so a failing copy can be told apart from
        // the others.
        QVERIFY2(w->logPanel()->text().contains(QStringLiteral("EXITO: ")),
                 qPrintable(nombre + QLatin1Char('\n') + w->logPanel()->text()));
        QCOMPARE(foto(tipo, nombre), antes);
        w->pMarcarComoGuardado();
    }
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join(QLatin1Char('\n'))));
}

// One line of a body changed: the others reach the server as it had them (lower-case
// keywords, their own line breaks), not as the editor shows them; also on a second save.
void TstGrabacionFiel::lineasNoTocadas()
{
    // The first two lines end in \r\n and the rest in \n, and the keywords are in lower case. A
    // save that reformats any untouched line would show up below.
    const QString create = QStringLiteral("CREATE DEFINER=`root`@`localhost` PROCEDURE p_lineas()\r\nBEGIN\r\n"
                                          "  declare v int default 0;\n  set v = 1;\n"
                                          "  select v from dual where 1=1;\n  select 'uno' as a;\nEND");
    DB_CHECK({
        m_esquema.exec(QStringLiteral("DROP PROCEDURE IF EXISTS p_lineas"));
        m_esquema.exec(create);
    });
    const QString leer = QStringLiteral("SHOW CREATE PROCEDURE p_lineas");
    const QStringList antes = filas(leer, {QStringLiteral("Created")});
    // This keeps the "Create Procedure=" entry of the SHOW CREATE row, that is, the full CREATE
    // text.
    const QString createAntes = antes.filter(QStringLiteral("Create Procedure=")).value(0);
    QVERIFY(createAntes.contains(QStringLiteral("  set v = 1;")));
    auto w = nuevaVentana();
    w->init(QStringLiteral("p_lineas"));
    for (const char *valor : {"dos", "tres"}) {
        QString texto = w->m1->text();
        // The last "' " is the closing quote of 'uno' (followed by " as a"), and the last "'"
        // before it is the opening quote. In "select 'uno' as a;", the three letters between them
        // are replaced with "dos", then with "tres" on the second round.
        const qsizetype donde = texto.lastIndexOf(QStringLiteral("'"), texto.lastIndexOf(QStringLiteral("' ")) - 1);
        QVERIFY(donde > 0);
        texto.replace(donde + 1, texto.indexOf(QLatin1Char('\''), donde + 1) - donde - 1, QString::fromLatin1(valor));
        w->m1->setText(texto);
        w->pGrabar();
        esperarExito(*w);
        // Splitting on "\n" alone keeps each "\r" at the end of its line, so lines that ended in
        // \r\n are compared with their \r.
        const QStringList lineasAntes = createAntes.split(QLatin1Char('\n'));
        const QStringList lineas = filas(leer, {QStringLiteral("Created")})
                                       .filter(QStringLiteral("Create Procedure="))
                                       .value(0)
                                       .split(QLatin1Char('\n'));
        // The save must neither merge nor split lines.
        QCOMPARE(lineas.size(), lineasAntes.size());
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            // Only the line that held 'uno' may differ, and it must now hold the new value in
            // quotes; every other line must match the original exactly.
            if (lineasAntes.at(i).contains(QStringLiteral("'uno'")))
                QVERIFY2(lineas.at(i).contains(QLatin1Char('\'') + QString::fromLatin1(valor) + QLatin1Char('\'')),
                         qPrintable(lineas.at(i)));
            else
                QCOMPARE(lineas.at(i), lineasAntes.at(i));
        }
    }
    w->pMarcarComoGuardado();
}

QTEST_MAIN(TstGrabacionFiel)
#include "tst_grabacionfiel.moc"
