// The completion list against the test server: what it offers for the statement at the
// caret, what it inserts, and the catalogue of the database behind it.
#include "editor/CompletadoAutomatico.h"
#include "editor/ContextoCompletado.h"
#include "editor/ListaCompletado.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"
#include "editor/TfSC.h"

#include "forms/CatalogoEsquema.h"

#include "EditorWindowFixture.h"
#include "../dialogs/ModalDriver.h"

#include <QLabel>
#include <QListView>

using namespace editor;

// Each test opens TfSC windows through the fixture on the schema named in the constructor. m_otra
// holds tables that are reached only by a qualified name from another database.
class TstCompletar : public QObject, private EditorWindowFixture<TfSC> {
    Q_OBJECT
public:
    TstCompletar() : EditorWindowFixture(QStringLiteral("brenlo_tst_completar")) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void contexto_data();
    void contexto();
    void ofrece_data();
    void ofrece();
    void sigueCambios_data();
    void sigueCambios();
    void conexionPerdida();
    void puedeAbrirseSolo_data();
    void puedeAbrirseSolo();
    void abreSolo_data();
    void abreSolo();
    void alturaDeLaLista_data();
    void alturaDeLaLista();
    void cierraAlEjecutar_data();
    void cierraAlEjecutar();

private:
    // Opens the list in `w` at the "|" of `texto`; false when it did not open.
    bool abrir(TfSC &w, const QString &texto);

    // It is created in initTestCase once the session is open and released in cleanupTestCase.
    std::unique_ptr<testsupport::ScratchSchema> m_otra;
};

void TstCompletar::initTestCase()
{
    // QVERIFY inside the void helper only returns from the helper, so currentTestFailed is what
    // stops setup here.
    abrirSesion();
    if (QTest::currentTestFailed())
        return;
    m_otra = std::make_unique<testsupport::ScratchSchema>(QStringLiteral("brenlo_tst_completar_otra"));
    // The objects cover each kind of list. There are two related tables for aliases and joins, a
    // table whose name needs quoting, a view, a procedure with IN and OUT parameters, and a stored
    // function. There is also a procedure whose name holds "$$" and two tables in the other
    // schema.
    DB_CHECK({
        m_esquema.exec("CREATE TABLE pedidos (id INT PRIMARY KEY, cliente_id INT, total DECIMAL(10,2))");
        m_esquema.exec("CREATE TABLE clientes (id INT PRIMARY KEY, nombre VARCHAR(50))");
        m_esquema.exec("CREATE TABLE `linea pedido` (x INT)");
        m_esquema.exec("CREATE VIEW v_pedidos AS SELECT id FROM pedidos");
        m_esquema.exec("CREATE PROCEDURE p_alta(IN a INT, OUT b VARCHAR(10)) SET b = a");
        m_esquema.exec("CREATE FUNCTION f_doble(x INT) RETURNS INT RETURN x * 2");
        m_esquema.exec("CREATE PROCEDURE `q$$`() SELECT 1");
        m_otra->exec("CREATE TABLE o1 (a INT)");
        m_otra->exec("CREATE TABLE o2 (b INT)");
    });
}

void TstCompletar::cleanupTestCase()
{
    m_otra.reset();
}

bool TstCompletar::abrir(TfSC &w, const QString &texto)
{
    // The text must contain a "|"; with it removed, caret is the QChar index of the caret in what
    // the editor holds.
    const qsizetype caret = texto.indexOf(u'|');
    QString sin = texto;
    sin.remove(caret, 1);
    w.m1->setText(sin);
    // Scintilla positions count UTF-8 bytes, so the caret is the byte length of the text before
    // "|". For example, "SELECT 'ñ' |" puts it at 12, not 11.
    w.m1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(sin.left(caret).toUtf8().size()));
    w.m1->setFocus();
    QTest::keyClick(w.m1, Qt::Key_Space, Qt::ControlModifier);
    // The first list of a database waits for its catalogue to load.
    return QTest::qWaitFor([&w] { return w.listaCompletado()->isVisible(); }, 10000);
}

