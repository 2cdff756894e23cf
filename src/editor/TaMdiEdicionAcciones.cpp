/*
 * Creates the edit window's actions and connects them, its timers and the editor's signals to
 * their handlers. It also routes key presses so the window's shortcuts run first. fAccion makes
 * each action, gives it a shortcut scoped to this window and adds it to the window's action list.
 * pCrearAcciones builds every action, borrows the log panel's, sets icons and fills the tool
 * buttons and the context menu. pConectarAcciones connects the stored action pointers, so it must
 * run after pCrearAcciones has set them. fAccionDelAtajo matches a key event against that action
 * list, and both eventFilter and event use it to claim and run a key.
 */
#include "TaMdiEdicion.h"

#include "CommentToggle.h"
#include "HistoryPanel.h"
#include "ListaCompletado.h"
#include "LogPanel.h"
#include "ParamPanel.h"
#include "ScintillaText.h"
#include "SqlEditor.h"
#include "VariableTools.h"

#include "dialogs/IconoEstandar.h"

#include <QAction>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace editor {

// Each action is parented to the window, so the window owns and deletes it. An empty hint leaves
// the tooltip and status tip unset, and an empty shortcut leaves the action without a key.
QAction *TaMdiEdicion::fAccion(const QString &name, const QString &caption, const QString &hint,
                               const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // Scoped to this window: the main window keeps its own use of the same keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // Adding the action to the window does two things: it lets the scoped shortcut fire, and it
    // puts the action in the list that fAccionDelAtajo scans.
    addAction(action);
    return action;
}

