/*
 * Drives the script window TfSC against a test server through EditorWindowFixture. Each case opens
 * a window, sets its text, triggers the run action and answers the confirmation box through
 * modaldriver. The ids in table s, read by valor, show which statements ran, while the log panel,
 * its result button and the history panel show what the window reported. initTestCase creates s
 * once, and before each case init clears the collected errors, empties s and drops p_dos.
 */
#include "editor/HistoryPanel.h"
#include "editor/LogPanel.h"
#include "editor/RecoveryFactories.h"
#include "editor/RecoveryStore.h"
#include "editor/SqlEditor.h"
#include "editor/TfSC.h"

#include "db/ErrorDisplay.h"
#include "dialogs/FrmWait.h"
#include "forms/Td.h"

#include "../dialogs/ModalDriver.h"
#include "EditorWindowFixture.h"
#include "TestServer.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using editor::TfSC;

// The script window: statement ends, the stop at the first failure, the confirmation, the
// history and a cancelled run.
class TstScriptWindow : public QObject, private EditorWindowFixture<TfSC> {
    Q_OBJECT

public:
    TstScriptWindow() : EditorWindowFixture(QStringLiteral("brenlo_tst_script_window")) {}

private slots:
    void initTestCase();
    void init();
    void runs_data();
    void runs();
    void cancelledConfirmationRunsNothing();
    void historyEntryAfterRun();
    void cancelKeepsSession();
    void recoveredTextsOpenInScriptWindow();

private:
    // F9 as the user presses it, answering the confirmation with `boton`.
    void ejecutar(TfSC &w, const QString &sql, QMessageBox::StandardButton boton = QMessageBox::Ok);
    QString filas();   // the ids in table s, in order, read from another session
};

void TstScriptWindow::initTestCase()
{
    abrirSesion();
    // If the session could not be opened, the table is not created and the failure is already
    // recorded.
    if (QTest::currentTestFailed())
        return;
    DB_CHECK(m_esquema.exec("CREATE TABLE s (id INT PRIMARY KEY)"));
}

void TstScriptWindow::init()
{
    m_errores.clear();
    DB_CHECK(m_esquema.exec("DELETE FROM s"));
    // The DELIMITER row creates p_dos, so it is dropped here to let that row run again.
    DB_CHECK(m_esquema.exec("DROP PROCEDURE IF EXISTS p_dos"));
}

void TstScriptWindow::ejecutar(TfSC &w, const QString &sql, QMessageBox::StandardButton boton)
{
    w.m1->setText(sql);
    QString pregunta;
    // Registered before the trigger, because the confirmation is modal and blocks inside it; the
    // handler keeps the question text and clicks boton.
    modaldriver::whenModal([&pregunta, boton](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        pregunta = box->text();
        box->button(boton)->click();
    });
    w.acEjecutarScript->trigger();
    // Shows that the box that was answered was the script confirmation.
    QCOMPARE(pregunta, QStringLiteral("Confirme que desea ejecutar el SCRIPT, no hay retorno ..."));
}

QString TstScriptWindow::filas()
{
    return valor(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM s"));
}

void TstScriptWindow::runs_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("filas");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("entrada");   // the one log entry: its kind and the statement named

    // On success the entry names the last statement that ran.
    QTest::newRow("statements ended by $$")
        << "INSERT INTO s VALUES (1)$$\nINSERT INTO s VALUES (2)$$\n" << "1,2" << "Exito !!!"
        << "EXITO: .*\tINSERT INTO s VALUES \\(2\\) \\.\\.\\.";
    QTest::newRow("DELIMITER lines")
        << "DELIMITER ;\nINSERT INTO s VALUES (1);\nDELIMITER //\n"
           "CREATE PROCEDURE p_dos() BEGIN INSERT INTO s VALUES (2); END //\n"
           "DELIMITER ;\nCALL p_dos();\n"
        << "1,2" << "Exito !!!" << "EXITO: .*\tCALL p_dos\\(\\) \\.\\.\\.";
    // Only row 1 should exist, because statement three never runs after statement two fails; the
    // entry shows the server's message and then the failing statement.
    QTest::newRow("the second of three fails: the third is not run")
        << "INSERT INTO s VALUES (1)$$\nINSERT INTO no_existe VALUES (2)$$\nINSERT INTO s VALUES (3)$$"
        << "1" << "Error !!!"
        << "ERROR: \n.*no_existe.*\n\r?INSERT INTO no_existe VALUES \\(2\\)";
}

