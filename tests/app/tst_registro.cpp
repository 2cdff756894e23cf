// What start-up registers: every window kind a recovered text may name, and the commands
// the main window takes from the families (shown disabled when nobody registered them).
#include "app/Tfmain.h"
#include "app/VentanasPrograma.h"
#include "editor/RecoveryFactories.h"
#include "editor/TaMdiEdicion.h"
#include "forms/CommandRegistry.h"
#include "forms/Td.h"
#include "Hijos.h"

#include <QAction>
#include <QActionGroup>
#include <QStandardPaths>
#include <QTest>

#include <memory>

class TstRegistro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        pRegistrarVentanasPrograma();
        m_datos = std::make_unique<Td>();
    }

    void tiposRecuperables_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const char *t : {"TfQuery", "TfSC", "TfST", "TfFT", "TfTG", "TFEV", "Tfcodificacion"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    // A kind missing after start-up would reopen its recovered texts in the plain window.
    void tiposRecuperables()
    {
        QFETCH(QString, tipo);
        QVERIFY2(editor::recoveryKinds().contains(tipo), qPrintable(tipo));
        std::unique_ptr<editor::TaMdiEdicion> ventana(editor::recoveryFactory(tipo)(*m_datos));
        QVERIFY(ventana);
        QCOMPARE(ventana->tipoVentana(), tipo);
    }

    void comandos_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("conManejador");
        QTest::newRow("query") << "ac2abriselect" << true;
        QTest::newRow("script") << "ac2abrirscript" << true;
        QTest::newRow("registrado en la prueba") << "ac2comandosespeciales" << true;
        QTest::newRow("nadie lo registra") << "Action2" << false;
        QTest::newRow("ventana de tabla") << "CrearTabla" << true;
        QTest::newRow("herramientas") << "ExtraerEstructura" << true;
        QTest::newRow("lista sin registrar") << "acOrdenarST" << false;
        QTest::newRow("estructura de tabla") << "estructura_tabla" << true;
        QTest::newRow("rutinas") << "acADDST" << true;
        QTest::newRow("lista de triggers") << "ac2abrirtrigers" << true;
        QTest::newRow("lista registrada en la prueba") << "acEDITST" << true;
    }

    void comandos()
    {
        QFETCH(QString, accion);
        QFETCH(bool, conManejador);
        int llamadas = 0;
        const Td *sesion = nullptr;   // the session the command was given
        const auto contar = [&](const forms::ContextoComando &c) {
            ++llamadas;
            sesion = &c.datos;
        };
        forms::CommandRegistry &registro = forms::CommandRegistry::instance();
        registro.registrar(QStringLiteral("ac2comandosespeciales"), {{}, QStringLiteral("Prueba"), {}, contar});
        registro.registrar(QStringLiteral("acEDITST"), {{}, {}, {}, contar});
        Tfmain principal;
        auto *a = principal.findChild<QAction *>(accion);
        QVERIFY(a);
        if (!conManejador) {
            QVERIFY(!a->isEnabled());
            QVERIFY(!hijo<QActionGroup>(principal, "ac1")->actions().contains(a));
            return;
        }
        // A ribbon command is switched on with the others after a login; a list command is
        // enabled from the start.
        Tfmain::pHabilitarAccionesPorTag(hijo<QActionGroup>(principal, "ac1"), QStringLiteral(" 0 99 98 "), true);
        QVERIFY(a->isEnabled());
        if (accion == QLatin1String("ac2comandosespeciales") || accion == QLatin1String("acEDITST")) {
            a->trigger();
            QCOMPARE(llamadas, 1);
            QCOMPARE(sesion, &principal.datos());
        }
        if (accion == QLatin1String("ac2comandosespeciales"))
            QCOMPARE(a->toolTip(), QStringLiteral("Prueba"));
    }

private:
    std::unique_ptr<Td> m_datos;   // editor windows work on the data module's session
};

QTEST_MAIN(TstRegistro)
#include "tst_registro.moc"
