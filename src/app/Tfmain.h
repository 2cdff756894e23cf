#pragma once

#include "forms/CatalogoObjetos.h"
#include "forms/ChildWindowHost.h"
#include "forms/CommandRegistry.h"

#include <QMainWindow>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QIcon;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolBar;
class Tamdi;
class Td;
class TRibbon;

namespace db {
class Query;
}
namespace grid {
class tDBGrid7;
}
namespace sqlgen {
class TORM;
}

// What an entry of the "Ventanas Abiertas" list stands for: the child window's identifier
// and its caption when it was registered.
struct TFormSel {
    int codigo = 0;
    QString caption;
};
Q_DECLARE_METATYPE(TFormSel)

// The main window: a ribbon of commands, a strip with the connection's boxes and the tab bar
// of the open child windows, the work area holding those windows, the list of open windows
// on the right and, after a login, the server's lists on the left.
//
// Each main window owns its session (the data module `Td`): its login, lists, child windows,
// completion and wait forms belong to that session's server. "Nueva ventana" opens another
// main window with a login of its own.
class Tfmain : public QMainWindow, public ChildWindowHost {
    Q_OBJECT
public:
    explicit Tfmain(QWidget *parent = nullptr);
    ~Tfmain() override;

    // The window's session: its connection, lists and catalogues.
    Td &datos() const { return *FDatos; }
    // The main windows open now, the first made first.
    static QList<Tfmain *> fVentanasPrincipales();

    // The open database (empty: none).
    const QString &baseDatos() const { return BaseDatos; }
    // The statement builder of the session, made at each successful login.
    sqlgen::TORM *orm() const { return oORM.get(); }
    // Start-up's connect: "Conectar con servidor" when the command is on.
    void pConectarSiPuede();

    // The tag by which a command is switched (0 when it has none).
    static int fTagAccion(const QAction *action);
    static void pPonerTagAccion(QAction *action, int tag);

    // For every command of `manager`: when the decimal text of its tag occurs anywhere in
    // `lista` its enabled state becomes `flag`; otherwise, when the tag is below 999, the
    // opposite. A plain substring test: tag 9 matches " 99 ".
    static void pHabilitarAccionesPorTag(QActionGroup *manager, const QString &lista, bool flag);

    // The one window of a tool class: an open window whose class is exactly `clase` (not a
    // descendant) is shown again; otherwise `crear` makes one, which is shown.
    QWidget *fAbrirVentanaUnica(const QMetaObject &clase, const std::function<QWidget *()> &crear);
    template <class T>
    T *fAbrirVentanaUnica()
    {
        return static_cast<T *>(fAbrirVentanaUnica(T::staticMetaObject, [this] { return new T(datos()); }));
    }

    // A value of the program's version record: "FileVersion" and "ProductVersion" give the
    // build's version number, empty when the build has none; other keys give empty.
    static QString fVersionArchivo(const QString &key);

    // The child windows in the work area, in the order they were created.
    QList<Tamdi *> fVentanasHijas() const;
    // The first child window with that identifier, nullptr when none has it.
    Tamdi *fVentanaPorTag(int tag) const;

    // "Conectar con servidor (Ctrl+A)": the login dialog, then the connection.
    void pConectar();
    // "Cerrar BD": closes every child window and shows the database list again; with no
    // database open it changes nothing.
    void pCerrarBaseDeDatos();
    // Ends the session after the questions of "Cerrar BD" (the open transaction, the windows'
    // unsaved texts): every window closes, the lists go, and "Conectar con servidor" is on
    // again. False when the user kept the session.
    bool fDesconectar();
    // "Reconectar": checks the session; when the server dropped it, connects again with
    // the same server, user and default database and reloads the lists. Tells the user
    // which of the two it found.
    void pReconectar();
    // Runs a reload of the lists. When it fails because the session was lost, the session
    // is opened again, the lists are reloaded, the user is told once, and the reload runs
    // once more; any other failure reaches the caller.
    void pRefrescar(const std::function<void()> &carga);

    // ---- the lists. Statements that fail raise db::DbError to the caller.
    // Opens the database selected in GBases; an error is shown and leaves the page as it was.
    void pAbrirBaseDeDatos();
    // Reconnects with BaseDatos as the default database and reloads every object list.
    void pCargarBaseDeDatos();
    // The columns of the current table, when the tables list is browsing a row.
    void pMostrarCampos();

    // ---- the lists' commands
    void pCrearBaseDeDatos();
    void pEliminarBaseDeDatos();
    void pCopiarNombreBaseDeDatos();
    void pCrearTabla();
    void pRenombrarTabla();
    void pEliminarTabla();
    // Closes every child window of this session that shows the table.
    void pCerrarVentanasDeTabla(const QString &tabla);
    // The column tools: their texts, and the commands that put them on the clipboard.
    QStringList fCamposSeleccionados() const;
    QString fSQLSelect(bool fromEnUnaLinea) const;
    QString fSQLInsert() const;
    QString fSQLUpdate() const;
    void pSQLSelect(bool fromEnUnaLinea);
    void pSQLInsert();
    void pSQLUpdate();
    void pEliminarProcedimiento();
    void pEliminarFuncion();
    void pEliminarTrigger();
    void pEliminarEvento();

