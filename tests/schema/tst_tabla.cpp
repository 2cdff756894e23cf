// The table window against the test server: its lists, the index statements, the moves,
// AUTO_INCREMENT, the order of the column list, the drops of keys, names that need
// quoting, the trigger list's editor and several windows at once.
#include "schema/AbrirTabla.h"
#include "schema/Tftabla.h"

#include "Hijos.h"

#include "../dialogs/ModalDriver.h"
#include "../editor/EditorWindowFixture.h"

#include "editor/RecoveryFactories.h"
#include "editor/SqlEditor.h"
#include "editor/TaMdiEdicion.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace schema;

namespace {

using Paso = std::function<void(QWidget *)>;

// Answers the next modal dialogs one after another; what each showed goes to `vistos`.
void responder(std::shared_ptr<QStringList> vistos, QList<Paso> pasos)
{
    // With no steps, no handler is registered, so a call with zero confirmations leaves the modal
    // driver untouched. The handler below always handles exactly one dialog and then arms the
    // next, so the steps are used in the order the dialogs appear.
    if (pasos.isEmpty())
        return;
    // First the dialog is recorded, then the handler for the remaining steps is armed, and only
    // then does the current step run. The order matters because a click in one step can open the
    // next dialog right away, for example the statement confirmation after the index type is
    // chosen, and that dialog must find its handler already waiting.
    modaldriver::whenModal([vistos, pasos](QWidget *w) {
        // The dialog is recognized in this order: a message box gives its text, then a child
        // "memo" gives the statement it shows, then an input dialog gives "title|label", and
        // anything else gives its window title. For example, autoIncremento expects "Reiniciar
        // Autonumérico|Ingrese el nuevo valor para el AUTONUMERICO".
        if (auto *box = qobject_cast<QMessageBox *>(w))
            *vistos << box->text();
        else if (auto *memo = w->findChild<QPlainTextEdit *>(QStringLiteral("memo")))
            *vistos << memo->toPlainText();
        else if (auto *prompt = qobject_cast<QInputDialog *>(w))
            *vistos << prompt->windowTitle() + QLatin1Char('|') + prompt->labelText();
        else
            *vistos << w->windowTitle();
        responder(vistos, pasos.mid(1));
        pasos.first()(w);
    });
}

// Accepts whatever dialog comes next: a message box through its Ok button, or Yes when it has no
// Ok; a form through its "btnAceptar" button; and any other QDialog through accept().
Paso aceptar()
{
    return [](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            // button() gives null when the box lacks that button, which is why Yes is tried next.
            // The QVERIFY fails the test if neither button exists.
            QAbstractButton *boton = box->button(QMessageBox::Ok);
            if (!boton)
                boton = box->button(QMessageBox::Yes);
            QVERIFY(boton);
            boton->click();
        } else if (auto *boton = w->findChild<QPushButton *>(QStringLiteral("btnAceptar"))) {
            boton->click();
        } else if (auto *dialogo = qobject_cast<QDialog *>(w)) {
            dialogo->accept();
        }
    };
}

// Picks row `fila` of the dialog's "fLista" list and presses "btnok". In indices the row is the
// index type: 0 NORMAL, 1 UNICO, 2 LLAVE PRIMARIA, as its data rows show.
Paso elegir(int fila)
{
    return [fila](QWidget *w) {
        auto *lista = w->findChild<QListWidget *>(QStringLiteral("fLista"));
        QVERIFY(lista);
        lista->setCurrentRow(fila);
        w->findChild<QPushButton *>(QStringLiteral("btnok"))->click();
    };
}

// Types the text into the input dialog exactly as given, blanks included (" 250 " in
// autoIncremento), then accepts it.
Paso escribir(const QString &texto)
{
    return [texto](QWidget *w) {
        auto *prompt = qobject_cast<QInputDialog *>(w);
        QVERIFY(prompt);
        prompt->setTextValue(texto);
        prompt->accept();
    };
}

// The values of a field over the rows a list shows.
QStringList valoresDe(const db::Query &q, const QString &campo)
{
    // Reads the cells by row number instead of moving the query, so the current record stays where
    // it was. mover and cancelarAlter rely on this, since they check the current column after
    // calling here. When the field isn't found, the list is empty.
    QStringList v;
    const db::Field *f = q.findField(campo);
    for (int fila = 0; f && fila < q.rowCount(); ++fila)
        v << f->textOf(q.cellAt(fila, f->index()));
    return v;
}

// The titles a grid shows, in the order it shows them.
QStringList columnasVisibles(grid::tDBGrid7 *g)
{
    // For each visual position, the header's logicalIndex gives the model column, and hidden
    // sections are skipped. value() yields an empty string when a logical index has no name.
    const QStringList nombres = g->dataSetModel()->columnNames();
    QHeaderView *titulos = g->horizontalHeader();
    QStringList v;
    for (int i = 0; i < titulos->count(); ++i) {
        const int logica = titulos->logicalIndex(i);
        if (!titulos->isSectionHidden(logica))
            v << nombres.value(logica);
    }
    return v;
}

