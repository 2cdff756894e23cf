/*
 * Writes the DDL of the connection's current database into an SQL editor. Four checkboxes, all
 * checked at first, fill an OpcionesExtraccion. pExtraer passes that and the database name to
 * fExtraerEstructura through fEjecutarConEspera, then puts the returned lines into the editor as
 * one selected text. Copiar puts the editor's whole text on the clipboard. The Buscar button and
 * Enter in the search field both run pBuscar, which keeps focus in the search field so that
 * repeated Enter presses keep searching. Every show that is not spontaneous clears the editor and
 * maximises the sub-window.
 */
#include "Tfextraerestructura.h"

#include "editor/EditorLexers.h"
#include "editor/SqlEditor.h"
#include "forms/Td.h"

#include "db/ErrorDisplay.h"
#include "dialogs/EditorSearch.h"
#include "dialogs/RunWithWait.h"
#include "dialogs/WaitCursor.h"
#include "dialogs/TextoEspera.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace schema {

Tfextraerestructura::Tfextraerestructura(Td &datos, QWidget *parent) : Tamdi(datos, parent)
{
    setWindowTitle(QStringLiteral("Extraer Estructura SQL"));
    // Each checkbox starts checked, so a first Extraer includes all four kinds of object.
    const auto caja = [this](const char *nombre, const QString &texto) {
        auto *c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setChecked(true);
        return c;
    };
    chkfunciones = caja("chkfunciones", QStringLiteral("Funciones"));
    chktablas = caja("chktablas", QStringLiteral("Tablas yVistas"));
    chktriggers = caja("chktriggers", QStringLiteral("Triggers"));
    chkprocedimientos = caja("chkprocedimientos", QStringLiteral("Procedimientos"));
    btnExtraer = new QPushButton(QStringLiteral("Extraer"), this);
    btnExtraer->setObjectName(QStringLiteral("btnExtraer"));
    btnCopiar = new QPushButton(QStringLiteral("Copiar"), this);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    txtbuscar = new QLineEdit(this);
    txtbuscar->setObjectName(QStringLiteral("txtbuscar"));
    btnBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    btnBuscar->setDefault(true);
    auto *editor = new editor::SqlEditor(this);
    editor->setObjectName(QStringLiteral("m1"));
    editor->setLexer(new editor::MySqlLexer(editor));
    // Margin 0 shows line numbers and is sized to the width of the text "000000", so numbers of up
    // to six digits fit.
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginWidth(0, QStringLiteral("000000"));
    m1 = editor;

    auto *barra = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(chkfunciones), static_cast<QWidget *>(chktablas),
                       static_cast<QWidget *>(chktriggers), static_cast<QWidget *>(chkprocedimientos),
                       static_cast<QWidget *>(btnExtraer), static_cast<QWidget *>(btnCopiar)})
        barra->addWidget(w);
    barra->addStretch(1);
    barra->addWidget(txtbuscar);
    barra->addWidget(btnBuscar);
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(4, 4, 4, 4);
    columna->addLayout(barra);
    columna->addWidget(m1, 1);

    // Only Extraer runs through db::pEjecutarSeguro; Copiar and Buscar are connected directly.
    connect(btnExtraer, &QPushButton::clicked, this, [this] { db::pEjecutarSeguro([this] { pExtraer(); }); });
    connect(btnCopiar, &QPushButton::clicked, this, &Tfextraerestructura::pCopiar);
    connect(btnBuscar, &QPushButton::clicked, this, &Tfextraerestructura::pBuscar);
    connect(txtbuscar, &QLineEdit::returnPressed, this, &Tfextraerestructura::pBuscar);
}

void Tfextraerestructura::showEvent(QShowEvent *event)
{
    Tamdi::showEvent(event);
    // A spontaneous show, one coming from the window system such as a restore, leaves the
    // extracted text in place; only shows caused by the application clear it.
    if (event->spontaneous())
        return;
    m1->clear();
    // The frame is the work area's once the window is placed there.
    QTimer::singleShot(0, this, [this] {
        // If there is no sub-window frame, nothing is maximised.
        if (QMdiSubWindow *marco = subVentana())
            marco->showMaximized();
    });
}

void Tfextraerestructura::pExtraer()
{
    // Held as a local, so it lasts until pExtraer returns or raises.
    const dialogs::CursorDeEspera cursor;
    OpcionesExtraccion o;
    o.funciones = chkfunciones->isChecked();
    o.tablas = chktablas->isChecked();
    o.triggers = chktriggers->isChecked();
    o.procedimientos = chkprocedimientos->isChecked();
    Td &datos = this->datos();
    // The name is read on the GUI side and captured by reference into the worker lambda, together
    // with the options.
    const QString base = datos.cx.database();
    // Cleared before the extraction, so if it raises, setText is skipped and the editor stays
    // empty instead of showing an older script.
    m1->clear();
    // The whole text is built off the GUI thread and set into the editor once.
    const QStringList lineas = dialogs::fEjecutarConEspera(
        datos.cx, dialogs::fTextoEspera(),
        [&](db::Connection &c) { return fExtraerEstructura(c, base, o); });
    // For example, lines {"a","b"} become "a\nb", with no newline after the last line.
    m1->setText(lineas.join(QLatin1Char('\n')));
    m1->setFocus();
    // Selecting everything lets a copy shortcut take the whole script at once.
    m1->selectAll();
}

void Tfextraerestructura::pCopiar()
{
    QApplication::clipboard()->setText(m1->text());
}

void Tfextraerestructura::pBuscar()
{
    dialogs::pBuscarSiguiente(m1, txtbuscar->text());
    // Focus goes back to the search field with its text selected, so typing replaces the term and
    // Enter searches for the next match.
    txtbuscar->setFocus();
    txtbuscar->selectAll();
}

} // namespace schema
