#pragma once

#include <functional>

class QMdiSubWindow;
class QWidget;
class Tamdi;
class Td;
struct QMetaObject;

// What a child window needs from the window that holds it: a place in its work area, and
// an entry in its tab bar and window list that follows the window's caption. A main window
// implements it and names itself the host of the session it owns (`Td::anfitrion`); a
// window made on a session without a host (a test's) stands alone.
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

    // The host of a session's windows, nullptr when the session has none.
    static ChildWindowHost *of(const Td &datos);
};

// The one window of tool class T of a session, through the session's host (each main window
// has its own); without a host (a test) a new one is made and shown.
template <class T>
T *fAbrirVentanaUnica(Td &datos)
{
    if (ChildWindowHost *host = ChildWindowHost::of(datos))
        return static_cast<T *>(host->openToolWindow(T::staticMetaObject, [&datos] { return new T(datos); }));
    T *ventana = new T(datos);
    ventana->show();
    return ventana;
}
