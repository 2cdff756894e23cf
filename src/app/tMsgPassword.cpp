/*
 * Builds the fixed-layout login dialog and fills it from logins saved as a JSON array read through
 * RegistroLeerClave. The user pages through them with "<" and ">" or PageUp and PageDown. The
 * first show loads the array into ja, and pMostrarSesion copies one entry into the boxes.
 * fResultado hands back what was typed as NAME=value lines, which fValorLista reads.
 * pGuardarSesiones puts the typed login first, drops saved entries equal to it by
 * Sesion::mismoIngreso, and writes the list back with the password passed through PasswordCipher;
 * fIngresoSesion decides whether that happens on "Aceptar" or only after the caller's connect
 * succeeds.
 */
#include "tMsgPassword.h"
#include "LoginSecurityPanel.h"
#include "PasswordCipher.h"
#include "SessionStore.h"

#include "dialogs/ModalResult.h"
#include "dialogs/Resources.h"
#include "dialogs/SystemMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Pixel layout of the field rows: first row top, row step, label and box left edges, box size;
// kMargenPanel and kAnchoDialogo set the panel inset and dialog width.
constexpr int kPrimeraFila = 120;
constexpr int kPasoFila = 30;
constexpr int kIzquierdaEtiqueta = 75;
constexpr int kIzquierdaCaja = 200;
constexpr int kAnchoCaja = 325;
constexpr int kAltoCaja = 24;
constexpr int kMargenPanel = 15;
constexpr int kAnchoDialogo = 700;

// One saved login as the dialog reads and writes it.
struct Sesion {
    // Stored text kept as it is; the port stays text, not a number.
    QString server;
    QString port;
    QString database;
    QString user;
    QString savePassword;
    QString password;   // in the clear, only in memory
    // TLS and SSH settings, read and written through LoginSecurity.
    LoginSecurity seguridad;

    // Through another SSH host or user, the same server name is another login.
    bool mismoIngreso(const Sesion &o) const
    {
        // Password and TLS settings are left out, so two entries that differ only in those count
        // as the same login.
        return server == o.server && port == o.port && database == o.database
               && savePassword == o.savePassword && user == o.user
               && seguridad.sshHost == o.seguridad.sshHost && seguridad.sshUser == o.seguridad.sshUser;
    }
};

// A missing key gives an empty string; the stored password is deciphered into s.password.
Sesion fLeerSesion(const QJsonObject &o)
{
    Sesion s;
    s.server = o.value(QLatin1String("server")).toString();
    s.port = o.value(QLatin1String("port")).toString();
    s.database = o.value(QLatin1String("database")).toString();
    s.user = o.value(QLatin1String("user")).toString();
    s.savePassword = o.value(QLatin1String("save_password")).toString();
    PasswordCipher::fDescifrar(o.value(QLatin1String("password")).toString(), s.password);
    s.seguridad = LoginSecurity::fromJson(o);
    return s;
}

QString fTextoJson(const QString &s)
{
    QString r;
    r.reserve(s.size() + 2);
    r += QLatin1Char('"');
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': r += QLatin1String("\\\""); break;
        case '\\': r += QLatin1String("\\\\"); break;
        case '\b': r += QLatin1String("\\b"); break;
        case '\f': r += QLatin1String("\\f"); break;
        case '\n': r += QLatin1String("\\n"); break;
        case '\r': r += QLatin1String("\\r"); break;
        case '\t': r += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                r += c;
        }
    }
    r += QLatin1Char('"');
    return r;
}

