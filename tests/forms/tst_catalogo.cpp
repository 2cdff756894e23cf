// The live object catalogue: a change anywhere in the program reloads the list that shows
// the object and reaches every listener; the lists' orders are kept as data.
#include "forms/CatalogoObjetos.h"
#include "forms/Td.h"

#include "TestServer.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Lists the values of column campo over all rows of q; empty when the query is not open or has no
// such column, since a null field ends the loop at once.
QStringList nombres(db::Query &q, const QString &campo)
{
    QStringList l;
    if (!q.isActive())
        return l;
    const db::Field *f = q.findField(campo);
    for (int fila = 0; f && fila < q.rowCount(); ++fila)
        l << f->textOf(q.cellAt(fila, f->index()));
    return l;
}

} // namespace

class TstCatalogo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cambioRecargaSuLista_data();
    void cambioRecargaSuLista();
    void ordenComoDato();
    void filaQueda_data();
    void filaQueda();
    void sentenciasDelUsuario_data();
    void sentenciasDelUsuario();

private:
    testsupport::ScratchSchema m_schema{QStringLiteral("brenlo_tst_catalogo")};
    // Made in initTestCase() only after the schema's tables and function exist.
    std::unique_ptr<Td> m_td;
};

void TstCatalogo::initTestCase()
{
    // Registered so QSignalSpy can store the signal's CambioObjeto argument.
    qRegisterMetaType<CambioObjeto>();
    // DESCUENTOS is for ordenComoDato(); alfa is the table the trigger row attaches to.
    DB_CHECK({
        m_schema.exec("CREATE TABLE `DESCUENTOS` (id INT)");
        m_schema.exec("CREATE TABLE alfa (id INT)");
        m_schema.exec("CREATE FUNCTION f_vieja() RETURNS INT RETURN 1");
    });
    m_td = std::make_unique<Td>();
    // The Td is connected to the scratch schema, its session opened and its catalogue loaded in
    // that order.
    testsupport::connectTo(m_td->cx, m_schema.name());
    DB_CHECK(m_td->sesion.open());
    DB_CHECK(m_td->catalogo.pCargarBase(m_schema.name()));
}

// The names hold blanks, a semicolon and ñ, so they must be quoted; the objects stay in the schema
// and later tests rely on them.
void TstCatalogo::cambioRecargaSuLista_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("crear");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("lista");
    QTest::addColumn<QString>("campo");
    QTest::newRow("procedimiento") << int(TipoObjeto::Procedimiento) << "CREATE PROCEDURE `p nuevo`() SELECT 1"
                                   << "p nuevo" << int(TipoObjeto::Procedimiento) << "ROUTINE_NAME";
    QTest::newRow("función") << int(TipoObjeto::Funcion) << "CREATE FUNCTION `f;nueva`() RETURNS INT RETURN 2"
                             << "f;nueva" << int(TipoObjeto::Funcion) << "ROUTINE_NAME";
    QTest::newRow("tabla") << int(TipoObjeto::Tabla) << "CREATE TABLE `tabla ñ` (id INT)" << "tabla ñ"
                           << int(TipoObjeto::Tabla) << "TABLE_NAME";
    QTest::newRow("trigger") << int(TipoObjeto::Trigger)
                             << "CREATE TRIGGER `tg x` BEFORE INSERT ON alfa FOR EACH ROW SET NEW.id = 1" << "tg x"
                             << int(TipoObjeto::Trigger) << "Trigger";
    QTest::newRow("evento") << int(TipoObjeto::Evento)
                            << "CREATE EVENT `ev 1` ON SCHEDULE EVERY 1 DAY DISABLE DO SELECT 1" << "ev 1"
                            << int(TipoObjeto::Evento) << "EVENT_NAME";
}