// What the statement at the caret asks for, read without a window or a server.
void TstCompletar::contexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("prefijo");
    QTest::addColumn<QString>("tablas");   // the tables named, "base.tabla alias" joined by ","

    using T = ContextoCompletado::Tipo;
    // Each row gives the kind of list expected, the partial word before the caret, and the tables
    // the statement names. A table written with no base or alias shows as ".t ".
    QTest::newRow("UPDATE") << "UPDATE |" << int(T::Tablas) << "" << "";
    QTest::newRow("INSERT, lista de columnas") << "INSERT INTO t (a, |" << int(T::Columnas) << "" << ".t ";
    QTest::newRow("CREATE INDEX ... ON") << "CREATE INDEX i ON |" << int(T::Tablas) << "" << "";
    QTest::newRow("tras el nombre de la tabla") << "SELECT * FROM t |" << int(T::Plantillas) << "" << ".t ";
    // An unclosed backquote still gives the prefix "lin", without the quote.
    QTest::newRow("nombre entre comillas a medias") << "SELECT * FROM `lin|" << int(T::Tablas) << "lin" << "";
    QTest::newRow("comentario") << "SELECT * FROM -- |" << int(T::Plantillas) << "" << "";
    // "b.t." asks for columns of a table written with its base, and the FROM lists it with alias
    // x.
    QTest::newRow("base y tabla") << "SELECT b.t.| FROM b.t AS x" << int(T::ColumnasDe) << "" << "b.t x";
    // Only the statement at the caret counts: alias x belongs to the statement before ";", so no
    // table is listed.
    QTest::newRow("tras ; en el mismo texto") << "SELECT * FROM a x; SELECT x.|" << int(T::ColumnasDe) << "" << "";
    // Nothing before the "." to look in: the same as after a "." alone.
    QTest::newRow("tras un paréntesis y un punto") << "SELECT (a).b|" << int(T::Plantillas) << "" << "";
    QTest::newRow("tras un punto solo") << "SELECT 1 + .|" << int(T::Plantillas) << "" << "";
    // The DELIMITER line makes "//" the end, so the statement at the caret starts after "a//" and
    // names only b.
    QTest::newRow("DELIMITER propio") << "DELIMITER //\nSELECT 1 FROM a// SELECT * FROM b WHERE |" << int(T::Columnas)
                                      << "" << ".b ";
}

void TstCompletar::contexto()
{
    QFETCH(QString, texto);
    QFETCH(int, tipo);
    QFETCH(QString, prefijo);
    QFETCH(QString, tablas);
    const qsizetype caret = texto.indexOf(u'|');
    texto.remove(caret, 1);
    // fContextoCompletado is called directly with the QChar index, so no window, catalogue or
    // server is involved.
    const ContextoCompletado c = fContextoCompletado(texto, caret);
    QCOMPARE(int(c.tipo), tipo);
    QCOMPARE(c.prefijo, prefijo);
    QStringList nombradas;
    // The tables are joined into one string so that a missing, extra or reordered table fails a
    // single compare.
    for (const TablaNombrada &t : c.tablas)
        nombradas << t.base + u'.' + t.tabla + u' ' + t.alias;
    QCOMPARE(nombradas.join(u','), tablas);
}