void TaMdiEdicion::pCrearAcciones()
{
    // For example, ctrl(Qt::Key_D) gives Ctrl+D.
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    acDuplicarLinea = fAccion(QStringLiteral("acDuplicarLinea"), QStringLiteral("Duplicar Linea"),
                              QString(), ctrl(Qt::Key_D));
    acEliminarLinea = fAccion(QStringLiteral("acEliminarLinea"), QStringLiteral("Eliminar Linea"),
                              QString(), ctrl(Qt::Key_X));
    // The caption names F3, but no key is given here; F3 is bound to acBuscarSiguiente below.
    acBuscarTexto = fAccion(QStringLiteral("acBuscarTexto"), QStringLiteral("Buscar (F3)"), QString());
    acControlF = fAccion(QStringLiteral("acControlF"), QStringLiteral("Seleccionar para busqueda"),
                         QString(), ctrl(Qt::Key_F));
    // These actions have no caption, so the hint is their only text. They appear on tool buttons
    // with an icon.
    acSaveFile = fAccion(QStringLiteral("acSaveFile"), QString(), QStringLiteral("GUARDAR EN ARCHIVO"),
                         ctrl(Qt::Key_S));
    acLoadFile = fAccion(QStringLiteral("acLoadFile"), QString(), QStringLiteral("CARGAR ARCHIVO"),
                         ctrl(Qt::Key_O));
    acRecargarDatos = fAccion(QStringLiteral("acRecargarDatos"), QString(), QStringLiteral("RECARGAR"));
    acGenerarVariables = fAccion(QStringLiteral("acGenerarVariables"),
                                 QStringLiteral("Generar variables de texto seleccionado"), QString());
    acGenerarUpdate = fAccion(QStringLiteral("acGenerarUpdate"), QStringLiteral("Generar SQL Update"),
                              QString());
    acEjecutar = fAccion(QStringLiteral("acEjecutar"), QStringLiteral("Ejecutar como Script"),
                         QStringLiteral("EJECUTAR ST"));
    acComentarLineas = fAccion(QStringLiteral("acComentarLineas"), QStringLiteral("Comentar seleccion"),
                               QString(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C));
    acLoadFileWithDialog = fAccion(QStringLiteral("acLoadFileWithDialog"), QString(),
                                   QStringLiteral("ABRIR ARCHIVO SQL"));
    acVentanaFull = fAccion(QStringLiteral("acVentanaFull"), QStringLiteral("Presentar la ventana completa"),
                            QStringLiteral("PRESENTAR LA VENTANA FULL"), QKeySequence(Qt::Key_F4));
    acFontSize = fAccion(QStringLiteral("acFontSize"), QStringLiteral("Tamaño de fuente"),
                         QStringLiteral("Cambiar tamaño de fuente"));
    acIraLinea = fAccion(QStringLiteral("acIraLinea"), QStringLiteral("Ir a una linea indicada"),
                         QStringLiteral("IR A UNA LINEA INDICADA"), ctrl(Qt::Key_G));
    acSiguienteSeleccion = fAccion(QStringLiteral("acSiguienteSeleccion"), QStringLiteral("Selección Siguiente"),
                                   QString(), QKeySequence(Qt::Key_F7));
    acAnteriorSeleccion = fAccion(QStringLiteral("acAnteriorSeleccion"), QStringLiteral("Selección Anterior"),
                                  QString(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    acQuitarSelecciones = fAccion(QStringLiteral("acQuitarSelecciones"),
                                  QStringLiteral("Selección Quitar Todas"), QString(),
                                  QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F7));
    acCopiar = fAccion(QStringLiteral("acCopiar"), QStringLiteral("Copiar"), QString());
    acPegar = fAccion(QStringLiteral("acPegar"), QStringLiteral("Pegar"), QString(), ctrl(Qt::Key_P));
    acSelAll = fAccion(QStringLiteral("acSelAll"), QStringLiteral("Seleccionar Todo"), QString(),
                       ctrl(Qt::Key_A));
    acBuscaryReemplazar = fAccion(QStringLiteral("acBuscaryReemplazar"), QStringLiteral("Buscar y Reemplazar"),
                                  QStringLiteral("BUSCAR Y REEMPLAZAR"), ctrl(Qt::Key_H));
    // This action has no caption and no hint; it exists only to carry the F3 key.
    acBuscarSiguiente = fAccion(QStringLiteral("acBuscarSiguiente"), QString(), QString(),
                                QKeySequence(Qt::Key_F3));
    acEjecutarComoQuery = fAccion(QStringLiteral("acEjecutarComoQuery"), QStringLiteral("Ejecutar como Query"),
                                  QString());
    acCargarNombresdeArchivosDeCarpeta = fAccion(QStringLiteral("acCargarNombresdeArchivosDeCarpeta"), QString(),
                                                 QStringLiteral("CARGAR NOMBRES DE ARCHIVOS DESDE CARPETA"));

    // The log's own actions, under the names the window has always given them.
    acHideLogs = m_logPanel->acHideLogs;
    // These are the log panel's own objects and are not passed through fAccion. This file
    // therefore does not add them to the window's action list.
    acShowLogs = m_logPanel->acShowLogs;
    acTrashLogs = m_logPanel->acTrashLogs;
    acCopiarLogs = m_logPanel->acCopiarLogs;
    acExpandirLogs = m_logPanel->acExpandirLogs;

    acLoadFileWithDialog->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_DialogOpenButton));
    acSaveFile->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_DialogSaveButton));
    acRecargarDatos->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_BrowserReload));
    acBuscaryReemplazar->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_FileDialogDetailedView));
    // A default action gives each button its icon and tooltip, and a click on the button triggers
    // the action.
    btnLoadFile->setDefaultAction(acLoadFileWithDialog);
    btnSaveFile->setDefaultAction(acSaveFile);
    tBtnRecargarSQL->setDefaultAction(acRecargarDatos);
    tbfindandreplace->setDefaultAction(acBuscaryReemplazar);

    // The menu is parented to the window and handed to the editor as its popup, so the same
    // actions serve both the keys and right-click.
    pop1 = new QMenu(this);
    pop1->setObjectName(QStringLiteral("pop1"));
    pop1->addAction(acGenerarVariables);
    pop1->addAction(acGenerarUpdate);
    pop1->addAction(acComentarLineas);
    pop1->addSeparator();
    pop1->addAction(acCopiar);
    pop1->addAction(acPegar);
    pop1->addAction(acSelAll);
    m1->setPopupMenu(pop1);
}

