#pragma once

#include "RecoveryStore.h"

#include "forms/Tamdi.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <functional>

class Td;

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QsciLexer;
class QsciScintilla;

namespace editor {

class HistoryPanel;
class ListaCompletado;
class LogPanel;
class ParamPanel;
class SqlEditor;
class TfBuscarReemplazar;

// The tabbed child window every window holding SQL text derives from: the editor `m1` with
// its highlighters, search, bookmarks and line commands, file loading, saving and autosave,
// the parameter grid, the one-entry log and the history of run texts, and the query `q`
// descendants run with (scripts run on its connection through db::runSql). The base never
// sends SQL itself.
//
// The window also keeps its text in the recovery store a few seconds after each change, and
// asks before a close would lose text that is not in its file.
class TaMdiEdicion : public Tamdi {
    Q_OBJECT
public:
    explicit TaMdiEdicion(Td &datos, QWidget *parent = nullptr);
    ~TaMdiEdicion() override;

    // The completion list (Ctrl+Space), shown over the editor while open.
    ListaCompletado *listaCompletado() const { return m_completado; }

    // The SQL editor: windows and tests put text into it and read it back.
    SqlEditor *m1 = nullptr;
    // The query descendants run and show (its rows fill a query window's grid).
    db::Query q;

    ParamPanel *paramPanel() const { return m_paramPanel; }
    LogPanel *logPanel() const { return m_logPanel; }
    HistoryPanel *historyPanel() const { return m_historyPanel; }
    QTableWidget *vlparams() const;

    // The file the text was loaded from or saved to (empty: none).
    const QString &archivo() const { return FileName; }
    void setArchivo(const QString &path) { FileName = path; }

    // ---- parameters, log and history
    void pIngresarLog(const QString &s, bool bLimpiarString);
    void pLimpiarLogs();
    void pBtnResultado(bool flag);
    void pAgregarSqlARecord();
    void pActualizarListBoxProc();
    void pCargarSTDelist();
    // The text to run: the selection of `mx` (the whole text without one) with the
    // parameters of the grid substituted.
    QString fCambiarParametros(QsciScintilla *mx) const;

    // What a script run reports: its last statement run, or its failing one.
    void SCAfterExecute(const QString &statement);
    void SCError(const db::DbError &E, const QString &statement);
    // Handlers bound to q.
    void qPostError(const db::DbError &E);
    void qEditError(const db::DbError &E);
    void qDeleteError(const db::DbError &E);
    void qUpdateError(const db::DbError &E);

    // The text a run sends: the selection (or the whole text) with the parameters of the
    // grid substituted. Object editors send their whole text unchanged.
    virtual QString fTextoAEjecutar() const;

    // Runs the editor's text the way every running descendant does, so that the log, the
    // history and the file stay consistent:
    //   1. the text is taken with fTextoAEjecutar();
    //   2. `run` sends it (as a script, whose outcome goes to the log, or with q, after which
    //      the descendant logs the outcome itself) and returns false for a failure it has
    //      already reported;
    //   3. on success the text enters the history (pAgregarSqlARecord,
    //      pActualizarListBoxProc), its keywords are upper-cased (NormalizarPalabrasClave
    //      with the keyword table; `delimitador` is the one the text is run with) and its
    //      file is rewritten (SaveToFileExistingFile);
    //   4. a DbError raised by `run` goes to the log as "ERROR: " and the message and, when
    //      `bMostrarResultado`, to the result button.
    // Returns true on success; nothing is raised further.
    bool fEjecutarTexto(const std::function<bool(const QString &sql)> &run, bool bMostrarResultado = true,
                        const QString &delimitador = QStringLiteral(";"));
    // Step 2 as a script, the one way every window runs a script: db::runSql runs the
    // text off the GUI thread behind the wait form (whose "Cancelar" stops the running
    // statement and keeps the session), the first failing statement stops it, and what it
    // reported reaches the log and the result button afterwards. The text enters the
    // history (keywords upper-cased, file rewritten) after a run without failures, and also
    // after a failing one when `historiaTrasFallo`. True when every statement ran; a
    // failure was already reported.
    bool fEjecutarComoScript(bool historiaTrasFallo = false);
    // The run itself, for any text: `sql` goes through db::runSql (stopping at the first
    // failure) off the GUI thread behind the wait form; the failing statement is logged
    // through SCError, a run without failures through SCAfterExecute. True when every
    // statement ran. A lost session that cannot be opened again, or "Cancelar", is the
    // failure of the statement it stopped. The connection busy with another request is
    // raised.
    bool fCorrerScript(const QString &sql);

    // ---- files
    void LoadFile(const QString &AFileName);
    // Asks for a path and writes the text there; false when cancelled or not written.
    bool SaveFile();
    void SaveToFileExistingFile();
    void ExtraerNombreYActualizarCaption();

    // ---- highlighters, font, full window
    void pElegirResaltador(int index);
    int resaltador() const { return m_resaltador; }
    QsciLexer *lexerSql() const;
    void pCambiarTamanoFuente(int size);
    bool ventanaCompleta() const { return m_subVentanaApartada != nullptr; }

