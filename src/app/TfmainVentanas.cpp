// The main window's child windows: the tab bar, the "Ventanas Abiertas" list, the window
// commands and the single-instance opening of tool windows.
#include "Tfmain.h"
#include "forms/Tamdi.h"

#include "dialogs/FrmWait.h"
#include "dialogs/TextPrompt.h"
#include "dialogs/TextoEspera.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QTabBar>

#include <optional>
#include <utility>

namespace {

// Keeps a window from drawing until the end of the block, whatever way the block is left.
class CongelarDibujo {
public:
    // Turns off updates of the widget for the object's lifetime and turns them back on in the
    // destructor, so an early return or exception still restores drawing; copying is deleted so
    // the restore runs once.
    explicit CongelarDibujo(QWidget *w) : FVentana(w) { FVentana->setUpdatesEnabled(false); }
    ~CongelarDibujo() { FVentana->setUpdatesEnabled(true); }
    CongelarDibujo(const CongelarDibujo &) = delete;
    CongelarDibujo &operator=(const CongelarDibujo &) = delete;

private:
    // Not owned; the widget must outlive this object.
    QWidget *FVentana;
};

// The wait form, closed again however the block is left.
class Espera {
public:
    // Shows the wait form with the standard wait text on construction and closes it on
    // destruction.
    Espera() { dialogs::pMostrarEspera(dialogs::fTextoEspera()); }
    ~Espera() { dialogs::pCerrarEspera(); }
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;
};

} // namespace

// Child windows in creation order; a subwindow whose widget is not a Tamdi is skipped.
QList<Tamdi *> Tfmain::fVentanasHijas() const
{
    QList<Tamdi *> ventanas;
    const QList<QMdiSubWindow *> marcos = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *marco : marcos) {
        if (auto *ventana = qobject_cast<Tamdi *>(marco->widget()))
            ventanas << ventana;
    }
    return ventanas;
}

// Tag is the key that ties a window to its tab (tab data) and to its list entry
// (TFormSel::codigo); the first window with that tag is returned, or null when none has it.
Tamdi *Tfmain::fVentanaPorTag(int tag) const
{
    const QList<Tamdi *> ventanas = fVentanasHijas();
    for (Tamdi *ventana : ventanas) {
        if (ventana->Tag() == tag)
            return ventana;
    }
    return nullptr;
}

QMdiSubWindow *Tfmain::placeChildWindow(Tamdi *window)
{
    return mdiArea->addSubWindow(window);
}

// Linear scan for the first tab whose data equals the tag; -1 when there is none.
int Tfmain::fIndiceTab(int tag) const
{
    for (int i = 0; i < ttb1->count(); ++i) {
        if (ttb1->tabData(i).toInt() == tag)
            return i;
    }
    return -1;
}

// A window that already has a tab only gets that tab selected and retitled, so registering twice
// adds no second tab and no second list entry.
void Tfmain::registerChildWindow(Tamdi *window)
{
    const QString caption = window->windowTitle();
    if (const int i = fIndiceTab(window->Tag()); i >= 0) {
        // The blockers keep ttb1's signals, such as a current-tab change, from reaching connected
        // slots while the bar is changed from code.
        const QSignalBlocker bloqueo(ttb1);
        ttb1->setCurrentIndex(i);
        ttb1->setTabText(i, caption);
        return;
    }

    {
        const QSignalBlocker bloqueo(ttb1);
        const int nueva = ttb1->addTab(caption);
        ttb1->setTabData(nueva, window->Tag());
        ttb1->setVisible(true);
        ttb1->setCurrentIndex(nueva);
    }

    // The item is owned by ListBoxVentanas and carries the tag and caption as a TFormSel, which
    // the click and Delete-key handlers read back.
    auto *entrada = new QListWidgetItem(caption, ListBoxVentanas);
    entrada->setData(Qt::UserRole, QVariant::fromValue(TFormSel{window->Tag(), caption}));
}

void Tfmain::unregisterChildWindow(Tamdi *window)
{
    if (const int i = fIndiceTab(window->Tag()); i >= 0) {
        const QSignalBlocker bloqueo(ttb1);
        ttb1->removeTab(i);
    }
    // The bar is hidden once its last tab is gone.
    if (ttb1->count() == 0)
        ttb1->setVisible(false);

    // Only the first entry with the tag is removed; takeItem detaches it from the list and delete
    // frees it.
    for (int i = 0; i < ListBoxVentanas->count(); ++i) {
        if (ListBoxVentanas->item(i)->data(Qt::UserRole).value<TFormSel>().codigo
            == window->Tag()) {
            delete ListBoxVentanas->takeItem(i);
            break;
        }
    }
}

void Tfmain::updateChildCaption(Tamdi *window)
{
    // A window without a tab is ignored.
    if (const int i = fIndiceTab(window->Tag()); i >= 0)
        ttb1->setTabText(i, window->windowTitle());
}

void Tfmain::ttb1TabSelected(int index)
{
    // A negative index means no tab is current.
    if (index < 0)
        return;
    if (Tamdi *ventana = fVentanaPorTag(ttb1->tabData(index).toInt()))
        ventana->pTraerAlFrente();
}