void TstCompletar::ofrece_data()
{
    QTest::addColumn<QString>("texto");      // "|" marks the caret
    QTest::addColumn<QString>("escrito");    // typed once the list is open
    // These are the first rows of the list, in order. visibles is asked for exactly this many
    // rows, so a row holding one name checks only the top row.
    QTest::addColumn<QStringList>("primeros");
    QTest::addColumn<QString>("resultado");  // the text after Enter, or Tab for a row named so (empty: not chosen)

    const QString otra = QStringLiteral("brenlo_tst_completar_otra");
    // Tables and the view come sorted by name. An empty resultado means no key is pressed to
    // choose.
    QTest::newRow("tablas tras FROM") << "SELECT * FROM |" << ""
                                      << QStringList{"clientes", "linea pedido", "pedidos", "v_pedidos"} << "";
    // Typing after the list opens filters it; Enter then inserts the top row at the caret.
    QTest::newRow("coma de la lista del FROM") << "SELECT * FROM clientes c, |" << "ped"
                                               << QStringList{"pedidos"} << "SELECT * FROM clientes c, pedidos";
    QTest::newRow("columnas del alias") << "SELECT p.| FROM pedidos p JOIN clientes AS c ON p.cliente_id = c.id"
                                        << "" << QStringList{"id", "cliente_id", "total"} << "";
    QTest::newRow("alias con AS") << "SELECT c.n| FROM pedidos p JOIN clientes AS c ON p.cliente_id = c.id" << ""
                                  << QStringList{"nombre"}
                                  << "SELECT c.nombre FROM pedidos p JOIN clientes AS c ON p.cliente_id = c.id";
    // After ON, both tables' columns are listed in FROM order, so "id" appears twice.
    QTest::newRow("ON de un join") << "SELECT * FROM pedidos p JOIN clientes c ON |" << ""
                                   << QStringList{"id", "cliente_id", "total", "id", "nombre"} << "";
    // The alias comes from the subquery's own FROM, not from the outer statement.
    QTest::newRow("alias de una subconsulta") << "SELECT * FROM clientes WHERE id IN (SELECT x.| FROM pedidos x)"
                                              << "" << QStringList{"id", "cliente_id", "total"} << "";
    // A name holding a blank is inserted between backquotes.
    QTest::newRow("nombre con blanco") << "SELECT * FROM lin|" << "" << QStringList{"linea pedido"}
                                       << "SELECT * FROM `linea pedido`";
    QTest::newRow("Tab inserta") << "UPDATE |" << "cli" << QStringList{"clientes"} << "UPDATE clientes";
    // Matching ignores case and looks anywhere in the name, so "EDID" finds all three names that
    // contain "edid".
    QTest::newRow("por subcadena") << "SELECT * FROM |" << "EDID"
                                  << QStringList{"linea pedido", "pedidos", "v_pedidos"} << "";
    QTest::newRow("tablas de otra base") << "SELECT * FROM " + otra + ".|" << "" << QStringList{"o1", "o2"} << "";
    QTest::newRow("procedimientos tras CALL") << "CALL |" << "" << QStringList{"p_alta"} << "CALL p_alta";
    QTest::newRow("funciones guardadas") << "SELECT * FROM pedidos WHERE total > f_|" << ""
                                         << QStringList{"f_doble"} << "";
    // With the caret at the very start the list offers templates, and ofrece checks that its title
    // is COMANDOS.
    QTest::newRow("plantillas sin contexto") << "|" << "" << QStringList{"CREATE TABLE", "CREATE VIEW", "CREATE INDEX"}
                                             << "";
    QTest::newRow("tras un delimitador $$")
        << "DELIMITER $$\nCREATE PROCEDURE q() BEGIN SELECT 1; END$$\nSELECT * FROM v|" << ""
        << QStringList{"v_pedidos"} << "";
    // Inside a routine body the statement at the caret is the UPDATE, even though the text ends in
    // "$$" with no DELIMITER line.
    QTest::newRow("dentro de un cuerpo") << "CREATE PROCEDURE q()\nBEGIN\n  SELECT 1;\n  UPDATE pedidos SET |\nEND$$"
                                         << "" << QStringList{"id", "cliente_id", "total"} << "";
    // Inside a string literal the list falls back to templates.
    QTest::newRow("dentro de una cadena") << "SELECT 'FROM |'" << "" << QStringList{"CREATE TABLE"} << "";
    // A name holding the delimiter in force is quoted; under another delimiter it is not.
    QTest::newRow("nombre con el delimitador") << "call q|" << "" << QStringList{"q$$"} << "call `q$$`";
    // Under "//" the name holding "$$" is inserted bare.
    QTest::newRow("nombre bajo otro delimitador") << "DELIMITER //\ncall q|" << "" << QStringList{"q$$"}
                                                  << "DELIMITER //\ncall q$$";
}

