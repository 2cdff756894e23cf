// The table window's actions, and its DDL page.
#include "Tftabla.h"

#include "editor/EditorLexers.h"
#include "editor/SqlEditor.h"

#include "db/ErrorDisplay.h"
#include "dialogs/EditorSearch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace schema {

namespace {

// A small image for an action: a short text on a coloured ground.
QIcon fIcono(const QString &texto, const QColor &fondo)
{
    QPixmap imagen(20, 20);
    imagen.fill(Qt::transparent);
    QPainter g(&imagen);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(fondo.darker(140));
    g.setBrush(fondo);
    g.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(texto.size() > 2 ? 8 : 11);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, texto);
    return QIcon(imagen);
}

const QColor kVerde(0x2e, 0x8b, 0x3d);
const QColor kAzul(0x1f, 0x5f, 0xbf);
const QColor kRojo(0xc0, 0x30, 0x30);
const QColor kGris(0x70, 0x70, 0x70);
const QColor kNaranja(0xd0, 0x7a, 0x10);

} // namespace

void Tftabla::pCrearAcciones()
{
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
    const QString cruz = QStringLiteral("\u2716");
    accrearcampo = accion("accrearcampo", QStringLiteral("Crear nuevo campo"), QStringLiteral("Crear campo"),
                          fIcono(QStringLiteral("+"), kVerde), &Tftabla::pCrearCampo);
    acmodificarcampo = accion("acmodificarcampo", QStringLiteral("Modificar campo"), QStringLiteral("Modifcar campo"),
                              fIcono(QStringLiteral("Ed"), kAzul), &Tftabla::pModificarCampo);
    aceliminarcampo = accion("aceliminarcampo", QStringLiteral("Eliminar el campo seleccionado"),
                             QStringLiteral("Eliminar campo"), fIcono(cruz, kRojo), &Tftabla::pEliminarCampo);
    acrefrescar = accion("acrefrescar", QStringLiteral("Refrescar datos"), QStringLiteral("Refrescar datos"),
                         fIcono(QStringLiteral("\u21bb"), kGris), &Tftabla::Actualizar_records);
    acsubir = accion("acsubir", QStringLiteral("Subir campo"), QStringLiteral("Subir campo"),
                     fIcono(QStringLiteral("\u2191"), kAzul), &Tftabla::pSubir);
    acbajar = accion("acbajar", QStringLiteral("Bajar campo"), QStringLiteral("Bajar campo"),
                     fIcono(QStringLiteral("\u2193"), kAzul), &Tftabla::pBajar);
    accrearconstraint = accion("accrearconstraint", QStringLiteral("Crear Constraint"),
                               QStringLiteral("Crear constraint"), fIcono(QStringLiteral("FK"), kNaranja),
                               &Tftabla::pCrearConstraint);
    accrearindice = accion("accrearindice", QStringLiteral("Crear indice"), QStringLiteral("Crear indice"),
                           fIcono(QStringLiteral("Ix"), kVerde), &Tftabla::pCrearIndice);
    aceliminarllaveprimaria = accion("aceliminarllaveprimaria", QStringLiteral("Eliminar llave primaria"),
                                     QStringLiteral("Eliminar LLAVE PRIMARIA"), fIcono(QStringLiteral("PK"), kRojo),
                                     &Tftabla::pEliminarLlavePrimaria);
    acCopiarFields = accion("acCopiarFields", QStringLiteral("COPIAR CAMPOS"), QStringLiteral("COPIAR CAMPOS"),
                            fIcono(QStringLiteral("Cp"), kAzul), &Tftabla::pCopiarCampos);
    acSQL = accion("acSQL", QStringLiteral("Cargar SQL en Query"), QStringLiteral("Cargar SQL en Query"),
                   fIcono(QStringLiteral("Q"), kAzul), &Tftabla::pCargarSQL);
    acCrearAlterTableSel = accion("acCrearAlterTableSel", QStringLiteral("crear ALTER TABLE con seleccionados"),
                                  QStringLiteral("crear ALTER TABLE con seleccionados"),
                                  fIcono(QStringLiteral("AT"), kNaranja), &Tftabla::pCrearAlterTableSel);
    acautoincremento = accion("acautoincremento", QStringLiteral("Establecer como AUTO_INCREMENT"),
                              QStringLiteral("Establecer como AUTO_INCREMENT"), QIcon(),
                              &Tftabla::pEstablecerAutoIncremento);
    acresetautoincremento = accion("acresetautoincremento", QStringLiteral("Resetear campo AUTO_INCREMENT"),
                                   QStringLiteral("Resetear campo AUTO_INCREMENT"), QIcon(),
                                   &Tftabla::pResetearAutoIncremento);
    aceliminarindice = accion("aceliminarindice", QStringLiteral("Eliminar índice"), QStringLiteral("Eliminar INDICE"),
                              fIcono(cruz, kRojo), &Tftabla::pEliminarIndice);
    aceliminarconstraint = accion("aceliminarconstraint", QStringLiteral("Eliminar CONSTRAINT"),
                                  QStringLiteral("Eliminar CONSTRAINT"), fIcono(cruz, kRojo),
                                  &Tftabla::pEliminarConstraint);

    // Ctrl+N and Ctrl+M act in the window that has the focus; F5 is read as a key by the
    // window itself (it holds only while the structure page is shown), so its action only
    // shows it.
    accrearcampo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    acmodificarcampo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    for (QAction *a : {accrearcampo, acmodificarcampo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    acrefrescar->setShortcut(QKeySequence(Qt::Key_F5));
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
    btnBuscar->setDefault(true);
    btnRecargar = new QPushButton(QStringLiteral("Recargar DDL"), pagina);
    btnRecargar->setObjectName(QStringLiteral("btnRecargar"));
    btnCopiar = new QPushButton(QStringLiteral("Copiar"), pagina);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    mddl = new editor::SqlEditor(pagina);
    mddl->setObjectName(QStringLiteral("mddl"));
    mddl->setLexer(new editor::MySqlLexer(mddl));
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

    connect(btnBuscar, &QPushButton::clicked, this, &Tftabla::pBuscar);
    connect(txtbuscar, &QLineEdit::returnPressed, this, &Tftabla::pBuscar);
    connect(btnRecargar, &QPushButton::clicked, this, [this] { db::pEjecutarSeguro([this] { CargarDDL(); }); });
    connect(btnCopiar, &QPushButton::clicked, this, &Tftabla::pCopiarDDL);
    return pagina;
}

void Tftabla::pBuscar()
{
    dialogs::pBuscarSiguiente(mddl, txtbuscar->text());
    txtbuscar->setFocus();
    txtbuscar->selectAll();
}

void Tftabla::pCopiarDDL()
{
    mddl->selectAll();
    QApplication::clipboard()->setText(mddl->text());
}

} // namespace schema