void Tfmain::ttb1TabClosing(int index)
{
    if (index < 0)
        return;
    // The window's close removes its tab.
    if (Tamdi *ventana = fVentanaPorTag(ttb1->tabData(index).toInt()))
        ventana->close();
}

void Tfmain::ListBoxVentanasClick()
{
    QListWidgetItem *entrada = ListBoxVentanas->currentItem();
    if (!entrada)
        return;
    const int codigo = entrada->data(Qt::UserRole).value<TFormSel>().codigo;
    // Every window with the code is brought up, so with duplicates the last one in creation order
    // ends on top.
    const QList<Tamdi *> ventanas = fVentanasHijas();
    for (Tamdi *ventana : ventanas) {
        if (ventana->Tag() == codigo)
            ventana->pTraerAlFrente();
    }
}

bool Tfmain::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in the window list closes the selected window; the key is consumed even when nothing
    // is selected or no window has that code.
    if (watched == ListBoxVentanas && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (QListWidgetItem *entrada = ListBoxVentanas->currentItem()) {
            const int codigo = entrada->data(Qt::UserRole).value<TFormSel>().codigo;
            if (Tamdi *ventana = fVentanaPorTag(codigo))
                ventana->close();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tfmain::pCascada()
{
    mdiArea->cascadeSubWindows();
}

void Tfmain::pMosaicoVertical()
{
    // Vertical strips come from Qt::Horizontal, windows side by side; pMosaicoHorizontal stacks
    // them instead.
    pMosaico(Qt::Horizontal);
}

void Tfmain::pMosaicoHorizontal()
{
    pMosaico(Qt::Vertical);
}

// Side by side (Qt::Horizontal) or one above the other (Qt::Vertical), each window the
// full extent of the work area the other way. Minimised windows keep their place.
void Tfmain::pMosaico(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> marcos;
    const QList<QMdiSubWindow *> todos = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *marco : todos) {
        // Hidden and minimised frames are left out of the count and keep their geometry.
        if (marco->isVisible() && !marco->isMinimized())
            marcos << marco;
    }
    if (marcos.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(marcos.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *marco = marcos.at(i);
        // A maximised frame is set back to normal first, so it takes the strip's geometry like the
        // others.
        if (marco->isMaximized())
            marco->showNormal();
        QRect r;
        if (orientation == Qt::Horizontal) {
            // Integer division spreads the rounding: width 1000 with 3 windows gives strips
            // starting at 0, 333 and 666, of widths 333, 333 and 334, with no gap at the right
            // edge.
            const int x0 = area.width() * i / n;
            const int x1 = area.width() * (i + 1) / n;
            r = QRect(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n;
            const int y1 = area.height() * (i + 1) / n;
            r = QRect(0, y0, area.width(), y1 - y0);
        }
        marco->setGeometry(r);
    }
}

void Tfmain::pCerrarTodasLasVentanas()
{
    const QList<Tamdi *> ventanas = fVentanasHijas();
    // Closed newest first; a window that refuses to close stays open and the remaining ones are
    // still asked.
    for (auto it = ventanas.crbegin(); it != ventanas.crend(); ++it)
        (*it)->close();
}

void Tfmain::pCambiarNombreVentana()
{
    QString texto;
    if (!dialogs::fPedirTexto(QStringLiteral("Cambiar nombre ventana"),
                              QStringLiteral("Ingrese el nombre"), texto,
                              palette().color(QPalette::Button), false))
        return;
    // A cancelled prompt changes nothing; the new name goes to the current tab and to its window's
    // title.
    const int index = ttb1->currentIndex();
    if (index < 0)
        return;
    ttb1->setTabText(index, texto);
    if (Tamdi *ventana = fVentanaPorTag(ttb1->tabData(index).toInt()))
        ventana->setWindowTitle(texto);
}

QWidget *Tfmain::fAbrirVentanaUnica(const QMetaObject &clase, const std::function<QWidget *()> &crear)
{
    // The wait form and the drawing freeze cover both the search and the creation, and both end
    // however the function returns.
    Espera espera;
    std::optional<CongelarDibujo> congelado(std::in_place, this);

    // The open windows, the frontmost first: the child windows of the work area, then the
    // other windows of the program.
    QList<QWidget *> abiertas;
    const QList<QMdiSubWindow *> marcos = mdiArea->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists frames bottom to top, so reading it backwards puts the frontmost child
    // first.
    for (auto it = marcos.crbegin(); it != marcos.crend(); ++it) {
        if ((*it)->widget())
            abiertas << (*it)->widget();
    }
    // Top-level widgets follow, hidden ones included, so a hidden tool window of the class is
    // shown again instead of a second one being made.
    abiertas << QApplication::topLevelWidgets();

    for (QWidget *ventana : std::as_const(abiertas)) {
        // Only the exact class matches: a subclass of clase has its own meta-object and does not
        // count.
        if (ventana->metaObject() == &clase) {
            if (auto *hija = qobject_cast<Tamdi *>(ventana))
                hija->pTraerAlFrente();
            else
                ventana->show();
            return ventana;
        }
    }

    QWidget *nueva = crear();
    nueva->show();
    // Drawing resumes after the new window is shown and before the wait form closes on return.
    congelado.reset();
    return nueva;
}
