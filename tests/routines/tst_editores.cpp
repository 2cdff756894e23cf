// The procedure, function, trigger and event editors against the test server: templates for
// the connected user, loading and saving, and a rejected save that keeps the object.
#include "routines/PlantillasRutina.h"
#include "routines/TFEV.h"
#include "routines/TfFT.h"
#include "routines/TfST.h"
#include "routines/TfTG.h"
#include "routines/VentanasRutinas.h"

#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"

#include "db/SqlRun.h"
#include "dialogs/MsgSTBase.h"

#include "../dialogs/ModalDriver.h"
#include "../editor/EditorWindowFixture.h"
#include "EditoresPrueba.h"

#include <QPushButton>

#include <QAction>
#include <QSignalSpy>

using namespace routines;

class TstEditores : public QObject, private EditorWindowFixture<TfST> {
    Q_OBJECT
public:
    // The string passed here is handed to the fixture, which the slots then reach through
    // m_esquema, m_td, m_errores and helpers such as valor, nuevaVentana and abrirSesion.
    TstEditores() : EditorWindowFixture(QStringLiteral("brenlo_tst_editores")) {}

private slots:
    void initTestCase();
    void plantillas_data();
    void plantillas();
    void plantillaConCuentaDificil_data();
    void plantillaConCuentaDificil();
    void grabarNuevoProcedimiento();
    void grabarRechazadoRestaura_data();
    void grabarRechazadoRestaura();
    void cuerpoIntactoAlGrabar();
    void dosEditoresYRevertir();
    void textoVacio();
    void recargar_data();
    void recargar();
    void cleanup();

private:
    QString usuario();
};

// Sets up the objects every later slot loads by name: p_ok, f_ok, a trigger whose name holds a
// space and e_ok. Their bodies (41, 42, +100, 43) are the values grabarRechazadoRestaura expects
// to find unchanged after a rejected save.
void TstEditores::initTestCase()
{
    abrirSesion();
    // Without an open session the DB_CHECK block below would run on no connection, so the rest of
    // the setup is skipped and the failure from abrirSesion stands.
    if (QTest::currentTestFailed())
        return;
    // The routine windows are registered before any editor is built by fNuevoEditor or
    // nuevaVentana.
    pRegistrarVentanasRutinas();
    DB_CHECK({
        m_esquema.exec("CREATE TABLE t (x INT)");
        m_esquema.exec("CREATE PROCEDURE p_ok() SELECT 41 AS v");
        m_esquema.exec("CREATE FUNCTION f_ok() RETURNS INT RETURN 42");
        m_esquema.exec("CREATE TRIGGER `tg ok` BEFORE INSERT ON t FOR EACH ROW SET NEW.x = NEW.x + 100");
        m_esquema.exec("CREATE EVENT e_ok ON SCHEDULE EVERY 1 DAY DISABLE DO SELECT 43");
    });
}

// Runs after every test function and data row, so an error recorded by one row is not counted
// against the next; textoVacio and recargar assert that m_errores is empty.
void TstEditores::cleanup()
{
    m_errores.clear();
}

QString TstEditores::usuario()
{
    // CURRENT_USER() comes back as "user@host", which plantillas splits on "@" to fill the DEFINER
    // clause it expects.
    return valor(QStringLiteral("SELECT CURRENT_USER()"));
}

void TstEditores::plantillas_data()
{
    // Each row gives the object kind, the zero-based line of the template to check, and that line
    // with %1 for the user and %2 for the host. The event row fixes the host at localhost, and the
    // trigger row expects no DEFINER at all.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("linea");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("procedimiento") << int(TipoObjeto::Procedimiento) << 2
                                   << "CREATE DEFINER=`%1`@`%2` PROCEDURE `PNuevoProcedimiento`()";
    QTest::newRow("función") << int(TipoObjeto::Funcion) << 2 << "CREATE DEFINER=`%1`@`%2` FUNCTION `FNuevaFuncion`()";
    QTest::newRow("evento") << int(TipoObjeto::Evento) << 2 << "CREATE DEFINER=`%1`@`localhost` EVENT `eNuevoEvento`";
    QTest::newRow("trigger sin usuario") << int(TipoObjeto::Trigger) << 2 << "CREATE TRIGGER TRGNuevoBI";
}

