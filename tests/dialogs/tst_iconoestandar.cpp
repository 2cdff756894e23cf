#include "dialogs/IconoEstandar.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

// Standard icons made once per style: the same icon again for the same pixmap, another
// for another pixmap, and new ones after the style changes.
class TestIconoEstandar : public QObject {
    Q_OBJECT

private slots:
    void unaVezPorEstilo_data();
    void unaVezPorEstilo();
    void otroEstiloOtrosIconos();
};

void TestIconoEstandar::unaVezPorEstilo_data()
{
    QTest::addColumn<int>("pixmap");
    QTest::newRow("guardar") << int(QStyle::SP_DialogSaveButton);
    QTest::newRow("recargar") << int(QStyle::SP_BrowserReload);
    QTest::newRow("papelera") << int(QStyle::SP_TrashIcon);
}

void TestIconoEstandar::unaVezPorEstilo()
{
    QFETCH(int, pixmap);
    QWidget a, b;
    const QIcon primero = dialogs::fIconoEstandar(&a, QStyle::StandardPixmap(pixmap));
    QVERIFY(!primero.isNull());
    // Another widget of the same style gets the very icon, not one built again.
    QCOMPARE(dialogs::fIconoEstandar(&b, QStyle::StandardPixmap(pixmap)).cacheKey(), primero.cacheKey());
    const QIcon otro = dialogs::fIconoEstandar(&a, QStyle::SP_DialogCancelButton);
    QVERIFY(otro.cacheKey() != primero.cacheKey());
}

void TestIconoEstandar::otroEstiloOtrosIconos()
{
    QWidget w;
    const QIcon antes = dialogs::fIconoEstandar(&w, QStyle::SP_DialogOpenButton);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const QIcon despues = dialogs::fIconoEstandar(&w, QStyle::SP_DialogOpenButton);
    QVERIFY(!despues.isNull());
    QVERIFY(despues.cacheKey() != antes.cacheKey());
}

QTEST_MAIN(TestIconoEstandar)
#include "tst_iconoestandar.moc"
