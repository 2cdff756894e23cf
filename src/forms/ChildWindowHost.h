#pragma once

#include <functional>

class QMdiSubWindow;
class QWidget;
class Tamdi;
struct QMetaObject;

// What a child window needs from the window that holds it: a place in its work area, and
// an entry in its tab bar and window list that follows the window's caption. The main
// window implements it and installs itself at start; without a host (a test's window) a
// child window stands alone.
class ChildWindowHost {
public:
    virtual ~ChildWindowHost();

    // Puts a new window into the work area and returns the frame around it; nullptr leaves
    // the window standing alone.
    virtual QMdiSubWindow *placeChildWindow(Tamdi *window) = 0;
    // Gives the window its tab and list entry, or selects and re-captions the tab it has.
    virtual void registerChildWindow(Tamdi *window) = 0;
    // Removes the window's tab and list entry, when it has them.
    virtual void unregisterChildWindow(Tamdi *window) = 0;
    // Gives the window's tab the window's current caption.
    virtual void updateChildCaption(Tamdi *window) = 0;

    // The one window of a tool class: an open window whose class is exactly `clase` is
    // shown again; otherwise `crear` makes one, which is shown.
    virtual QWidget *openToolWindow(const QMetaObject &clase, const std::function<QWidget *()> &crear) = 0;

    // The installed host, nullptr when none is.
    static ChildWindowHost *current();
    // Installs `host` (nullptr removes the one installed).
    static void install(ChildWindowHost *host);
};

// The one window of tool class T, through the installed host; without a host (a test) a
// new one is made and shown.
template <class T>
T *fAbrirVentanaUnica()
{
    if (ChildWindowHost *host = ChildWindowHost::current())
        return static_cast<T *>(host->openToolWindow(T::staticMetaObject, [] { return new T; }));
    T *ventana = new T;
    ventana->show();
    return ventana;
}