// Stands in for the trigger editor: it keeps the name it was opened with.
class EditorDeTrigger : public editor::TaMdiEdicion {
public:
    using editor::TaMdiEdicion::TaMdiEdicion;
    // Shared by every instance; abrir clears it before the double click, so it then holds only the
    // names opened by that click.
    static inline QStringList abiertos;
    // init only records the name, so opening a trigger editor here loads nothing from the server.
    void init(const QString &nombre) override { abiertos << nombre; }
};

} // namespace

class TstTabla : public QObject, private EditorWindowFixture<Tftabla> {
    Q_OBJECT
public:
    // The fixture works in the schema named here; m_esquema, m_td and the error lists used below
    // come from it.
    TstTabla() : EditorWindowFixture(QStringLiteral("brenlo_tst_tabla")) {}

private slots:
    void initTestCase();
    void init();
    void abrir();
    void teclas_data();
    void teclas();
    void indices_data();
    void indices();
    void nombreDeIndiceOcupado();
    void eliminar_data();
    void eliminar();
    void eliminarRechazado_data();
    void eliminarRechazado();
    void mover_data();
    void mover();
    void cancelarAlter();
    void autoIncremento_data();
    void autoIncremento();
    void ordenarDosVeces();
    void nombresConComillas();
    void variasVentanas();

private:
    // A window on `tabla`, shown, with its lists loaded.
    std::unique_ptr<Tftabla> ventana(const QString &tabla);
    QStringList columnas(const QString &tabla);
    QStringList indicesDe(const QString &tabla);
    QStringList nombresDe(const QString &sql, const QString &tabla);
    int alteraciones();   // ALTER TABLE statements the window's session has sent
    void crearTablaM();
    // m, and p with the key m.e points at (fk_m_p).
    void crearTablasConLlave();

    // Made anew in init, so each test function, and each data row, starts with an empty record of
    // dialogs.
    std::shared_ptr<QStringList> vistos;
};

void TstTabla::initTestCase()
{
    // If the session can't be opened, the test stops before the factory and tables are set up.
    abrirSesion();
    if (QTest::currentTestFailed())
        return;
    // Trigger editors created through the key "TfTG" are built as EditorDeTrigger, so abrir can
    // see which name a double click opened without any real editor.
    editor::registerRecoveryFactory(QStringLiteral("TfTG"), [](Td &datos) { return new EditorDeTrigger(datos); });
    // t has five columns and one trigger. tx has a trigger of its own to check the trigger list's
    // pattern. `order` uses a reserved word and a column with a blank and an accent. tai has an
    // AUTO_INCREMENT key.
    DB_CHECK({
        m_esquema.exec("CREATE TABLE t (a INT, b INT, c INT(11) DEFAULT 0, d VARCHAR(50) DEFAULT 'x', e INT)");
        m_esquema.exec("CREATE TRIGGER tg_t BEFORE INSERT ON t FOR EACH ROW SET NEW.a = NEW.a");
        // The trigger list asks by pattern: "t" must not bring the triggers of "tx".
        m_esquema.exec("CREATE TABLE tx (a INT)");
        m_esquema.exec("CREATE TRIGGER tg_tx BEFORE INSERT ON tx FOR EACH ROW SET NEW.a = NEW.a");
        m_esquema.exec("CREATE TABLE `order` (id INT, `año fiscal` INT, nota VARCHAR(10))");
        m_esquema.exec("CREATE TABLE tai (id INT PRIMARY KEY AUTO_INCREMENT, v INT)");
    });
}

void TstTabla::init()
{
    // m_errores collects the errors of the test being run; each test expects it empty, or holding
    // an exact count.
    vistos = std::make_shared<QStringList>();
    m_errores.clear();
}

std::unique_ptr<Tftabla> TstTabla::ventana(const QString &tabla)
{
    // Each window gets its own Tftabla on the shared m_td; the unique_ptr destroys it when the
    // test returns.
    auto w = std::make_unique<Tftabla>(m_td);
    w->setTabla(tabla);
    w->setWindowTitle(QStringLiteral("Tabla: ") + tabla);
    w->resize(1000, 700);
    w->show();
    // The lists load right after the first paint.
    if (!QTest::qWaitFor([&w] { return w->qddl.isActive(); }, 5000))
        qWarning("la ventana de %s no cargó sus listas", qPrintable(tabla));
    // On a timeout this only warns: the window is still returned, and the test's own comparisons
    // then show the empty lists.
    return w;
}