void TstCompletar::ofrece()
{
    QFETCH(QString, texto);
    QFETCH(QString, escrito);
    QFETCH(QStringList, primeros);
    QFETCH(QString, resultado);

    auto w = nuevaVentana();
    QVERIFY(abrir(*w, texto));
    // Keys go to the editor while the list is open, which filters it as the user types.
    if (!escrito.isEmpty())
        QTest::keyClicks(w->m1, escrito);
    QVERIFY(w->listaCompletado()->isVisible());
    QCOMPARE(w->listaCompletado()->visibles(int(primeros.size())), primeros);
    if (texto.startsWith(u'|'))
        QCOMPARE(w->listaCompletado()->titulo(), QStringLiteral("COMANDOS"));
    // startsWith is case-sensitive, so only the upper-case CALL row checks the hint for p_alta;
    // the "call q|" rows skip it.
    if (texto.startsWith(QStringLiteral("CALL"))) {
        // The hint beside the list is the call GenerarLlamadaSQL writes.
        QCOMPARE(w->listaCompletado()->ayuda()->text(), QStringLiteral("CALL p_alta(\n  :a,\n  :b\n);"));
        QVERIFY(w->listaCompletado()->ayuda()->isVisible());
    }
    if (!resultado.isEmpty()) {
        // The data tag picks the key: a row whose tag starts with "Tab" presses Tab, and every
        // other row presses Return.
        QTest::keyClick(w->m1, QByteArray(QTest::currentDataTag()).startsWith("Tab") ? Qt::Key_Tab : Qt::Key_Return);
        QCOMPARE(w->m1->text(), resultado);
    }
    // Escape must leave the list closed whether or not a choice had already closed it.
    QTest::keyClick(w->m1, Qt::Key_Escape);
    QVERIFY(!w->listaCompletado()->isVisible());
}

// A table created by a script window, or by someone else and seen when the main window's
// lists reload, is offered by the next list, in any editor.
void TstCompletar::sigueCambios_data()
{
    QTest::addColumn<bool>("enScript");
    QTest::newRow("script") << true;
    QTest::newRow("listas recargadas") << false;
}

void TstCompletar::sigueCambios()
{
    QFETCH(bool, enScript);
    const QString tabla = enScript ? QStringLiteral("recien_creada") : QStringLiteral("creada_por_otro");
    // The same catalogue object is asked for again in later tests, so its state carries over
    // between them.
    CatalogoEsquema &catalogo = CatalogoEsquema::de(m_td, m_esquema.name());
    catalogo.pPedir();
    QVERIFY(catalogo.fEsperar(10000));
    // The table must be unknown beforehand; otherwise the later check would pass without any
    // reload.
    QVERIFY(catalogo.esquema() && !catalogo.esquema()->fTabla(tabla));
    const QString crear = QStringLiteral("CREATE TABLE %1 (a INT)").arg(tabla);
    // One row runs CREATE TABLE from a script window. The other creates the table through another
    // session and reloads the session's table list.
    if (enScript) {
        auto script = nuevaVentana();
        script->m1->setText(crear);
        QVERIFY(script->fEjecutarComoScript());
    } else {
        DB_CHECK(m_esquema.exec(crear));
        DB_CHECK(m_td.catalogo.pCargar(TipoObjeto::Tabla));
    }
    // Either path must bring the new table into this catalogue without another pPedir.
    QVERIFY(catalogo.fEsperar(10000));
    QVERIFY(catalogo.esquema()->fTabla(tabla));

    auto w = nuevaVentana();
    // The first six letters of the table name serve as the prefix.
    QVERIFY(abrir(*w, QStringLiteral("SELECT * FROM ") + tabla.left(6) + u'|'));
    QCOMPARE(w->listaCompletado()->visibles(2), QStringList{tabla});
}

// With the session killed and every new login refused, the list goes on with what the
// catalogue read before.
void TstCompletar::conexionPerdida()
{
    CatalogoEsquema &catalogo = CatalogoEsquema::de(m_td, m_esquema.name());
    catalogo.pPedir();
    QVERIFY(catalogo.fEsperar(10000));
    QVERIFY(catalogo.esquema());
    // KILL with the session's server id ends its connection on the server.
    DB_CHECK(m_esquema.exec(QStringLiteral("KILL %1").arg(m_td.cx.serverId())));
    // The next connect, the catalogue's own included, is refused.
    m_td.cx.setPassword(QStringLiteral("no es esta"));
    // The reload has to reconnect, which the wrong password refuses, so it ends with an error
    // instead of data.
    catalogo.pRecargar();
    // This waits longer than the other tests, since it covers failed connection attempts.
    QVERIFY(catalogo.fEsperar(30000));
    QVERIFY(!catalogo.ultimoError().isEmpty());

    auto w = nuevaVentana();
    QVERIFY(abrir(*w, QStringLiteral("SELECT * FROM clientes c JOIN pedidos p ON p.|")));
    // The columns still come from the catalogue read before the connection was lost.
    QCOMPARE(w->listaCompletado()->visibles(3), (QStringList{"id", "cliente_id", "total"}));
    // The real password is restored so later tests can connect again.
    m_td.cx.setPassword(testsupport::serverParams().password);
}

