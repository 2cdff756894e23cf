#pragma once

#include "Tamain.h"

#include <QPointer>

class QMdiSubWindow;

// A child window of the main window. Each one carries a window identifier (`Tag`) by which
// the main window's tab bar and window list find it: it registers there (through the
// installed ChildWindowHost) after it has been shown, its tab follows its caption, and
// closing it removes both and destroys it.
//
// Every descendant declares Q_OBJECT: the main window tells tool windows apart by their
// exact class (fAbrirVentanaUnica).
class Tamdi : public Tamain {
    Q_OBJECT
public:
    // Placed in the host's work area when a host is installed; a window without one (a
    // test's) stands alone.
    explicit Tamdi(QWidget *parent = nullptr);
    ~Tamdi() override;

    int Tag() const { return FTag; }

    // The hook through which a window is given what it shows (an object's name); the base
    // does nothing.
    virtual void init(const QString &ADatos);

    // Registers the window in the tab bar and the window list, or re-selects and
    // re-captions its tab when it is registered already.
    void taba1();
    // Removes the window's tab and its window-list entry.
    void ocultartba1();
    // Gives the window's tab the window's current caption.
    void pBuscarNombreParaTab();

    // The frame around the window in the work area (nullptr when it stands alone).
    QMdiSubWindow *subVentana() const;
    // Brings the window to the front of the work area.
    void pTraerAlFrente();

    // The work area sizes a new window by its hint: the client area of a child window is
    // at least 812 by 554.
    QSize sizeHint() const override;

protected:
    // A window waiting for its request refuses to close: its suspended code still uses it.
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pRegistrarTab();   // the deferred registration after a show
    void pRepintar();
    void FormActivate();

    int FTag = 0;
    QPointer<QMdiSubWindow> FSubVentana;
    QPointer<QObject> FMarco;   // the same frame, for comparing events while it is destroyed
    bool bCerrandoMarco = false;   // the frame's close is in progress
    bool bRegistroPedido = false;  // the tab registration after the first showing is queued
    bool bCerrada = false;
};
