/*
 * Tests the wait form and the helpers that run database work behind it. pMostrarEspera and
 * pCerrarEspera show and remove a single non-modal top-level form named "frmwaitopen".
 * pEjecutarConEspera, fEjecutarConEspera and pAbrirConEspera run a callback or open queries on the
 * scratch schema's connection, and the form offers Cancelar once the work takes long enough. The
 * helpers keep the test until the work ends, so the tests watch the GUI from QTimer callbacks that
 * poll tFrmWait::find every 5 ms. The last tests check which thread queries notify on, and how
 * fExisteRecurso resolves resource names.
 */
#include "TestServer.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "dialogs/FrmWait.h"
#include "dialogs/Resources.h"
#include "dialogs/RunWithWait.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

using namespace dialogs;

namespace {

// Matches top-level widgets by object name, so a count of one shows that a repeated call reuses
// the form instead of stacking another.
QList<QWidget *> waitForms()
{
    QList<QWidget *> found;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String("frmwaitopen"))
            found << window;
    }
    return found;
}

// The longest pause of the GUI thread's event loop, seen through a 10 ms timer.
class StallMeter {
public:
    // Each timeout records the time since the previous one and restarts the clock. With a 10 ms
    // interval, a reading of 100 means the event loop sat busy for about 90 ms.
    StallMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    // Milliseconds; kept as the maximum over the meter's lifetime.
    qint64 m_longest = 0;
};

} // namespace

class TestWaitForm : public QObject {
    Q_OBJECT
private:
    QString value(const QString &sql);

    // Every database test here works on this schema's connection.
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_waitform")};

private slots:
    void showsOneFormWithLatestText();
    void closeWithoutFormDoesNothing();
    void cancelStopsRequestAndKeepsSession();
    void onlyTheAskingWindowWaits();
    void quickRequest_data();
    void quickRequest();
    void outerFormComesBack();
    void opensQueryOffGuiThread();
    void opensSeveralInOneRun_data();
    void opensSeveralInOneRun();
    void resourceLookup_data();
    void resourceLookup();
};

void TestWaitForm::showsOneFormWithLatestText()
{
    pMostrarEspera(QStringLiteral("Espere por favor"));
    QList<QWidget *> forms = waitForms();
    QCOMPARE(forms.size(), 1);
    QWidget *form = forms.first();
    QVERIFY(form->isVisible());
    QVERIFY(!form->isModal());
    QCOMPARE(form->windowTitle(), QStringLiteral(" Procesando "));
    // The prompt is padded with one space on each side, and the progress bar is a 3 px strip.
    QCOMPARE(form->size(), QSize(400, 125));
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("prompt"))->text(),
             QStringLiteral(" Espere por favor "));
    QCOMPARE(form->findChild<QProgressBar *>(QStringLiteral("Pb"))->height(), 3);

    // A second call keeps the same widget and only replaces the text.
    pMostrarEspera(QStringLiteral("Otra vez"));
    forms = waitForms();
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first(), form);
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("prompt"))->text(),
             QStringLiteral(" Otra vez "));

    pCerrarEspera();
    QVERIFY(waitForms().isEmpty());
}

void TestWaitForm::closeWithoutFormDoesNothing()
{
    QVERIFY(waitForms().isEmpty());
    // Closing when no form is up is a no-op.
    pCerrarEspera();
    QVERIFY(waitForms().isEmpty());
}