// The stored text keeps the keys in this order, which a JSON object would sort.
QString fTextoSesiones(const QList<Sesion> &sesiones)
{
    // Each login becomes one object: the six fixed keys first, then LoginSecurity's pairs in
    // savedPairs order; the password is written only in its enciphered form.
    QStringList objetos;
    for (const Sesion &s : sesiones) {
        QList<std::pair<QString, QString>> pares = {
            {QStringLiteral("server"), s.server},
            {QStringLiteral("port"), s.port},
            {QStringLiteral("database"), s.database},
            {QStringLiteral("user"), s.user},
            {QStringLiteral("save_password"), s.savePassword},
            {QStringLiteral("password"), PasswordCipher::fCifrar(s.password)},
        };
        pares += s.seguridad.savedPairs();
        QStringList campos;
        for (const auto &[clave, valor] : pares)
            campos << fTextoJson(clave) + QLatin1Char(':') + fTextoJson(valor);
        objetos << QLatin1Char('{') + campos.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    return QLatin1Char('[') + objetos.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Small bold button kept out of the tab chain and not auto-default; used for "...", "<", ">" and
// "x".
QPushButton *fBotonPequeno(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *boton = new QPushButton(caption, parent);
    QFont f = boton->font();
    f.setBold(true);
    boton->setFont(f);
    boton->setToolTip(hint);
    boton->setFocusPolicy(Qt::NoFocus);
    boton->setAutoDefault(false);
    return boton;
}

} // namespace

// The database row is built only when colocarBaseDeDatos is true; usePassword decides whether a
// shown entry's password is filled in.
tMsgPassword::tMsgPassword(bool colocarBaseDeDatos, bool usePassword, QWidget *parent)
    : dialogs::ModalForm(parent), FColocarBaseDeDatos(colocarBaseDeDatos), FUsePassword(usePassword)
{
    setObjectName(QStringLiteral("tMsgPassword"));
    pConstruir();
}

void tMsgPassword::pConstruir()
{
    QFont fuente = font();
    fuente.setPointSize(10);
    setFont(fuente);
    setWindowTitle(QStringLiteral("Sesión"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFormColour(QColor());

    auto *marco = new QFrame(this);
    marco->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    marco->setBackgroundRole(QPalette::Button);
    marco->setAutoFillBackground(true);
    FPanel = marco;
    FPanel->setObjectName(QStringLiteral("FPanel"));

    // Each nuevaFila call places a label and box at the current row and moves down 30: without the
    // database row the rows sit at 120, 150, 180 and 210, with it the password row is at 240.
    int fila = kPrimeraFila;
    auto nuevaFila = [&](const QString &texto, QLabel *&etiqueta, QLineEdit *&caja, const char *nombre) {
        etiqueta = new QLabel(texto, FPanel);
        etiqueta->setGeometry(kIzquierdaEtiqueta, fila, kIzquierdaCaja - kIzquierdaEtiqueta - 5, kAltoCaja);
        caja = new QLineEdit(FPanel);
        caja->setObjectName(QString::fromLatin1(nombre));
        caja->setGeometry(kIzquierdaCaja, fila, kAnchoCaja, kAltoCaja);
        etiqueta->setBuddy(caja);
        fila += kPasoFila;
    };
    nuevaFila(QStringLiteral("Servidor"), Flabelserver, Ftxtserver, "Ftxtserver");
    nuevaFila(QStringLiteral("Puerto"), Flabelpuerto, Ftxtpuerto, "Ftxtpuerto");
    if (FColocarBaseDeDatos)
        nuevaFila(QStringLiteral("Base de Datos"), Flabeldatabase, Ftxtdatabase, "Ftxtdatabase");
    nuevaFila(QStringLiteral("Usuario"), Flabeluser, Ftxtuser, "Ftxtuser");
    nuevaFila(QStringLiteral("Password"), Flabelpassword, Ftxtpassword, "Ftxtpassword");
    const int ultimaFila = fila - kPasoFila;

    Ftxtpassword->setEchoMode(QLineEdit::Password);
    // The box is narrowed by 34 pixels to leave room for the 33-pixel "..." button placed just
    // right of it.
    Ftxtpassword->resize(kAnchoCaja - 34, kAltoCaja);
    FBtnPassword = fBotonPequeno(QStringLiteral("..."), QStringLiteral("Ver el password ..."), FPanel);
    FBtnPassword->setObjectName(QStringLiteral("FBtnPassword"));
    FBtnPassword->setGeometry(Ftxtpassword->geometry().right() + 1, ultimaFila, 33, kAltoCaja);
    connect(FBtnPassword, &QPushButton::clicked, this, &tMsgPassword::pVerPassword);

    FLogo = new QLabel(FPanel);
    FLogo->setObjectName(QStringLiteral("FLogo"));
    FLogo->setGeometry(50, 0, 100, 100);
    FLabelTitulo = new QLabel(QStringLiteral("Inicio de Sesión"), FPanel);
    FLabelTitulo->setObjectName(QStringLiteral("FLabelTitulo"));
    QFont titulo = FLabelTitulo->font();
    titulo.setPointSize(22);
    titulo.setBold(true);
    FLabelTitulo->setFont(titulo);
    FLabelTitulo->setStyleSheet(QStringLiteral("color: #000080;"));
    FLabelTitulo->move(50, 0);
    FLabelTitulo->adjustSize();
    // With the logo resource present the logo is shown and the text title hidden; otherwise the
    // empty logo label and the title share the top-left corner.
    if (dialogs::fExisteRecurso(QStringLiteral("LOGO1B"))) {
        FLogo->setPixmap(QPixmap(QStringLiteral(":/LOGO1B")).scaled(100, 100, Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation));
        FLabelTitulo->hide();
    }

    // E.g. 255 without the database row, 285 with it.
    const int filaBotones = ultimaFila + 45;
    FBtnAceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                  QStringLiteral("Aceptar"), FPanel);
    FBtnAceptar->setObjectName(QStringLiteral("FBtnAceptar"));
    FBtnAceptar->setGeometry(75, filaBotones, 125, 40);
    FBtnAceptar->setDefault(true);
    // Both buttons end through done, so "Aceptar" can save the login before the dialog closes.
    connect(FBtnAceptar, &QPushButton::clicked, this, [this] { done(dialogs::mrOk); });
    FBtnCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Cancelar"), FPanel);
    FBtnCancelar->setObjectName(QStringLiteral("FBtnCancelar"));
    FBtnCancelar->setGeometry(400, filaBotones, 125, 40);
    FBtnCancelar->setAutoDefault(false);
    connect(FBtnCancelar, &QPushButton::clicked, this, [this] { done(dialogs::mrCancel); });

    // The navigation buttons sit 25 pixels above the first row, at the right end of the boxes.
    const int filaNavegacion = kPrimeraFila - 25;
    FBtnPrior = fBotonPequeno(QStringLiteral("<"), QStringLiteral("Anterior ..."), FPanel);
    FBtnPrior->setObjectName(QStringLiteral("FBtnPrior"));
    FBtnPrior->setGeometry(427, filaNavegacion, 33, 25);
    connect(FBtnPrior, &QPushButton::clicked, this, &tMsgPassword::pAnterior);
    FBtnNext = fBotonPequeno(QStringLiteral(">"), QStringLiteral("Siguiente ..."), FPanel);
    FBtnNext->setObjectName(QStringLiteral("FBtnNext"));
    FBtnNext->setGeometry(460, filaNavegacion, 33, 25);
    connect(FBtnNext, &QPushButton::clicked, this, &tMsgPassword::pSiguiente);
    FBtnDel = fBotonPequeno(QStringLiteral("x"), QStringLiteral("Eliminar sesiones registradas ..."),
                            FPanel);
    FBtnDel->setObjectName(QStringLiteral("FBtnDel"));
    FBtnDel->setGeometry(494, filaNavegacion, 33, 25);
    connect(FBtnDel, &QPushButton::clicked, this, &tMsgPassword::pEliminarSesiones);

    // The window is 140 pixels taller than the top of the button row, title bar included;
    // "Actualizar" sits 90 pixels above its bottom edge.
    const int altoVentana = filaBotones + 140;
    const int altoMarcoVentana = 35;
    FcheckActualizar = new QCheckBox(QStringLiteral("Actualizar"), FPanel);
    FcheckActualizar->setObjectName(QStringLiteral("FcheckActualizar"));
    FcheckActualizar->setFocusPolicy(Qt::ClickFocus);
    FcheckActualizar->move(10, altoVentana - 90);
    FcheckActualizar->adjustSize();

    FBtnSeguridad = new QPushButton(QStringLiteral("Seguridad (TLS / SSH)"), FPanel);
    FBtnSeguridad->setObjectName(QStringLiteral("FBtnSeguridad"));
    FBtnSeguridad->setCheckable(true);
    FBtnSeguridad->setAutoDefault(false);
    FBtnSeguridad->setFocusPolicy(Qt::NoFocus);
    FBtnSeguridad->setGeometry(215, filaBotones + 8, 170, 25);
    FSeguridad = new LoginSecurityPanel(FPanel);
    FSeguridad->hide();
    connect(FBtnSeguridad, &QPushButton::toggled, this, &tMsgPassword::pMostrarSeguridad);

    // Client height without the security sections: with the button row at 255, 395 - 35 = 360.
    iAltoBase = altoVentana - altoMarcoVentana;
    pMostrarSeguridad(false);

    // Tab order follows the rows, skipping the database box when it is absent, then the two main
    // buttons.
    setTabOrder(Ftxtserver, Ftxtpuerto);
    if (Ftxtdatabase) {
        setTabOrder(Ftxtpuerto, Ftxtdatabase);
        setTabOrder(Ftxtdatabase, Ftxtuser);
    } else {
        setTabOrder(Ftxtpuerto, Ftxtuser);
    }
    setTabOrder(Ftxtuser, Ftxtpassword);
    setTabOrder(Ftxtpassword, FBtnAceptar);
    setTabOrder(FBtnAceptar, FBtnCancelar);

    // The dialog sees the keys before its controls do.
    installEventFilter(this);
    // findChildren reaches nested widgets too, the security panel's controls included since they
    // exist by now; widgets created later would not get the filter.
    const QList<QWidget *> controles = findChildren<QWidget *>();
    for (QWidget *control : controles)
        control->installEventFilter(this);
}

void tMsgPassword::pMostrarSeguridad(bool visible)
{
    // E.g. ancho 684 and anchoPanel 654; when hidden, the dialog is 684 by iAltoBase and the
    // security panel has no height.
    const int ancho = kAnchoDialogo - 16;
    const int anchoPanel = ancho - 2 * kMargenPanel;
    const int altoSecciones = visible ? FSeguridad->sizeHint().height() + 10 : 0;
    // The sections go under the existing controls, which keep their places.
    FSeguridad->setGeometry(10, iAltoBase - 2 * kMargenPanel, anchoPanel - 20, qMax(0, altoSecciones - 10));
    FSeguridad->setVisible(visible);
    // The dialog grows or shrinks by the sections' height, and FPanel is stretched to the new
    // height minus both margins.
    setFixedSize(ancho, iAltoBase + altoSecciones);
    FPanel->setGeometry(kMargenPanel, kMargenPanel, anchoPanel, height() - 2 * kMargenPanel);
}

void tMsgPassword::showEvent(QShowEvent *event)
{
    // bCargado keeps a later show, such as the dialog coming back after a failed connect, from
    // reloading the saved logins over what was typed.
    if (!bCargado)
        pCargarSesiones();
    // Centred on its screen's available area on every show.
    if (QScreen *pantalla = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(pantalla->availableGeometry().center());
        move(r.topLeft());
    }
    dialogs::ModalForm::showEvent(event);
}

bool tMsgPassword::eventFilter(QObject *watched, QEvent *event)
{
    // With the filter on every control, Enter and Escape press "Aceptar" and "Cancelar" from any
    // field, and PageUp/PageDown page the logins even while a box has focus; all four keys are
    // consumed.
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_PageUp:
            pAnterior();
            return true;
        case Qt::Key_PageDown:
            pSiguiente();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FBtnAceptar->click();
            return true;
        case Qt::Key_Escape:
            FBtnCancelar->click();
            return true;
        default:
            break;
        }
    }
    return dialogs::ModalForm::eventFilter(watched, event);
}