// Where a list nobody asked for may open, read without a window.
void TstCompletar::puedeAbrirseSolo_data()
{
    QTest::addColumn<QString>("texto");   // "|" marks the caret
    // This says whether the list would hold templates rather than names. abre is whether it may
    // open without being asked.
    QTest::addColumn<bool>("plantillas");
    QTest::addColumn<bool>("abre");

    // No list opens right after a statement end, at the text's start, inside strings, comments or
    // quoted names, or inside a statement already ended, when templates are due.
    QTest::newRow("tras ;") << "SELECT 'v2' AS total;|" << true << false;
    QTest::newRow("tras AS alias;") << "SELECT 1 AS alias;\n|" << true << false;
    QTest::newRow("nombres tras ;") << "SELECT 1; |" << false << false;
    QTest::newRow("tras el delimitador $$") << "SELECT 1$$ |" << true << false;
    QTest::newRow("principio del texto") << "|" << true << false;
    QTest::newRow("dentro de una cadena") << "SELECT 'v2|' AS total" << true << false;
    QTest::newRow("cadena abierta") << "SELECT 'v2|" << true << false;
    QTest::newRow("comentario") << "SELECT 1 -- 2|" << true << false;
    QTest::newRow("nombre entre comillas") << "SELECT `a.|b` FROM t" << false << false;
    QTest::newRow("sentencia terminada") << "SELECT 2| FROM t;" << true << false;
    QTest::newRow("sentencia terminada por $$") << "SELECT x| FROM t $$" << true << false;
    // Templates open inside an open statement. Names open even inside a statement that has already
    // ended, or after another one.
    QTest::newRow("plantillas en una sentencia abierta") << "SELECT * FROM t LIMIT 2|" << true << true;
    QTest::newRow("nombres en una sentencia terminada") << "SELECT p.| FROM pedidos p;" << false << true;
    QTest::newRow("nombres tras otra sentencia") << "SELECT 1; SELECT p.|" << false << true;
}

void TstCompletar::puedeAbrirseSolo()
{
    QFETCH(QString, texto);
    QFETCH(bool, plantillas);
    QFETCH(bool, abre);
    const qsizetype caret = texto.indexOf(u'|');
    texto.remove(caret, 1);
    QCOMPARE(fPuedeAbrirseSolo(texto, caret, plantillas), abre);
}

// Typing as the user does, then a pause: whether a list opened by itself, and what Enter
// then does to the text.
void TstCompletar::abreSolo_data()
{
    QTest::addColumn<QString>("escrito");
    // These keys are pressed after typing and before the pause. antesDeEnter holds keys pressed
    // after the pause and before Return.
    QTest::addColumn<QList<int>>("antesDeLaPausa");
    QTest::addColumn<bool>("abierta");
    QTest::addColumn<QList<int>>("antesDeEnter");
    QTest::addColumn<QString>("resultado");

    const QList<int> nada;
    // With no list open, Return only adds a line break.
    QTest::newRow("tras ;") << "SELECT 'v2' AS total;" << nada << false << nada << "SELECT 'v2' AS total;\n";
    QTest::newRow("tras AS alias;") << "SELECT 12 AS a2;" << nada << false << nada << "SELECT 12 AS a2;\n";
    QTest::newRow("dentro de una cadena") << "SELECT 'v2" << nada << false << nada << "SELECT 'v2\n";
    // Left puts the caret before ";", inside an ended statement, so Return splits "2" from ";".
    QTest::newRow("dentro de una sentencia terminada")
        << "SELECT 2;" << QList<int>{Qt::Key_Left} << false << nada << "SELECT 2\n;";
    // A list that opened by itself does not take Return. The template is not written, the line
    // breaks, and the list closes.
    QTest::newRow("Enter con plantillas automaticas")
        << "SELECT * FROM pedidos LIMIT 2" << nada << true << nada << "SELECT * FROM pedidos LIMIT 2\n";
    QTest::newRow("Enter con columnas automaticas")
        << "SELECT * FROM pedidos p WHERE p." << nada << true << nada << "SELECT * FROM pedidos p WHERE p.\n";
    // Once the user moves in the list, Return inserts the row chosen: Down moves from id to
    // cliente_id.
    QTest::newRow("Enter tras moverse en la lista")
        << "SELECT * FROM pedidos p WHERE p." << nada << true << QList<int>{Qt::Key_Down}
        << "SELECT * FROM pedidos p WHERE p.cliente_id";
    // A blank is typed into the text and the template is not written; the following Return then
    // adds a line break after it.
    QTest::newRow("un blanco no escribe la plantilla")
        << "SELECT * FROM pedidos LIMIT 2" << nada << true << QList<int>{Qt::Key_Space}
        << "SELECT * FROM pedidos LIMIT 2 \n";
}

