// The structure tools against the test server: emptying a database (with foreign keys, and
// with a trigger that writes into an emptied table), the "Query de Tablas" text, the
// structure browser's triggers and the relations diagram.
#include "schema/DiagramaRelaciones.h"
#include "schema/TfSelTablas.h"
#include "schema/Tfestruc.h"
#include "schema/Tfrelations1.h"
#include "schema/VaciadoBase.h"

#include "../editor/EditorWindowFixture.h"

#include "db/SharedOperations.h"
#include "dialogs/RunWithWait.h"

#include <QTemporaryDir>

using namespace schema;

// Runs against a scratch database set up by the fixture; later slots rely on the rows and tables
// left behind by earlier ones.
class TstHerramientas : public QObject, private EditorWindowFixture<Tfestruc> {
    Q_OBJECT
public:
    TstHerramientas() : EditorWindowFixture(QStringLiteral("brenlo_tst_herramientas")) {}

private slots:
    void initTestCase();
    void vaciarConLlaves();
    void vaciarConTrigger();
    void queryDeTablas_data();
    void queryDeTablas();
    void lineaColumna();
    void navegadorDeEstructura();
    void diagrama();
};

void TstHerramientas::initTestCase()
{
    abrirSesion();
    if (QTest::currentTestFailed())
        return;
    // a is the parent of b through a foreign key, c has no keys, v is a view on a, and both a and
    // b carry a trigger.
    DB_CHECK({
        m_esquema.exec("CREATE TABLE a (id INT PRIMARY KEY, x INT DEFAULT 3)");
        m_esquema.exec("CREATE TABLE b (id INT PRIMARY KEY AUTO_INCREMENT, a_id INT, FOREIGN KEY (a_id) REFERENCES a(id))");
        m_esquema.exec("CREATE TABLE c (id INT, b1 INT, b2 INT)");
        m_esquema.exec("CREATE VIEW v AS SELECT id FROM a");
        m_esquema.exec("CREATE TRIGGER tg_b BEFORE INSERT ON b FOR EACH ROW SET NEW.a_id = NEW.a_id");
        m_esquema.exec("CREATE TRIGGER tg_a BEFORE INSERT ON a FOR EACH ROW SET NEW.x = NEW.x");
    });
}

// With a child table listed after its parent, the DELETEs succeed only with the key checks
// off; views stay, and the session's checks come back on.
void TstHerramientas::vaciarConLlaves()
{
    DB_CHECK({
        m_esquema.exec("INSERT INTO a VALUES (1, 1), (2, 2)");
        m_esquema.exec("INSERT INTO b (a_id) VALUES (1), (2)");
        m_esquema.exec("INSERT INTO c VALUES (1, 1, 1)");
    });
    ResultadoVaciado r;
    int avisos = 0;
    DB_CHECK(r = dialogs::fEjecutarConEspera(m_td.cx, QStringLiteral("Espere"), [&](db::Connection &c) {
        // The progress callback ignores its arguments and only counts how many times it is called.
        return fVaciarBase(c, [&](int, int) { ++avisos; });
    }));
    // a, b and c are emptied; the view v is not counted as a table.
    QCOMPARE(r.vaciadas, 3);
    QVERIFY(r.fallidas.isEmpty());
    // One progress notice for each emptied table.
    QCOMPARE(avisos, 3);
    QCOMPARE(valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM a) + (SELECT COUNT(*) FROM b) + (SELECT COUNT(*) FROM c)")),
             QStringLiteral("0"));
    // Emptying must not drop the view: it is still listed afterwards.
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE()")),
             QStringLiteral("1"));
    // Queries the same connection the emptying used, since the key checks being restored is a
    // per-session setting.
    db::Query q(&m_td.cx);
    q.setSql(QStringLiteral("SELECT @@FOREIGN_KEY_CHECKS"));
    DB_CHECK(q.open());
    QCOMPARE(q.field(0).asString(), QStringLiteral("1"));
}

