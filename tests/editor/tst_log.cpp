/*
 * Checks the log panel's entries as built by fEntradaExito and fEntradaError and shown by
 * pIngresarLog, which keeps only the latest entry under a separator line. Each entry opens the
 * panel and asks for 160 px through heightWanted; the toolbar actions hide it (23 px), show it,
 * clear, copy or expand it. The result button changes text with the outcome and opens the
 * read-only TfExpandirLogs viewer on the same text.
 */
#include "editor/LocaleTime.h"
#include "editor/LogPanel.h"
#include "editor/TfExpandirLogs.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace editor;

namespace {
// Every shown log starts with this line followed by a newline.
const QString sep = QStringLiteral("----------------------------------------");
}

// The one-entry log: what an entry looks like, the result button, the toolbar and the viewer.
class TestLog : public QObject {
    Q_OBJECT
private slots:
    void entry_data();
    void entry();
    void onlyOneEntry();
    void resultButton();
    void toolbar_data();
    void toolbar();
    void viewer();
};

void TestLog::entry_data()
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The program's own date and time: Spanish also under the C locale.
    const QString stamp = editor::fFechaHoraLocal(when);
    // Longer than 75 characters, so the success entry has to cut it.
    const QString longStatement = "INSERT INTO clientes (id, nombre, direccion, telefono) VALUES (1, 'Ana', 'Calle 1', '555')";

    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<QString>("log");
    // Success keeps the first 75 characters of the statement and adds " ...".
    QTest::newRow("success cut at 75") << fEntradaExito(longStatement, when) << true
                                       << sep + "\nEXITO: " + stamp + '\t' + longStatement.left(75) + " ...";
    // "\r\n" becomes two spaces, giving "SELECT 1  FROM dual", and " ..." is added even to a short
    // statement.
    QTest::newRow("success made one line") << fEntradaExito("SELECT 1\r\nFROM dual", when) << true
                                           << sep + "\nEXITO: " + stamp + "\tSELECT 1  FROM dual ...";
    // With clean false, the error and the statement keep their own lines.
    QTest::newRow("error keeps its lines")
        << fEntradaError("Table 'x.t' doesn't exist", "SELECT *\nFROM t") << false
        << sep + "\nERROR: \nTable 'x.t' doesn't exist\nSELECT *\nFROM t";
    // With clean true, the newline after "ERROR: " becomes a space, hence the two spaces in
    // "ERROR:  Duplicate".
    QTest::newRow("edit error in one line") << QString("ERROR: \nDuplicate entry '1'") << true
                                            << sep + "\nERROR:  Duplicate entry '1'";
}

void TestLog::entry()
{
    QFETCH(QString, entry);
    QFETCH(bool, clean);
    QFETCH(QString, log);
    LogPanel panel;
    // The spy is created before the entry so it counts the single 160 px request the entry makes.
    QSignalSpy height(&panel, &LogPanel::heightWanted);
    panel.pIngresarLog(entry, clean);
    QCOMPARE(panel.text(), log);
    QVERIFY(panel.abierto());
    QCOMPARE(height.count(), 1);
    QCOMPARE(height.at(0).at(0).toInt(), 160);
    QVERIFY(panel.memoLogs()->isReadOnly());
}

void TestLog::onlyOneEntry()
{
    LogPanel panel;
    panel.pIngresarLog("ERROR: \nfirst", false);
    panel.pIngresarLog("EXITO: second", true);
    // The second entry replaces the first instead of being appended.
    QCOMPARE(panel.text(), sep + "\nEXITO: second");
    panel.pLimpiarLogs();
    QCOMPARE(panel.text(), QString());
}

void TestLog::resultButton()
{
    LogPanel panel;
    panel.resize(600, 160);
    panel.show();
    QPushButton *button = panel.btnresultado8();
    QVERIFY(!button->isVisible());
    // Before any result the button is hidden and reads "Exito"; pBtnResultado adds "!!!" and picks
    // the word from the outcome.
    QCOMPARE(button->text(), QString("Exito"));
    panel.pBtnResultado(false);
    QTRY_VERIFY(button->isVisible());   // the tool bar lays the button out on its next turn
    QCOMPARE(button->text(), QString("Error !!!"));
    panel.pBtnResultado(true);
    QCOMPARE(button->text(), QString("Exito !!!"));
}

void TestLog::toolbar_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("hint");
    QTest::newRow("hide") << "acHideLogs" << "HIDE LOGS";
    QTest::newRow("show") << "acShowLogs" << "SHOW LOGS";
    QTest::newRow("trash") << "acTrashLogs" << "CLEAN LOGS";
    QTest::newRow("copy") << "acCopiarLogs" << "COPIAR LOGS";
    QTest::newRow("expand") << "acExpandirLogs" << "EXPANDIR LOGS";
}

void TestLog::toolbar()
{
    QFETCH(QString, action);
    QFETCH(QString, hint);
    LogPanel panel;
    panel.pIngresarLog("EXITO: hecho", true);
    auto *a = panel.findChild<QAction *>(action);
    QVERIFY(a);
    QCOMPARE(a->toolTip(), hint);

    QSignalSpy height(&panel, &LogPanel::heightWanted);
    // Cleared so the copy row can only pass if the action itself put the log on the clipboard.
    QApplication::clipboard()->clear();
    if (action == "acExpandirLogs")
        return;   // the viewer has a test of its own
    a->trigger();
    if (action == "acHideLogs") {
        // Hiding shrinks the panel to 23 px and closes it; showing asks for 160 px again.
        QCOMPARE(height.at(0).at(0).toInt(), 23);
        QVERIFY(!panel.abierto());
    } else if (action == "acShowLogs") {
        QCOMPARE(height.at(0).at(0).toInt(), 160);
    } else if (action == "acTrashLogs") {
        QCOMPARE(panel.text(), QString());
    } else {
        QCOMPARE(QApplication::clipboard()->text(), sep + "\nEXITO: hecho");
    }
}

void TestLog::viewer()
{
    LogPanel panel;
    panel.pIngresarLog(fEntradaError("mensaje", "SELECT x"), false);
    panel.pBtnResultado(false);
    panel.show();

    QString shown, caption;
    bool onlyClose = false;
    QSize client;
    // The click below does not return while the viewer is open, so this zero-delay callback runs
    // once the viewer is the active modal widget, records it and closes it with sBitBtn2.
    QTimer::singleShot(0, this, [&] {
        auto *viewer = qobject_cast<TfExpandirLogs *>(QApplication::activeModalWidget());
        QVERIFY(viewer);
        shown = viewer->memoLogs()->text();
        caption = viewer->windowTitle();
        client = viewer->size();
        onlyClose = !viewer->sBitBtn1->isVisible() && viewer->sBitBtn2->isVisible()
                    && viewer->sBitBtn2->text() == "Cerrar" && viewer->memoLogs()->isReadOnly();
        viewer->sBitBtn2->click();
    });
    QTest::mouseClick(panel.btnresultado8(), Qt::LeftButton);
    QCOMPARE(shown, panel.text());
    QCOMPARE(caption, QString("Datos"));
    // The viewer opens at a fixed 886 by 565 pixels.
    QCOMPARE(client, QSize(886, 565));
    QVERIFY(onlyClose);
}

QTEST_MAIN(TestLog)
#include "tst_log.moc"
