/*
 * Checks the history panel: each run text is added with pAgregarSqlARecord and listed with
 * pActualizarListBoxProc, one list item per run. The panel is expected to be hidden before the
 * first entry and visible once there are entries. Clicking an item emits snapshotChosen, wired
 * here to the editor's setText, so the clicked run's text replaces whatever was typed afterwards.
 */
#include "editor/HistoryPanel.h"

#include <Qsci/qsciscintilla.h>

#include <QListWidget>
#include <QtTest>

using namespace editor;

// The history of run texts: one line per run, and a click brings a snapshot back.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void clickBringsBackSnapshot_data();
    void clickBringsBackSnapshot();
};

void TestHistory::clickBringsBackSnapshot_data()
{
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<int>("clicked");
    QTest::newRow("first of two") << QStringList{"SELECT 1", "SELECT 2\nFROM dual"} << 0;
    QTest::newRow("last of three") << QStringList{"a", "b", "CALL p(:x)"} << 2;
}

void TestHistory::clickBringsBackSnapshot()
{
    QFETCH(QStringList, runs);
    QFETCH(int, clicked);

    QWidget window;
    auto *m1 = new QsciScintilla(&window);
    auto *history = new HistoryPanel(&window);
    history->move(300, 0);
    history->resize(100, 300);
    // The panel only emits the text; this connection is what puts it back in the editor.
    QObject::connect(history, &HistoryPanel::snapshotChosen, m1, &QsciScintilla::setText);
    window.resize(400, 300);
    window.show();
    QVERIFY(!history->isVisible());

    for (const QString &text : runs) {
        m1->setText(text);
        history->pAgregarSqlARecord(m1->text());
        history->pActualizarListBoxProc();
    }
    QVERIFY(history->isVisible());
    QListWidget *list = history->ListBoxHistorico();
    QCOMPARE(list->count(), runs.size());
    // The time in the user's words, without the time zone Qt's long format adds.
    const QString shown = list->item(0)->text();
    // Minutes formatted in the current locale must appear in the item, but the zone abbreviation
    // of the same time must not.
    QVERIFY(shown.contains(QLocale().toString(history->hora(0).time(), QStringLiteral("mm"))));
    QVERIFY2(!shown.contains(history->hora(0).timeZoneAbbreviation()), qPrintable(shown));

    // Changed text makes the restore visible: the comparison only passes if the click replaced it.
    m1->setText("edited afterwards");
    const QRect rect = list->visualItemRect(list->item(clicked));
    // Clicking the centre of the item's visual rectangle mimics a user click on that row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(m1->text(), runs.at(clicked));
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