QStringList TstTabla::columnas(const QString &tabla)
{
    // ORDINAL_POSITION is the physical column order, which is what mover and nombresConComillas
    // check after a move.
    return nombresDe(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                    "DATABASE() AND TABLE_NAME = :t ORDER BY ORDINAL_POSITION"),
                     tabla);
}

QStringList TstTabla::indicesDe(const QString &tabla)
{
    // DISTINCT is needed because STATISTICS has one row per column of an index. The names come
    // sorted, so only membership is compared.
    return nombresDe(QStringLiteral("SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                    "DATABASE() AND TABLE_NAME = :t ORDER BY INDEX_NAME"),
                     tabla);
}

// The first column of every row the statement gives for table :t.
QStringList TstTabla::nombresDe(const QString &sql, const QString &tabla)
{
    // Runs on the fixture's own connection, not the window's, so it reads what the server holds,
    // independent of the window's lists.
    db::Query q(&m_esquema.connection());
    q.setSql(sql);
    q.setParam(QStringLiteral("t"), tabla);
    q.open();
    QStringList v;
    for (q.first(); !q.eof(); q.next())
        v << q.field(0).asString();
    return v;
}

int TstTabla::alteraciones()
{
    // SESSION status counts only statements of this connection, the window's session. Tests take
    // the difference before and after an action. Column 1 of the result is the counter's value.
    db::Query q(&m_td.cx);
    q.setSql(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_alter_table'"));
    q.open();
    return q.field(1).asString().toInt();
}

void TstTabla::crearTablasConLlave()
{
    // m goes first because its foreign key points at p; p can't be dropped while m refers to it.
    m_esquema.exec(QStringLiteral("DROP TABLE IF EXISTS m"));
    m_esquema.exec(QStringLiteral("DROP TABLE IF EXISTS p"));
    crearTablaM();
    m_esquema.exec(QStringLiteral("CREATE TABLE p (id INT PRIMARY KEY)"));
    // The key is added after both tables exist. It is on column e of m, pointing at p's primary
    // key.
    m_esquema.exec(QStringLiteral("ALTER TABLE m ADD CONSTRAINT fk_m_p FOREIGN KEY (e) REFERENCES p(id)"));
}

void TstTabla::crearTablaM()
{
    // This also drops p, so a p left by crearTablasConLlave doesn't survive. m gets the same five
    // columns as t, plus PRIMARY KEY (a) and an index k_b on b.
    m_esquema.exec(QStringLiteral("DROP TABLE IF EXISTS m"));
    m_esquema.exec(QStringLiteral("DROP TABLE IF EXISTS p"));
    m_esquema.exec(QStringLiteral("CREATE TABLE m (a INT, b INT, c INT(11) DEFAULT 0, d VARCHAR(50) DEFAULT 'x', e INT, "
                                  "PRIMARY KEY (a), KEY k_b (b))"));
}

// The lists, the DDL and the status panels of a window as it opens.
void TstTabla::abrir()
{
    auto w = ventana(QStringLiteral("t"));
    // t's five columns a through e.
    QCOMPARE(w->qestruc.recordCount(), 5);
    QCOMPARE(hijo<QLabel>(*w, "stColumnas")->text(), QStringLiteral("Columnas: 5"));
    QCOMPARE(hijo<QLabel>(*w, "stActualizar")->text(), QStringLiteral("F5:  Actualizar"));
    QCOMPARE(columnasVisibles(hijo<grid::tDBGrid7>(*w, "g11")),
             QStringList({"COLUMN_NAME", "COLUMN_TYPE", "IS_NULLABLE", "COLUMN_DEFAULT", "COLUMN_KEY", "EXTRA"}));
    // Only tg_t: the trigger of tx must not match the table name "t".
    QCOMPARE(w->trig.recordCount(), 1);
    QCOMPARE(w->trig.fieldByName(QStringLiteral("Trigger")).asString(), QStringLiteral("tg_t"));
    QVERIFY(hijo<editor::SqlEditor>(*w, "mddl")->text().startsWith(QStringLiteral("CREATE TABLE `t`")));
    // The table name is bound as a quoted literal in the structure query.
    QVERIFY(w->qestruc.boundSql().contains("'t'"));
    QCOMPARE(hijo<QTabWidget>(*w, "pc")->currentWidget(), hijo<QWidget>(*w, "tsEstructura"));
    // The tooltip is compared as the window spells it.
    QCOMPARE(hijo<QAction>(*w, "acmodificarcampo")->toolTip(), QStringLiteral("Modifcar campo"));
    QCOMPARE(hijo<QAction>(*w, "acmodificarcampo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));

    // A double click on the trigger list opens its editor.
    EditorDeTrigger::abiertos.clear();
    // Row 0 of grid g13 is the trigger tg_t; the double click goes to the centre of its first
    // cell.
    const QRect celda = hijo<grid::tDBGrid7>(*w, "g13")->visualRect(hijo<grid::tDBGrid7>(*w, "g13")->model()->index(0, 0));
    QTest::mouseDClick(hijo<grid::tDBGrid7>(*w, "g13")->viewport(), Qt::LeftButton, {}, celda.center());
    QCOMPARE(EditorDeTrigger::abiertos, QStringList{QStringLiteral("tg_t")});
    QVERIFY(m_errores.isEmpty());
}

void TstTabla::teclas_data()
{
    QTest::addColumn<int>("gesto");
    QTest::newRow("Enter") << 0;
    QTest::newRow("double click") << 1;
    QTest::newRow("Ctrl+M") << 2;
}

// Enter, a double click and Ctrl+M on the column list open the column dialog on the
// current column; F5 reads the list again.
void TstTabla::teclas()
{
    // 0 is Enter, 1 is a double click and 2 is Ctrl+M, matching teclas_data.
    QFETCH(int, gesto);
    DB_CHECK(crearTablaM());
    auto w = ventana(QStringLiteral("m"));
    // c is the third of m's five columns. The dialog must open on it, and it must stay current
    // after the reload.
    QVERIFY(w->pIrACampo(QStringLiteral("c")));
    w->activateWindow();
    hijo<grid::tDBGrid7>(*w, "g11")->setFocus();
    QString clase;
    // Records the class of the dialog that opens and rejects it, so the table is not changed.
    modaldriver::whenModal([&clase](QWidget *dialogo) {
        clase = QString::fromLatin1(dialogo->metaObject()->className());
        qobject_cast<QDialog *>(dialogo)->reject();
    });
    if (gesto == 0) {
        QTest::keyClick(hijo<grid::tDBGrid7>(*w, "g11"), Qt::Key_Return);
    } else if (gesto == 1) {
        // The cell clicked is in the row of qestruc's current record, which pIrACampo set to c.
        const QRect celda = hijo<grid::tDBGrid7>(*w, "g11")->visualRect(hijo<grid::tDBGrid7>(*w, "g11")->model()->index(w->qestruc.currentRow(), 0));
        QTest::mouseDClick(hijo<grid::tDBGrid7>(*w, "g11")->viewport(), Qt::LeftButton, {}, celda.center());
    } else {
        QTest::keyClick(hijo<grid::tDBGrid7>(*w, "g11"), Qt::Key_M, Qt::ControlModifier);
    }
    // QTRY polls for up to 3000 ms, in case the dialog opens through the event loop rather than
    // inside the key or click.
    QTRY_COMPARE_WITH_TIMEOUT(clase, QStringLiteral("Tfcrearcolumna"), 3000);
    QCOMPARE(w->qestruc.fieldByName(QStringLiteral("COLUMN_NAME")).asString(), QStringLiteral("c"));

    // The column is added through the fixture's connection, so only F5 can make the window see it.
    DB_CHECK(m_esquema.exec(QStringLiteral("ALTER TABLE m ADD COLUMN f INT")));
    QTest::keyClick(hijo<grid::tDBGrid7>(*w, "g11"), Qt::Key_F5);
    QCOMPARE(w->qestruc.recordCount(), 6);
    QCOMPARE(hijo<QLabel>(*w, "stColumnas")->text(), QStringLiteral("Columnas: 6"));
    QCOMPARE(w->qestruc.fieldByName(QStringLiteral("COLUMN_NAME")).asString(), QStringLiteral("c"));
    QVERIFY(m_errores.isEmpty());
}

void TstTabla::indices_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("elegidas");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("indice");
    // The expected statements keep the window's doubled blank after CREATE. The several-columns
    // name ends in a random N, which indices replaces before comparing.
    QTest::newRow("NORMAL") << 0 << QStringList{"c"} << "CREATE  INDEX Idx_m_c ON m(c)" << "Idx_m_c";
    QTest::newRow("UNICO") << 1 << QStringList{"c"} << "CREATE  UNIQUE  INDEX Idx_m_c ON m(c)" << "Idx_m_c";
    QTest::newRow("several columns") << 0 << QStringList{"c", "e"} << "CREATE  INDEX Idx_m_varios_N ON m(c, e)"
                                     << "Idx_m_varios_N";
    // For a primary key, the statement is the window's lowercase ALTER and the index is named
    // PRIMARY.
    QTest::newRow("LLAVE PRIMARIA") << 2 << QStringList{"c"} << "alter table m add primary key(c)" << "PRIMARY";
}

// "Crear indice" with the rows chosen: the type asked, the statement confirmed as it is
// sent, the index on the server.
void TstTabla::indices()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, elegidas);
    QFETCH(QString, sentencia);
    QFETCH(QString, indice);
    DB_CHECK(crearTablaM());
    // m is created with PRIMARY KEY (a), so it is dropped first; otherwise the new primary key on
    // c would be refused.
    if (tipo == 2)
        DB_CHECK(m_esquema.exec(QStringLiteral("ALTER TABLE m DROP PRIMARY KEY")));
    auto w = ventana(QStringLiteral("m"));
    // The current row first, then the selection: moving the current row selects it alone.
    QVERIFY(w->pIrACampo(elegidas.constFirst()));
    // With one column the selection is left empty and only the current row marks it. With several,
    // each row is selected at its position in the list, found by name.
    hijo<grid::tDBGrid7>(*w, "g11")->clearSelection();
    if (elegidas.size() > 1) {
        const QStringList nombres = valoresDe(w->qestruc, QStringLiteral("COLUMN_NAME"));
        for (const QString &c : elegidas)
            hijo<grid::tDBGrid7>(*w, "g11")->selectionModel()->select(hijo<grid::tDBGrid7>(*w, "g11")->model()->index(int(nombres.indexOf(c)), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Two dialogs: the index type list, then the confirmation showing the statement. The
    // confirmation's text becomes vistos[1].
    responder(vistos, {elegir(tipo), aceptar()});
    hijo<QAction>(*w, "accrearindice")->trigger();
    QCOMPARE(vistos->size(), 2);
    QCOMPARE(vistos->at(0), QStringLiteral("Tipo de indice"));
    QString enviada = vistos->at(1);
    // Trace for "CREATE  INDEX Idx_m_varios_4321 ON m(c, e)": the part after "_varios_" is "4321
    // ON m(c, e)", and its first word gives n = 4321. The sent text then gets N in place of 4321,
    // and the expected index name gets 4321 in place of N, so both comparisons hold.
    if (enviada.contains(QLatin1String("_varios_"))) {
        // N is drawn from 1000 to 9998.
        const int n = enviada.section(QLatin1String("_varios_"), 1).section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(n >= 1000 && n <= 9998, qPrintable(enviada));
        enviada.replace(QString::number(n), QStringLiteral("N"));
        indice.replace(QStringLiteral("N"), QString::number(n));
    }
    QCOMPARE(enviada, sentencia);
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    // Checked on the server, and in the window's index list, which must have been reloaded.
    QVERIFY(indicesDe(QStringLiteral("m")).contains(indice));
    // The lists show the new index.
    QVERIFY(valoresDe(w->qindex, QStringLiteral("Key_name")).contains(indice));
}

// A second index of the same column takes the next free name.
void TstTabla::nombreDeIndiceOcupado()
{
    // Idx_m_c and idx_m_c_1 are both taken, the second differing only in case, and the expected
    // name is Idx_m_c_2. So a taken name counts whatever its case.
    DB_CHECK(crearTablaM());
    DB_CHECK(m_esquema.exec(QStringLiteral("CREATE INDEX Idx_m_c ON m(c)")));
    DB_CHECK(m_esquema.exec(QStringLiteral("CREATE INDEX idx_m_c_1 ON m(c)")));
    auto w = ventana(QStringLiteral("m"));
    QVERIFY(w->pIrACampo(QStringLiteral("c")));
    responder(vistos, {elegir(0), aceptar()});
    hijo<QAction>(*w, "accrearindice")->trigger();
    QCOMPARE(vistos->value(1), QStringLiteral("CREATE  INDEX Idx_m_c_2 ON m(c)"));
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    QVERIFY(indicesDe(QStringLiteral("m")).contains(QStringLiteral("Idx_m_c_2")));
}

void TstTabla::eliminar_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<int>("confirmaciones");
    QTest::addColumn<QString>("quitado");
    QTest::addColumn<bool>("esIndice");
    // The number of confirmations each action asks for: none for an index, one for the primary
    // key, two for a constraint. The last dialog must show the DROP statement.
    QTest::newRow("index") << "aceliminarindice" << 0 << "k_b" << true;
    QTest::newRow("primary key") << "aceliminarllaveprimaria" << 1 << "PRIMARY" << true;
    QTest::newRow("constraint") << "aceliminarconstraint" << 2 << "fk_m_p" << false;
}

void TstTabla::eliminar()
{
    QFETCH(QString, accion);
    QFETCH(int, confirmaciones);
    QFETCH(QString, quitado);
    QFETCH(bool, esIndice);
    DB_CHECK(crearTablasConLlave());
    auto w = ventana(QStringLiteral("m"));
    // The current rows: the index k_b, the foreign key.
    QVERIFY(w->qindex.locate([](const db::Query &q) { return q.fieldByName(QStringLiteral("Key_name")).asString() == "k_b"; }));
    QVERIFY(w->qfk.locate(
        [](const db::Query &q) { return q.fieldByName(QStringLiteral("CONSTRAINT_NAME")).asString() == "fk_m_p"; }));
    QList<Paso> pasos;
    for (int i = 0; i < confirmaciones; ++i)
        pasos << aceptar();
    responder(vistos, pasos);
    w->findChild<QAction *>(accion)->trigger();
    QCOMPARE(vistos->size(), confirmaciones);
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    if (esIndice) {
        QVERIFY(!indicesDe(QStringLiteral("m")).contains(quitado));
        QVERIFY(!valoresDe(w->qindex, QStringLiteral("Key_name")).contains(quitado));
    } else {
        // The constraint is gone when m has no row left in REFERENTIAL_CONSTRAINTS.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS "
                                      "WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = 'm'")),
                 QStringLiteral("0"));
        QVERIFY(!valoresDe(w->qfk, QStringLiteral("CONSTRAINT_NAME")).contains(quitado));
    }
    if (confirmaciones)
        QVERIFY2(vistos->constLast().contains(QStringLiteral(" DROP ")) || vistos->constLast().contains(QStringLiteral(" drop ")),
                 qPrintable(vistos->constLast()));
}