void TstEditores::plantillas()
{
    QFETCH(int, tipo);
    QFETCH(int, linea);
    QFETCH(QString, esperada);
    // For "root@localhost" this gives {"root", "localhost"}, so %1 becomes root and %2 becomes
    // localhost in the expected line.
    const QStringList partes = usuario().split(QLatin1Char('@'));
    std::unique_ptr<TaEditorRutina> w = fNuevoEditor(m_td, TipoObjeto(tipo));
    w->show();
    // An empty name makes the editor start from the template for a new object instead of loading
    // one from the server.
    w->init(QString());
    const QStringList lineas = Td::fLineas(w->m1->text());
    // QStringList::value returns an empty string for an index past the end, so a template shorter
    // than expected fails the comparison instead of crashing.
    QCOMPARE(lineas.value(linea), esperada.replace(QStringLiteral("%1"), partes.value(0)).replace(QStringLiteral("%2"), partes.value(1)));
    // A template that has never been saved has no caption. grabarNuevoProcedimiento shows the
    // caption being set once the object exists.
    QCOMPARE(w->windowTitle(), QString());
    if (TipoObjeto(tipo) == TipoObjeto::Procedimiento) {
        // The whole procedure template, line by line: the DROP, a blank line, the CREATE already
        // checked above (reused as lineas.at(2)), READS SQL DATA, BEGIN, four empty lines and
        // END;.
        QCOMPARE(lineas, QStringList({"DROP PROCEDURE IF EXISTS PNuevoProcedimiento;", "", lineas.at(2),
                                      "READS SQL DATA", "BEGIN", "", "", "", "", "END;"}));
    }
    // A fresh template does not count as unsaved text.
    QVERIFY(!w->textoSinGuardar());
}

// An account whose user name holds a backquote or an "@": the template's DEFINER clause
// is one the server reads, naming that account.
void TstEditores::plantillaConCuentaDificil_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("cuenta");
    QTest::addColumn<QString>("definer");
    QTest::addColumn<QString>("consulta");
    // %1 is filled by arg() in each row below with the name the template gives that kind of
    // object.
    const QString rutina = QStringLiteral("SELECT DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                          "DATABASE() AND ROUTINE_NAME = '%1'");
    // The first string is the account handed to fPlantillaRutina and the second is the DEFINER the
    // server must report. For the event, the host comes back as localhost whatever host the
    // account names, as in the plantillas event row.
    QTest::newRow("procedimiento, backquote") << int(TipoObjeto::Procedimiento) << "o`brien@%" << "o`brien@%"
                                              << rutina.arg(QStringLiteral("PNuevoProcedimiento"));
    QTest::newRow("función, arroba") << int(TipoObjeto::Funcion) << "ana@casa@127.0.0.1" << "ana@casa@127.0.0.1"
                                     << rutina.arg(QStringLiteral("FNuevaFuncion"));
    QTest::newRow("evento, backquotes") << int(TipoObjeto::Evento) << "``x@%" << "``x@localhost"
                                        << "SELECT DEFINER FROM information_schema.EVENTS WHERE EVENT_SCHEMA = "
                                           "DATABASE() AND EVENT_NAME = 'eNuevoEvento'";
}

void TstEditores::plantillaConCuentaDificil()
{
    QFETCH(int, tipo);
    QFETCH(QString, cuenta);
    QFETCH(QString, definer);
    QFETCH(QString, consulta);
    // One statement for the client: the server reads the body's ";" itself.
    const db::SqlRunResult r = db::runSql(m_esquema.connection(), fPlantillaRutina(TipoObjeto(tipo), cuenta),
                                          db::RunPolicy::StopAtFirstFailure, QStringLiteral("$$"));
    // firstFailure() is null when every statement ran, and otherwise its error message becomes the
    // failure text.
    if (const db::StatementRun *fallo = r.firstFailure())
        QFAIL(qPrintable(fallo->error->message()));
    QCOMPARE(valor(consulta), definer);
    // The template's first line drops the object again, for the tests that make it anew.
    DB_CHECK(m_esquema.exec(fPlantillaRutina(TipoObjeto(tipo), cuenta).section(u';', 0, 0)));
}

// A new procedure saved as it comes: the server has it, the caption and the main window's
// list follow.
void TstEditores::grabarNuevoProcedimiento()
{
    // The catalogue for this schema is loaded first, so m_td.proc, scanned at the end, has a list
    // for the save to update.
    DB_CHECK(m_td.catalogo.pCargarBase(m_esquema.name()));
    auto w = nuevaVentana();
    w->init(QString());
    // The template is saved exactly as generated; the check on the log below fails with the whole
    // log text as its message.
    w->pGrabar();
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("EXITO: ")), qPrintable(w->logPanel()->text()));
    QCOMPARE(w->windowTitle(), QStringLiteral("PNuevoProcedimiento"));
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                                  "AND ROUTINE_NAME = 'PNuevoProcedimiento'")),
             QStringLiteral("1"));
    bool enLista = false;
    // Every row is visited and the matches are OR-ed together, so the result does not depend on
    // where the new procedure sits in the list.
    for (m_td.proc.first(); !m_td.proc.eof(); m_td.proc.next())
        enLista |= m_td.proc.fieldByName(QStringLiteral("ROUTINE_NAME")).asString() == QLatin1String("PNuevoProcedimiento");
    QVERIFY(enLista);
}

