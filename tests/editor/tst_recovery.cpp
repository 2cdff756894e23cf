/*
 * Tests that the recovery store offers unsaved editor texts only once the run that wrote them is
 * gone. One case starts this same executable again with --hijo, so main sends it to fCorrerHijo;
 * the child sets an unsaved text and prints listo once its .sqlrec file exists, and the parent
 * then kills it and reads the store. Other cases write .sqlrec files by hand with another run id,
 * to drive entries(), the restore and discard actions of TfRecuperarTextos, and the choice of a
 * session for each server. init and cleanup point the shared store singleton at a new temporary
 * folder for each test, so no case sees another's files.
 */
#include "editor/RecoveryFactories.h"
#include "editor/RecoveryStore.h"
#include "editor/SqlEditor.h"
#include "editor/TaMdiEdicion.h"
#include "editor/TfRecuperarTextos.h"
#include "forms/Td.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace editor;

namespace {

// Has a non-ASCII name and a final newline, so the comparison after the kill checks that the text
// comes back unchanged through the file.
const QString childText = QStringLiteral("SELECT *\nFROM clientes\nWHERE nombre = 'Ñandú' -- sin guardar\n");

// Run as a child: a run with an editor window holding text never saved, which waits to be
// killed once the window has put its text in the store.
int fCorrerHijo(int argc, char **argv)
{
    QApplication app(argc, argv);
    // argv[2] is the parent's temporary folder, so the child writes where the parent's store
    // reads.
    RecoveryStore::instance().setFolder(QString::fromLocal8Bit(argv[2]));
    Td datos;
    auto *window = new TaMdiEdicion(datos);
    window->setWindowTitle("Consulta 1");
    window->show();
    // Nothing here saves the text; the file has to come from the window itself, and the poll below
    // waits for it.
    window->m1->setText(childText);
    // Wraps the process's stdout so the parent's readAllStandardOutput can see the signal.
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Any .sqlrec file in the folder counts as ready, and the poll stops so listo is written
        // only once.
        if (!QDir(QString::fromLocal8Bit(argv[2])).entryList({"*.sqlrec"}).isEmpty()) {
            poll.stop();
            out.write("listo\n");
            // Without the flush the line could stay buffered, and the parent would wait until its
            // timeout.
            out.flush();
        }
    });
    poll.start(50);
    // Nothing quits this loop, so the child keeps running until the parent kills it.
    return app.exec();
}

} // namespace

// Texts written while the program runs come back after it dies, and only then.
class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void killedRunIsOffered();
    void liveRunIsNotOffered();
    void removedEntryIsGone();
    void backgroundSaves();
    void damagedFilesAreSkipped_data();
    void damagedFilesAreSkipped();
    void dialogDiscards();
    void restoredOnItsServer();

private:
    static QList<TaMdiEdicion *> findWindows();
    // Created again in init and released in cleanup, which deletes the folder and every file in
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    RecoveryStore::instance().setFolder(m_dir->path());
}

void TestRecovery::cleanup()
{
    // Points the singleton away before the folder is deleted, so a later write cannot land in the
    // removed folder.
    RecoveryStore::instance().setFolder(QDir::tempPath() + "/brenlo-tst-recovery-unused");
    m_dir.reset();
}