QString TestWaitForm::value(const QString &sql)
{
    // Reads the first field of the first row as a string, on the same connection the test uses.
    db::Query q(&m_schema.connection());
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

void TestWaitForm::cancelStopsRequestAndKeepsSession()
{
    db::Connection &cx = m_schema.connection();
    // A user variable and a temporary table exist only within this session, so finding both intact
    // after the cancel shows that the session itself survived.
    DB_CHECK(cx.execute(QStringLiteral("SET @x = 1")));
    DB_CHECK(cx.execute(QStringLiteral("CREATE TEMPORARY TABLE tmp (n INT)")));
    DB_CHECK(cx.execute(QStringLiteral("INSERT INTO tmp VALUES (1), (2), (3)")));

    QElapsedTimer sinceCancel;
    bool modalWhileRunning = false;
    QString elapsedText;
    // "Cancelar" is clicked as soon as the form is up, however late a busy machine shows it;
    // a form that never comes leaves the request to run its 30 seconds and the test fails.
    QTimer watcher;
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, this, [&] {
        tFrmWait *form = tFrmWait::find();
        if (!form || !form->isVisible())
            return;
        watcher.stop();
        // Only the window that asked waits: nothing holds the rest of the program.
        modalWhileRunning = form->windowModality() != Qt::NonModal || QApplication::activeModalWidget();
        elapsedText = form->findChild<QLabel *>(QStringLiteral("elapsed"))->text();
        sinceCancel.start();
        form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
    });
    watcher.start();
    StallMeter stalls;
    unsigned errorNumber = 0;
    try {
        pEjecutarConEspera(cx, QStringLiteral("Espere por favor"),
                           [](db::Connection &c) { c.execute(QStringLiteral("SELECT SLEEP(30)")); });
    } catch (const db::DbError &e) {
        errorNumber = e.errorNumber();
    }
    // Valid only if the watcher found the form and clicked Cancelar.
    QVERIFY(sinceCancel.isValid());
    // The 30 second sleep must end within one second of the click.
    QVERIFY2(sinceCancel.elapsed() < 1000, qPrintable(QString::number(sinceCancel.elapsed())));
    // The GUI thread must never pause for 100 ms or more while the request runs.
    QVERIFY2(stalls.longest() < 100, qPrintable(QString::number(stalls.longest())));
    // The cancelled statement surfaces as a DbError with number 1317.
    QCOMPARE(errorNumber, 1317u);
    QVERIFY(!modalWhileRunning);
    QVERIFY(elapsedText.startsWith(QStringLiteral("Tiempo transcurrido: ")));
    QVERIFY(waitForms().isEmpty());

    QCOMPARE(value(QStringLiteral("SELECT @x")), QStringLiteral("1"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tmp")), QStringLiteral("3"));
    DB_CHECK(cx.execute(QStringLiteral("DROP TEMPORARY TABLE tmp")));
}

void TestWaitForm::onlyTheAskingWindowWaits()
{
    QMdiArea area;
    auto *asking = new QPlainTextEdit;
    auto *other = new QPlainTextEdit;
    asking->setPlainText(QStringLiteral("SELECT SLEEP(30)"));
    other->setPlainText(QStringLiteral("SELECT 1;"));
    QMdiSubWindow *askingFrame = area.addSubWindow(asking);
    QMdiSubWindow *otherFrame = area.addSubWindow(other);
    area.resize(1000, 700);
    area.show();
    // Side-by-side frames keep each viewport free to receive its own clicks.
    askingFrame->setGeometry(0, 0, 480, 400);
    otherFrame->setGeometry(500, 0, 480, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The user's click went to the first window: its request is the one that waits.
    QTest::mouseClick(asking->viewport(), Qt::LeftButton);
    asking->moveCursor(QTextCursor::End);

    bool seen = false;
    bool formInside = false;
    bool modal = true;
    QString typedElsewhere;
    QString typedInWaiting;
    QString selectedElsewhere;
    QString secondRequest;
    QTimer watcher;
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, this, [&] {
        tFrmWait *form = tFrmWait::find();
        if (!form || !form->isVisible())
            return;
        watcher.stop();
        seen = true;
        // The wait form must sit inside the asking subwindow rather than over the whole program.
        formInside = askingFrame->isAncestorOf(form);
        modal = QApplication::activeModalWidget() != nullptr;
        // The other window reads, selects and edits as usual.
        QTest::mouseClick(other->viewport(), Qt::LeftButton);
        other->moveCursor(QTextCursor::End);
        QTest::keyClicks(other, QStringLiteral(" -- otra"));
        typedElsewhere = other->toPlainText();
        QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
        selectedElsewhere = other->textCursor().selectedText();
        // The waiting one takes nothing.
        QTest::keyClicks(asking, QStringLiteral("xyz"));
        QTest::mouseDClick(asking->viewport(), Qt::LeftButton);
        typedInWaiting = asking->toPlainText();
        // Its session answers that it is busy instead of taking a second statement.
        try {
            pEjecutarConEspera(m_schema.connection(), QStringLiteral("Otra"),
                               [](db::Connection &c) { c.execute(QStringLiteral("SELECT 1")); });
            secondRequest = QStringLiteral("ran");
        } catch (const db::DbError &e) {
            secondRequest = e.message();
        }
        QVERIFY(fVentanaEnEspera(asking));
        QVERIFY(!fVentanaEnEspera(other));
        QVERIFY(fHayPeticionEnCurso());
        form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
    });
    watcher.start();
    unsigned errorNumber = 0;
    try {
        pEjecutarConEspera(m_schema.connection(), QStringLiteral("Espere por favor"),
                           [](db::Connection &c) { c.execute(QStringLiteral("SELECT SLEEP(30)")); });
    } catch (const db::DbError &e) {
        errorNumber = e.errorNumber();
    }
    QVERIFY(seen);
    QCOMPARE(errorNumber, 1317u);
    QVERIFY(formInside);
    QVERIFY(!modal);
    QCOMPARE(typedElsewhere, QStringLiteral("SELECT 1; -- otra"));
    QCOMPARE(selectedElsewhere, QStringLiteral("SELECT 1; -- otra"));
    QCOMPARE(typedInWaiting, QStringLiteral("SELECT SLEEP(30)"));
    QCOMPARE(secondRequest, QStringLiteral("La conexión está ocupada con otra petición"));
    QVERIFY(!fVentanaEnEspera(asking));
    QVERIFY(!fHayPeticionEnCurso());
    QVERIFY(!tFrmWait::find());
    // Over, the window takes input again.
    QTest::keyClicks(asking, QStringLiteral(";"));
    QCOMPARE(asking->toPlainText(), QStringLiteral("SELECT SLEEP(30);"));
}

void TestWaitForm::quickRequest_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("result");
    QTest::addColumn<uint>("errorNumber");
    QTest::newRow("value") << "SELECT 41 + 1" << "42" << 0u;
    // A server error reaches the caller as a DbError (1146 here), and got stays empty.
    QTest::newRow("server error") << "SELECT * FROM no_existe" << "" << 1146u;
}

void TestWaitForm::quickRequest()
{
    QFETCH(QString, sql);
    QFETCH(QString, result);
    QFETCH(uint, errorNumber);
    // A request quicker than the delay never shows the form.
    bool formSeen = false;
    QTimer watch;
    watch.setInterval(5);
    // Latches once any wait form exists, however briefly.
    connect(&watch, &QTimer::timeout, this, [&formSeen] { formSeen = formSeen || tFrmWait::find(); });
    watch.start();
    QString got;
    unsigned gotError = 0;
    try {
        got = fEjecutarConEspera(m_schema.connection(), QStringLiteral("Espere por favor"),
                                 [sql](db::Connection &c) {
            db::Query q(&c);
            q.setSql(sql);
            q.open();
            return q.field(0).asString();
        });
    } catch (const db::DbError &e) {
        gotError = e.errorNumber();
    }
    QCOMPARE(got, result);
    QCOMPARE(gotError, errorNumber);
    QVERIFY(!formSeen);
}

void TestWaitForm::outerFormComesBack()
{
    // The outer form is up before the request. The request borrows it with its own prompt and a
    // visible Cancelar, then must give back " Cargando " with Cancelar hidden, on the same widget.
    pMostrarEspera(QStringLiteral("Cargando"));
    tFrmWait *form = tFrmWait::find();
    // The request lasts until the form has been seen with its prompt (or half a minute).
    bool promptShown = false;
    bool cancelShown = false;
    QSemaphore seen;
    QTimer watcher;
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (form->prompt() != QStringLiteral(" Leyendo "))
            return;
        watcher.stop();
        promptShown = true;
        cancelShown = form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->isVisible();
        seen.release();
    });
    watcher.start();
    DB_CHECK(pEjecutarConEspera(m_schema.connection(), QStringLiteral("Leyendo"), [&seen](db::Connection &c) {
        // Blocking here while a GUI timer releases the semaphore works only because the callback
        // runs away from the GUI thread's event loop. The 30000 ms limit keeps a form that is
        // never seen from hanging the test.
        seen.tryAcquire(1, 30000);
        c.execute(QStringLiteral("SELECT 1"));
    }));
    QVERIFY(promptShown);
    QVERIFY(cancelShown);
    QCOMPARE(waitForms(), QList<QWidget *>{form});
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowModality(), Qt::NonModal);
    QCOMPARE(form->prompt(), QStringLiteral(" Cargando "));
    QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->isVisible());
    pCerrarEspera();
}