void TstTabla::eliminarRechazado_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("accion");
    QTest::addColumn<int>("confirmaciones");
    QTest::addColumn<QString>("indice");
    // fk_m_p is the index the server keeps on m.e for the foreign key, so dropping it is refused.
    // p's PRIMARY is refused because m's key refers to it.
    QTest::newRow("index a foreign key needs") << "m" << "aceliminarindice" << 0 << "fk_m_p";
    QTest::newRow("primary key another table points at") << "p" << "aceliminarllaveprimaria" << 1 << "PRIMARY";
}

// A DROP the server refuses: its error once, whole and with what the window was doing;
// the index stays in the list, and no other window hears of a change.
void TstTabla::eliminarRechazado()
{
    QFETCH(QString, tabla);
    QFETCH(QString, accion);
    QFETCH(int, confirmaciones);
    QFETCH(QString, indice);
    DB_CHECK(crearTablasConLlave());
    auto w = ventana(tabla);
    QVERIFY(w->qindex.locate(
        [&indice](const db::Query &q) { return q.fieldByName(QStringLiteral("Key_name")).asString() == indice; }));
    QList<CambioObjeto> oidos;
    // Every change signal from the catalog during the action is collected. The connection is cut
    // right after the action, so no later signal reaches the local list.
    const QMetaObject::Connection escucha = QObject::connect(
        &m_td.catalogo, &CatalogoObjetos::cambiado, [&oidos](const CambioObjeto &c) { oidos << c; });
    m_erroresMostrados.clear();
    QList<Paso> pasos;
    for (int i = 0; i < confirmaciones; ++i)
        pasos << aceptar();
    responder(vistos, pasos);
    w->findChild<QAction *>(accion)->trigger();
    QObject::disconnect(escucha);
    // The refused DROP must be shown exactly once, with a server error number, an SQL state, and a
    // single context naming the table.
    QCOMPARE(int(m_erroresMostrados.size()), 1);
    const db::DbError &e = m_erroresMostrados.front();
    QVERIFY2(e.errorNumber() != 0 && !e.sqlState().isEmpty(), qPrintable(e.texto()));
    QCOMPARE(e.contexts(), QStringList{QStringLiteral("al modificar la tabla ") + tabla});
    QVERIFY(oidos.isEmpty());
    QVERIFY(indicesDe(tabla).contains(indice));
    QVERIFY(valoresDe(w->qindex, QStringLiteral("Key_name")).contains(indice));
}