void TaMdiEdicion::pConectarAcciones()
{
    // Each connection below uses a pointer that pCrearAcciones stored, so that method must run
    // first.
    connect(acDuplicarLinea, &QAction::triggered, this, &TaMdiEdicion::pDuplicarLinea);
    connect(acEliminarLinea, &QAction::triggered, this, &TaMdiEdicion::pEliminarLinea);
    // Ctrl+F and Ctrl+H open the same search; the flag chooses plain search (false) or search and
    // replace (true).
    connect(acControlF, &QAction::triggered, this, [this] { pAbrirBusqueda(false); });
    connect(acSaveFile, &QAction::triggered, this, &TaMdiEdicion::SaveFile);
    connect(acGenerarVariables, &QAction::triggered, this,
            [this] { pCrearVariablesMysql(m1, QString()); });
    connect(acGenerarUpdate, &QAction::triggered, this,
            [this] { pGenerarUpdateDesdeSeleccion(m1, QStringLiteral("lv")); });
    connect(acComentarLineas, &QAction::triggered, this, [this] { pComentarSeleccion(m1); });
    connect(acLoadFileWithDialog, &QAction::triggered, this, &TaMdiEdicion::pCargarArchivoConDialogo);
    connect(acVentanaFull, &QAction::triggered, this, &TaMdiEdicion::pVentanaFull);
    connect(acIraLinea, &QAction::triggered, this, &TaMdiEdicion::pIrALinea);
    connect(acSiguienteSeleccion, &QAction::triggered, this, &TaMdiEdicion::pSiguienteMarca);
    connect(acAnteriorSeleccion, &QAction::triggered, this, &TaMdiEdicion::pAnteriorMarca);
    connect(acQuitarSelecciones, &QAction::triggered, this, &TaMdiEdicion::pQuitarMarcas);
    // Copy and paste connect straight to the editor's slots, with the editor as receiver, so each
    // connection ends when the editor is destroyed.
    connect(acCopiar, &QAction::triggered, m1, &QsciScintilla::copy);
    connect(acPegar, &QAction::triggered, m1, &QsciScintilla::paste);
    connect(acSelAll, &QAction::triggered, m1, [this] { m1->selectAll(true); });
    connect(acBuscaryReemplazar, &QAction::triggered, this, [this] { pAbrirBusqueda(true); });
    connect(acBuscarSiguiente, &QAction::triggered, this, &TaMdiEdicion::pBuscarSiguiente);
    connect(acCargarNombresdeArchivosDeCarpeta, &QAction::triggered, this,
            &TaMdiEdicion::pCargarNombresDeArchivos);

    // The clicked button's id in the group is passed on as the highlighter choice.
    connect(m_grupoResaltadores, &QButtonGroup::idClicked, this, &TaMdiEdicion::pElegirResaltador);
    // The slider is the only path to the font size. The Ctrl+wheel handler below moves the slider
    // rather than the font. For example, a value of 12 plus 2 wheel steps becomes 14, which emits
    // valueChanged(14).
    connect(TrackBarLocal, &QSlider::valueChanged, this, &TaMdiEdicion::pCambiarTamanoFuente);
    connect(btnHistorico, &QPushButton::clicked, this,
            [this] { m_historyPanel->setVisible(!m_historyPanel->isVisible()); });
    // A snapshot chosen in the history replaces the whole editor text.
    connect(m_historyPanel, &HistoryPanel::snapshotChosen, this,
            [this](const QString &text) { m1->replaceWholeText(text); });
    connect(m_logPanel, &LogPanel::heightWanted, this, &TaMdiEdicion::pAjustarAlturaLogs);
    // The splitter's bar keeps its height whatever the user drags.
    connect(sp1, &QSplitter::splitterMoved, this, [this] { sp1->setHandleWidth(8); });

    // A window with no frame, or a frame outside any MDI area, counts as in front. Focus is set
    // only if the editor is also visible.
    connect(timEnfoque, &QTimer::timeout, this, [this] {
        // Never takes the focus from another window the user went to meanwhile.
        const QMdiSubWindow *marco = subVentana();
        const bool alFrente = !marco || !marco->mdiArea() || marco->mdiArea()->activeSubWindow() == marco;
        if (m1->isVisible() && alFrente)
            m1->setFocus();
    });
    // Autosave: pTeclaSoltada starts this timer and TimerSaveTimer restarts it.
    connect(TimerSave, &QTimer::timeout, this, &TaMdiEdicion::TimerSaveTimer);
    // Only after a pause right where the character was typed: typing on means no list.
    connect(m_timerPlantillas, &QTimer::timeout, this, [this] {
        // m_caretPlantillas is recorded by pCaracterEscrito when the timer starts. If the caret
        // has moved since then, the tick does nothing.
        if (scintilla::caretPosition(m1) == m_caretPlantillas)
            pMostrarCompletado(false, true);
    });
    connect(m_timerRecuperacion, &QTimer::timeout, this, &TaMdiEdicion::pGuardarRecuperacionDeFondo);

    // Every key release restarts the autosave countdown, and a space may upper-case the word
    // before it.
    connect(m1, &SqlEditor::keyReleased, this, &TaMdiEdicion::pTeclaSoltada);
    connect(m1, &SqlEditor::ctrlWheel, this,
            [this](int steps) { TrackBarLocal->setValue(TrackBarLocal->value() + steps); });
    connect(m1, &SqlEditor::clipboardDropped, this, &TaMdiEdicion::pSoltarPortapapeles);
    // The margin number and the modifiers are ignored; any margin click toggles the mark on that
    // line.
    connect(m1, &QsciScintilla::marginClicked, this,
            [this](int, int line, Qt::KeyboardModifiers) { pAlternarMarca(line); });
    connect(m1, &QsciScintilla::SCN_CHARADDED, this, &TaMdiEdicion::pCaracterEscrito);
    connect(m_completado, &ListaCompletado::elegido, this, &TaMdiEdicion::pInsertarCompletado);
    connect(m1, &QsciScintilla::cursorPositionChanged, this, &TaMdiEdicion::pRefiltrarCompletado);
    // The list stands under the caret's line; a scrolled text leaves it standing elsewhere.
    connect(m1, &QsciScintilla::SCN_UPDATEUI, this, [this](int cambios) {
        // Only vertical scrolling closes the list. Horizontal scrolling and other UI updates leave
        // it open.
        if (cambios & QsciScintillaBase::SC_UPDATE_V_SCROLL)
            pCerrarCompletado();
    });
    connect(m1, &QsciScintilla::textChanged, this, [this] {
        // The scan waits for a pause in typing and reads the text only then.
        m_paramPanel->pProgramarEscaneoUtf8([this] {
            // The lambda is called when the scan runs, not now. It then reads the selection if
            // there is one, otherwise the whole document.
            return scintilla::hasSelection(m1) ? m1->selectedText().toUtf8() : m1->wholeBytes();
        });
        // The copy waits for a pause in typing (copying a long text is a stall a keystroke
        // would feel), yet comes at least every half minute of typing without one.
        if (!m_timerRecuperacion->isActive())
            m_esperaRecuperacion.start();
        if (m_esperaRecuperacion.elapsed() < 26000)
            m_timerRecuperacion->start(4000);
    });
    // The filter lets eventFilter see the editor's key presses before the editor itself handles
    // them.
    m1->installEventFilter(this);
}