// A trigger of a table emptied later writes into one emptied before: "Hecho..." says that
// table still holds rows, and which trigger wrote them.
void TstHerramientas::vaciarConTrigger()
{
    DB_CHECK({
        m_esquema.exec("CREATE TABLE d_registro (n INT)");
        m_esquema.exec("CREATE TABLE e_origen (id INT)");
        m_esquema.exec("CREATE TRIGGER tg_e AFTER DELETE ON e_origen FOR EACH ROW INSERT INTO d_registro VALUES (OLD.id)");
        m_esquema.exec("INSERT INTO a VALUES (1, 1)");
        m_esquema.exec("INSERT INTO e_origen VALUES (1), (2)");
    });
    ResultadoVaciado r;
    DB_CHECK(r = dialogs::fEjecutarConEspera(m_td.cx, QStringLiteral("Espere"), [&](db::Connection &c) {
        return fVaciarBase(c, {});
    }));
    QCOMPARE(r.conFilas, QStringList{QStringLiteral("d_registro: 2 filas, escritas por el trigger tg_e (AFTER DELETE de e_origen)")});
    // Five tables now exist (a, b, c, d_registro, e_origen); d_registro still has rows, so only
    // four count as emptied.
    QCOMPARE(r.vaciadas, 4);
    QCOMPARE(fTextoVaciado(r), QStringLiteral("Hecho...\n\nTablas vaciadas: 4\nTablas que aún tienen filas:\n")
                                   + r.conFilas.constFirst());
    // Dropped so that later slots see only the original schema.
    DB_CHECK({
        m_esquema.exec("DROP TABLE d_registro");
        m_esquema.exec("DROP TABLE e_origen");
    });
}

void TstHerramientas::queryDeTablas_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QList<bool>>("marcadas");
    QTest::addColumn<int>("limite");
    QTest::addColumn<QString>("texto");
    // The limit is an index: 1 gives "limit 100", 2 gives 500, 4 gives 10000, and 0 leaves an
    // empty line; lines end in CRLF.
    QTest::newRow("alias, all, limit 100") << "p" << QList<bool>{true, true, true} << 1
                                           << "SELECT\r\np.id,\r\np.nombre,\r\np.total\r\nFROM pedidos p\r\n limit 100\r\n";
    // When the alias equals the table name, FROM does not repeat it, and columns are qualified
    // with the table name.
    QTest::newRow("alias equal to the table") << "pedidos" << QList<bool>{true, false, false} << 0
                                              << "SELECT\r\npedidos.id\r\nFROM pedidos\r\n\r\n";
    // The comma goes after every ticked column except the last one, so an unticked last column
    // leaves no trailing comma.
    QTest::newRow("last not ticked: no comma") << "p" << QList<bool>{true, true, false} << 4
                                               << "SELECT\r\np.id,\r\np.nombre\r\nFROM pedidos p\r\n limit 10000\r\n";
    // With no alias, columns take the table name, and FROM keeps a trailing blank where the alias
    // would have gone.
    QTest::newRow("empty alias") << "" << QList<bool>{false, false, true} << 2
                                 << "SELECT\r\npedidos.total\r\nFROM pedidos \r\n limit 500\r\n";
}

void TstHerramientas::queryDeTablas()
{
    QFETCH(QString, alias);
    QFETCH(QList<bool>, marcadas);
    QFETCH(int, limite);
    QFETCH(QString, texto);
    const QStringList nombres = {QStringLiteral("id"), QStringLiteral("nombre"), QStringLiteral("total")};
    QList<std::pair<QString, bool>> columnas;
    for (qsizetype i = 0; i < nombres.size(); ++i)
        columnas << std::pair{nombres.at(i), marcadas.at(i)};
    QCOMPARE(fTextoQueryDeTablas(QStringLiteral("pedidos"), alias, columnas, limite), texto);
}