void TstCompletar::abreSolo()
{
    QFETCH(QString, escrito);
    QFETCH(QList<int>, antesDeLaPausa);
    QFETCH(bool, abierta);
    QFETCH(QList<int>, antesDeEnter);
    QFETCH(QString, resultado);

    // The columns' catalogue is there before the "." asks for it.
    CatalogoEsquema &catalogo = CatalogoEsquema::de(m_td, m_esquema.name());
    catalogo.pPedir();
    QVERIFY(catalogo.fEsperar(10000));

    auto w = nuevaVentana();
    w->m1->setFocus();
    // Typed keys reach the editor only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::keyClicks(w->m1, escrito);
    for (const int tecla : antesDeLaPausa)
        QTest::keyClick(w->m1, Qt::Key(tecla));
    // The templates open half a second after the "2"; the columns at once after the ".".
    QTest::qWait(800);
    QCOMPARE(w->listaCompletado()->isVisible(), abierta);
    for (const int tecla : antesDeEnter)
        QTest::keyClick(w->m1, Qt::Key(tecla));
    QTest::keyClick(w->m1, Qt::Key_Return);
    QCOMPARE(w->m1->text(), resultado);
    // The list is closed at the end of every row, whether or not it had opened.
    QVERIFY(!w->listaCompletado()->isVisible());
}

// The list shows at least eight rows, or all it has, whole and inside its window, wherever
// the caret stands.
void TstCompletar::alturaDeLaLista_data()
{
    QTest::addColumn<QString>("texto");   // "|" marks the caret
    QTest::addColumn<int>("lineasAntes");   // empty lines before the text
    QTest::addColumn<int>("alto");          // the window's height
    QTest::addColumn<bool>("script");       // a script window (its editor reaches the bottom)

    // WHERE after two tables offers their columns and the functions, many more than eight rows.
    // The rows vary the empty lines before the text and the window's height to push the caret low.
    const QString dosTablas = QStringLiteral("SELECT * FROM pedidos p, clientes c WHERE |");
    QTest::newRow("WHERE tras dos tablas, arriba") << dosTablas << 0 << 700 << false;
    QTest::newRow("WHERE tras dos tablas, al pie del editor") << dosTablas << 40 << 700 << false;
    QTest::newRow("WHERE tras dos tablas, ventana baja") << dosTablas << 12 << 380 << false;
    QTest::newRow("WHERE tras dos tablas, script bajo, al pie") << dosTablas << 40 << 320 << true;
    QTest::newRow("procedimientos tras CALL") << "CALL |" << 0 << 700 << false;
    QTest::newRow("procedimientos tras CALL, script bajo, al pie") << "CALL |" << 40 << 260 << true;
}

