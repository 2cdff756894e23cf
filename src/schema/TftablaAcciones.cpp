// The table window's actions, and its DDL page.
#include "Tftabla.h"

#include "editor/EditorLexers.h"
#include "editor/SqlEditor.h"

#include "db/ErrorDisplay.h"
#include "dialogs/IconoTexto.h"
#include "dialogs/EditorSearch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace schema {

namespace {

using dialogs::fIconoTexto;
namespace colores = dialogs::colores;



} // namespace

void Tftabla::pCrearAcciones()
{
    // Builds one action: the name becomes its object name, and the hint serves as both its tool
    // tip and its status tip.
    const auto accion = [this](const char *nombre, const QString &caption, const QString &hint, const QIcon &icono,
                               void (Tftabla::*metodo)()) {
        auto *a = new QAction(icono, caption, this);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        // A failure is shown once, here at the edge, and leaves the window as it was.
        connect(a, &QAction::triggered, this, [this, metodo] { db::pEjecutarSeguro([this, metodo] { (this->*metodo)(); }); });
        return a;
    };
    // One shared cross character gives the icon of all three delete actions.
    const QString cruz = QStringLiteral("\u2716");
    accrearcampo = accion("accrearcampo", QStringLiteral("Crear nuevo campo"), QStringLiteral("Crear campo"),
                          fIconoTexto(QStringLiteral("+"), colores::verde), &Tftabla::pCrearCampo);
    acmodificarcampo = accion("acmodificarcampo", QStringLiteral("Modificar campo"), QStringLiteral("Modifcar campo"),
                              fIconoTexto(QStringLiteral("Ed"), colores::azul), &Tftabla::pModificarCampo);
    aceliminarcampo = accion("aceliminarcampo", QStringLiteral("Eliminar el campo seleccionado"),
                             QStringLiteral("Eliminar campo"), fIconoTexto(cruz, colores::rojo), &Tftabla::pEliminarCampo);
    // Refreshing runs Actualizar_records, so only the column list is reopened, not the indexes,
    // constraints, triggers or DDL.
    acrefrescar = accion("acrefrescar", QStringLiteral("Refrescar datos"), QStringLiteral("Refrescar datos"),
                         fIconoTexto(QStringLiteral("\u21bb"), colores::gris), &Tftabla::Actualizar_records);
    acsubir = accion("acsubir", QStringLiteral("Subir campo"), QStringLiteral("Subir campo"),
                     fIconoTexto(QStringLiteral("\u2191"), colores::azul), &Tftabla::pSubir);
    acbajar = accion("acbajar", QStringLiteral("Bajar campo"), QStringLiteral("Bajar campo"),
                     fIconoTexto(QStringLiteral("\u2193"), colores::azul), &Tftabla::pBajar);
    accrearconstraint = accion("accrearconstraint", QStringLiteral("Crear Constraint"),
                               QStringLiteral("Crear constraint"), fIconoTexto(QStringLiteral("FK"), colores::naranja),
                               &Tftabla::pCrearConstraint);
    accrearindice = accion("accrearindice", QStringLiteral("Crear indice"), QStringLiteral("Crear indice"),
                           fIconoTexto(QStringLiteral("Ix"), colores::verde), &Tftabla::pCrearIndice);
    aceliminarllaveprimaria = accion("aceliminarllaveprimaria", QStringLiteral("Eliminar llave primaria"),
                                     QStringLiteral("Eliminar LLAVE PRIMARIA"), fIconoTexto(QStringLiteral("PK"), colores::rojo),
                                     &Tftabla::pEliminarLlavePrimaria);
    acCopiarFields = accion("acCopiarFields", QStringLiteral("COPIAR CAMPOS"), QStringLiteral("COPIAR CAMPOS"),
                            fIconoTexto(QStringLiteral("Cp"), colores::azul), &Tftabla::pCopiarCampos);
    acSQL = accion("acSQL", QStringLiteral("Cargar SQL en Query"), QStringLiteral("Cargar SQL en Query"),
                   fIconoTexto(QStringLiteral("Q"), colores::azul), &Tftabla::pCargarSQL);
    acCrearAlterTableSel = accion("acCrearAlterTableSel", QStringLiteral("crear ALTER TABLE con seleccionados"),
                                  QStringLiteral("crear ALTER TABLE con seleccionados"),
                                  fIconoTexto(QStringLiteral("AT"), colores::naranja), &Tftabla::pCrearAlterTableSel);
    // These two actions have no icon and appear only in the column grid's context menu.
    acautoincremento = accion("acautoincremento", QStringLiteral("Establecer como AUTO_INCREMENT"),
                              QStringLiteral("Establecer como AUTO_INCREMENT"), QIcon(),
                              &Tftabla::pEstablecerAutoIncremento);
    acresetautoincremento = accion("acresetautoincremento", QStringLiteral("Resetear campo AUTO_INCREMENT"),
                                   QStringLiteral("Resetear campo AUTO_INCREMENT"), QIcon(),
                                   &Tftabla::pResetearAutoIncremento);
    aceliminarindice = accion("aceliminarindice", QStringLiteral("Eliminar índice"), QStringLiteral("Eliminar INDICE"),
                              fIconoTexto(cruz, colores::rojo), &Tftabla::pEliminarIndice);
    aceliminarconstraint = accion("aceliminarconstraint", QStringLiteral("Eliminar CONSTRAINT"),
                                  QStringLiteral("Eliminar CONSTRAINT"), fIconoTexto(cruz, colores::rojo),
                                  &Tftabla::pEliminarConstraint);

    // Ctrl+N and Ctrl+M act in the window that has the focus; F5 is read as a key by the
    // window itself (it holds only while the structure page is shown), so its action only
    // shows it.
    accrearcampo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    acmodificarcampo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    // Adding the actions to the window itself ties their context to it. Their shortcuts then work
    // from any of its child widgets, and another table window's copies do not compete while it
    // lacks the focus.
    for (QAction *a : {accrearcampo, acmodificarcampo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    acrefrescar->setShortcut(QKeySequence(Qt::Key_F5));
    // With WidgetShortcut the sequence applies only where the action's own widget has the focus.
    // F5 itself reaches acrefrescar through keyPressEvent.
    acrefrescar->setShortcutContext(Qt::WidgetShortcut);
}

QWidget *Tftabla::fCrearPaginaDDL()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsDDL"));
    txtbuscar = new QLineEdit(pagina);
    txtbuscar->setObjectName(QStringLiteral("txtbuscar"));
    btnBuscar = new QPushButton(QStringLiteral("Buscar"), pagina);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    // As the default button, Buscar runs the search when Enter is pressed on the page.
    btnBuscar->setDefault(true);
    btnRecargar = new QPushButton(QStringLiteral("Recargar DDL"), pagina);
    btnRecargar->setObjectName(QStringLiteral("btnRecargar"));
    btnCopiar = new QPushButton(QStringLiteral("Copiar"), pagina);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    mddl = new editor::SqlEditor(pagina);
    mddl->setObjectName(QStringLiteral("mddl"));
    mddl->setLexer(new editor::MySqlLexer(mddl));
    // Margin 0 shows line numbers, and its width fits the text "0000", enough for four-digit line
    // numbers.
    mddl->setMarginType(0, QsciScintilla::NumberMargin);
    mddl->setMarginWidth(0, QStringLiteral("0000"));

    auto *barra = new QHBoxLayout;
    barra->addWidget(txtbuscar, 1);
    barra->addWidget(btnBuscar);
    barra->addWidget(btnRecargar);
    barra->addWidget(btnCopiar);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(2, 2, 2, 2);
    l->addLayout(barra);
    l->addWidget(mddl, 1);

    // The button and Enter in the search box run the same search.
    connect(btnBuscar, &QPushButton::clicked, this, &Tftabla::pBuscar);
    connect(txtbuscar, &QLineEdit::returnPressed, this, &Tftabla::pBuscar);
    // A reload from the button goes through pEjecutarSeguro, so a failed SHOW CREATE TABLE is
    // shown once and the editor keeps its text.
    connect(btnRecargar, &QPushButton::clicked, this, [this] { db::pEjecutarSeguro([this] { CargarDDL(); }); });
    connect(btnCopiar, &QPushButton::clicked, this, &Tftabla::pCopiarDDL);
    return pagina;
}

void Tftabla::pBuscar()
{
    // The search uses the box's text as it stands, which may be empty.
    dialogs::pBuscarSiguiente(mddl, txtbuscar->text());
    // Focus and selection return to the box, so another Enter searches again and typing replaces
    // the term.
    txtbuscar->setFocus();
    txtbuscar->selectAll();
}

void Tftabla::pCopiarDDL()
{
    // The whole text is copied whatever was selected before. Selecting it all shows what went to
    // the clipboard.
    mddl->selectAll();
    QApplication::clipboard()->setText(mddl->text());
}

} // namespace schema
