/*
 * Runs TfQuery windows against a scratch schema through EditorWindowFixture: each test gets a
 * window from nuevaVentana, sends SQL as F9 does by triggering acAplicarSql, and checks the query
 * q, the grid g2, the log and history panels and the status text. initTestCase opens the session
 * and creates the notas and contador tables and two procedures that later tests read and change.
 * init clears m_errores before each test. The session in m_td is shared, so tests compare its
 * connectionId to show which failures keep the same session and which reconnect, and check that it
 * accepts one statement per call afterwards.
 */
#include "editor/HistoryPanel.h"
#include "editor/LocaleTime.h"
#include "editor/LogPanel.h"
#include "editor/ParamPanel.h"
#include "editor/RecoveryFactories.h"
#include "editor/RecoveryStore.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"

#include "db/ErrorDisplay.h"
#include "dialogs/FrmWait.h"
#include "forms/TDBNavigator.h"
#include "forms/Td.h"
#include "grid/tDBGrid7.h"

#include "../dialogs/ModalDriver.h"
#include "EditorWindowFixture.h"
#include "TestServer.h"
#include "Hijos.h"

#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using editor::TfQuery;

namespace {

// Whether the grid opens an editor on the cell.
bool seEdita(QAbstractItemView *grid, const QModelIndex &celda)
{
    // Opening and then closing a persistent editor tells whether the grid allows editing the cell,
    // and leaves no editor open for later steps.
    grid->openPersistentEditor(celda);
    const bool abierto = grid->isPersistentEditorOpen(celda);
    grid->closePersistentEditor(celda);
    return abierto;
}

} // namespace

// The query window: what F9 sends and how it reports, the grid after a run, captions, and
// that a failed or cancelled run keeps the session.
class TstQuery : public QObject, private EditorWindowFixture<TfQuery> {
    Q_OBJECT

public:
    TstQuery() : EditorWindowFixture(QStringLiteral("brenlo_tst_query")) {}

private slots:
    void initTestCase();
    void init();
    void acciones_data();
    void acciones();
    void seleccionOTodo_data();
    void seleccionOTodo();
    void textoDeDuracion_data();
    void textoDeDuracion();
    void dosEjecucionesDosEntradas();
    void clicEnMemoOBlob_data();
    void clicEnMemoOBlob();
    void anchoMaximoColumnas();
    void numeroDeVentana();
    void parametroEntreComillas_data();
    void parametroEntreComillas();
    void errorComunConservaSesion_data();
    void errorComunConservaSesion();
    void sesionPerdidaSeReconecta();
    void sinFilasSeEnviaUnaVez_data();
    void sinFilasSeEnviaUnaVez();
    void variosResultados_data();
    void variosResultados();
    void cancelarConservaSesion();
    void formularioDeRegistro();
    void filasEnFlujo_data();
    void filasEnFlujo();
    void cerrarDuranteLaCarga();

private:
    // Runs `sql` as the user does: the whole text, F9; then waits for its last row.
    void ejecutar(TfQuery &w, const QString &sql);
};

void TstQuery::initTestCase()
{
    abrirSesion();
    // Without a session the tables below cannot be created, so setup stops here.
    if (QTest::currentTestFailed())
        return;
    DB_CHECK(m_esquema.exec("CREATE TABLE notas (id INT PRIMARY KEY, texto TEXT, datos BLOB, nombre VARCHAR(20))"));
    // The C++ '\\n' reaches the server as \n inside the literal, which is stored as a newline, as
    // clicEnMemoOBlob expects.
    DB_CHECK(m_esquema.exec("INSERT INTO notas VALUES (1, 'un texto largo\\ncon dos lineas', 'bytes', 'uno')"));
    DB_CHECK(m_esquema.exec("CREATE TABLE contador (id INT PRIMARY KEY, n INT)"));
    // contador starts with n = 0; sinFilasSeEnviaUnaVez counts every change to it.
    DB_CHECK(m_esquema.exec("INSERT INTO contador VALUES (1, 0)"));
    // p_sumar changes one row and returns no rows.
    DB_CHECK(m_esquema.exec("CREATE PROCEDURE p_sumar() UPDATE contador SET n = n + 1 WHERE id = 1"));
    // p_tres returns three result sets, one after another.
    DB_CHECK(m_esquema.exec("CREATE PROCEDURE p_tres() BEGIN SELECT 1 AS a; SELECT 2 AS b; SELECT 3 AS c; END"));
}