void TstTabla::mover_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<bool>("subir");
    QTest::addColumn<QString>("orden");
    QTest::addColumn<int>("enviadas");
    // fila is the 0-based row of the column moved, orden is the column order expected afterwards,
    // and enviadas the number of ALTER TABLE statements sent. Moving the first row up or the last
    // row down sends nothing.
    QTest::newRow("third up: after the first") << 2 << true << "a,c,b,d,e" << 1;
    QTest::newRow("second up: first") << 1 << true << "b,a,c,d,e" << 1;
    QTest::newRow("varchar down") << 3 << false << "a,b,c,e,d" << 1;
    QTest::newRow("first up: nothing") << 0 << true << "a,b,c,d,e" << 0;
    QTest::newRow("last down: nothing") << 4 << false << "a,b,c,d,e" << 0;
}

void TstTabla::mover()
{
    QFETCH(int, fila);
    QFETCH(bool, subir);
    QFETCH(QString, orden);
    QFETCH(int, enviadas);
    DB_CHECK(crearTablaM());
    auto w = ventana(QStringLiteral("m"));
    // setRecNo counts records from 1, hence fila + 1.
    w->qestruc.setRecNo(fila + 1);
    const QString movida = w->qestruc.fieldByName(QStringLiteral("COLUMN_NAME")).asString();
    // The ALTER counter is read on the window's session before and after, so only statements from
    // this action count.
    const int antes = alteraciones();
    (subir ? hijo<QAction>(*w, "acsubir") : hijo<QAction>(*w, "acbajar"))->trigger();
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    QCOMPARE(alteraciones() - antes, enviadas);
    QCOMPARE(columnas(QStringLiteral("m")).join(QLatin1Char(',')), orden);
    // The list shows the new order, the moved column current.
    QCOMPARE(valoresDe(w->qestruc, QStringLiteral("COLUMN_NAME")).join(QLatin1Char(',')), orden);
    QCOMPARE(w->qestruc.fieldByName(QStringLiteral("COLUMN_NAME")).asString(), movida);
}