    // The current row's value of a field, empty without a current row or such a field.
    static QString fValorActual(const db::Query &query, const QString &campo);

    // The window commands of the "Ventana" page.
    void pCascada();
    void pMosaicoVertical();
    void pMosaicoHorizontal();
    void pCerrarTodasLasVentanas();
    // "Cambiar Nombre esta Ventana" on the selected tab.
    void pCambiarNombreVentana();

    // ---- the child windows' host: the work area, the tab bar and "Ventanas Abiertas".
    QMdiSubWindow *placeChildWindow(Tamdi *window) override;
    void registerChildWindow(Tamdi *window) override;
    void unregisterChildWindow(Tamdi *window) override;
    void updateChildCaption(Tamdi *window) override;
    QWidget *openToolWindow(const QMetaObject &clase, const std::function<QWidget *()> &crear) override
    {
        return fAbrirVentanaUnica(clase, crear);
    }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---- ribbon and commands. The commands of `ac1` are switched on and off together by
    // their tags; a command without a handler is shown disabled and is not in `ac1`.
    TRibbon *Ribbon1 = nullptr;
    QActionGroup *ac1 = nullptr;
    QLabel *lblversion = nullptr;
    QLabel *lblTransaccion = nullptr;       // status line: "Transacción abierta (Query 1)"

    QAction *ac2conectar = nullptr;         // tag 1
    QAction *acReconectar = nullptr;
    QAction *acDesconectar = nullptr;       // tag 98: on once connected
    // COMMIT and ROLLBACK of the session's open transaction: on only while there is one.
    QAction *acConfirmarTransaccion = nullptr;
    QAction *acDeshacerTransaccion = nullptr;
    QAction *ac3salir = nullptr;            // tag 99
    QAction *acNuevaVentana = nullptr;      // "Nueva ventana (Ctrl+Shift+N)"
    QAction *acSalirBaseDeDatos = nullptr;  // tag 99, "Cerrar BD"
    QAction *ac1salir_base = nullptr;       // tag 98, on no ribbon group
    QAction *ac2abrirtrigers = nullptr;
    QAction *ac2abrirprocedures = nullptr;
    QAction *Action1 = nullptr;             // "Stored Functions"
    QAction *ac2abriselect = nullptr;
    QAction *ac2abrirscript = nullptr;
    QAction *acQueryTable = nullptr;
    QAction *ac2tablas = nullptr;
    QAction *ac2comandosespeciales = nullptr;
    QAction *acCodificacion = nullptr;
    QAction *ac3estructura = nullptr;
    QAction *ExtraerEstructura = nullptr;
    QAction *CrearTabla = nullptr;
    QAction *adRelacionesTabla = nullptr;
    QAction *acCascada = nullptr;
    QAction *acVertical = nullptr;
    QAction *acHorizontal = nullptr;
    QAction *Action2 = nullptr;             // "Vista Extendida F4"
    QAction *acVentanasCerrarTodo = nullptr;
    QAction *acCambiarNombreVentana = nullptr;

    // ---- the strip under the ribbon
    QLineEdit *txtserver = nullptr;
    QLineEdit *txtdatabase = nullptr;
    QLineEdit *txtport = nullptr;
    QLineEdit *txtuser = nullptr;
    QTabBar *ttb1 = nullptr;          // one tab per child window, its data the identifier
    QMenu *poptabs = nullptr;

    // ---- work area and the two side panels
    QMdiArea *mdiArea = nullptr;
    QListWidget *ListBoxVentanas = nullptr;   // entries hold a TFormSel
    QWidget *Panel1 = nullptr;                // hidden until the first login
    QSplitter *div1 = nullptr;
    QStackedWidget *listas = nullptr;
    QWidget *pag1 = nullptr;                  // the server's databases
    QWidget *pag2 = nullptr;                  // the objects of the open database

    // ---- the databases page
    QToolBar *ToolBar1 = nullptr;
    grid::tDBGrid7 *GBases = nullptr;
    QAction *acAbrirBaseDeDatos = nullptr;
    QAction *acActualizarBases = nullptr;
    QAction *acCrearBaseDeDatos = nullptr;
    QAction *acEliminarBaseDeDatos = nullptr;
    QAction *acCopiarBDName = nullptr;

