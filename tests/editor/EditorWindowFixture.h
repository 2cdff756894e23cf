#pragma once

#include "editor/VentanasEditor.h"
#include "editor/RecoveryStore.h"

#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "dialogs/FrmWait.h"
#include "forms/Td.h"

#include "TestServer.h"

#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// What the tests of an editor window of kind W share: a scratch schema, the data module's
// session on it, a folder for the recovery copies, the errors shown through the error
// display, and windows opened as the user sees them.
template <class W>
class EditorWindowFixture {
protected:
    explicit EditorWindowFixture(const QString &schema) : m_esquema(schema) {}

    // For initTestCase: the recovery folder, the error display and the session; the caller
    // stops when QTest::currentTestFailed() says this failed.
    void abrirSesion()
    {
        QVERIFY(m_dir.isValid());
        editor::RecoveryStore::instance().setFolder(m_dir.filePath(QStringLiteral("recovery")));
        editor::pRegistrarVentanasEditor();
        db::setErrorDisplay([this](const db::DbError &e) {
            m_errores << e.message();
            m_erroresMostrados.push_back(e);
        });

        const testsupport::ServerParams p = testsupport::serverParams();
        m_td.cx.setServer(p.host);
        m_td.cx.setPort(p.port);
        m_td.cx.setUserName(p.user);
        m_td.cx.setPassword(p.password);
        m_td.cx.setDatabase(m_esquema.name());
        DB_CHECK(m_td.sesion.open());
    }

    std::unique_ptr<W> nuevaVentana()
    {
        auto w = std::make_unique<W>(m_td);
        w->resize(900, 700);
        w->show();
        return w;
    }

    // Starts `vigia` clicking "Cancelar" on the wait form as soon as the form is up; it stops
    // once it has clicked.
    static void cancelarAlEsperar(QTimer &vigia)
    {
        vigia.setInterval(5);
        QObject::connect(&vigia, &QTimer::timeout, &vigia, [&vigia] {
            dialogs::tFrmWait *form = dialogs::tFrmWait::find();
            if (!form || !form->isVisible())
                return;
            vigia.stop();
            form->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
        });
        vigia.start();
    }

    // The first cell of `sql`, read from another session.
    QString valor(const QString &sql)
    {
        db::Query q(&m_esquema.connection());
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }

    testsupport::ScratchSchema m_esquema;
    Td m_td;
    // The errors shown, whole (number, SQLSTATE, contexts), as the display got them.
    std::vector<db::DbError> m_erroresMostrados;
    QTemporaryDir m_dir;
    QStringList m_errores;
};