// "Cancelar" on the wait form stops an ALTER that waits for another session; the error is
// shown once and the lists show the table as it still is.
void TstTabla::cancelarAlter()
{
    DB_CHECK(crearTablaM());
    auto w = ventana(QStringLiteral("m"));
    // A second session opens a transaction and reads m. While that transaction is open, the
    // window's ALTER on m has to wait for it; the COMMIT comes only after the action has returned.
    db::Connection otra;
    DB_CHECK({
        testsupport::connectTo(otra, m_esquema.name());
        otra.execute(QStringLiteral("START TRANSACTION"));
        otra.execute(QStringLiteral("SELECT * FROM m"));
    });
    QVERIFY(w->pIrACampo(QStringLiteral("c")));
    QTimer vigia;
    // vigia is handed to the fixture to press Cancelar while the ALTER waits; it must have stopped
    // by the time the action returns.
    cancelarAlEsperar(vigia);
    hijo<QAction>(*w, "acsubir")->trigger();
    QVERIFY(!vigia.isActive());
    DB_CHECK(otra.execute(QStringLiteral("COMMIT")));
    QCOMPARE(m_errores.size(), 1);
    QCOMPARE(columnas(QStringLiteral("m")).join(QLatin1Char(',')), QStringLiteral("a,b,c,d,e"));
    QCOMPARE(valoresDe(w->qestruc, QStringLiteral("COLUMN_NAME")).join(QLatin1Char(',')), QStringLiteral("a,b,c,d,e"));
    QCOMPARE(w->qestruc.fieldByName(QStringLiteral("COLUMN_NAME")).asString(), QStringLiteral("c"));
}

