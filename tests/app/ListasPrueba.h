#pragma once

// What the tests of the main window's lists share: a login through the real dialog against
// the test server, the answers to the boxes a command asks, and a recorder of the errors
// the standard error display is given.
#include "app/VentanasPrograma.h"
#include "app/SessionStore.h"
#include "forms/Td.h"
#include "app/Tfmain.h"
#include "app/tMsgPassword.h"

#include "db/ErrorDisplay.h"
#include "db/Query.h"
#include "grid/DataSetModel.h"
#include "grid/tDBGrid7.h"

#include "../dialogs/ModalDriver.h"
#include "TestServer.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace listasprueba {

using Paso = std::function<void(QWidget *)>;

// Answers the next modal boxes one after another; the texts they showed are appended to
// `vistos` (a message box's text, a prompt's label, the class of any other dialog).
inline void responder(std::shared_ptr<QStringList> vistos, QList<Paso> pasos)
{
    if (pasos.isEmpty())
        return;
    modaldriver::whenModal([vistos, pasos](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            *vistos << box->text();
        else if (auto *prompt = qobject_cast<QInputDialog *>(w))
            *vistos << prompt->windowTitle() + QLatin1Char('|') + prompt->labelText();
        else
            *vistos << QString::fromLatin1(w->metaObject()->className());
        responder(vistos, pasos.mid(1));
        pasos.first()(w);
    });
}

inline Paso pulsar(QMessageBox::StandardButton boton)
{
    return [boton](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        QVERIFY(box->button(boton));
        box->button(boton)->click();
    };
}

inline Paso escribir(const QString &texto)
{
    return [texto](QWidget *w) {
        auto *prompt = qobject_cast<QInputDialog *>(w);
        QVERIFY(prompt);
        prompt->setTextValue(texto);
        prompt->accept();
    };
}

inline Paso cancelar()
{
    return [](QWidget *w) {
        if (auto *box = qobject_cast<QDialog *>(w))
            box->reject();
    };
}

// The program's own message box: its "ACEPTAR" button.
inline Paso aceptarMensaje()
{
    return [](QWidget *w) {
        auto *boton = w->findChild<QPushButton *>(QStringLiteral("dtBtnAceptar"));
        QVERIFY(boton);
        boton->click();
    };
}

// Fills and accepts the next login dialog with `p`.
inline void pIngresarCon(const testsupport::ServerParams &p)
{
    modaldriver::whenModal([p](QWidget *w) {
        auto *d = qobject_cast<tMsgPassword *>(w);
        QVERIFY(d);
        d->Ftxtserver->setText(p.host);
        d->Ftxtpuerto->setText(QString::number(p.port));
        d->Ftxtuser->setText(p.user);
        d->Ftxtpassword->setText(p.password);
        modaldriver::pressKey(d, Qt::Key_Return);
    });
}

// A main window and a data module logged in to the test server, with one scratch database.
class Ventana {
public:
    explicit Ventana(const QString &baseDePrueba) : esquema(baseDePrueba)
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(SessionStore::format(), QSettings::UserScope, carpeta.path());
        QCoreApplication::setApplicationName(QStringLiteral("Brenlo Admin"));
        db::setErrorDisplay([this](const db::DbError &e) {
            errores << e.message();
            erroresMostrados.push_back(e);
        });
        pRegistrarVentanasPrograma();
        principal = std::make_unique<Tfmain>();
        datos = &principal->datos();
        principal->show();
    }

    ~Ventana()
    {
        db::setErrorDisplay([](const db::DbError &e) { qWarning().noquote() << e.message(); });
        // The main window takes its session, and the windows bound to it, along.
        datos = nullptr;
        principal.reset();
    }

    // The login dialog, filled and accepted.
    bool ingresar()
    {
        pIngresarCon(testsupport::serverParams());
        principal->pConectar();
        return datos->cx.isConnected();
    }

    // Makes the named database the current row of the databases list.
    bool elegirBase(const QString &nombre)
    {
        return datos->qdatabase.locate([nombre](const db::Query &q) {
            return q.fieldByName(QStringLiteral("Database")).asString() == nombre;
        });
    }

    bool elegirTabla(const QString &nombre)
    {
        return datos->tablas.locate([nombre](const db::Query &q) {
            return q.fieldByName(QStringLiteral("TABLE_NAME")).asString() == nombre;
        });
    }

    // The values of a field over the rows a list shows.
    static QStringList valores(const db::Query &q, const QString &campo)
    {
        QStringList v;
        const db::Field *f = q.findField(campo);
        for (int fila = 0; f && fila < q.rowCount(); ++fila)
            v << f->textOf(q.cellAt(fila, f->index()));
        return v;
    }

    // The rows a query on the scratch connection gives, with `valor` bound to :v.
    int filas(const QString &sql, const QString &valor = {})
    {
        db::Query q(&esquema.connection());
        q.setSql(sql);
        if (q.hasParam(QStringLiteral("v")))
            q.setParam(QStringLiteral("v"), valor);
        q.open();
        return q.recordCount();
    }

    bool existeBase(const QString &nombre)
    {
        return filas(QStringLiteral("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :v"), nombre) > 0;
    }

    bool existeTabla(const QString &nombre)
    {
        return filas(QStringLiteral("SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                    "AND TABLE_NAME = :v"),
                     nombre)
            > 0;
    }

    QTemporaryDir carpeta;
    testsupport::ScratchSchema esquema;
    std::unique_ptr<Tfmain> principal;
    Td *datos = nullptr;   // the main window's session
    QStringList errores;
    std::vector<db::DbError> erroresMostrados;   // whole, as the display got them
};

// A click on the title of the column that shows `campo`.
inline void clicTitulo(grid::tDBGrid7 *g, const QString &campo)
{
    const QStringList nombres = g->dataSetModel()->columnNames();
    const int logica = int(nombres.indexOf(campo));
    QVERIFY2(logica >= 0, qPrintable(campo));
    QHeaderView *titulos = g->horizontalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(logica) + 8, 6));
}

} // namespace listasprueba