void TestRecovery::killedRunIsOffered()
{
    QProcess child;
    // main sees exactly the two extra arguments and runs fCorrerHijo instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {"--hijo", m_dir->path()});
    QVERIFY(child.waitForStarted());
    QByteArray out;   // the check is repeated after it succeeds: keep what was read
    // listo may arrive spread over several reads; the wait lasts up to 20000 ms, which also covers
    // the child's start-up.
    QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("listo"), 20000);
    // While the child lives its text is its own.
    QVERIFY(RecoveryStore::instance().entries().isEmpty());

    child.kill();   // SIGKILL: no chance to clean up
    QVERIFY(child.waitForFinished());
    // The same file now shows up as an entry, because the run that wrote it has ended.
    const QList<RecoveryStore::Entry> entries = RecoveryStore::instance().entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].text, childText);
    QCOMPARE(entries[0].caption, QString("Consulta 1"));
    QCOMPARE(entries[0].kind, QString("TaMdiEdicion"));
    QVERIFY(entries[0].time.isValid());

    // Restoring opens the text in a window of its kind, modified, and the window takes the
    // text over in the store.
    Td datos;
    QString madeKind;
    // The factory records that it was called, which shows the dialog chose the window from the
    // entry's kind.
    registerRecoveryFactory("TaMdiEdicion", [&madeKind](Td &sesion) {
        madeKind = "TaMdiEdicion";
        return new TaMdiEdicion(sesion);
    });
    // This lookup ignores the server and always gives the one local Td; restoredOnItsServer covers
    // the choice for each server.
    TfRecuperarTextos dialog(entries, [&datos](const QString &) -> Td & { return datos; });
    dialog.pRestaurarMarcados();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(madeKind, QString("TaMdiEdicion"));
    const QList<TaMdiEdicion *> windows = findWindows();
    QCOMPARE(windows.size(), 1);
    TaMdiEdicion *restored = windows.first();
    QCOMPARE(restored->m1->text(), childText);
    QCOMPARE(restored->windowTitle(), QString("Consulta 1"));
    QVERIFY(restored->textoSinGuardar());
    QCOMPARE(QDir(m_dir->path()).entryList({"*.sqlrec"}).size(), 1);   // the window's own
    // The one remaining file belongs to this live run, so entries() no longer lists it.
    QVERIFY(RecoveryStore::instance().entries().isEmpty());
    // The restored window is a top-level widget, so the test deletes it to keep findWindows in
    // later cases limited to their own windows.
    delete restored;
}

void TestRecovery::liveRunIsNotOffered()
{
    // Saved by this run, so it must stay hidden both from another store object and from this run
    // itself.
    QVERIFY(RecoveryStore::instance().save({"w1", "TaMdiEdicion", "Consulta", {}, "SELECT 1", {}, {}, {}}));
    // Another instance of the program looking at the same folder.
    RecoveryStore other;
    other.setFolder(m_dir->path());
    QVERIFY(other.entries().isEmpty());
    QVERIFY(RecoveryStore::instance().entries().isEmpty());   // nor to this run itself
}

void TestRecovery::removedEntryIsGone()
{
    RecoveryStore &store = RecoveryStore::instance();
    QVERIFY(store.save({"w1", "TaMdiEdicion", "uno", {}, "SELECT 1", {}, {}, {}}));
    // A second save with the same id w1 replaces the first file, so three saves leave two files.
    QVERIFY(store.save({"w1", "TaMdiEdicion", "uno", {}, "SELECT 2", {}, {}, {}}));
    QVERIFY(store.save({"w2", "TfQuery", "dos", {}, "SELECT 3", "consulta.sql", {}, {}}));
    QCOMPARE(QDir(m_dir->path()).entryList({"*.sqlrec"}).size(), 2);
    // Deletes only w1's file; w2's file stays.
    store.remove("w1");
    QCOMPARE(QDir(m_dir->path()).entryList({"*.sqlrec"}).size(), 1);
}