void TstTabla::autoIncremento_data()
{
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<int>("enviadas");
    QTest::addColumn<bool>("aviso");
    // "0" sends nothing and shows no warning. A non-number or a negative brings a warning about a
    // whole number and sends nothing. " 250 " is taken as 250 despite its blanks.
    QTest::newRow("0 sends nothing") << "0" << 0 << false;
    QTest::newRow("not a number") << "12; DROP TABLE t" << 0 << true;
    QTest::newRow("negative") << "-5" << 0 << true;
    QTest::newRow("a whole number") << " 250 " << 1 << false;
}

void TstTabla::autoIncremento()
{
    QFETCH(QString, escrito);
    QFETCH(int, enviadas);
    QFETCH(bool, aviso);
    auto w = ventana(QStringLiteral("tai"));
    const int antes = alteraciones();
    QList<Paso> pasos{escribir(escrito)};
    if (aviso)
        pasos << aceptar();
    responder(vistos, pasos);
    hijo<QAction>(*w, "acresetautoincremento")->trigger();
    QCOMPARE(vistos->value(0), QStringLiteral("Reiniciar Autonumérico|Ingrese el nuevo valor para el AUTONUMERICO"));
    // One dialog for the prompt, plus one for the warning when aviso is set.
    QCOMPARE(vistos->size(), aviso ? 2 : 1);
    if (aviso)
        QVERIFY2(vistos->at(1).contains(QStringLiteral("número entero")), qPrintable(vistos->at(1)));
    QCOMPARE(alteraciones() - antes, enviadas);
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    if (enviadas)
        QVERIFY(hijo<editor::SqlEditor>(*w, "mddl")->text().contains(QStringLiteral("AUTO_INCREMENT=250")));
    // t still has its five columns: the text holding "DROP TABLE t" was not run.
    QCOMPARE(columnas(QStringLiteral("t")).size(), 5);
}

