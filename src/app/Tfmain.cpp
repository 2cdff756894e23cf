#include "Tfmain.h"
#include "TRibbon.h"
#include "forms/Td.h"
#include "forms/TMsgTransaccion.h"
#include "editor/CierreVentanas.h"

#include "sqlgen/TORM.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The main windows alive now, the first made first.
QList<Tfmain *> &ventanasPrincipales()
{
    static QList<Tfmain *> ventanas;
    return ventanas;
}

QLineEdit *fCajaFranja(const char *name, bool destacada, QWidget *parent)
{
    auto *caja = new QLineEdit(parent);
    caja->setObjectName(QString::fromLatin1(name));
    caja->setReadOnly(true);
    caja->setFocusPolicy(Qt::ClickFocus);
    caja->setFixedSize(200, 19);
    caja->setProperty("destacada", destacada);
    if (destacada) {
        QFont f = caja->font();
        f.setBold(true);
        caja->setFont(f);
    }
    return caja;
}

} // namespace

QList<Tfmain *> Tfmain::fVentanasPrincipales()
{
    return ventanasPrincipales();
}

Tfmain::Tfmain(QWidget *parent)
    : QMainWindow(parent), FDatos(std::make_unique<Td>())
{
    ventanasPrincipales().append(this);
    // The session's child windows are placed in this window's work area.
    FDatos->anfitrion = this;
    setObjectName(QStringLiteral("fmain"));
    setWindowTitle(QStringLiteral("Brenlo Mysql"));
    resize(1100, 720);

    pCrearAcciones();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Ribbon1 = new TRibbon(central);
    pCrearRibbon();
    layout->addWidget(Ribbon1);
    layout->addWidget(fCrearFranja());

    pCrearPaneles();
    auto *cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    cuerpo->addWidget(div1, 1);
    cuerpo->addWidget(ListBoxVentanas->parentWidget());
    layout->addLayout(cuerpo, 1);
    setCentralWidget(central);

    // What the window shows when it is created: the database list, which stays hidden
    // with its panel until a login.
    listas->setCurrentWidget(pag1);
}

Tfmain::~Tfmain()
{
    ventanasPrincipales().removeOne(this);
    // Child windows destroyed with the frame must not reach back into it.
    FDatos->anfitrion = nullptr;
    // The child windows and the lists hold result sets bound to the session: they go before
    // it does.
    delete centralWidget();
    oORM.reset();
}

QWidget *Tfmain::fCrearFranja()
{
    auto *franja = new QWidget(this);
    franja->setObjectName(QStringLiteral("franja"));
    franja->setFixedHeight(42);

    txtserver = fCajaFranja("txtserver", true, franja);
    txtdatabase = fCajaFranja("txtdatabase", true, franja);
    txtport = fCajaFranja("txtport", false, franja);
    txtuser = fCajaFranja("txtuser", false, franja);

    auto *cajas = new QGridLayout;
    cajas->setContentsMargins(2, 1, 2, 1);
    cajas->setHorizontalSpacing(2);
    cajas->setVerticalSpacing(1);
    cajas->addWidget(txtserver, 0, 0);
    cajas->addWidget(txtdatabase, 0, 1);
    cajas->addWidget(txtport, 1, 0);
    cajas->addWidget(txtuser, 1, 1);

    ttb1 = new QTabBar(franja);
    ttb1->setObjectName(QStringLiteral("ttb1"));
    ttb1->setMovable(true);
    ttb1->setTabsClosable(true);
    ttb1->setExpanding(false);
    ttb1->setDocumentMode(true);
    ttb1->setElideMode(Qt::ElideRight);
    ttb1->setUsesScrollButtons(true);
    ttb1->setAttribute(Qt::WA_Hover);
    ttb1->setContextMenuPolicy(Qt::CustomContextMenu);
    ttb1->setVisible(false);
    connect(ttb1, &QTabBar::currentChanged, this, &Tfmain::ttb1TabSelected);
    connect(ttb1, &QTabBar::tabBarClicked, this, &Tfmain::ttb1TabSelected);
    connect(ttb1, &QTabBar::tabCloseRequested, this, &Tfmain::ttb1TabClosing);
    connect(ttb1, &QTabBar::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu acts on the selected tab: a right click selects the tab under it first.
        const int index = ttb1->tabAt(pos);
        if (index >= 0)
            ttb1->setCurrentIndex(index);
        poptabs->popup(ttb1->mapToGlobal(pos));
    });

    poptabs = new QMenu(this);
    poptabs->setObjectName(QStringLiteral("poptabs"));
    poptabs->addAction(acCambiarNombreVentana);

    auto *layout = new QHBoxLayout(franja);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(cajas);
    layout->addWidget(ttb1, 1, Qt::AlignBottom);
    layout->addStretch(0);
    return franja;
}