// Copies written off the GUI thread: the newest text of a window is the one on disk, and a
// window closed right after a copy was queued leaves no file behind.
void TestRecovery::backgroundSaves()
{
    RecoveryStore &store = RecoveryStore::instance();
    // saveInBackground takes the entry and the text as separate arguments; the later call for w1
    // has to be the one that ends up on disk.
    store.saveInBackground({"w1", "TaMdiEdicion", "uno", {}, {}, {}, {}}, "SELECT 1");
    store.saveInBackground({"w1", "TaMdiEdicion", "uno", {}, {}, {}, {}}, "SELECT 'ñandú'");
    QVERIFY(store.save({"w2", "TfQuery", "dos", {}, "SELECT 3", {}, {}}));   // waits for the queue
    const QDir dir(m_dir->path());
    QStringList texts;
    for (const QString &name : dir.entryList({"*.sqlrec"})) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        texts << QString::fromUtf8(file.readAll());
    }
    QCOMPARE(texts.size(), 2);
    const QString w1 = texts.filter(R"("id":"w1")").value(0);
    // textBytes counts UTF-8 bytes, not characters: SELECT 'ñandú' has 14 characters, and ñ and ú
    // take two bytes each, which gives 16.
    QVERIFY(w1.contains(R"("textBytes":16,)"));
    // The header is a single line, and the text follows the newline unchanged with no newline
    // after it.
    QVERIFY(w1.endsWith("\nSELECT 'ñandú'"));

    // A queued write followed at once by remove must not bring w1's file back, so only w2's file
    // remains.
    store.saveInBackground({"w1", "TaMdiEdicion", "uno", {}, {}, {}, {}}, "SELECT 4");
    store.remove("w1");
    QCOMPARE(dir.entryList({"*.sqlrec"}).size(), 1);
}

void TestRecovery::damagedFilesAreSkipped_data()
{
    QTest::addColumn<QByteArray>("content");
    // The three rows are: not JSON at all, empty, and a header whose textBytes promises 50 bytes
    // when only the 6 of SELECT follow.
    QTest::newRow("not ours") << QByteArray("hola\nmundo");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text cut short")
        << QByteArray(R"({"format":"brenlo-recovery","version":1,"run":"muerta","id":"x","kind":"TaMdiEdicion",)"
                      R"("caption":"c","time":"2024-01-01T10:00:00.000","fileName":"","textBytes":50})"
                      "\nSELECT");
}

void TestRecovery::damagedFilesAreSkipped()
{
    QFETCH(QByteArray, content);
    // Each row writes one such file, and entries() has to skip it rather than list it.
    QFile bad(m_dir->path() + "/dañado.sqlrec");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(content);
    bad.close();
    QVERIFY(RecoveryStore::instance().entries().isEmpty());
}

void TestRecovery::dialogDiscards()
{
    // %1 fills the id and the seconds digit of the time, %2 the caption and %3 the byte count of
    // the text.
    const QString header = R"({"format":"brenlo-recovery","version":1,"run":"muerta","id":"%1","kind":"TaMdiEdicion",)"
                           R"("caption":"%2","time":"2024-01-01T10:00:0%1.000","fileName":"","textBytes":%3})";
    // The first text starts with a newline and spaces, and row 0's preview is expected to read
    // SELECT 1.
    const QStringList texts{"\n  SELECT 1\nFROM a", "UPDATE b SET c = 1"};
    for (int i = 0; i < texts.size(); ++i) {
        QFile file(m_dir->path() + QString("/muerta-%1.sqlrec").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each arg fills the lowest placeholder left: for i = 0 the first gives id 0, the caption
        // becomes Ventana %1 and the next arg turns it into Ventana 0, and %3 gets 18, the byte
        // length of the first text.
        file.write(header.arg(i).arg("Ventana %1").arg(i).arg(texts[i].toUtf8().size()).toUtf8() + '\n' + texts[i].toUtf8());
    }
    const QList<RecoveryStore::Entry> entries = RecoveryStore::instance().entries();
    QCOMPARE(entries.size(), 2);

    Td datos;
    TfRecuperarTextos dialog(entries, [&datos](const QString &) -> Td & { return datos; });
    QCOMPARE(dialog.windowTitle(), QString("Recuperar textos no guardados"));
    // Column 0 holds the caption and column 2 the preview of the text.
    QTableWidget *list = dialog.lista();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 0)->text(), QString("Ventana 0"));
    QCOMPARE(list->item(0, 2)->text(), QString("SELECT 1"));
    QCOMPARE(list->item(1, 2)->text(), QString("UPDATE b SET c = 1"));

    // Only row 0 stays marked, so the discard removes Ventana 0 and its file while the UPDATE
    // entry stays in the store.
    list->item(1, 0)->setCheckState(Qt::Unchecked);
    dialog.pDescartarMarcados();
    QCOMPARE(list->rowCount(), 1);
    const QList<RecoveryStore::Entry> left = RecoveryStore::instance().entries();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left[0].text, texts[1]);
}