void TestWaitForm::opensQueryOffGuiThread()
{
    db::Query q(&m_schema.connection());
    QList<QThread *> notifiedOn;
    db::DataSource source(&q);
    // A direct connection runs the slot on whichever thread emits, so the loop below proves every
    // dataSetChanged arrives on the test's own thread.
    connect(&source, &db::DataSource::dataSetChanged, this,
            [&notifiedOn] { notifiedOn << QThread::currentThread(); }, Qt::DirectConnection);
    // SLEEP(0.3) keeps the open running long enough to matter, and :n checks that bound parameters
    // are carried through.
    q.setSql(QStringLiteral("SELECT SLEEP(0.3) AS s, :n AS n"));
    q.setParam(QStringLiteral("n"), 5);
    DB_CHECK(pAbrirConEspera(q, QStringLiteral("Espere por favor")));
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldByName(QStringLiteral("n")).asInteger(), 5);
    QVERIFY(!notifiedOn.isEmpty());
    for (QThread *thread : std::as_const(notifiedOn))
        QCOMPARE(thread, QThread::currentThread());
}

void TestWaitForm::opensSeveralInOneRun_data()
{
    QTest::addColumn<QString>("secondSql");
    QTest::addColumn<QString>("second");
    QTest::addColumn<uint>("errorNumber");
    QTest::newRow("both") << "SELECT @v + 1" << "8" << 0u;
    // The first is shown, the second keeps its old rows, the error reaches the caller.
    QTest::newRow("second fails") << "SELECT * FROM no_existe" << "viejo" << 1146u;
}