QString tMsgPassword::fTextoArreglo() const
{
    // Compact text of ja, compared with SessionStore::emptySessions() to tell a stored empty list
    // from real entries.
    return QString::fromUtf8(QJsonDocument(ja).toJson(QJsonDocument::Compact));
}

void tMsgPassword::pCargarSesiones()
{
    bCargado = true;
    // The paging state is reset first, so text that is not a JSON array leaves no entries and
    // bHayArreglo false.
    ja = QJsonArray();
    bHayArreglo = false;
    iPosicionActual = 0;
    iTotalRegistros = 0;

    // With nothing stored, the default is SessionStore::emptySessions(); line breaks are stripped
    // before parsing.
    QString texto = RegistroLeerClave(SessionStore::sessionsKey(), SessionStore::sessionsValueName(),
                                      SessionStore::emptySessions())
                        .trimmed();
    texto.remove(QLatin1Char('\n'));
    texto.remove(QLatin1Char('\r'));
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8());
    if (documento.isArray()) {
        ja = documento.array();
        bHayArreglo = true;
        iTotalRegistros = int(ja.size());
    }
    pMostrarSesion(0);
    pPrellenarServidorDemo();

    // The password box gets focus with its text selected, so typing replaces it.
    Ftxtpassword->setFocus();
    Ftxtpassword->selectAll();
}

