#include "Tamdi.h"
#include "ChildWindowHost.h"

#include "dialogs/Beep.h"
#include "dialogs/RunWithWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QSet>

namespace {

// Identifiers of the windows alive now: a new window draws one that no other holds, so a
// tab or a list entry always names exactly one window.
QSet<int> &identificadoresEnUso()
{
    static QSet<int> enUso;
    return enUso;
}

int fNuevoIdentificador()
{
    QSet<int> &enUso = identificadoresEnUso();
    int id;
    do {
        id = QRandomGenerator::global()->bounded(100000);
    } while (enUso.contains(id));
    enUso.insert(id);
    return id;
}

} // namespace

Tamdi::Tamdi(Td &datos, QWidget *parent)
    : Tamain(parent), m_datos(datos)
{
    FTag = fNuevoIdentificador();
    resize(812, 554);
    // The work area decides the size of a maximized window; a minimum taken from the
    // window's toolbars would make it wider than the area, half hidden behind scroll bars.
    setMinimumSize(200, 120);

    ChildWindowHost *host = ChildWindowHost::of(m_datos);
    if (!parent && host)
        FSubVentana = host->placeChildWindow(this);
    if (FSubVentana) {
        FMarco = FSubVentana.data();
        FSubVentana->installEventFilter(this);
        connect(FSubVentana, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                    if (!(antes & Qt::WindowActive) && (ahora & Qt::WindowActive))
                        FormActivate();
                });
    } else {
        // Alone, the window is its own frame: closing it ends it.
        setAttribute(Qt::WA_DeleteOnClose);
    }
}

Tamdi::~Tamdi()
{
    // A window destroyed without being closed must not leave a tab behind.
    ocultartba1();
    identificadoresEnUso().remove(FTag);
    // Nor an empty frame in the work area. The frame may itself be under destruction here
    // (it deletes its children), so it is only handled as a plain object.
    if (FMarco)
        FMarco->deleteLater();
}

void Tamdi::pPonerObjeto(TipoObjeto tipo, const QString &nombre)
{
    m_tipoObjeto = tipo;
    m_nombreObjeto = nombre;
}

QList<Tamdi *> Tamdi::fVentanasDeObjeto(const Td &datos, TipoObjeto tipo, const QString &nombre)
{
    QList<Tamdi *> encontradas;
    if (nombre.isEmpty())
        return encontradas;
    // A window in a work area is a child of its main window; a window alone is a window of
    // its own. Either way the first one made is found first.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    for (QWidget *w : ventanas) {
        QList<Tamdi *> hijas = w->findChildren<Tamdi *>();
        if (auto *propia = qobject_cast<Tamdi *>(w))
            hijas.prepend(propia);
        for (Tamdi *v : std::as_const(hijas)) {
            if (&v->m_datos == &datos && !v->isHidden() && !v->bCerrada && v->m_tipoObjeto == tipo
                && v->m_nombreObjeto == nombre)
                encontradas << v;
        }
    }
    return encontradas;
}

QMdiSubWindow *Tamdi::subVentana() const
{
    return FSubVentana;
}

QSize Tamdi::sizeHint() const
{
    return Tamain::sizeHint().expandedTo(QSize(812, 554));
}

void Tamdi::init(const QString &ADatos)
{
    Q_UNUSED(ADatos);
}

bool Tamdi::event(QEvent *event)
{
    if (event->type() == QEvent::Close && dialogs::fVentanaEnEspera(this)) {
        event->ignore();
        dialogs::beep(440, 100);
        return true;
    }
    return Tamain::event(event);
}

void Tamdi::showEvent(QShowEvent *event)
{
    Tamain::showEvent(event);
    // Registration waits until the show, and whatever the caller does right after it, is
    // over. Only the first showing registers: the work area hides and shows a frame again
    // when it is maximized or restored, and that must not make its tab the current one.
    if (!bRegistroPedido) {
        bRegistroPedido = true;
        QMetaObject::invokeMethod(this, &Tamdi::pRegistrarTab, Qt::QueuedConnection);
    }
}

void Tamdi::pRegistrarTab()
{
    if (bCerrada)
        return;
    taba1();
    QMetaObject::invokeMethod(this, &Tamdi::pRepintar, Qt::QueuedConnection);
}

void Tamdi::pRepintar()
{
    setUpdatesEnabled(true);
    QWidget *marco = FSubVentana ? static_cast<QWidget *>(FSubVentana.data()) : this;
    marco->update();
    marco->repaint();
}

void Tamdi::FormActivate()
{
    if (!bCerrada && isVisible())
        taba1();
}

void Tamdi::taba1()
{
    if (ChildWindowHost *host = ChildWindowHost::of(m_datos))
        host->registerChildWindow(this);
}

void Tamdi::ocultartba1()
{
    if (ChildWindowHost *host = ChildWindowHost::of(m_datos))
        host->unregisterChildWindow(this);
}

void Tamdi::pBuscarNombreParaTab()
{
    if (ChildWindowHost *host = ChildWindowHost::of(m_datos))
        host->updateChildCaption(this);
}

void Tamdi::pTraerAlFrente()
{
    if (FSubVentana) {
        if (FSubVentana->isMinimized())
            FSubVentana->showNormal();
        FSubVentana->show();
        FSubVentana->raise();
        if (QMdiArea *area = FSubVentana->mdiArea())
            area->setActiveSubWindow(FSubVentana);
    } else {
        show();
        raise();
        activateWindow();
    }
}

bool Tamdi::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a plain object: the frame sends events while it is being destroyed, when
    // it is no longer a sub-window.
    if (event->type() == QEvent::Close && watched == FMarco) {
        bCerrandoMarco = true;
        // Forgotten again once the frame's close has run, whether or not it was refused.
        QMetaObject::invokeMethod(this, [this] { bCerrandoMarco = false; }, Qt::QueuedConnection);
    }
    return Tamain::eventFilter(watched, event);
}

void Tamdi::closeEvent(QCloseEvent *event)
{
    bCerrada = true;
    ocultartba1();
    event->accept();
    if (FSubVentana && !bCerrandoMarco) {
        // Closed directly rather than through its frame: the frame goes too, which destroys
        // both. This window's own close is still in progress, so the frame does not close
        // it a second time.
        FSubVentana->close();
    }
}

void Tamdi::keyPressEvent(QKeyEvent *event)
{
    // A child window is not a modal dialog: Esc does not close it and Enter does not press
    // a button of its own.
    QWidget::keyPressEvent(event);
}