void TstQuery::init()
{
    // Cleared so that filasEnFlujo's check sees only the errors of its own run.
    m_errores.clear();
}

void TstQuery::ejecutar(TfQuery &w, const QString &sql)
{
    w.m1->setText(sql);
    hijo<QAction>(w, "acAplicarSql")->trigger();
    // Returns only after the last row is read or the load ends, for up to 60 s.
    QVERIFY(QTest::qWaitFor([&w] { return !w.q.isLoading(); }, 60000));
}

void TstQuery::acciones_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("atajo");
    QTest::newRow("ejecutar") << "acAplicarSql" << "Ejectuar SQL" << QKeySequence(Qt::Key_F9);
    QTest::newRow("insert") << "acCopiarInsert" << "Copiar Para Insertar" << QKeySequence();
    QTest::newRow("update") << "acCopiarUpdate" << "Copiar para Update" << QKeySequence();
    QTest::newRow("excel") << "acCopiarExcel" << "Copiar para Excel" << QKeySequence();
    QTest::newRow("columna") << "acSelectTxtCampo" << "Copia los datos de una sola COLUMNA" << QKeySequence();
    QTest::newRow("mejorar") << "acMejorarSql" << "Mejorar SQL" << QKeySequence();
    QTest::newRow("form") << "acCrearForm" << "CREAR FORM DINAMICO" << QKeySequence();
}

void TstQuery::acciones()
{
    QFETCH(QString, accion);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, atajo);
    TfQuery w(m_td);
    auto *a = w.findChild<QAction *>(accion);
    QVERIFY(a);
    QCOMPARE(a->toolTip(), hint);
    QCOMPARE(a->shortcut(), atajo);
    // The navigator has every button but "edit"; typing in the grid edits.
    QCOMPARE(hijo<forms::TDBNavigator>(w, "DBNavigator1")->dataSource(), hijo<grid::tDBGrid7>(w, "g2")->DataSource());
    // The navigator follows the grid's data source but has no edit button.
    QVERIFY(!(hijo<forms::TDBNavigator>(w, "DBNavigator1")->visibleButtons() & forms::TDBNavigator::nbEdit));
    QCOMPARE(hijo<QPushButton>(w, "BitBtn1")->text(), QStringLiteral(" . . ."));
}

void TstQuery::seleccionOTodo_data()
{
    QTest::addColumn<bool>("seleccion");
    QTest::addColumn<int>("filas");
    // The second line filters every row out: only the whole text sends it.
    QTest::newRow("todo el texto") << false << 0;
    // (0,0)-(0,20) covers exactly "SELECT id FROM notas" (20 characters), so the filter on line
    // two is not sent and row 1 comes back.
    QTest::newRow("solo la seleccion") << true << 1;
}

void TstQuery::seleccionOTodo()
{
    QFETCH(bool, seleccion);
    QFETCH(int, filas);
    auto w = nuevaVentana();
    w->m1->setText(QStringLiteral("SELECT id FROM notas\nWHERE id = 99"));
    if (seleccion)
        w->m1->setSelection(0, 0, 0, 20);
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    QVERIFY2(w->q.isActive(), qPrintable(w->logPanel()->text()));
    QCOMPARE(w->q.recordCount(), filas);
}

void TstQuery::textoDeDuracion_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("exito");
    QTest::newRow("filas") << "SELECT id FROM notas" << true;
    QTest::newRow("sin filas") << "UPDATE notas SET nombre = 'uno' WHERE id = 1" << true;
    QTest::newRow("error") << "SELECT * FROM no_existe" << false;
}