void tMsgPassword::pMostrarSesion(int i)
{
    const QString texto = bHayArreglo ? fTextoArreglo() : QString();
    // Nothing is filled in when there is no array, it is empty, or its text equals the
    // empty-sessions text; the buttons are still updated.
    if (bHayArreglo && !ja.isEmpty() && texto != SessionStore::emptySessions() && !texto.isEmpty()) {
        // The index is clamped to the array: 7 with 3 entries shows entry 2.
        iPosicionActual = qBound(0, i, int(ja.size()) - 1);
        const QJsonObject entrada = ja.at(iPosicionActual).toObject();
        Ftxtserver->setText(entrada.value(QLatin1String("server")).toString());
        Ftxtpuerto->setText(entrada.value(QLatin1String("port")).toString());
        if (Ftxtdatabase)
            Ftxtdatabase->setText(entrada.value(QLatin1String("database")).toString());
        Ftxtuser->setText(entrada.value(QLatin1String("user")).toString());
        // Once an entry with save_password "SI" is shown, FUsePassword stays true for the rest of
        // the dialog, so later entries get their passwords too.
        if (entrada.value(QLatin1String("save_password")).toString() == QLatin1String("SI"))
            FUsePassword = true;
        if (FUsePassword) {
            QString password;
            PasswordCipher::fDescifrar(entrada.value(QLatin1String("password")).toString(), password);
            Ftxtpassword->setText(password);
        } else {
            Ftxtpassword->clear();
        }
        const LoginSecurity seguridad = LoginSecurity::fromJson(entrada);
        FSeguridad->setValue(seguridad, FUsePassword);
        // The security sections are opened when the entry uses SSH, a TLS mode from Required up,
        // or a TLS mode LoginSecurity did not recognise; they are not closed here.
        if (!seguridad.sshHost.isEmpty() || seguridad.tlsMode >= db::TlsMode::Required
            || !seguridad.unknownTlsMode.isEmpty())
            FBtnSeguridad->setChecked(true);
    }
    pActualizarBotones();
}

