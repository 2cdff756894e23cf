// An order the user set on the rows ("Definir orden") shows in the titles, and the next run
// shows its result in the server's order.
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"

#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include "EditorWindowFixture.h"
#include "Hijos.h"

#include <QAction>
#include <QHeaderView>
#include <QtTest>

using editor::TfQuery;

namespace {

// The test expects the rows as 1, 3, 2, which matches neither sorted order, so each comparison
// tells a sort apart from the server's order.
const QString kTexto = QStringLiteral("SELECT n FROM (SELECT 1 AS n UNION ALL SELECT 3 UNION ALL SELECT 2) t");

// Reads column 0 of every record as text, using the field's textOf on the raw cell, in the query's
// current row order.
QStringList filas(const db::Query &q)
{
    QStringList v;
    for (int i = 0; i < q.recordCount(); ++i)
        v << q.field(0).textOf(q.cellAt(i, 0));
    return v;
}

} // namespace

// The fixture supplies abrirSesion, nuevaVentana and m_td for TfQuery windows.
class TstOrdenCliente : public QObject, private EditorWindowFixture<TfQuery> {
    Q_OBJECT

public:
    TstOrdenCliente() : EditorWindowFixture(QStringLiteral("brenlo_tst_ordencliente")) {}

private slots:
    void initTestCase();
    void ordenVisibleYOlvidado_data();
    void ordenVisibleYOlvidado();
};

void TstOrdenCliente::initTestCase()
{
    abrirSesion();
}

void TstOrdenCliente::ordenVisibleYOlvidado_data()
{
    QTest::addColumn<QString>("orden");
    QTest::addColumn<Qt::SortOrder>("indicador");
    QTest::addColumn<QStringList>("ordenadas");
    QTest::newRow("ascendente") << "n ASC;" << Qt::AscendingOrder << QStringList{"1", "2", "3"};
    QTest::newRow("descendente") << "n DESC;" << Qt::DescendingOrder << QStringList{"3", "2", "1"};
}

void TstOrdenCliente::ordenVisibleYOlvidado()
{
    QFETCH(QString, orden);
    QFETCH(Qt::SortOrder, indicador);
    QFETCH(QStringList, ordenadas);
    auto w = nuevaVentana();
    const auto ejecutar = [&w] {
        w->m1->setText(kTexto);
        hijo<QAction>(*w, "acAplicarSql")->trigger();
        // Waits up to 60 s until the query stops loading, so filas reads every row.
        QVERIFY(QTest::qWaitFor([&w] { return !w->q.isLoading(); }, 60000));
    };
    ejecutar();
    QHeaderView *titulos = hijo<grid::tDBGrid7>(*w, "g2")->horizontalHeader();
    QCOMPARE(filas(w->q), QStringList({"1", "3", "2"}));
    // A fresh result shows no sort indicator.
    QVERIFY(!titulos->isSortIndicatorShown());

    // As "Definir orden" applies it.
    w->q.setIndexFieldNames(orden);
    QCOMPARE(filas(w->q), ordenadas);
    QVERIFY(titulos->isSortIndicatorShown());
    // The indicator must sit on the model column named n.
    QCOMPARE(titulos->sortIndicatorSection(), int(hijo<grid::tDBGrid7>(*w, "g2")->dataSetModel()->columnNames().indexOf("n")));
    QCOMPARE(titulos->sortIndicatorOrder(), indicador);

    // Running the same text again forgets the order: the server's order and no indicator.
    ejecutar();
    QCOMPARE(filas(w->q), QStringList({"1", "3", "2"}));
    QVERIFY(!titulos->isSortIndicatorShown());
    w->pMarcarComoGuardado();
}

QTEST_MAIN(TstOrdenCliente)
#include "tst_ordencliente.moc"