void TstQuery::textoDeDuracion()
{
    QFETCH(QString, sql);
    QFETCH(bool, exito);
    auto w = nuevaVentana();
    ejecutar(*w, sql);
    QCOMPARE(w->logPanel()->btnresultado8()->text(), exito ? QString("Exito !!!") : QString("Error !!!"));
    // The duration uses the program locale's decimal point, escaped so the pattern matches it
    // literally.
    const QString decimal = QRegularExpression::escape(editor::fLocalePrograma().decimalPoint());
    const QRegularExpression forma(QStringLiteral("^Inicio: \\d\\d:\\d\\d:\\d\\d\\.\\d{3} - Final: \\d\\d:\\d\\d:\\d\\d\\.\\d{3}"
                                                  " - Duración: \\d+%1\\d{3} segundos$")
                                       .arg(decimal));
    QVERIFY2(forma.match(w->textoPanel(2)).hasMatch(), qPrintable(w->textoPanel(2)));

    const QDateTime inicio(QDate(2024, 5, 6), QTime(10, 4, 5, 120));
    // 10:04:05.120 plus 1252 ms ends at 10:04:06.372, and 1.252 s is written with the locale's
    // decimal point and three places.
    QCOMPARE(TfQuery::fTextoDuracion(inicio, inicio.addMSecs(1252)),
             QStringLiteral("Inicio: 10:04:05.120 - Final: 10:04:06.372 - Duración: ")
                 + editor::fLocalePrograma().toString(1.252, 'f', 3) + QStringLiteral(" segundos"));
}

void TstQuery::dosEjecucionesDosEntradas()
{
    auto w = nuevaVentana();
    ejecutar(*w, QStringLiteral("select id from notas"));
    ejecutar(*w, QStringLiteral("select nombre from notas"));
    QCOMPARE(w->historyPanel()->count(), 2);
    // The keywords were upper-cased before the text entered the history.
    QCOMPARE(w->historyPanel()->snapshot(1), QStringLiteral("SELECT nombre FROM notas"));
    // A successful run that returns rows writes nothing to the log.
    QCOMPARE(w->logPanel()->text(), QString());
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Exito !!!"));
}

void TstQuery::clicEnMemoOBlob_data()
{
    QTest::addColumn<QString>("columna");
    QTest::addColumn<bool>("mensaje");
    QTest::addColumn<QString>("texto");
    QTest::newRow("memo") << "texto" << true << "un texto largo\ncon dos lineas";
    QTest::newRow("blob") << "datos" << true << "bytes";
    QTest::newRow("otra columna") << "nombre" << false << QString();
}

void TstQuery::clicEnMemoOBlob()
{
    QFETCH(QString, columna);
    QFETCH(bool, mensaje);
    QFETCH(QString, texto);
    auto w = nuevaVentana();
    ejecutar(*w, QStringLiteral("SELECT id, texto, datos, nombre FROM notas"));
    QVERIFY2(w->q.isActive(), qPrintable(w->logPanel()->text()));
    const int c = w->q.fieldByName(columna).index();
    const QModelIndex celda = hijo<grid::tDBGrid7>(*w, "g2")->model()->index(0, c);
    // Before any click the cell opens an editor like any other.
    QVERIFY(seEdita(hijo<grid::tDBGrid7>(*w, "g2"), celda));

    // Watched only while this test runs: a click that shows nothing leaves no driver behind.
    QString titulo;
    QString visto;
    // Polls every 5 ms for a visible modal box, records its title and text, and closes it with
    // Return; the timer is local, so it stops with the test.
    QTimer vigia;
    vigia.setInterval(5);
    connect(&vigia, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        vigia.stop();
        titulo = box->windowTitle();
        if (auto *memo = box->findChild<QPlainTextEdit *>())
            visto = memo->toPlainText();
        modaldriver::pressKey(box, Qt::Key_Return);
    });
    vigia.start();
    hijo<grid::tDBGrid7>(*w, "g2")->scrollTo(celda);
    QTest::mouseClick(hijo<grid::tDBGrid7>(*w, "g2")->viewport(), Qt::LeftButton, {}, hijo<grid::tDBGrid7>(*w, "g2")->visualRect(celda).center());
    // Only the memo and blob columns show a "Mensaje" box.
    QCOMPARE(titulo, mensaje ? QStringLiteral("Mensaje") : QString());
    QCOMPARE(visto, texto);
    // That column is read in the box from now on, also after the next run.
    ejecutar(*w, QStringLiteral("SELECT id, texto, datos, nombre FROM notas"));
    // After the click, memo and blob columns no longer open an editor, even after the next run;
    // nombre stays editable.
    QCOMPARE(seEdita(hijo<grid::tDBGrid7>(*w, "g2"), hijo<grid::tDBGrid7>(*w, "g2")->model()->index(0, c)), !mensaje);
}