void Tfmain::pCrearPaneles()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setViewMode(QMdiArea::SubWindowView);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setActivationOrder(QMdiArea::CreationOrder);

    pCrearPanelListas();

    // The splitter between the server's lists and the work area; with the lists hidden its
    // handle goes too.
    div1 = new QSplitter(Qt::Horizontal, this);
    div1->setObjectName(QStringLiteral("div1"));
    div1->setChildrenCollapsible(false);
    div1->addWidget(Panel1);
    div1->addWidget(mdiArea);
    div1->setStretchFactor(0, 0);
    div1->setStretchFactor(1, 1);
    div1->setSizes({360, 800});

    auto *derecho = new QWidget(this);
    derecho->setObjectName(QStringLiteral("pnlVentanas"));
    derecho->setFixedWidth(100);
    auto *titulo = new QLabel(QStringLiteral("Ventanas Abiertas"), derecho);
    titulo->setObjectName(QStringLiteral("lblVentanas"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    titulo->setWordWrap(true);
    ListBoxVentanas = new QListWidget(derecho);
    ListBoxVentanas->setObjectName(QStringLiteral("ListBoxVentanas"));
    ListBoxVentanas->installEventFilter(this);
    connect(ListBoxVentanas, &QListWidget::itemClicked, this, &Tfmain::ListBoxVentanasClick);
    auto *layout = new QVBoxLayout(derecho);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(titulo);
    layout->addWidget(ListBoxVentanas, 1);
}

QString Tfmain::fVersionArchivo(const QString &key)
{
    if (key != QLatin1String("FileVersion") && key != QLatin1String("ProductVersion"))
        return QString();
#ifdef BRENLO_VERSION
    return QStringLiteral(BRENLO_VERSION);
#else
    return QString();
#endif
}

void Tfmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;

    pHabilitarAccionesPorTag(ac1, QStringLiteral(" 1   99 "), true);
    while (ttb1->count() > 0)
        ttb1->removeTab(0);
    ttb1->setVisible(false);
    // Without a window manager (a bare X server) a maximise request goes unanswered: take
    // the screen's size first.
    if (!isMaximized() && screen())
        resize(screen()->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
    listas->setCurrentWidget(pag1);
    setWindowTitle(QStringLiteral("Brenlo Mysql"));
    lblversion->setText(QStringLiteral("Ver. ") + fVersionArchivo(QStringLiteral("FileVersion")));
}

bool Tfmain::fEsUltimaVentana() const
{
    const QList<Tfmain *> &ventanas = ventanasPrincipales();
    for (Tfmain *v : ventanas) {
        if (v != this && v->isVisible())
            return false;
    }
    return true;
}

Tfmain *Tfmain::pNuevaVentana()
{
    auto *nueva = new Tfmain;
    nueva->setAttribute(Qt::WA_DeleteOnClose);
    nueva->show();
    nueva->pConectar();
    // The login dialog handed the focus back to the window it was asked from; the user asked
    // for the new one.
    nueva->raise();
    nueva->activateWindow();
    return nueva;
}

bool Tfmain::pSalir()
{
    // One round of questions for everything the program would lose: each session's open
    // transaction, then the unsaved texts of every window together.
    QList<Tfmain *> ventanas;
    for (Tfmain *v : std::as_const(ventanasPrincipales())) {
        if (v == this || v->isVisible())
            ventanas << v;
    }
    QList<Tamdi *> hijas;
    for (Tfmain *v : std::as_const(ventanas)) {
        if (!forms::fResolverTransaccion(v->datos().sesion, v))
            return false;
        hijas << v->fVentanasHijas();
    }
    if (!editor::fCerrarVentanas(hijas, this))
        return false;
    for (Tfmain *v : std::as_const(ventanas))
        v->bSaliendo = true;
    // The others first: this window's close ends the program.
    for (Tfmain *v : std::as_const(ventanas)) {
        if (v != this)
            v->close();
    }
    close();
    return true;
}

void Tfmain::closeEvent(QCloseEvent *event)
{
    // Closing asks first about an open transaction (closing the session would roll it back),
    // then once for the texts it would lose; the windows then close as on any close,
    // taking their recovery copies with them, so the next start finds nothing left behind.
    // Only this window's session is asked about: the other main windows stay as they are.
    // "Salir" asked about all of them already.
    if (!bSaliendo
        && (!forms::fResolverTransaccion(datos().sesion, this) || !editor::fCerrarVentanas(fVentanasHijas(), this))) {
        event->ignore();
        return;
    }
    const bool ultima = fEsUltimaVentana();
    datos().cx.close();
    event->accept();
    QMainWindow::closeEvent(event);
    if (ultima)
        QCoreApplication::quit();
}