void TstCatalogo::cambioRecargaSuLista()
{
    QFETCH(int, tipo);
    QFETCH(QString, crear);
    QFETCH(QString, nombre);
    QFETCH(int, lista);
    QFETCH(QString, campo);
    // A reference to the catalogue's own query for that list, so after the notification it reads
    // the reloaded contents.
    db::Query &q = m_td->catalogo.consulta(TipoObjeto(lista));
    QVERIFY(!nombres(q, campo).contains(nombre));
    // The object is created directly on the connection, so the catalogue learns of it only through
    // pNotificar().
    DB_CHECK(m_td->cx.execute(crear));
    // The spy starts after the create and before the notification, so it counts only what
    // pNotificar() emits.
    QSignalSpy cambios(&m_td->catalogo, &CatalogoObjetos::cambiado);
    DB_CHECK(m_td->catalogo.pNotificar({TipoObjeto(tipo), TipoCambio::Creado, nombre, {}}));
    QCOMPARE(cambios.count(), 1);
    // First argument of the first emission.
    const auto cambio = cambios.at(0).at(0).value<CambioObjeto>();
    QCOMPARE(int(cambio.tipo), tipo);
    QCOMPARE(cambio.nombre, nombre);
    QVERIFY2(nombres(q, campo).contains(nombre), qPrintable(nombres(q, campo).join(", ")));
}

void TstCatalogo::filaQueda_data()
{
    QTest::addColumn<int>("cambio");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("queda");
    QTest::newRow("modificada") << int(TipoCambio::Modificado) << "ALTER TABLE `zz elegida` ADD COLUMN c INT"
                                << "zz elegida" << "" << "zz elegida";
    QTest::newRow("otra creada") << int(TipoCambio::Creado) << "CREATE TABLE `aa nueva` (id INT)" << "aa nueva" << ""
                                 << "zz elegida";
    QTest::newRow("ella renombrada") << int(TipoCambio::Renombrado) << "RENAME TABLE `zz elegida` TO `zz 2`"
                                     << "zz 2" << "zz elegida" << "zz 2";
}

// A change made in another window reloads the tables list on the table the user had picked,
// not on its first row.
void TstCatalogo::filaQueda()
{
    QFETCH(int, cambio);
    QFETCH(QString, sql);
    QFETCH(QString, nombre);
    QFETCH(QString, anterior);
    QFETCH(QString, queda);
    // IF NOT EXISTS because each of the three rows runs this.
    DB_CHECK(m_schema.exec("CREATE TABLE IF NOT EXISTS `zz elegida` (id INT)"));
    // Ascending by name, so zz elegida is not the first row, which the check below confirms.
    DB_CHECK(m_td->catalogo.pOrdenar(TipoObjeto::Tabla, QStringLiteral("TABLE_NAME"), false));
    db::Query &q = m_td->catalogo.consulta(TipoObjeto::Tabla);
    const int i = q.findField(QStringLiteral("TABLE_NAME"))->index();
    // locate() moves the current row to the picked table.
    QVERIFY(q.locate([i](const db::Query &f) { return f.field(i).asString() == QStringLiteral("zz elegida"); }));
    QVERIFY(q.currentRow() > 0);
    DB_CHECK(m_td->cx.execute(sql));
    DB_CHECK(m_td->catalogo.pNotificar({TipoObjeto::Tabla, TipoCambio(cambio), nombre, anterior}));
    // The current row after the reload must be the picked table, or its new name when it was
    // renamed.
    QCOMPARE(q.field(i).asString(), queda);
}