void TstQuery::anchoMaximoColumnas()
{
    auto w = nuevaVentana();
    // A 200-character column that is clamped to anchoMaximoColumna, next to a narrow one.
    ejecutar(*w, QStringLiteral("SELECT REPEAT('x', 200) AS ancha, 1 AS n"));
    QHeaderView *titulos = hijo<grid::tDBGrid7>(*w, "g2")->horizontalHeader();
    QCOMPARE(titulos->count(), 2);
    QTRY_COMPARE(titulos->sectionSize(0), TfQuery::anchoMaximoColumna);
    QVERIFY(titulos->sectionSize(1) <= TfQuery::anchoMaximoColumna);
}

void TstQuery::numeroDeVentana()
{
    // Windows created and destroyed still count, so after two discarded windows the third is
    // titled antes + 3.
    const int antes = m_td.NumeroVentanaQuery;
    nuevaVentana().reset();
    nuevaVentana().reset();
    auto tercera = nuevaVentana();
    QCOMPARE(tercera->windowTitle(), QStringLiteral("Query %1").arg(antes + 3));

    // "Ejecutar como Query" and recovered texts open this kind of window.
    const editor::RecoveryFactory crear = editor::recoveryFactory(QStringLiteral("TfQuery"));
    QVERIFY(crear);
    std::unique_ptr<editor::TaMdiEdicion> otra(crear(m_td));
    QVERIFY(qobject_cast<TfQuery *>(otra.get()));
    QCOMPARE(otra->windowTitle(), QStringLiteral("Query %1").arg(antes + 4));
}

void TstQuery::parametroEntreComillas_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("enviado");
    QTest::newRow("texto") << "uno" << "uno";
    QTest::newRow("vacio") << "" << "";
    QTest::newRow("numero") << "1" << "1";
}

void TstQuery::parametroEntreComillas()
{
    QFETCH(QString, valor);
    QFETCH(QString, enviado);
    auto w = nuevaVentana();
    // The value must arrive as text, so CONCAT shows it unchanged inside brackets, including the
    // empty value as "[]".
    const QString sql = QStringLiteral("SELECT CONCAT('[', :v, ']') AS r, :v = 1 AS es_uno");
    w->m1->setText(sql);
    w->paramPanel()->pEscanear(sql);
    w->paramPanel()->setValue(QStringLiteral(":v"), valor);
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    QVERIFY2(w->q.isActive(), qPrintable(w->logPanel()->text()));
    QCOMPARE(w->q.fieldByName("r").asString(), QStringLiteral("[%1]").arg(enviado));
}

void TstQuery::errorComunConservaSesion_data()
{
    QTest::addColumn<QString>("error");
    QTest::newRow("sintaxis") << "SELEC n FROM contador";
    QTest::newRow("tabla inexistente") << "SELECT * FROM no_existe";
    // id 1 exists already, so this insert fails with a duplicate key.
    QTest::newRow("clave duplicada") << "INSERT INTO contador VALUES (1, 0)";
}

void TstQuery::errorComunConservaSesion()
{
    QFETCH(QString, error);
    auto w = nuevaVentana();
    const quint64 sesion = m_td.sesion.connectionId();
    // An open transaction with an uncommitted update, followed by the failing statement.
    ejecutar(*w, QStringLiteral("START TRANSACTION"));
    ejecutar(*w, QStringLiteral("UPDATE contador SET n = 500 WHERE id = 1"));
    ejecutar(*w, error);
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Error !!!"));
    QVERIFY(w->logPanel()->text().contains(QStringLiteral("ERROR: ")));

    // The same session, its transaction still open: the update is seen here, not elsewhere.
    QCOMPARE(m_td.sesion.connectionId(), sesion);
    ejecutar(*w, QStringLiteral("SELECT n FROM contador WHERE id = 1"));
    QVERIFY2(w->q.isActive(), qPrintable(w->logPanel()->text()));
    QCOMPARE(w->q.field(0).asInteger(), 500);
    // valor must not see 500, since the update is still uncommitted in the window's session.
    QVERIFY(valor(QStringLiteral("SELECT n FROM contador WHERE id = 1")) != QStringLiteral("500"));
    // Rolled back so that later tests find n unchanged.
    ejecutar(*w, QStringLiteral("ROLLBACK"));
}