void tMsgPassword::pActualizarBotones()
{
    FBtnNext->setEnabled(iPosicionActual + 1 < iTotalRegistros);
    FBtnPrior->setEnabled(iPosicionActual > 0);
}

void tMsgPassword::pAnterior()
{
    iPosicionActual = qMax(0, iPosicionActual - 1);
    pMostrarSesion(iPosicionActual);
}

void tMsgPassword::pSiguiente()
{
    // With no entries, qMin gives -1 and qMax brings it back to 0.
    iPosicionActual = qMax(0, qMin(iPosicionActual + 1, iTotalRegistros - 1));
    pMostrarSesion(iPosicionActual);
}

void tMsgPassword::pVerPassword()
{
    Ftxtpassword->setEchoMode(Ftxtpassword->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                             : QLineEdit::Password);
}

void tMsgPassword::pEliminarSesiones()
{
    // Only the in-memory array is emptied; the stored text changes when pGuardarSesiones next
    // writes, and then it holds only the current login.
    if (dialogs::fMsgSistema(QStringLiteral("Confirme que desea eliminar la información de las "
                                            "sesiones anteriores ..."),
                             dialogs::mbOkCancel)
        == dialogs::mrOk) {
        ja = QJsonArray();
        bHayArreglo = true;
    }
}

void tMsgPassword::pGuardarSesiones()
{
    // Without a loaded array, only the typed login is written.
    const QJsonArray anterior = bHayArreglo ? ja : QJsonArray();

    QList<Sesion> sesiones;
    Sesion actual;
    actual.server = Ftxtserver->text();
    actual.port = Ftxtpuerto->text();
    actual.database = Ftxtdatabase ? Ftxtdatabase->text() : QString();
    actual.user = Ftxtuser->text();
    actual.password = Ftxtpassword->text();
    actual.seguridad = FSeguridad->value();
    sesiones << actual;

    const QString textoAnterior = QString::fromUtf8(QJsonDocument(anterior).toJson(QJsonDocument::Compact));
    // The previous entries follow the current one in their old order, minus any equal to it by
    // mismoIngreso.
    if (!anterior.isEmpty() && textoAnterior != SessionStore::emptySessions()) {
        for (const QJsonValue &valor : anterior) {
            const Sesion s = fLeerSesion(valor.toObject());
            if (!s.mismoIngreso(actual))
                sesiones << s;
        }
    }

    const QString texto = fTextoSesiones(sesiones);
    // ja is rebuilt from the written text, so paging afterwards sees what was stored.
    ja = QJsonDocument::fromJson(texto.toUtf8()).array();
    bHayArreglo = true;
    RegistroGuardarClave(SessionStore::sessionsKey(), SessionStore::sessionsValueName(), texto);
}

