#pragma once

#include "dialogs/ModalForm.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>

class LoginSecurityPanel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The login dialog. It shows the most recent of the saved logins, steps through the others
// (Page Up / Page Down, "<" and ">"), reveals the password ("..."), forgets them all ("x")
// and, when it is confirmed, saves the login it shows at the head of the list. The saved
// logins are one JSON array in the per-user store, each password enciphered.
class tMsgPassword : public dialogs::ModalForm {
    Q_OBJECT
public:
    tMsgPassword(bool colocarBaseDeDatos, bool usePassword, QWidget *parent = nullptr);

    bool FColocarBaseDeDatos = false;
    bool FUsePassword = false;
    QJsonArray ja;
    bool bHayArreglo = false;       // false when the stored text was not a JSON array
    int iPosicionActual = 0;
    int iTotalRegistros = 0;

    QWidget *FPanel = nullptr;
    QLineEdit *Ftxtserver = nullptr;
    QLineEdit *Ftxtpuerto = nullptr;
    QLineEdit *Ftxtdatabase = nullptr;   // only with the database row
    QLineEdit *Ftxtuser = nullptr;
    QLineEdit *Ftxtpassword = nullptr;
    QLabel *Flabelserver = nullptr;
    QLabel *Flabelpuerto = nullptr;
    QLabel *Flabeldatabase = nullptr;
    QLabel *Flabeluser = nullptr;
    QLabel *Flabelpassword = nullptr;
    QPushButton *FBtnPassword = nullptr;
    QPushButton *FBtnPrior = nullptr;
    QPushButton *FBtnNext = nullptr;
    QPushButton *FBtnDel = nullptr;
    QPushButton *FBtnAceptar = nullptr;
    QPushButton *FBtnCancelar = nullptr;
    QCheckBox *FcheckActualizar = nullptr;
    // Whether confirming saves the login at once (see fIngresoSesion for a login tried first).
    bool FGuardarAlAceptar = true;
    QLabel *FLogo = nullptr;
    QLabel *FLabelTitulo = nullptr;
    // "Seguridad (TLS / SSH)" shows or hides the TLS and SSH tunnel sections below the
    // buttons; a saved login that uses them opens with them shown.
    QPushButton *FBtnSeguridad = nullptr;
    LoginSecurityPanel *FSeguridad = nullptr;

    // Reads the saved logins and shows the first; the password box gets the focus. Done
    // when the dialog is shown, callable before that (tests).
    void pCargarSesiones();
    // Shows entry i (clamped to the list) and updates "<" and ">".
    void pMostrarSesion(int i);
    void pAnterior();
    void pSiguiente();
    // Switches the password box between masked and plain.
    void pVerPassword();
    void pMostrarSeguridad(bool visible);
    // "x": after a confirmation, forgets the saved logins (the store changes only when the
    // dialog is then confirmed).
    void pEliminarSesiones();
    // The shown login first, then the saved ones that are not the same login.
    void pGuardarSesiones();

    // The dialog's values as "NAME=value" lines: SERVIDOR, PUERTO, BASEDATOS, CATALOGO,
    // USUARIO, PASSWORD, ACTUALIZAR ("SI" or "NO"), then the TLS and SSH settings (see
    // LoginSecurity::resultLines).
    QStringList fResultado() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pConstruir();
    void pActualizarBotones();
    void pPrellenarServidorDemo();
    QString fTextoArreglo() const;

    bool bCargado = false;
    int iAltoBase = 0;   // the dialog's height with the security sections hidden
};

// Runs the login dialog. False when it was not confirmed (the list is left alone);
// otherwise the list holds the dialog's values (see tMsgPassword::fResultado) and the login
// has been saved. With `intentar`, a confirmed login is first tried with it: when it returns
// false the dialog comes back with what was typed and nothing is saved; the login is saved
// only once it returned true.
bool fIngresoSesion(QStringList &lista, bool colocarBaseDeDatos, bool usePassword,
                    const std::function<bool(const QStringList &)> &intentar = {});

// The value of "NAME=value" in a list of such lines, empty when the name is missing.
QString fValorLista(const QStringList &lista, const QString &nombre);