void TstHerramientas::lineaColumna()
{
    const QString vacio;
    const QString tres = QStringLiteral("3");
    // A null third argument leaves out the "|D" part entirely; with "3" it adds "|D 3".
    QCOMPARE(fLineaColumna(QStringLiteral("id"), QStringLiteral("int(11)"), nullptr, &vacio),
             QStringLiteral("id |T int(11) - "));
    QCOMPARE(fLineaColumna(QStringLiteral("x"), QStringLiteral("int(11)"), &tres, &vacio),
             QStringLiteral("x |T int(11) |D 3 - "));
}

// The browser lists the picked table's own triggers and leaves the main window's trigger
// list as it was.
void TstHerramientas::navegadorDeEstructura()
{
    DB_CHECK(m_td.catalogo.pCargarBase(m_esquema.name()));
    // Snapshot of the main window's trigger query, to show below that opening the browser leaves
    // it untouched.
    const QString triggersAntes = m_td.trig.sql();
    const int filasAntes = m_td.trig.recordCount();
    auto w = nuevaVentana();
    m_td.tablas.first();
    // Moves the table cursor onto b before the browser reads the current table.
    QVERIFY(m_td.tablas.locate([](const db::Query &q) {
        return q.fieldByName(QStringLiteral("TABLE_NAME")).asString() == QLatin1String("b");
    }));
    DB_CHECK(w->pMostrarTabla());
    // Only tg_b is listed; tg_a belongs to table a.
    QCOMPARE(w->qtrigs.recordCount(), 1);
    QCOMPARE(w->qtrigs.fieldByName(QStringLiteral("Trigger")).asString(), QStringLiteral("tg_b"));
    QVERIFY(m_td.indices.isActive());
    // The columns query is positioned on b's first column.
    QCOMPARE(m_td.campos.fieldByName(QStringLiteral("Field")).asString(), QStringLiteral("id"));
    QCOMPARE(m_td.trig.sql(), triggersAntes);
    QCOMPARE(m_td.trig.recordCount(), filasAntes);
    QVERIFY(m_errores.isEmpty());
}

void TstHerramientas::diagrama()
{
    Tfrelations1 w(m_td);
    w.resize(800, 600);
    w.show();
    // A drop that did not come from the table list makes no box.
    m_td.sobjeto = QStringLiteral("otra cosa");
    m_td.stablasel = QStringLiteral("a");
    // sobjeto is not the table-list marker, so the drop is ignored even though stablasel names a
    // real table.
    w.vista->alSoltarTabla(QPointF(10, 10));
    QCOMPARE(w.escena->cajas().size(), 0);

    CajaTabla *b = nullptr;
    DB_CHECK(b = w.fAgregarTabla(QStringLiteral("b"), QPointF(300, 0)));
    // b's key points to a, which has no box yet, so no line is drawn.
    QCOMPARE(w.escena->relaciones(), 0);
    QCOMPARE(w.escena->fTablasRelacionadas(b), QStringList{QStringLiteral("a")});
    // Adding the related tables brings in a, giving two boxes joined by one line.
    DB_CHECK(w.pAgregarRelacionadas());
    QCOMPARE(w.escena->cajas().size(), 2);
    QCOMPARE(w.escena->relaciones(), 1);
    QCOMPARE(b->relaciones.size(), size_t(1));
    // The line follows a moved box.
    const QPolygonF antes = b->relaciones.front()->ruta();
    b->moveBy(50, 80);
    QVERIFY(b->relaciones.front()->ruta() != antes);
    // The same table twice gives two boxes.
    DB_CHECK(w.fAgregarTabla(QStringLiteral("b"), QPointF(600, 0)));
    QCOMPARE(w.escena->cajas().size(), 3);
    w.escena->pOrdenar();
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("d.png"));
    DB_CHECK(w.pExportarImagen(archivo));
    QImage imagen(archivo);
    QVERIFY(!imagen.isNull() && imagen.width() > 100);
    // Removes the first b box only; a and the second b remain.
    w.escena->pQuitarCaja(b);
    QCOMPARE(w.escena->cajas().size(), 2);
}

QTEST_MAIN(TstHerramientas)
#include "tst_herramientas.moc"