    // ---- bookmarks and line commands
    static constexpr int marcaLinea = 8;   // the marker of a marked line (yellow background)
    static constexpr int marcaError = 9;   // the line a server error names (red background)
    void pAlternarMarca(int line);
    bool tieneMarca(int line) const;
    void pSiguienteMarca();
    void pAnteriorMarca();
    void pQuitarMarcas();
    void pDuplicarLinea();
    void pEliminarLinea();

    // ---- search
    void pBuscar(const QString &texto, bool matchCase, bool wholeWord, bool haciaArriba);
    void pBuscarSiguiente();
    bool fReemplazar(const QString &texto, const QString &nuevo, bool matchCase, bool wholeWord,
                     bool haciaArriba);
    int fReemplazarTodo(const QString &texto, const QString &nuevo, bool matchCase, bool wholeWord);

    // ---- text dropped from the main window's lists (the clipboard's text)
    void pSoltarPortapapeles();

    // ---- status bar panels (0 autosave, 1 file path, 2 timing)
    QString textoPanel(int index) const;
    void setTextoPanel(int index, const QString &text);

    // ---- recovery
    // The window's id in the recovery store.
    const QString &idRecuperacion() const { return m_idRecuperacion; }
    // The window's class name without namespace, the kind a recovered text reopens as.
    QString tipoVentana() const;
    // Writes the text to the recovery store now.
    void pGuardarRecuperacion();
    // Takes the current text as the saved one: a close does not ask for it. Descendants call
    // it after filling the editor with a text that lives elsewhere (a routine's DDL).
    void pMarcarComoGuardado();
    // A server error that names "at line N" of the text `enviado`, which starts on the
    // editor's line `primeraLinea` (0-based): that line of the editor is marked and gets the
    // caret. Returns the editor's line, or -1 when the message names no line.
    int fMarcarLineaDeError(const QString &mensaje, int primeraLinea, const QString &enviado = {});
    // Takes the mark of the last error away.
    void pQuitarMarcaDeError();

    // True when closing would lose text: it differs from what was last loaded or saved.
    bool textoSinGuardar() const;
    // Saves the text where it belongs (its file, or one the user picks); false when it was
    // not saved (the user cancelled the file dialog, or writing failed and was shown).
    bool fGuardarAntesDeCerrar();

protected:
    // ---- components descendants build on
    QToolBar *tbLocal = nullptr;
    QWidget *PanelTop = nullptr;
    QGroupBox *RadioGroupLocal = nullptr;
    QWidget *panelLeft = nullptr;
    QSlider *TrackBarLocal = nullptr;
    QSplitter *sp1 = nullptr;
    QProgressBar *ProgressBarDatos = nullptr;
    QMenu *pop1 = nullptr;
    db::DataSource DataSourceQ;
    // The delimiter a script run splits the text at: "$$", so that a routine's DROP line
    // and its body run as they are written.
    static QString delimitadorScript() { return QStringLiteral("$$"); }
    QAction *acRecargarDatos = nullptr;
    QAction *acEjecutar = nullptr;
    QAction *acEjecutarComoQuery = nullptr;
    QAction *acCargarNombresdeArchivosDeCarpeta = nullptr;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

    // Puts a descendant's run action on the toolbar right after the find-and-replace button.
    void pInsertarTrasReemplazar(QAction *accion);

    // A window action: its shortcut works while the focus is inside this window.
    QAction *fAccion(const QString &name, const QString &caption, const QString &hint,
                     const QKeySequence &shortcut = QKeySequence());

    // Closes the completion list, and drops one due to open by itself (a run starts, the
    // editor lost the focus, Escape).
    void pCerrarCompletado();

    // The window runs what the user typed: once a script's statements ran, the lists, the
    // table windows and completion follow the objects they created, changed or dropped.
    // (Object editors and lists tell the catalogue themselves.)
    void pSeguirCambiosDeObjetos() { m_sigueCambios = true; }

private:
    QToolButton *btnLoadFile = nullptr;
    QToolButton *btnSaveFile = nullptr;
    QToolButton *tBtnRecargarSQL = nullptr;
    QToolButton *tbBtnBuscar = nullptr;
    QToolButton *tbfindandreplace = nullptr;
    QPushButton *btnHistorico = nullptr;
    QWidget *panelContainer = nullptr;
    QSplitter *splitterHistorico = nullptr;
    QStatusBar *stbar = nullptr;
    QTimer *TimerSave = nullptr;
    QTimer *timEnfoque = nullptr;

    bool bError = false;
    QString FUltimaBusqueda;
    QString FileName;