void TstEditores::grabarRechazadoRestaura_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("prueba");
    QTest::addColumn<QString>("esperado");
    // Each row names an object made in initTestCase, a query that reads its body back, or for the
    // function runs it, and the value that query must still return after the rejected save.
    QTest::newRow("procedimiento") << int(TipoObjeto::Procedimiento) << "p_ok"
                                   << "SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                      "DATABASE() AND ROUTINE_NAME = 'p_ok'"
                                   << "SELECT 41 AS v";
    QTest::newRow("función") << int(TipoObjeto::Funcion) << "f_ok" << "SELECT f_ok()" << "42";
    QTest::newRow("trigger") << int(TipoObjeto::Trigger) << "tg ok"
                             << "SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = "
                                "DATABASE() AND TRIGGER_NAME = 'tg ok'"
                             << "SET NEW.x = NEW.x + 100";
    QTest::newRow("evento") << int(TipoObjeto::Evento) << "e_ok"
                            << "SELECT EVENT_DEFINITION FROM information_schema.EVENTS WHERE EVENT_SCHEMA = DATABASE() "
                               "AND EVENT_NAME = 'e_ok'"
                            << "SELECT 43";
}

// A typo in the CREATE: the server rejected the text, and the object is as it was (the text
// ran as one CREATE OR REPLACE, so it never went away), the log saying so beside the
// server's error.
void TstEditores::grabarRechazadoRestaura()
{
    QFETCH(int, tipo);
    QFETCH(QString, nombre);
    QFETCH(QString, prueba);
    QFETCH(QString, esperado);
    std::unique_ptr<TaEditorRutina> w = fNuevoEditor(m_td, TipoObjeto(tipo));
    w->resize(900, 700);
    w->show();
    // A non-empty name loads that object from the server into m1 and sets the caption to the name.
    w->init(nombre);
    QVERIFY2(w->m1->text().contains(QStringLiteral("CREATE")), qPrintable(w->m1->text()));
    QCOMPARE(w->windowTitle(), nombre);
    QString texto = w->m1->text();
    const qsizetype create = texto.indexOf(QStringLiteral("CREATE"));
    // The junk goes at the end of the line holding the first CREATE, just before its newline. For
    // example, "...PROCEDURE `p_ok`()" becomes "...PROCEDURE `p_ok`() ERRORDETIPEO (((", which the
    // server cannot parse.
    texto.insert(texto.indexOf(QLatin1Char('\n'), create), QStringLiteral(" ERRORDETIPEO ((("));
    w->m1->setText(texto);
    w->pGrabar();
    const QString log = w->logPanel()->text();
    QVERIFY2(log.contains(QStringLiteral("ERROR: ")), qPrintable(log));
    // Besides the server's error, the log must say that the server kept the previous version.
    QVERIFY2(log.contains(QStringLiteral("el servidor conserva la versión anterior")), qPrintable(log));
    // The object still has the body initTestCase gave it.
    QCOMPARE(valor(prueba), esperado);
    // Marks the edited text as saved before the window is destroyed at the end of the slot.
    w->pMarcarComoGuardado();
}

// A body whose keywords live in strings, comments, longer names and quoted names loads and
// saves without a byte of it changing on the server.
void TstEditores::cuerpoIntactoAlGrabar()
{
    // Every trap for text rewriting is in one body: a name with a space and a ";", names that
    // start with keywords (p_set, v_from), keywords inside a single-quoted string, a backquoted
    // alias, a block comment, a line comment and a double-quoted string.
    DB_CHECK(m_esquema.exec(
        "CREATE PROCEDURE `p con; nombre`(IN p_set INT)\nBEGIN\n  DECLARE v_from INT DEFAULT 0;\n"
        "  SELECT 'if x else y from z' AS `select `, p_set /* set new.x from t */, v_from;\n"
        "  -- where from join insert into\n  SELECT \"end if\" AS t;\nEND"));
    const QString antes = valor(QStringLiteral("SHOW CREATE PROCEDURE `p con; nombre`"));
    db::Query q(&m_esquema.connection());
    q.setSql(QStringLiteral("SHOW CREATE PROCEDURE `p con; nombre`"));
    DB_CHECK(q.open());
    // "Create Procedure" holds the server's full CREATE text, the value that must be identical
    // after the save.
    const QString createAntes = q.fieldByName(QStringLiteral("Create Procedure")).asString();
    auto w = nuevaVentana();
    w->init(QStringLiteral("p con; nombre"));
    w->pGrabar();
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("EXITO: ")), qPrintable(w->logPanel()->text()));
    // Closed and reopened so the second read fetches the CREATE text as it stands after the save.
    q.close();
    DB_CHECK(q.open());
    QCOMPARE(q.fieldByName(QStringLiteral("Create Procedure")).asString(), createAntes);
    QVERIFY(!antes.isEmpty());
}