void TstQuery::sesionPerdidaSeReconecta()
{
    auto w = nuevaVentana();
    const quint64 sesion = m_td.sesion.connectionId();
    // The schema's connection kills the window's session from outside.
    DB_CHECK(m_esquema.exec(QStringLiteral("KILL %1").arg(sesion)));
    ejecutar(*w, QStringLiteral("SELECT 1 AS uno"));
    // The first run after the kill fails and reports the reconnection; the session id changes.
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Error !!!"));
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("se volvió a conectar")), qPrintable(w->logPanel()->text()));
    QVERIFY(m_td.sesion.connectionId() != sesion);
    // The new connection is back on the scratch schema, so the next run succeeds.
    QCOMPARE(m_td.cx.database(), m_esquema.name());
    ejecutar(*w, QStringLiteral("SELECT 1 AS uno"));
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Exito !!!"));
}

void TstQuery::sinFilasSeEnviaUnaVez_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("log");
    QTest::newRow("update") << "UPDATE contador SET n = n + 1 WHERE id = 1" << "EXITO: 1 filas afectadas";
    QTest::newRow("call") << "CALL p_sumar()" << "EXITO: 1 filas afectadas";
    QTest::newRow("insert select") << "INSERT INTO contador SELECT MAX(id) + 1, 0 FROM contador"
                                   << "EXITO: 1 filas afectadas";
}

void TstQuery::sinFilasSeEnviaUnaVez()
{
    QFETCH(QString, sql);
    QFETCH(QString, log);
    auto w = nuevaVentana();
    // SUM(n) + COUNT(*) rises by exactly 1 for each row: the update and the call add 1 to n, and
    // the insert adds a row with n = 0.
    const QString cuenta = QStringLiteral("SELECT SUM(n) + COUNT(*) FROM contador");
    const int antes = valor(cuenta).toInt();
    ejecutar(*w, sql);
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Exito !!!"));
    // Sending the statement twice would raise the count by 2.
    QCOMPARE(valor(cuenta).toInt(), antes + 1);
    // The log holds the separator line and then the affected-rows message.
    QCOMPARE(w->logPanel()->text(), QStringLiteral("----------------------------------------\n") + log);
    // A statement without rows leaves q with no fields.
    QCOMPARE(w->q.fieldCount(), 0);
}

void TstQuery::variosResultados_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("mas");
    // p_tres: the grid shows a, and the log reports 2 more results.
    QTest::newRow("call de tres") << "CALL p_tres()" << "a" << 2;
    QTest::newRow("dos sentencias") << "SELECT 1 AS a; SELECT 2 AS b" << "a" << 1;
    // The SET has no result, so the SELECT is the first result and none is left over.
    QTest::newRow("sin filas antes") << "SET @v = 1; SELECT @v AS v" << "v" << 0;
}

void TstQuery::variosResultados()
{
    QFETCH(QString, sql);
    QFETCH(QString, campo);
    QFETCH(int, mas);
    auto w = nuevaVentana();
    ejecutar(*w, sql);
    QVERIFY2(w->q.isActive(), qPrintable(w->logPanel()->text()));
    QCOMPARE(w->q.fieldCount(), 1);
    QCOMPARE(w->q.field(0).fieldName(), campo);
    QCOMPARE(w->q.field(0).asInteger(), 1);
    if (mas > 0)
        QVERIFY2(w->logPanel()->text().contains(QStringLiteral("devolvió %1 resultados más").arg(mas)),
                 qPrintable(w->logPanel()->text()));
    else
        QCOMPARE(w->logPanel()->text(), QString());

    // Nothing was left unread on the session, and it takes one statement at a time again.
    DB_CHECK(m_td.cx.execute(QByteArrayLiteral("DO 0")));
    ejecutar(*w, QStringLiteral("SELECT 4 AS d; SELECT 5"));
    ejecutar(*w, QStringLiteral("SELECT 3 AS c"));
    QCOMPARE(w->q.field(0).asInteger(), 3);
    // Several statements in one call are rejected again, so the session is back to one statement
    // per call.
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_td.cx.execute(QByteArrayLiteral("DO 1; DO 2")));
}

