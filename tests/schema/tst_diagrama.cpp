// The relations diagram on a database of fifty tables and eighty foreign keys: every line
// joins its two boxes around all the others, and the image leaves the screen's selection out.
#include "schema/DiagramaRelaciones.h"
#include "schema/OrthogonalRouter.h"
#include "schema/Tfrelations1.h"

#include "../editor/EditorWindowFixture.h"

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace schema;

namespace {

// Fifty tables and eighty keys give a tangle dense enough that a route through free space has to
// detour around other boxes.
constexpr int kTablas = 50;
constexpr int kLlaves = 80;

// Zero-pads to two digits so every name has the same length: 7 gives "t07", 42 gives "t42".
QString nombreTabla(int i)
{
    return QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

class TstDiagrama : public QObject, private EditorWindowFixture<Tfrelations1> {
    Q_OBJECT
public:
    TstDiagrama() : EditorWindowFixture(QStringLiteral("brenlo_tst_diagrama")) {}

private slots:
    void initTestCase();
    void lineasRodeanLasCajas_data();
    void lineasRodeanLasCajas();
    void arrastreSinPedirRutas_data();
    void arrastreSinPedirRutas();
    void imagenSinSeleccion();
    void imagenSvg();
};

void TstDiagrama::initTestCase()
{
    abrirSesion();
    if (QTest::currentTestFailed())
        return;
    // Each key goes from a table to one made before it, picked by a fixed sequence: the
    // same tangle on every run.
    std::vector<std::vector<int>> padres(kTablas);
    // A fixed seed on a quint32 that wraps modulo 2^32, so the run of numbers, and with it the
    // whole schema, is the same each time.
    quint32 semilla = 12345;
    for (int k = 0; k < kLlaves; ++k) {
        semilla = semilla * 1103515245u + 12345u;
        // Shifting by 8 drops the generator's lowest bits before taking the remainder; the child
        // lands in 1..49, so t00 never gets a key of its own.
        const int hija = 1 + int((semilla >> 8) % (kTablas - 1));
        semilla = semilla * 1103515245u + 12345u;
        // The parent is taken modulo the child's index, so it is always an earlier table and no
        // key cycle can arise; the same parent may be drawn twice for one child, giving two
        // separate columns and keys.
        padres[size_t(hija)].push_back(int((semilla >> 8) % quint32(hija)));
    }
    DB_CHECK({
        for (int i = 0; i < kTablas; ++i) {
            // For a child with parents {2, 0}: "CREATE TABLE t05 (id INT PRIMARY KEY, nombre
            // VARCHAR(20), r0 INT, r1 INT, FOREIGN KEY (r0) REFERENCES t02(id), FOREIGN KEY (r1)
            // REFERENCES t00(id)".
            QString sql = QStringLiteral("CREATE TABLE %1 (id INT PRIMARY KEY, nombre VARCHAR(20)").arg(nombreTabla(i));
            for (size_t k = 0; k < padres[size_t(i)].size(); ++k)
                sql += QStringLiteral(", r%1 INT").arg(k);
            for (size_t k = 0; k < padres[size_t(i)].size(); ++k)
                sql += QStringLiteral(", FOREIGN KEY (r%1) REFERENCES %2(id)").arg(k).arg(nombreTabla(padres[size_t(i)][k]));
            // The closing parenthesis goes on only after every column and key clause.
            m_esquema.exec(sql + QLatin1Char(')'));
        }
    });
}

void TstDiagrama::lineasRodeanLasCajas_data()
{
    QTest::addColumn<QString>("disposicion");
    QTest::newRow("una bajo otra") << "apiladas";
    QTest::newRow("ordenadas") << "ordenadas";
    QTest::newRow("una caja movida sobre las lineas") << "movida";
}

void TstDiagrama::lineasRodeanLasCajas()
{
    QFETCH(QString, disposicion);
    Tfrelations1 w(m_td);
    w.resize(900, 700);
    w.show();
    QStringList tablas;
    for (int i = 0; i < kTablas; ++i)
        tablas << nombreTabla(i);
    // All fifty boxes are added at the same point; in the "apiladas" row they are checked as
    // placed, with no ordering.
    DB_CHECK(w.fAgregarTablas(tablas, QPointF(0, 0)));
    QCOMPARE(w.escena->cajas().size(), kTablas);
    // Every foreign key counts as one relation, duplicates included, so the count must equal all
    // eighty keys.
    QCOMPARE(w.escena->relaciones(), kLlaves);
    if (disposicion != QLatin1String("apiladas"))
        w.acOrdenar->trigger();
    if (disposicion == QLatin1String("movida")) {
        // Dropped in a free place that lines cross: they go around it from then on.
        CajaTabla *caja = w.escena->cajas().constFirst();
        const QRectF todo = w.escena->itemsBoundingRect();
        bool puesta = false;
        // Scans the whole diagram in 10-unit steps, row by row, and stops at the first spot that
        // qualifies.
        for (qreal y = todo.top(); y < todo.bottom() && !puesta; y += 10) {
            for (qreal x = todo.left(); x < todo.right() && !puesta; x += 10) {
                // The candidate is the box's own rect moved to (x, y), which is where setPos(x, y)
                // below will put it.
                const QRectF lugar = caja->rect().translated(x, y);
                bool libre = true;
                const QList<CajaTabla *> otras = w.escena->cajas();
                for (const CajaTabla *c : otras)
                    libre = libre && (c == caja || !lugar.adjusted(-25, -25, 25, 25).intersects(c->sceneBoundingRect()));
                bool cruzada = false;
                const QList<LineaRelacion *> lineas = w.escena->lineas();
                for (const LineaRelacion *l : lineas)
                    cruzada = cruzada || (l->hija() != caja && l->padre() != caja && fRutaCruzaCaja(l->ruta(), lugar));
                if (libre && cruzada) {
                    caja->setPos(x, y);
                    puesta = true;
                }
            }
        }
        // Fails if the scan finds no spot that is both free and crossed.
        QVERIFY(puesta);
    }

    // Read after any move, so the routes checked are the ones for the final layout.
    const QList<LineaRelacion *> lineas = w.escena->lineas();
    const QList<CajaTabla *> cajas = w.escena->cajas();
    QCOMPARE(lineas.size(), kLlaves);
    for (const LineaRelacion *l : lineas) {
        const QPolygonF ruta = l->ruta();
        QVERIFY(ruta.size() >= 2);
        // From the child's edge to the parent's, at the rows of the key's columns.
        const QRectF hija = l->hija()->sceneBoundingRect();
        const QRectF padre = l->padre()->sceneBoundingRect();
        QVERIFY(qFuzzyCompare(ruta.first().x(), hija.left()) || qFuzzyCompare(ruta.first().x(), hija.right()));
        QVERIFY(qFuzzyCompare(ruta.last().x(), padre.left()) || qFuzzyCompare(ruta.last().x(), padre.right()));
        // The child end sits at the row of the key's first column, compared exactly, not fuzzily.
        QCOMPARE(ruta.first().y(), l->hija()->alturaDe(l->llave().columnas.first()));
        // Every key here references id, so the parent end is always at the id row.
        QCOMPARE(ruta.last().y(), l->padre()->alturaDe(QStringLiteral("id")));
        for (qsizetype k = 1; k < ruta.size(); ++k)
            QVERIFY(ruta.at(k).x() == ruta.at(k - 1).x() || ruta.at(k).y() == ruta.at(k - 1).y());
        for (const CajaTabla *c : cajas) {
            // The route touches its own two boxes at its ends, so only the other boxes are
            // checked.
            if (c == l->hija() || c == l->padre())
                continue;
            QVERIFY2(!fRutaCruzaCaja(ruta, c->sceneBoundingRect()),
                     qPrintable(QStringLiteral("%1 -> %2 pasa bajo %3")
                                    .arg(l->llave().tabla, l->llave().referida, c->tabla())));
        }
    }
}

void TstDiagrama::arrastreSinPedirRutas_data()
{
    QTest::addColumn<int>("pasos");
    QTest::newRow("un paso") << 1;
    // Sixty steps of (7, 5) carry the box 420 across and 300 down in total.
    QTest::newRow("arrastre por todo el diagrama") << 60;
}

// A dragged box's lines are routed by the event loop, a little at a time: once it is idle,
// what the screen draws (never asked for through ruta()) goes around every other box.
void TstDiagrama::arrastreSinPedirRutas()
{
    QFETCH(int, pasos);
    Tfrelations1 w(m_td);
    w.resize(900, 700);
    w.show();
    QStringList tablas;
    for (int i = 0; i < kTablas; ++i)
        tablas << nombreTabla(i);
    DB_CHECK(w.fAgregarTablas(tablas, QPointF(0, 0)));
    w.acOrdenar->trigger();
    // The box at index 25, one in the middle of the list.
    CajaTabla *caja = w.escena->cajas().value(kTablas / 2);
    for (int paso = 0; paso < pasos; ++paso) {
        caja->moveBy(7, 5);
        // Lets queued routing run between moves, so routes may be only partly updated while the
        // box is still moving.
        QCoreApplication::processEvents();
    }
    const auto dibujada = [](const LineaRelacion *l) {
        // Reads what is drawn rather than calling ruta(); an empty path gives an empty polygon,
        // which fails the size check below.
        const QList<QPolygonF> partes = l->path().toSubpathPolygons();
        return partes.isEmpty() ? QPolygonF() : partes.constFirst();
    };
    const auto todoRodeado = [&] {
        const QList<CajaTabla *> cajas = w.escena->cajas();
        const QList<LineaRelacion *> lineas = w.escena->lineas();
        for (const LineaRelacion *l : lineas) {
            const QPolygonF ruta = dibujada(l);
            const QRectF hija = l->hija()->sceneBoundingRect();
            // Only the child end is checked against its box edge here; a line still drawn for an
            // older box position fails this check.
            if (ruta.size() < 2 || !(qFuzzyCompare(ruta.first().x(), hija.left()) || qFuzzyCompare(ruta.first().x(), hija.right())))
                return false;
            for (const CajaTabla *c : cajas) {
                if (c != l->hija() && c != l->padre() && fRutaCruzaCaja(ruta, c->sceneBoundingRect()))
                    return false;
            }
        }
        return true;
    };
    // Polls for up to 20 seconds while processing events, giving the background routing time to
    // finish.
    QTRY_VERIFY_WITH_TIMEOUT(todoRodeado(), 20000);
    // Nothing is left waiting: asking for the routes changes none of them.
    const QList<LineaRelacion *> lineas = w.escena->lineas();
    for (const LineaRelacion *l : lineas) {
        const QPolygonF antes = dibujada(l);
        // ruta() matching the drawn polygon shows no route was still pending a recomputation.
        QCOMPARE(l->ruta(), antes);
    }
}

void TstDiagrama::imagenSinSeleccion()
{
    Tfrelations1 w(m_td);
    w.show();
    QList<CajaTabla *> cajas;
    // Keeps the returned boxes so one of them can be selected later.
    DB_CHECK(cajas = w.fAgregarTablas({nombreTabla(0), nombreTabla(1), nombreTabla(2)}, QPointF(0, 0)));
    w.escena->pOrdenar();
    QTemporaryDir dir;
    const QString sinNada = dir.filePath(QStringLiteral("sin.png"));
    const QString conCaja = dir.filePath(QStringLiteral("con.png"));
    DB_CHECK(w.pExportarImagen(sinNada));
    cajas.at(1)->setSelected(true);
    // The same diagram exported twice, the only difference being the selection on the middle box.
    DB_CHECK(w.pExportarImagen(conCaja));
    // The screen keeps its selection; the image never shows it.
    QVERIFY(cajas.at(1)->isSelected());
    // QImage equality compares pixel contents, so any selection mark drawn into the export would
    // fail this.
    QCOMPARE(QImage(conCaja), QImage(sinNada));
}

void TstDiagrama::imagenSvg()
{
    Tfrelations1 w(m_td);
    w.show();
    // The file suffix below, .svg, is the only thing that asks for a vector export instead of a
    // raster one.
    DB_CHECK(w.fAgregarTablas({nombreTabla(0), nombreTabla(3), nombreTabla(7)}, QPointF(0, 0)));
    w.escena->pOrdenar();
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("relaciones.svg"));
    DB_CHECK(w.pExportarImagen(archivo));
    QSvgRenderer svg(archivo);
    QVERIFY(svg.isValid());
    // A view box of at least 100 by 50 shows the boxes were actually laid out into the drawing.
    QVERIFY(svg.viewBoxF().width() > 100 && svg.viewBoxF().height() > 50);
    QFile texto(archivo);
    QVERIFY(texto.open(QIODevice::ReadOnly));
    const QByteArray contenido = texto.readAll();
    QVERIFY(contenido.startsWith("<?xml") && contenido.contains("<svg"));
    // The table name must appear as text in the SVG, not only as drawn shapes.
    QVERIFY(contenido.contains(nombreTabla(7).toUtf8()));
}

QTEST_MAIN(TstDiagrama)
#include "tst_diagrama.moc"