void TstEditores::dosEditoresYRevertir()
{
    // Two windows on the same procedure must be separate objects, each holding its own copy of the
    // loaded text.
    auto uno = nuevaVentana();
    auto dos = nuevaVentana();
    uno->init(QStringLiteral("p_ok"));
    dos->init(QStringLiteral("p_ok"));
    QVERIFY(uno.get() != dos.get());
    const QString cargado = uno->m1->text();
    QCOMPARE(dos->m1->text(), cargado);
    uno->m1->setText(cargado + QStringLiteral("\n-- cambio"));
    uno->pGrabar();
    // Saving in one window leaves the text of the other window as it was loaded.
    QCOMPARE(dos->m1->text(), cargado);
    // "Revertir al Inicial" brings back the text as first loaded, also after a save.
    uno->findChild<QAction *>(QStringLiteral("acSTInicial"))->trigger();
    QCOMPARE(uno->m1->text(), cargado);
    // "acActual" brings back the text as last saved, which includes the appended line.
    uno->findChild<QAction *>(QStringLiteral("acActual"))->trigger();
    QVERIFY(uno->m1->text().contains(QStringLiteral("-- cambio")));
    uno->pMarcarComoGuardado();
}

// An empty text is saved from a new editor. Neither the log nor m_errores may show an error.
void TstEditores::textoVacio()
{
    auto w = nuevaVentana();
    w->init(QString());
    w->m1->setText(QString());
    w->pGrabar();
    QVERIFY(!w->logPanel()->text().contains(QStringLiteral("ERROR")));
    QVERIFY(m_errores.isEmpty());
}

void TstEditores::recargar_data()
{
    // One row per object kind, each naming an object from initTestCase.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("procedimiento") << int(TipoObjeto::Procedimiento) << "p_ok";
    QTest::newRow("función") << int(TipoObjeto::Funcion) << "f_ok";
    QTest::newRow("trigger") << int(TipoObjeto::Trigger) << "tg ok";
    QTest::newRow("evento") << int(TipoObjeto::Evento) << "e_ok";
}

// "RECARGAR" in every editor: unsaved edits stay when the user cancels the question, and give
// way to the server's text when the user accepts it.
void TstEditores::recargar()
{
    QFETCH(int, tipo);
    QFETCH(QString, nombre);
    std::unique_ptr<TaEditorRutina> w = fNuevoEditor(m_td, TipoObjeto(tipo));
    w->resize(900, 700);
    w->show();
    w->init(nombre);
    const QString cargado = w->m1->text();
    QVERIFY(cargado.contains(QStringLiteral("CREATE")));
    const QString editado = cargado + QStringLiteral("\n-- sin grabar");
    w->m1->setText(editado);
    QVERIFY(w->textoSinGuardar());
    // Cancel must come first: it keeps the edit, so the reload under Accept still has unsaved text
    // to ask about. In the other order no question would appear, and pregunta would stay empty.
    for (const char *boton : {"dtBtnCancel", "dtBtnAceptar"}) {
        QString pregunta;
        // The handler runs on the next modal box. It checks that the box is a tMsgSTBase, keeps
        // its question and clicks the button whose object name is boton.
        modaldriver::whenModal([&pregunta, boton](QWidget *box) {
            auto *msg = qobject_cast<dialogs::tMsgSTBase *>(box);
            QVERIFY(msg);
            pregunta = msg->Texto();
            box->findChild<QPushButton *>(QString::fromLatin1(boton))->click();
        });
        w->findChild<QAction *>(QStringLiteral("acRecargarDatos"))->trigger();
        // A non-empty question proves the dialog appeared; the button name becomes the failure
        // message.
        QVERIFY2(!pregunta.isEmpty(), boton);
        // Cancel keeps the edited text; Accept replaces it with the text as loaded from the
        // server.
        QCOMPARE(w->m1->text(), QByteArray(boton) == "dtBtnCancel" ? editado : cargado);
    }
    // After an accepted reload the editor holds the server's text, so nothing counts as unsaved.
    QVERIFY(!w->textoSinGuardar());
    // Without edits it reloads at once.
    w->findChild<QAction *>(QStringLiteral("acRecargarDatos"))->trigger();
    QCOMPARE(w->m1->text(), cargado);
    QVERIFY(m_errores.isEmpty());
}

QTEST_MAIN(TstEditores)
#include "tst_editores.moc"