// A click on a title orders by it ascending, the next one descending.
void TstTabla::ordenarDosVeces()
{
    auto w = ventana(QStringLiteral("t"));
    QHeaderView *titulos = hijo<grid::tDBGrid7>(*w, "g11")->horizontalHeader();
    // The logical column of COLUMN_TYPE in the grid's model; emitting sectionClicked with it
    // stands for a click on that title.
    const int logica = int(hijo<grid::tDBGrid7>(*w, "g11")->dataSetModel()->columnNames().indexOf(QStringLiteral("COLUMN_TYPE")));
    QVERIFY(logica >= 0);
    emit titulos->sectionClicked(logica);
    QVERIFY(w->qestruc.sql().endsWith(QStringLiteral("\nORDER BY COLUMN_TYPE ASC")));
    // Ascending, int(11) comes before varchar(50); descending reverses that, as checked two lines
    // further on.
    QCOMPARE(valoresDe(w->qestruc, QStringLiteral("COLUMN_TYPE")).constFirst(), QStringLiteral("int(11)"));
    emit titulos->sectionClicked(logica);
    QVERIFY(w->qestruc.sql().endsWith(QStringLiteral("\nORDER BY COLUMN_TYPE DESC")));
    QCOMPARE(valoresDe(w->qestruc, QStringLiteral("COLUMN_TYPE")).constFirst(), QStringLiteral("varchar(50)"));
    QVERIFY(m_errores.isEmpty());
}

// A table named with a reserved word and a column with a blank and an accent.
void TstTabla::nombresConComillas()
{
    // `order` has the columns id, "año fiscal" and nota, in that order.
    auto w = ventana(QStringLiteral("order"));
    QCOMPARE(valoresDe(w->qestruc, QStringLiteral("COLUMN_NAME")),
             QStringList({"id", QStringLiteral("año fiscal"), "nota"}));
    QVERIFY(hijo<editor::SqlEditor>(*w, "mddl")->text().startsWith(QStringLiteral("CREATE TABLE `order`")));
    QVERIFY(w->pIrACampo(QStringLiteral("año fiscal")));
    // Moving "año fiscal" down leaves it last, after nota.
    hijo<QAction>(*w, "acbajar")->trigger();
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    QCOMPARE(columnas(QStringLiteral("order")), QStringList({"id", "nota", QStringLiteral("año fiscal")}));
    // Each identifier is quoted only when it needs to be: the index name with its blank, the
    // reserved table name, and the column.
    QCOMPARE(w->fSentenciaIndice(0, {QStringLiteral("año fiscal")}, 0),
             QStringLiteral("CREATE  INDEX `Idx_order_año fiscal` ON `order`(`año fiscal`)"));
    QVERIFY(w->pIrACampo(QStringLiteral("año fiscal")));
    // Row 1 of the type list is UNICO; the index must be created on the server under the quoted
    // name.
    responder(vistos, {elegir(1), aceptar()});
    hijo<QAction>(*w, "accrearindice")->trigger();
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join('\n')));
    QVERIFY(indicesDe(QStringLiteral("order")).contains(QStringLiteral("Idx_order_año fiscal")));

    w->pCopiarCampos();
    // Columns in their new order, each followed by ", ", the last one too, with only the name that
    // needs it quoted.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("id, nota, `año fiscal`, "));
}

// Two tables' windows side by side, each with its own lists; asking for an open one brings
// it back instead of making a second.
void TstTabla::variasVentanas()
{
    // pAbrirTabla returns the window of that table. Asking again for an open table returns the
    // same window instead of a new one, as checked below.
    Tftabla *t = pAbrirTabla(m_td, QStringLiteral("t"));
    Tftabla *o = pAbrirTabla(m_td, QStringLiteral("tai"));
    QVERIFY(t && o && t != o);
    // Both windows load their lists independently, so the test waits up to 5000 ms for both.
    QTRY_VERIFY_WITH_TIMEOUT(t->qddl.isActive() && o->qddl.isActive(), 5000);
    QCOMPARE(t->qestruc.recordCount(), 5);
    QCOMPARE(o->qestruc.recordCount(), 2);
    QCOMPARE(t->windowTitle(), QStringLiteral("Tabla: t"));
    QCOMPARE(fVentanaDeTabla(m_td, QStringLiteral("tai")), o);
    QCOMPARE(pAbrirTabla(m_td, QStringLiteral("t")), t);
    // fVentanaDeTabla gives null for a table with no window open.
    QVERIFY(!fVentanaDeTabla(m_td, QStringLiteral("tx")));
    // A change in one leaves the other as it was.
    t->pIrACampo(QStringLiteral("e"));
    // e moves up one place, after c, so t becomes a,b,c,e,d while tai's window keeps its two rows.
    hijo<QAction>(*t, "acsubir")->trigger();
    QCOMPARE(o->qestruc.recordCount(), 2);
    QCOMPARE(columnas(QStringLiteral("t")), QStringList({"a", "b", "c", "e", "d"}));
    t->close();
    // After close the table no longer has a window, while the other window is still found.
    QVERIFY(!fVentanaDeTabla(m_td, QStringLiteral("t")));
    QCOMPARE(fVentanaDeTabla(m_td, QStringLiteral("tai")), o);
    o->close();
    QVERIFY(m_errores.isEmpty());
}

QTEST_MAIN(TstTabla)
#include "tst_tabla.moc"
