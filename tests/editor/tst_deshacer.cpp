// Whole-text changes the program makes (a history entry, "Mejorar SQL", "Reemplazar todo")
// are one step that one Ctrl+Z takes back, and the new text shows from its first column.
#include "editor/HistoryPanel.h"
#include "editor/SqlEditor.h"
#include "editor/TfQuery.h"

#include "EditorWindowFixture.h"
#include "Hijos.h"

#include <QAction>
#include <QListWidget>
#include <QtTest>

using editor::TfQuery;

class TstDeshacer : public QObject, private EditorWindowFixture<TfQuery> {
    Q_OBJECT

public:
    TstDeshacer() : EditorWindowFixture(QStringLiteral("brenlo_tst_deshacer")) {}

private slots:
    void initTestCase();
    void unCtrlZDevuelveElTexto_data();
    void unCtrlZDevuelveElTexto();
};

void TstDeshacer::initTestCase()
{
    abrirSesion();
}

void TstDeshacer::unCtrlZDevuelveElTexto_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::newRow("entrada del historial") << "historial";
    QTest::newRow("Mejorar SQL") << "mejorar";
    QTest::newRow("Reemplazar todo") << "reemplazar";
}

void TstDeshacer::unCtrlZDevuelveElTexto()
{
    QFETCH(QString, cambio);
    auto w = nuevaVentana();
    editor::SqlEditor *m1 = w->m1;

    if (cambio == QLatin1String("historial")) {
        m1->setText(QStringLiteral("SELECT 'del historial'"));
        w->historyPanel()->pAgregarSqlARecord(m1->text());
        w->historyPanel()->pActualizarListBoxProc();
        m1->setText(QString());
    }
    // What the user had: typed, with the view scrolled to the right of a long line.
    const QString escrito = QStringLiteral("select a, b from t where a = 'texto buscado' ") + QString(300, QLatin1Char('x'))
        + QStringLiteral("\nand b = 2");
    m1->setFocus();
    m1->append(escrito);
    QCOMPARE(m1->text(), escrito);
    m1->setCursorPosition(0, 340);
    m1->SendScintilla(QsciScintilla::SCI_SETXOFFSET, 2000L);

    if (cambio == QLatin1String("historial")) {
        QListWidget *lista = w->historyPanel()->ListBoxHistorico();
        QCOMPARE(lista->count(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
        QCOMPARE(m1->text(), QStringLiteral("SELECT 'del historial'"));
    } else if (cambio == QLatin1String("mejorar")) {
        hijo<QAction>(*w, "acMejorarSql")->trigger();
        QVERIFY(m1->text() != escrito);
    } else {
        QCOMPARE(w->fReemplazarTodo(QStringLiteral("a"), QStringLiteral("zz"), false, true), 2);
        QVERIFY(m1->text() != escrito);
    }
    if (cambio != QLatin1String("reemplazar"))
        QCOMPARE(m1->SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0L);

    // One Ctrl+Z brings back exactly what the user had.
    QTest::keyClick(m1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m1->text(), escrito);
    w->pMarcarComoGuardado();
}

QTEST_MAIN(TstDeshacer)
#include "tst_deshacer.moc"