    // ---- the objects page: five tabs, the tables tab with the columns of the current table
    QTabWidget *pcData = nullptr;
    QWidget *tsTablas = nullptr;
    QWidget *tsProcs = nullptr;
    QWidget *tsFunc = nullptr;
    QWidget *tsTrig = nullptr;
    QWidget *tsEventos = nullptr;
    grid::tDBGrid7 *gTablas = nullptr;
    grid::tDBGrid7 *gCampos = nullptr;
    grid::tDBGrid7 *gProcs = nullptr;
    grid::tDBGrid7 *gFunc = nullptr;
    grid::tDBGrid7 *gTrig = nullptr;
    grid::tDBGrid7 *gEventos = nullptr;
    QMenu *PopupMenu1 = nullptr;              // the tables grid's context menu
    QTimer *TimerShowFields = nullptr;        // the columns follow the tables list after it

    // The lists' commands (not switched by tags: they stay enabled). A command without a
    // handler is shown disabled.
    QAction *nueva_tabla = nullptr;
    QAction *estructura_tabla = nullptr;
    QAction *actualizar_tablas = nullptr;
    QAction *eliminar_tabla = nullptr;
    QAction *renombrar_tabla = nullptr;
    QAction *acQueryTabla = nullptr;
    QAction *acToolSelectAll = nullptr;
    QAction *acSelectSome = nullptr;
    QAction *acSQLUpdate = nullptr;
    QAction *acSQLInsert = nullptr;
    QAction *acADDST = nullptr;
    QAction *acEDITST = nullptr;
    QAction *acOPENST = nullptr;
    QAction *acDELST = nullptr;
    QAction *acRefrescarST = nullptr;
    QAction *acOrdenarST = nullptr;
    QAction *acQuitarOrdenST = nullptr;
    QAction *acADDFT = nullptr;
    QAction *acEDITFT = nullptr;
    QAction *acDELFT = nullptr;
    QAction *acRefresarFT = nullptr;
    QAction *acADDTG = nullptr;
    QAction *acEDITTG = nullptr;
    QAction *acDELTG = nullptr;
    QAction *acRefrescarTG = nullptr;
    QAction *acADDEV = nullptr;
    QAction *acEDITEV = nullptr;
    QAction *acDELEV = nullptr;
    QAction *acRECARGAREV = nullptr;

    QString BaseDatos;                        // the open database
    std::unique_ptr<sqlgen::TORM> oORM;       // made at each successful login

    void pCrearAcciones();
    void pCrearRibbon();
    QWidget *fCrearFranja();
    void pCrearPaneles();
    void pCrearPanelListas();
    QAction *fNuevaAccion(const char *name, const QString &caption, int tag,
                          const QKeySequence &shortcut, std::function<void()> handler);

    void ttb1TabSelected(int index);
    void ttb1TabClosing(int index);
    void ListBoxVentanasClick();
    // Binds the lists to the data module's result sets once it exists (it is created after
    // the main window).
    void pEnlazarListas();
    QWidget *fCrearPaginaBases();
    QWidget *fCrearPaginaObjetos();
    void pCrearAccionesListas();
    // The handler a window family registered under the action's name (taking its caption,
    // hint and shortcut when it gives them), given this window's session and the selection
    // of the list the action belongs to; empty when nobody registered one.
    std::function<void()> fComandoRegistrado(QAction *accion);
    // What a command acts on: the session and the current row of the list that holds the
    // action (none for the ribbon's commands).
    forms::ContextoComando fContexto(const QAction *accion) const;
public:
    // "Nueva ventana": another main window, which asks for its own login; returns it.
    Tfmain *pNuevaVentana();
    // "Salir": leaves the program, after one round of questions over every main window
    // (their open transactions, then their unsaved texts together). False when the user
    // stayed.
    bool pSalir();

private:
    // Whether closing this window ends the program (it is the last main window).
    bool fEsUltimaVentana() const;
    QAction *fAccionLista(const char *name, const QString &caption, const QString &hint,
                          const QIcon &icon, std::function<void()> handler);
    void pTituloClic(grid::tDBGrid7 *grilla, int columna);
    void pEliminarObjeto(const QString &confirmacion, const QString &sqlDrop,
                         const QString &nombre, TipoObjeto tipo);
    void pMosaico(Qt::Orientation orientation);
    // The index of the tab of the window with identifier `tag`, -1 when it has none.
    int fIndiceTab(int tag) const;
    // Reconnects a session the server dropped, reloads the lists and tells the user once.
    // False when the session was alive (or never opened).
    bool fRecuperarConexion();
    // The status line's "Transacción abierta" and the two transaction commands follow the
    // session's transaction.
    void pMostrarTransaccion();
    void pVigilarTransaccion();
    // Forgets the open database's lists, their filters and the picked tables (Cerrar BD
    // and Desconectar).
    void pOlvidarBase();
    // Connects with the login dialog's values behind the wait form. False, with the reason
    // shown, when that failed; a cancelled connect shows nothing.
    bool fConectarCon(const QStringList &lista);
    // Opens again, as they were, the lists a lost session closed.
    void pRestaurarListas();

    // Made first and destroyed last: every child window works on it.
    std::unique_ptr<Td> FDatos;
    Td *FDatosEnlazados = nullptr;
    // Leaving the program was asked for ("Salir"): the other main windows close too.
    bool bSaliendo = false;
};