void TstScriptWindow::runs()
{
    QFETCH(QString, script);
    QFETCH(QString, filas);
    QFETCH(QString, boton);
    QFETCH(QString, entrada);
    auto w = nuevaVentana();
    ejecutar(*w, script);
    QCOMPARE(this->filas(), filas);
    QCOMPARE(w->logPanel()->btnresultado8()->text(), boton);
    const QString log = w->logPanel()->text();
    // Anchored with ^ and $ and with dots matching newlines, so the whole log has to be a single
    // entry.
    QVERIFY2(QRegularExpression(QStringLiteral("^-{40}\n") + entrada + QLatin1Char('$'),
                                QRegularExpression::DotMatchesEverythingOption)
                 .match(log)
                 .hasMatch(),
             qPrintable(log));
    // A failed statement does not keep the run out of the history.
    QCOMPARE(w->historyPanel()->count(), 1);
    // The failure appears in the log panel, while m_errores stays empty.
    QVERIFY(m_errores.isEmpty());
}

void TstScriptWindow::cancelledConfirmationRunsNothing()
{
    auto w = nuevaVentana();
    ejecutar(*w, QStringLiteral("INSERT INTO s VALUES (1)$$"), QMessageBox::Cancel);
    QCOMPARE(filas(), QString());
    QCOMPARE(w->historyPanel()->count(), 0);
    // With Cancel the result button never appears.
    QVERIFY(w->logPanel()->btnresultado8()->isHidden());
}

void TstScriptWindow::historyEntryAfterRun()
{
    auto w = nuevaVentana();
    ejecutar(*w, QStringLiteral("insert into s values (7)$$"));
    QCOMPARE(filas(), QStringLiteral("7"));
    QCOMPARE(w->historyPanel()->count(), 1);
    // The entry holds the text as run; the editor's keywords are upper-cased afterwards.
    QCOMPARE(w->historyPanel()->snapshot(0), QStringLiteral("insert into s values (7)$$"));
    QCOMPARE(w->m1->text(), QStringLiteral("INSERT INTO s VALUES (7)$$"));
}

void TstScriptWindow::cancelKeepsSession()
{
    auto w = nuevaVentana();
    // Taken before the runs, to check afterwards that the cancel did not replace the connection.
    const quint64 sesion = m_td.sesion.connectionId();
    // @x survives only if the later statements run on this same connection.
    ejecutar(*w, QStringLiteral("SET @x = 42$$"));

    QTimer vigia;
    cancelarAlEsperar(vigia);
    // SELECT SLEEP(30) is interrupted, so row 1 exists, the third statement never runs, and the
    // log names the interrupted statement.
    ejecutar(*w, QStringLiteral("INSERT INTO s VALUES (1)$$\nSELECT SLEEP(30)$$\nINSERT INTO s VALUES (2)$$"));
    QVERIFY(!vigia.isActive());
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Error !!!"));
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("Sentencia interrumpida: SELECT SLEEP(30)")),
             qPrintable(w->logPanel()->text()));
    QCOMPARE(filas(), QStringLiteral("1"));

    QCOMPARE(m_td.sesion.connectionId(), sesion);
    ejecutar(*w, QStringLiteral("INSERT INTO s SELECT @x$$"));
    // 42 can only come from @x, which shows the session survived the cancel.
    QCOMPARE(filas(), QStringLiteral("1,42"));
}

void TstScriptWindow::recoveredTextsOpenInScriptWindow()
{
    // Looks up the factory registered for kind TfSC, the one the recovery dialog would use.
    const editor::RecoveryFactory make = editor::recoveryFactory(QStringLiteral("TfSC"));
    QVERIFY(make);
    std::unique_ptr<editor::TaMdiEdicion> w(make(m_td));
    QVERIFY(qobject_cast<TfSC *>(w.get()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Scripts SQL"));
    QCOMPARE(w->tipoVentana(), QStringLiteral("TfSC"));
}

QTEST_MAIN(TstScriptWindow)
#include "tst_script_window.moc"