    // ---- actions (acLocal)
    QAction *acDuplicarLinea = nullptr;
    QAction *acEliminarLinea = nullptr;
    QAction *acBuscarTexto = nullptr;
    QAction *acControlF = nullptr;
    QAction *acSaveFile = nullptr;
    QAction *acLoadFile = nullptr;
    QAction *acHideLogs = nullptr;
    QAction *acShowLogs = nullptr;
    QAction *acTrashLogs = nullptr;
    QAction *acCopiarLogs = nullptr;
    QAction *acExpandirLogs = nullptr;
    QAction *acGenerarVariables = nullptr;
    QAction *acGenerarUpdate = nullptr;
    QAction *acComentarLineas = nullptr;
    QAction *acLoadFileWithDialog = nullptr;
    QAction *acVentanaFull = nullptr;
    QAction *acFontSize = nullptr;
    QAction *acIraLinea = nullptr;
    QAction *acSiguienteSeleccion = nullptr;
    QAction *acAnteriorSeleccion = nullptr;
    QAction *acQuitarSelecciones = nullptr;
    QAction *acCopiar = nullptr;
    QAction *acPegar = nullptr;
    QAction *acSelAll = nullptr;
    QAction *acBuscaryReemplazar = nullptr;
    QAction *acBuscarSiguiente = nullptr;

    // construction (TaMdiEdicion.cpp)
    void FormCreate();
    void pCrearComponentes();
    void pCrearBarraSuperior(QWidget *parent);
    void pCrearEditor();
    void pConfigurarEditor();
    void pAjustarMargenNumeros();
    void pAjustarAlturaLogs(int height);

    // actions (TaMdiEdicionAcciones.cpp)
    void pCrearAcciones();
    QAction *fAccionDelAtajo(const QKeyEvent *event) const;
    void pConectarAcciones();

    // files (TaMdiEdicionArchivos.cpp)
    void pCargarArchivoConDialogo();
    void pEscribirArchivo(const QString &path);
    void pTeclaSoltada(int key);
    void TimerSaveTimer();
    // The recovery store's entry of this window, without its text.
    RecoveryStore::Entry fEntradaRecuperacion() const;
    // pGuardarRecuperacion on the store's own thread, for the timer that follows typing.
    void pGuardarRecuperacionDeFondo();
    void pCargarNombresDeArchivos();

    // full window, line commands (TaMdiEdicionLineas.cpp)
    void pIrALinea();
    void pVentanaFull();

    // search dialogs (TaMdiEdicionBusqueda.cpp)
    void pAbrirBusqueda(bool reemplazar);
    QString fPalabraEnCursor() const;

    // completion and typing (TaMdiEdicionArrastre.cpp, TaMdiEdicionCompletado.cpp)
    // Opens the completion list for the statement at the caret: names of the database where
    // the statement calls for them, the templates elsewhere (`soloNombres`: then nothing).
    // An `automatico` list is one that typing opens by itself: it opens only where
    // fPuedeAbrirseSolo allows, and Enter on it starts a new line until the user moves in it.
    void pMostrarCompletado(bool soloNombres = false, bool automatico = false);
    void pInsertarCompletado();
    void pRefiltrarCompletado();
    bool fTeclaDeCompletado(QKeyEvent *key);
    void pInsertarPlantilla(const QString &item);
    void pCaracterEscrito(int character);
    void pMayusculaAlEscribir();
    qsizetype fInicioSinTextoAbierto(qsizetype position) const;

    // runs (TaMdiEdicionEjecucion.cpp)
    void pConectarEjecucion();
    void pAbrirVentanaConLlamada(const QString &tipo);
    void pRegistrarErrorDeEdicion(const db::DbError &E);

    ParamPanel *m_paramPanel = nullptr;
    LogPanel *m_logPanel = nullptr;
    HistoryPanel *m_historyPanel = nullptr;
    QButtonGroup *m_grupoResaltadores = nullptr;
    QList<QsciLexer *> m_resaltadores;
    int m_resaltador = 0;
    QLabel *m_paneles[3] = {nullptr, nullptr, nullptr};
    TfBuscarReemplazar *m_busqueda = nullptr;

    QTimer *m_timerPlantillas = nullptr;   // the completion list 500 ms after "#", "3", "2"
    qsizetype m_inicioPlantilla = -1;      // where the open completion list's typed text starts
    ListaCompletado *m_completado = nullptr;
    bool m_completaNombres = false;        // the open list holds names, not templates
    QString m_delimitadorCompletado;       // the statement delimiter in force where it opened
    bool m_completadoAutomatico = false;   // the open list opened by itself, and is untouched
    qsizetype m_caretPlantillas = -1;      // the caret when "#", "3" or "2" started the timer
    qsizetype m_completadoEn = -1;         // a list waits for a catalogue to load, at this caret

    QTimer *m_timerRecuperacion = nullptr;
    QElapsedTimer m_esperaRecuperacion;   // since the first change the recovery copy lacks
    QString m_idRecuperacion;

    QPointer<QMdiSubWindow> m_subVentanaApartada;   // the frame left while shown full
    bool m_mostrada = false;
    QString m_muestraMargen;   // the digits the line numbers' margin was last sized for
    // Of the last script run that failed: the failing statement's first line within the
    // text run (-1: not found), and the server's message.
    int m_lineaFallida = -1;
    QString m_mensajeFallido;
    QString m_textoFallido;   // the text from the failing statement on
    bool m_sigueCambios = false;
};

} // namespace editor