// A title click turns the list's direction as the catalogue holds it, not as the statement's
// text happens to read: a table named DESCUENTOS no longer counts as a descending order.
void TstCatalogo::ordenComoDato()
{
    CatalogoObjetos &c = m_td->catalogo;
    QCOMPARE(c.orden(TipoObjeto::Tabla).descendente, false);
    DB_CHECK(c.pInvertirOrden(TipoObjeto::Tabla, QStringLiteral("ENGINE")));
    QCOMPARE(c.orden(TipoObjeto::Tabla).descendente, true);
    // This relies on tabla ñ, created by cambioRecargaSuLista(), which runs earlier in declaration
    // order.
    QStringList tablas = nombres(m_td->tablas, QStringLiteral("TABLE_NAME"));
    QCOMPARE(tablas.first(), QStringLiteral("tabla ñ"));
    DB_CHECK(c.pInvertirOrden(TipoObjeto::Tabla, QStringLiteral("TABLE_NAME")));
    tablas = nombres(m_td->tablas, QStringLiteral("TABLE_NAME"));
    QCOMPARE(tablas.first(), QStringLiteral("alfa"));
    QCOMPARE(c.orden(TipoObjeto::Tabla).descendente, false);

    // Functions start newest first: the first click orders them oldest first.
    QCOMPARE(c.orden(TipoObjeto::Funcion).descendente, true);
    DB_CHECK(c.pInvertirOrden(TipoObjeto::Funcion, QStringLiteral("ROUTINE_NAME")));
    QCOMPARE(c.orden(TipoObjeto::Funcion).columna, QStringLiteral("ROUTINE_NAME"));
    // Ascending by name f;nueva precedes f_vieja, because ';' sorts before '_'.
    QCOMPARE(nombres(m_td->func, QStringLiteral("ROUTINE_NAME")).first(), QStringLiteral("f;nueva"));
    // A new database brings the tables and events back to their first order.
    DB_CHECK(c.pOrdenar(TipoObjeto::Evento, QStringLiteral("LAST_ALTERED"), true));
    DB_CHECK(c.pCargarBase(m_schema.name()));
    QCOMPARE(c.orden(TipoObjeto::Evento).columna, QStringLiteral("EVENT_NAME"));
    QCOMPARE(c.orden(TipoObjeto::Evento).descendente, false);
}

// Statements the user ran: what each notifies, by kind, change and name. Objects of
// another database are not the lists' business, and a table moved to or from the open
// database leaves or joins its list.
void TstCatalogo::sentenciasDelUsuario_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("avisos");
    // Each expected line is the change's kind number, change number and name, with "<" and the old
    // name when there is one.
    QTest::newRow("own database") << "CREATE TABLE brenlo_tst_catalogo.t1 (a INT); DROP VIEW IF EXISTS v"
                                  << QStringList{"1 0 t1", "2 2 v"};
    QTest::newRow("another database") << "CREATE TABLE otra.t1 (a INT); DROP PROCEDURE otra.p" << QStringList{};
    QTest::newRow("databases") << "CREATE DATABASE IF NOT EXISTS `otra base`" << QStringList{"0 0 otra base"};
    QTest::newRow("renamed inside") << "RENAME TABLE a TO b" << QStringList{"1 3 b<a"};
    QTest::newRow("moved out") << "RENAME TABLE a TO otra.a" << QStringList{"1 2 a"};
    QTest::newRow("moved in") << "ALTER TABLE otra.a RENAME brenlo_tst_catalogo.a" << QStringList{"1 0 a"};
    // A keyword inside a string literal is not a statement and notifies nothing.
    QTest::newRow("select") << "SELECT 'DROP TABLE alfa'" << QStringList{};
}

void TstCatalogo::sentenciasDelUsuario()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, avisos);
    QStringList oidos;
    const QMetaObject::Connection escucha =
        connect(&m_td->catalogo, &CatalogoObjetos::cambiado, this, [&oidos](const CambioObjeto &c) {
            oidos << QStringLiteral("%1 %2 %3%4")
                         .arg(int(c.tipo))
                         .arg(int(c.cambio))
                         .arg(c.nombre, c.anterior.isEmpty() ? QString() : QLatin1Char('<') + c.anterior);
        });
    // The statements are only read here: nothing of them runs.
    DB_CHECK(m_td->catalogo.pNotificarSentencias(sql));
    // Disconnected before returning, because the lambda captures the local list oidos.
    disconnect(escucha);
    QCOMPARE(oidos, avisos);
}

QTEST_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