// A text remembers the server of its window's session (user, server and port), and comes
// back on the session the program gives for that server.
void TestRecovery::restoredOnItsServer()
{
    Td uno;
    // Both sessions use the same user, so their server keys differ only in host and port.
    uno.cx.setServer("uno.ejemplo");
    uno.cx.setPort(3306);
    uno.cx.setUserName("ana");
    Td dos;
    dos.cx.setServer("dos.ejemplo");
    dos.cx.setPort(3307);
    dos.cx.setUserName("ana");
    {
        TaMdiEdicion window(dos);
        window.m1->setText("SELECT 2");
        // Saves now, so the file can be read while the window is still in this scope.
        window.pGuardarRecuperacion();
        const QStringList files = QDir(m_dir->path()).entryList({"*.sqlrec"});
        QCOMPARE(files.size(), 1);
        QFile file(m_dir->path() + '/' + files.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The header line holds the session's server as user@host:port.
        QVERIFY2(file.readLine().contains(R"("server":"ana@dos.ejemplo:3307")"), qPrintable(files.first()));
        // Leaves the window with no unsaved text before it is destroyed at the end of the scope.
        window.pMarcarComoGuardado();
    }

    // A kind without a factory of its own: the plain editor window.
    const QString header = R"({"format":"brenlo-recovery","version":1,"run":"muerta","id":"%1","kind":"SinFabrica",)"
                           R"("caption":"Ventana %1","time":"2024-01-01T10:00:0%1.000","fileName":"","server":"%2",)"
                           R"("textBytes":8})";
    // Written in this order; asked has to match it, so the dialog asks once for each entry, in
    // list order.
    const QStringList servers{"ana@dos.ejemplo:3307", "ana@uno.ejemplo:3306"};
    for (int i = 0; i < servers.size(); ++i) {
        QFile file(m_dir->path() + QString("/muerta-%1.sqlrec").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // SELECT followed by one digit is 8 bytes, which matches the fixed textBytes in the
        // header.
        file.write(header.arg(i).arg(servers[i]).toUtf8() + "\nSELECT " + QByteArray::number(i));
    }
    const QList<RecoveryStore::Entry> entries = RecoveryStore::instance().entries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].server, servers[0]);

    QStringList asked;
    // The uno key maps to uno; any other server falls back to dos.
    TfRecuperarTextos dialog(entries, [&](const QString &server) -> Td & {
        asked << server;
        return server == "ana@uno.ejemplo:3306" ? uno : dos;
    });
    dialog.pRestaurarMarcados();
    QCOMPARE(asked, servers);
    QList<TaMdiEdicion *> windows;
    for (TaMdiEdicion *window : findWindows()) {
        // Keeps only the windows on these two sessions.
        if (&window->datos() == &uno || &window->datos() == &dos)
            windows << window;
    }
    QCOMPARE(windows.size(), 2);
    for (TaMdiEdicion *window : std::as_const(windows)) {
        // Ventana 1 carries uno's server, so it has to sit on uno, and Ventana 0 on dos.
        QCOMPARE(&window->datos(), window->windowTitle() == "Ventana 1" ? &uno : &dos);
        // Marked as saved before it is deleted, like the window in the block above.
        window->pMarcarComoGuardado();
        delete window;
    }
}

// Collects every top-level widget that is a TaMdiEdicion, including windows the dialog created.
QList<TaMdiEdicion *> TestRecovery::findWindows()
{
    QList<TaMdiEdicion *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<TaMdiEdicion *>(widget))
            windows.append(window);
    }
    return windows;
}

int main(int argc, char **argv)
{
    // Only exactly --hijo plus a folder starts the child; any other arguments run the test suite.
    if (argc == 3 && qstrcmp(argv[1], "--hijo") == 0)
        return fCorrerHijo(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