void TestWaitForm::opensSeveralInOneRun()
{
    QFETCH(QString, secondSql);
    QFETCH(QString, second);
    QFETCH(uint, errorNumber);
    db::Query first(&m_schema.connection());
    db::Query other(&m_schema.connection());
    other.setSql(QStringLiteral("SELECT 'viejo'"));
    // Opened beforehand with 'viejo' so the failing row can show that the old rows are kept.
    DB_CHECK(other.open());
    first.setSql(QStringLiteral("SELECT @v"));
    other.setSql(secondSql);
    unsigned gotError = 0;
    try {
        // The callback runs on the same connection before the queries open: it sets @v = 7, so
        // first reads 7 and "SELECT @v + 1" reads 8.
        pAbrirConEspera({&first, &other}, QStringLiteral("Espere por favor"), [](db::Connection &c) {
            c.execute(QStringLiteral("SELECT SLEEP(0.3)"));
            c.execute(QStringLiteral("SET @v = 7"));
        });
    } catch (const db::DbError &e) {
        gotError = e.errorNumber();
    }
    QCOMPARE(gotError, errorNumber);
    QCOMPARE(first.field(0).asString(), QStringLiteral("7"));
    QCOMPARE(other.field(0).asString(), second);
}

void TestWaitForm::resourceLookup_data()
{
    // Qt's own libraries carry resources; any file among them stands for one of ours.
    QString someResource;
    // Takes the first file found under ":/"; the test cannot run without one.
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext())
        someResource = it.next();
    QVERIFY2(!someResource.isEmpty(), "no Qt resource to look up");

    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("full path") << someResource << true;
    // mid(2) drops the ":/" prefix, and the lookup must still find the file.
    QTest::newRow("name without prefix") << someResource.mid(2) << true;
    QTest::newRow("missing") << "LOGO1B" << false;
    // Cutting at the last '/' gives the file's folder, for example ":/a/b" from ":/a/b/c.png",
    // which must not count as a resource.
    QTest::newRow("folder is no resource") << someResource.left(someResource.lastIndexOf('/')) << false;
    QTest::newRow("empty") << "" << false;
}

void TestWaitForm::resourceLookup()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(fExisteRecurso(name), exists);
}

QTEST_MAIN(TestWaitForm)
#include "tst_waitform.moc"