// Inserts the action just after the find-and-replace button's action. The loop needs a following
// item, so when that button is last or absent, the action is appended at the end. For example,
// with items [load, save, replace, reload], the new action goes between replace and reload.
void TaMdiEdicion::pInsertarTrasReemplazar(QAction *accion)
{
    const QList<QAction *> items = tbLocal->actions();
    for (int i = 0; i + 1 < items.size(); ++i) {
        if (tbLocal->widgetForAction(items.at(i)) == tbfindandreplace) {
            tbLocal->insertAction(items.at(i + 1), accion);
            return;
        }
    }
    tbLocal->addAction(accion);
}

// Only each action's primary shortcut is compared, and disabled actions are skipped. When two
// actions share a key, the one added first wins.
QAction *TaMdiEdicion::fAccionDelAtajo(const QKeyEvent *event) const
{
    if (event->key() == 0 || event->key() == Qt::Key_unknown)
        return nullptr;
    // The key combination includes the modifiers, so Ctrl+D matches Ctrl+D but not Ctrl+Shift+D.
    const QKeySequence pulsada(event->keyCombination());
    const QList<QAction *> acciones = actions();
    for (QAction *action : acciones) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pulsada)
            return action;
    }
    return nullptr;
}

// The window's keys win over the editor's own bindings (Ctrl+D, Ctrl+X ...) and over the
// main window's actions while the focus is inside this window: the key is claimed in the
// shortcut pass and runs the window's action when it arrives.
bool TaMdiEdicion::eventFilter(QObject *watched, QEvent *event)
{
    // Losing focus closes the completion list so it does not stay open over another window.
    if (watched == m1 && event->type() == QEvent::FocusOut)
        pCerrarCompletado();
    if (watched == m1 && event->type() == QEvent::KeyPress) {
        // What the window does with a key of the editor (a completion, a line command) is
        // typing too.
        const SqlEditor::AvisosAgrupados agrupados(m1);
        auto *key = static_cast<QKeyEvent *>(event);
        // The completion list gets the first look at the key. Returning true means the editor
        // never receives it.
        if (fTeclaDeCompletado(key))
            return true;
        // Ctrl+Space opens completion only with Ctrl alone; Ctrl+Shift+Space falls through.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            pMostrarCompletado();
            return true;
        }
        // Window shortcuts come after completion and before the editor's own bindings. For
        // example, Ctrl+D runs acDuplicarLinea instead of the editor's binding.
        if (QAction *action = fAccionDelAtajo(key)) {
            action->trigger();
            return true;
        }
    }
    // Other events, and every event of other watched objects, go to the base class.
    return Tamdi::eventFilter(watched, event);
}

bool TaMdiEdicion::event(QEvent *event)
{
    // Accepting the override tells Qt not to treat this key as a shortcut elsewhere, such as in
    // the main window. The key is then delivered as an ordinary KeyPress, which the branch below
    // turns into the action.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (fAccionDelAtajo(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        if (QAction *action = fAccionDelAtajo(static_cast<QKeyEvent *>(event))) {
            action->trigger();
            return true;
        }
    }
    // Keys with no matching action keep their normal handling.
    return Tamdi::event(event);
}

} // namespace editor