void TstQuery::cancelarConservaSesion()
{
    auto w = nuevaVentana();
    const quint64 sesion = m_td.sesion.connectionId();
    ejecutar(*w, QStringLiteral("SET @x = 42"));
    ejecutar(*w, QStringLiteral("CREATE TEMPORARY TABLE tmp_q (n INT)"));
    ejecutar(*w, QStringLiteral("INSERT INTO tmp_q VALUES (1), (2)"));

    QTimer vigia;
    // The fixture arms this timer to cancel the run while it waits; being stopped afterwards shows
    // it acted.
    cancelarAlEsperar(vigia);
    ejecutar(*w, QStringLiteral("SELECT SLEEP(30) AS s"));
    QVERIFY(!vigia.isActive());
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Error !!!"));
    QVERIFY2(w->logPanel()->text().contains(QStringLiteral("Sentencia interrumpida: SELECT SLEEP(30) AS s")),
             qPrintable(w->logPanel()->text()));

    QCOMPARE(m_td.sesion.connectionId(), sesion);
    // The user variable and the temporary table survive the cancel, which shows the same session
    // was kept.
    ejecutar(*w, QStringLiteral("SELECT @x AS x, (SELECT COUNT(*) FROM tmp_q) AS c"));
    QVERIFY2(w->q.isActive(), qPrintable(w->logPanel()->text()));
    QCOMPARE(w->q.field(0).asInteger(), 42);
    QCOMPARE(w->q.field(1).asInteger(), 2);
}

void TstQuery::formularioDeRegistro()
{
    auto w = nuevaVentana();
    ejecutar(*w, QStringLiteral("SELECT id, nombre FROM notas"));
    QVERIFY2(w->q.isActive(), qPrintable(w->logPanel()->text()));
    QString clase;
    modaldriver::whenModal([&clase](QWidget *form) {
        clase = QString::fromLatin1(form->metaObject()->className());
        modaldriver::pressKey(form, Qt::Key_Escape);
    });
    // BitBtn1 opens the record form modally; the callback records its class and closes it with
    // Escape.
    hijo<QPushButton>(*w, "BitBtn1")->click();
    QCOMPARE(clase, QStringLiteral("editor::TFrmDynEditor"));
    // The form worked on the window's query and left it open.
    QVERIFY(w->q.isActive());
    QCOMPARE(w->q.fieldByName("nombre").asString(), QStringLiteral("uno"));
}

void TstQuery::filasEnFlujo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("cancelar");
    QTest::addColumn<QString>("log");        // a pattern
    QTest::addColumn<bool>("exito");
    // 200000 rows are read to the end with an empty log.
    QTest::newRow("hasta el final") << "SELECT seq, CONCAT('fila ', seq) AS t FROM seq_1_to_200000" << false
                                    << "^$" << true;
    // Far more rows than are read before the cancel.
    QTest::newRow("cancelada") << "SELECT seq, CONCAT('fila ', seq) AS t FROM seq_1_to_100000000" << true
                               << "Lectura cancelada: se muestran las (\\d+) filas leídas" << true;
    // The server finds the second row of the subquery only when it reaches that row.
    QTest::newRow("error a mitad") << "SELECT seq, IF(seq = 150000, (SELECT 1 UNION SELECT 2), seq) AS v "
                                      "FROM seq_1_to_200000"
                                   << false << "^ERROR: \\s+Subquery returns more than 1 row$" << false;
}

