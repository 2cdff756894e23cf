/*
 * Runs a SLEEP(30) statement in one query window and, while its wait form shows, works in both
 * windows from a timer callback: typing in each, running the other window, trying to close the
 * waiting one and pressing Cancel. The callback only records what it sees in local flags and
 * strings; the checks after the wait read them. A final run of the other window on the same
 * connection id shows the cancelled session is free again.
 */
#include "editor/LogPanel.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"

#include "dialogs/FrmWait.h"
#include "dialogs/RunWithWait.h"

#include "EditorWindowFixture.h"
#include "Hijos.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

using editor::TfQuery;

// While one query window waits for its statement, the others are read and edited as usual
// and the busy session answers "busy" instead of taking a second statement.
class TstEsperaVentana : public QObject, private EditorWindowFixture<TfQuery> {
    Q_OBJECT

public:
    TstEsperaVentana() : EditorWindowFixture(QStringLiteral("brenlo_tst_esperaventana")) {}

private slots:
    void initTestCase() { abrirSesion(); }
    void soloEsperaLaVentanaQueEjecuta();
};

void TstEsperaVentana::soloEsperaLaVentanaQueEjecuta()
{
    auto espera = nuevaVentana();
    auto otra = nuevaVentana();
    espera->m1->setText(QStringLiteral("SELECT SLEEP(30) AS s"));
    otra->m1->setText(QStringLiteral("SELECT 1"));
    // Kept so the end check can prove that cancelling left the same server connection in place.
    const quint64 sesion = m_td.sesion.connectionId();

    // Each flag starts at the opposite of the expected result, so a callback that never runs fails
    // every check below.
    bool vista = false;
    bool modal = true;
    bool dentro = false;
    bool cerro = true;
    QString escritoEnOtra;
    QString escritoEnEspera;
    QString logOtra;
    QTimer vigia;
    vigia.setInterval(5);
    // Polls every 5 ms until the wait form is visible, then stops the timer so the body runs only
    // once.
    connect(&vigia, &QTimer::timeout, this, [&] {
        dialogs::tFrmWait *form = dialogs::tFrmWait::find();
        if (!form || !form->isVisible())
            return;
        vigia.stop();
        vista = true;
        modal = QApplication::activeModalWidget() != nullptr;
        dentro = form->parentWidget() == espera.get();

        QTest::mouseClick(otra->m1->viewport(), Qt::LeftButton);
        // Column 8 is just past "SELECT 1", so typing "2" turns the text into "SELECT 12", the
        // value the final run returns.
        otra->m1->setCursorPosition(0, 8);
        QTest::keyClicks(otra->m1, QStringLiteral("2"));
        escritoEnOtra = otra->m1->text();
        // Keys typed into the waiting window are expected to leave its text unchanged.
        QTest::keyClicks(espera->m1, QStringLiteral("zzz"));
        escritoEnEspera = espera->m1->text();

        // The session is still busy with the sleep, so this run is expected to log the busy
        // message instead of running.
        hijo<QAction>(*otra, "acAplicarSql")->trigger();
        logOtra = otra->logPanel()->text();
        // close() is expected to return false while the statement runs, keeping the window open.
        cerro = espera->close();
        form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
    });
    vigia.start();
    // The user starts the statement from the first window.
    QTest::mouseClick(espera->m1->viewport(), Qt::LeftButton);
    hijo<QAction>(*espera, "acAplicarSql")->trigger();
    // The trigger returns while the sleep runs; qWaitFor keeps the event loop turning so the timer
    // can fire and cancel it.
    QVERIFY(QTest::qWaitFor([&] { return !espera->q.isLoading(); }, 60000));

    QVERIFY(vista);
    QVERIFY(!modal);
    QVERIFY(dentro);
    QCOMPARE(escritoEnOtra, QStringLiteral("SELECT 12"));
    QCOMPARE(escritoEnEspera, QStringLiteral("SELECT SLEEP(30) AS s"));
    QVERIFY2(logOtra.contains(QStringLiteral("La conexión está ocupada con otra petición")), qPrintable(logOtra));
    QVERIFY(!cerro);
    QVERIFY(espera->isVisible());
    QVERIFY2(espera->logPanel()->text().contains(QStringLiteral("Sentencia interrumpida")),
             qPrintable(espera->logPanel()->text()));

    // The session is the same one, free again for either window.
    QCOMPARE(m_td.sesion.connectionId(), sesion);
    hijo<QAction>(*otra, "acAplicarSql")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return !otra->q.isLoading(); }, 60000));
    QVERIFY2(otra->q.isActive(), qPrintable(otra->logPanel()->text()));
    // 12 comes from the "2" typed at column 8 during the wait.
    QCOMPARE(otra->q.field(0).asInteger(), 12);
}

QTEST_MAIN(TstEsperaVentana)
#include "tst_esperaventana.moc"