void TstCompletar::alturaDeLaLista()
{
    QFETCH(QString, texto);
    QFETCH(int, lineasAntes);
    QFETCH(int, alto);
    QFETCH(bool, script);

    // IF NOT EXISTS lets this run once per data row without failing. Each procedure gives the CALL
    // list more rows.
    DB_CHECK({
        for (const char *p : {"p_baja", "p_cambio", "p_debe", "p_envio"}) {
            m_esquema.exec(QStringLiteral("CREATE PROCEDURE IF NOT EXISTS %1(IN x INT, IN y INT, OUT z INT) SET z = x + y")
                               .arg(QLatin1String(p)));
        }
    });
    CatalogoEsquema &catalogo = CatalogoEsquema::de(m_td, m_esquema.name());
    // A reload is forced so the catalogue sees the procedures just created.
    catalogo.pRecargar();
    QVERIFY(catalogo.fEsperar(10000));

    // Both kinds of window are held through their TaMdiEdicion base, so one path drives either.
    std::unique_ptr<TaMdiEdicion> ventana;
    if (script)
        ventana = std::make_unique<TfSC>(m_td);
    else
        ventana = std::make_unique<TfQuery>(m_td);
    TaMdiEdicion &w = *ventana;
    w.resize(900, alto);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const qsizetype caret = texto.indexOf(u'|');
    texto.remove(caret, 1);
    const QString relleno(lineasAntes, u'\n');
    w.m1->setText(relleno + texto);
    // The caret is a byte offset as in abrir, and SCI_SCROLLCARET brings it into view before the
    // list is placed.
    w.m1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>((relleno + texto.left(caret)).toUtf8().size()));
    w.m1->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    w.m1->setFocus();
    QTest::keyClick(w.m1, Qt::Key_Space, Qt::ControlModifier);
    ListaCompletado *lista = w.listaCompletado();
    QVERIFY(QTest::qWaitFor([lista] { return lista->isVisible(); }, 10000));
    const int filas = lista->vista()->model()->rowCount();
    // Every procedure of the schema after CALL (fewer than eight); columns and functions
    // after WHERE, many more than eight.
    if (texto.startsWith(QStringLiteral("CALL")))
        QCOMPARE(QString::number(filas),
                 valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = '%1' "
                                      "AND ROUTINE_TYPE = 'PROCEDURE'")
                           .arg(m_esquema.name())));
    else
        QVERIFY(filas > 8);
    // For example, six procedures must show all six rows, while forty columns must show at least
    // eight.
    const int esperadas = qMin(filas, 8);
    QVERIFY2(lista->filasVisibles() >= esperadas,
             qPrintable(QStringLiteral("%1 de %2 filas").arg(lista->filasVisibles()).arg(filas)));
    // The list's geometry must lie wholly inside the window's rectangle at every height tested.
    QVERIFY2(w.rect().contains(lista->geometry()),
             qPrintable(QStringLiteral("lista %1,%2 %3x%4 fuera de %5x%6")
                            .arg(lista->x()).arg(lista->y()).arg(lista->width()).arg(lista->height())
                            .arg(w.width()).arg(w.height())));
    QTest::keyClick(w.m1, Qt::Key_Escape);
}

// A run closes the list, and a list due to open by itself does not open after it.
void TstCompletar::cierraAlEjecutar_data()
{
    QTest::addColumn<bool>("query");
    // When pedida is false, the list is only due to open by itself after the pause following "2".
    QTest::addColumn<bool>("pedida");   // opened with Ctrl+Space, or pending after a "2"
    QTest::newRow("ventana de query, lista abierta") << true << true;
    QTest::newRow("ventana de script, lista abierta") << false << true;
    QTest::newRow("ventana de query, lista por abrirse") << true << false;
}

void TstCompletar::cierraAlEjecutar()
{
    QFETCH(bool, query);
    QFETCH(bool, pedida);
    std::unique_ptr<TaMdiEdicion> w;
    if (query)
        w = std::make_unique<TfQuery>(m_td);
    else
        w = std::make_unique<TfSC>(m_td);
    w->resize(900, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->m1->setFocus();
    QTest::keyClicks(w->m1, QStringLiteral("SELECT 1 + 2"));
    if (pedida) {
        QTest::keyClick(w->m1, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&w] { return w->listaCompletado()->isVisible(); }, 10000));
    }
    // The script window asks first; its run starts once the user confirms.
    bool abiertaAlPreguntar = false;
    if (!query) {
        // The handler records whether the list is open at the moment the confirmation box appears,
        // then confirms it with Return.
        modaldriver::whenModal([&w, &abiertaAlPreguntar](QWidget *box) {
            abiertaAlPreguntar = w->listaCompletado()->isVisible();
            modaldriver::pressKey(box, Qt::Key_Return);
        });
    }
    // F9 runs the text.
    QTest::keyClick(w->m1, Qt::Key_F9);
    QVERIFY(!abiertaAlPreguntar);
    QVERIFY(!w->listaCompletado()->isVisible());
    // The wait outlasts the half-second delay of a list opening by itself, so a pending list would
    // have shown by now.
    QTest::qWait(800);
    QVERIFY(!w->listaCompletado()->isVisible());
    // Errors from the run arrive through the error display set up in abrirSesion and collected in
    // m_errores.
    QVERIFY2(m_errores.isEmpty(), qPrintable(m_errores.join(u'\n')));
    w->pMarcarComoGuardado();
}

// QTEST_MAIN creates the application object that the windows and the event loop need.
QTEST_MAIN(TstCompletar)
#include "tst_completar.moc"