// F9 returns with the first rows in the grid while the rest arrives; how the load ends is
// told in the log and the timing then gives the final end.
void TstQuery::filasEnFlujo()
{
    QFETCH(QString, sql);
    QFETCH(bool, cancelar);
    QFETCH(QString, log);
    QFETCH(bool, exito);
    auto w = nuevaVentana();
    const quint64 sesion = m_td.sesion.connectionId();
    w->m1->setText(sql);
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    // F9 returns while loading continues, with the first rows already in the grid.
    QVERIFY(w->q.isLoading());
    QVERIFY(hijo<grid::tDBGrid7>(*w, "g2")->model()->rowCount() > 0);
    // Accepted: the run's steps are done and the result so far is editable.
    QCOMPARE(w->historyPanel()->count(), 1);
    QCOMPARE(w->logPanel()->btnresultado8()->text(), QStringLiteral("Exito !!!"));
    // Even the computed column, which the server calls read-only.
    QVERIFY(hijo<grid::tDBGrid7>(*w, "g2")->model()->flags(hijo<grid::tDBGrid7>(*w, "g2")->model()->index(0, 1)) & Qt::ItemIsEditable);
    // The timing as first written, compared after the load ends.
    const QString duracion = w->textoPanel(2);
    QVERIFY(duracion.startsWith(QStringLiteral("Inicio: ")));

    if (cancelar)
        w->q.cancelLoad();
    QTRY_VERIFY_WITH_TIMEOUT(!w->q.isLoading(), 60000);
    // Separator lines are removed so the pattern sees only the messages.
    const QString texto = w->logPanel()->text().remove(QStringLiteral("----------------------------------------\n"));
    const QRegularExpressionMatch m = QRegularExpression(log).match(texto);
    QVERIFY2(m.hasMatch(), qPrintable(texto));
    QCOMPARE(w->logPanel()->btnresultado8()->text(), exito ? QString("Exito !!!") : QString("Error !!!"));
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    const int filas = w->q.recordCount();
    QCOMPARE(hijo<grid::tDBGrid7>(*w, "g2")->model()->rowCount(), filas);
    if (cancelar)
        QCOMPARE(m.captured(1).toInt(), filas);
    else if (!exito)
        QVERIFY(filas > 0 && filas < 150000);
    else
        QCOMPARE(filas, 200000);
    // The rows kept are the first ones, in order.
    w->q.last();
    // The last record's seq equals the row count only if rows 1 to filas were kept in order.
    QCOMPARE(w->q.field(0).asInteger(), filas);

    // The timing was written again with the end of the load.
    QVERIFY(w->textoPanel(2) != duracion);
    // The start part stays and the end is rewritten with the load's real end.
    QCOMPARE(w->textoPanel(2).section(QStringLiteral(" - "), 0, 0), duracion.section(QStringLiteral(" - "), 0, 0));

    // The session is kept, and takes one statement at a time again.
    QCOMPARE(m_td.sesion.connectionId(), sesion);
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_td.cx.execute(QByteArrayLiteral("DO 1; DO 2")));
    ejecutar(*w, QStringLiteral("SELECT 5 AS cinco"));
    QCOMPARE(w->q.field(0).asInteger(), 5);
}

void TstQuery::cerrarDuranteLaCarga()
{
    const quint64 sesion = m_td.sesion.connectionId();
    auto w = nuevaVentana();
    w->m1->setText(QStringLiteral("SELECT seq FROM seq_1_to_100000000"));
    hijo<QAction>(*w, "acAplicarSql")->trigger();
    QVERIFY(w->q.isLoading());
    // Destroying the window while rows are still loading.
    w.reset();
    // The reading stopped with the window; the session is free and back to one statement.
    QCOMPARE(m_td.sesion.connectionId(), sesion);
    // The session answers a plain query right away, so the reading stopped with the window.
    QCOMPARE(valor(QStringLiteral("SELECT 7")), QStringLiteral("7"));
    DB_CHECK(m_td.cx.execute(QByteArrayLiteral("DO 0")));
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_td.cx.execute(QByteArrayLiteral("DO 1; DO 2")));
}

QTEST_MAIN(TstQuery)
#include "tst_query.moc"
