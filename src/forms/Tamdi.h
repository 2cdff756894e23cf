#pragma once

#include "CatalogoObjetos.h"
#include "Tamain.h"

#include <QPointer>

class QMdiSubWindow;
class Td;

// A child window of the main window. Each one carries a window identifier (`Tag`) by which
// the main window's tab bar and window list find it: it registers there (through the
// ChildWindowHost of its session) after it has been shown, its tab follows its caption, and
// closing it removes both and destroys it.
//
// Every descendant declares Q_OBJECT: the main window tells tool windows apart by their
// exact class (fAbrirVentanaUnica).
class Tamdi : public Tamain {
    Q_OBJECT
public:
    // Works on the session `datos` for its whole life, and is placed in the work area of the
    // main window that owns that session; on a session without one (a test's) it stands
    // alone.
    explicit Tamdi(Td &datos, QWidget *parent = nullptr);
    ~Tamdi() override;

    // The session the window works on.
    Td &datos() const { return m_datos; }

    // The object the window shows (a table, a routine, ...), by which the program finds it
    // again; a window of no object has an empty name.
    void pPonerObjeto(TipoObjeto tipo, const QString &nombre);
    TipoObjeto tipoObjeto() const { return m_tipoObjeto; }
    const QString &nombreObjeto() const { return m_nombreObjeto; }
    // The open windows of a session that show that object, the first made first; a closed
    // window (hidden until it is destroyed) is not among them.
    static QList<Tamdi *> fVentanasDeObjeto(const Td &datos, TipoObjeto tipo, const QString &nombre);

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

    Td &m_datos;
    TipoObjeto m_tipoObjeto = TipoObjeto::Tabla;
    QString m_nombreObjeto;
    int FTag = 0;
    QPointer<QMdiSubWindow> FSubVentana;
    QPointer<QObject> FMarco;   // the same frame, for comparing events while it is destroyed
    bool bCerrandoMarco = false;   // the frame's close is in progress
    bool bRegistroPedido = false;  // the tab registration after the first showing is queued
    bool bCerrada = false;
};