// Started by ./run.sh against the private demo server, with nothing saved yet: the demo
// server's address, port and user (and its password when run.sh hands over the file that
// holds it) are filled in, so the first login is one press of "Aceptar".
void tMsgPassword::pPrellenarServidorDemo()
{
    const QString texto = bHayArreglo ? fTextoArreglo() : QString();
    const bool haySesion = bHayArreglo && !ja.isEmpty() && texto != SessionStore::emptySessions();
    const QString servidor = qEnvironmentVariable("BRENLO_DEMO_HOST");
    // Runs only when no saved login exists and BRENLO_DEMO_HOST is set; the port and user are
    // empty when their variables are unset.
    if (haySesion || servidor.isEmpty())
        return;
    Ftxtserver->setText(servidor);
    Ftxtpuerto->setText(qEnvironmentVariable("BRENLO_DEMO_PORT"));
    Ftxtuser->setText(qEnvironmentVariable("BRENLO_DEMO_USER"));
    const QString archivo = qEnvironmentVariable("BRENLO_DEMO_PASSWORD_FILE");
    if (!archivo.isEmpty()) {
        QFile f(archivo);
        // A file that cannot be opened leaves the password box as it was; surrounding whitespace
        // is trimmed.
        if (f.open(QIODevice::ReadOnly))
            Ftxtpassword->setText(QString::fromUtf8(f.readAll()).trimmed());
    }
}

QStringList tMsgPassword::fResultado() const
{
    // BASEDATOS and CATALOGO carry the same value, empty without a database row; ACTUALIZAR is
    // "SI" or "NO", and the security panel's lines are appended.
    const QString database = Ftxtdatabase ? Ftxtdatabase->text() : QString();
    return QStringList{
        QStringLiteral("SERVIDOR=") + Ftxtserver->text(),
        QStringLiteral("PUERTO=") + Ftxtpuerto->text(),
        QStringLiteral("BASEDATOS=") + database,
        QStringLiteral("CATALOGO=") + database,
        QStringLiteral("USUARIO=") + Ftxtuser->text(),
        QStringLiteral("PASSWORD=") + Ftxtpassword->text(),
        QStringLiteral("ACTUALIZAR=") + (FcheckActualizar->isChecked() ? QStringLiteral("SI")
                                                                        : QStringLiteral("NO")),
    } + FSeguridad->value().resultLines();
}

// Both buttons, and so Enter and Escape through the key filter, close the dialog here.
void tMsgPassword::done(int result)
{
    // Without a connect to try first, the login is saved while the dialog closes.
    if (result == dialogs::mrOk && FGuardarAlAceptar)
        pGuardarSesiones();
    dialogs::ModalForm::done(result);
}

bool fIngresoSesion(QStringList &lista, bool colocarBaseDeDatos, bool usePassword,
                    const std::function<bool(const QStringList &)> &intentar)
{
    // One dialog object serves every retry, so typed values survive a failed attempt.
    tMsgPassword dialogo(colocarBaseDeDatos, usePassword, QApplication::activeWindow());
    // With a callback, saving waits for the callback's success; without one, done saves on
    // "Aceptar".
    dialogo.FGuardarAlAceptar = !intentar;
    for (;;) {
        if (dialogo.exec() != dialogs::mrOk)
            return false;
        // exec has already closed the dialog; intentar runs with it closed, and a false result
        // shows it again.
        const QStringList valores = dialogo.fResultado();
        // A login that failed brings the dialog back with what was typed, nothing saved.
        if (intentar && !intentar(valores))
            continue;
        if (intentar)
            dialogo.pGuardarSesiones();
        lista = valores;
        return true;
    }
}

// Returns the text after the first line starting with nombre and "=": "PUERTO" on "PUERTO=3306"
// gives "3306", further "=" signs stay in the value, "USUARIO" never matches "USUARIOX=...", and
// no match gives an empty QString.
QString fValorLista(const QStringList &lista, const QString &nombre)
{
    const QString prefijo = nombre + QLatin1Char('=');
    for (const QString &linea : lista) {
        if (linea.startsWith(prefijo))
            return linea.mid(prefijo.size());
    }
    return QString();
}
