#include "dialogs/FrmWait.h"
#include "dialogs/Resources.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using namespace dialogs;

namespace {

QList<QWidget *> waitForms()
{
    QList<QWidget *> found;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String("frmwaitopen"))
            found << window;
    }
    return found;
}

} // namespace

class TestWaitForm : public QObject {
    Q_OBJECT
private slots:
    void showsOneFormWithLatestText();
    void closeWithoutFormDoesNothing();
    void resourceLookup_data();
    void resourceLookup();
};

void TestWaitForm::showsOneFormWithLatestText()
{
    pMostrarEspera(QStringLiteral("Espere por favor"));
    QList<QWidget *> forms = waitForms();
    QCOMPARE(forms.size(), 1);
    QWidget *form = forms.first();
    QVERIFY(form->isVisible());
    QVERIFY(!form->isModal());
    QCOMPARE(form->windowTitle(), QStringLiteral(" Procesando "));
    QCOMPARE(form->size(), QSize(400, 125));
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("prompt"))->text(),
             QStringLiteral(" Espere por favor "));
    QCOMPARE(form->findChild<QProgressBar *>(QStringLiteral("Pb"))->height(), 3);

    pMostrarEspera(QStringLiteral("Otra vez"));
    forms = waitForms();
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first(), form);
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("prompt"))->text(),
             QStringLiteral(" Otra vez "));

    pCerrarEspera();
    QVERIFY(waitForms().isEmpty());
}

void TestWaitForm::closeWithoutFormDoesNothing()
{
    QVERIFY(waitForms().isEmpty());
    pCerrarEspera();
    QVERIFY(waitForms().isEmpty());
}

void TestWaitForm::resourceLookup_data()
{
    // Qt's own libraries carry resources; any file among them stands for one of ours.
    QString someResource;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext())
        someResource = it.next();
    QVERIFY2(!someResource.isEmpty(), "no Qt resource to look up");

    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("full path") << someResource << true;
    QTest::newRow("name without prefix") << someResource.mid(2) << true;
    QTest::newRow("missing") << "LOGO1B" << false;
    QTest::newRow("folder is no resource") << someResource.left(someResource.lastIndexOf('/')) << false;
    QTest::newRow("empty") << "" << false;
}

void TestWaitForm::resourceLookup()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(fExisteRecurso(name), exists);
}

QTEST_MAIN(TestWaitForm)
#include "tst_waitform.moc"
