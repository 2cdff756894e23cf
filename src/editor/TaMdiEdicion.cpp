/*
 * Builds and resets the shared SQL editing window. The constructor lays out a toolbar, a top row
 * of highlighter radios, a font-size slider on the left, and the editor with its parameter grid
 * above the log. A history panel sits to the right, with a progress bar and a three-panel status
 * bar below. It then runs the action and execution wiring and ends with FormCreate, which empties
 * the window. The highlighter index, its radio button and the lexer's font are kept in step by
 * pElegirResaltador. The line-number margin is sized from a sample string cached in
 * m_muestraMargen, so it is only re-set when the digit count changes.
 */
#include "TaMdiEdicion.h"

#include "EditorLexers.h"
#include "HistoryPanel.h"
#include "ListaCompletado.h"
#include "LogPanel.h"
#include "ParamPanel.h"
#include "SqlEditor.h"

#include "dialogs/IconoEstandar.h"
#include "forms/Td.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace editor {

namespace {

// Scintilla margin indices: line numbers, the clickable marker margin, and a thin separator.
constexpr int margenNumeros = 0;
constexpr int margenMarcas = 1;
constexpr int margenSeparador = 2;

} // namespace

TaMdiEdicion::TaMdiEdicion(Td &datos, QWidget *parent)
    : Tamdi(datos, parent), q(&datos.cx), DataSourceQ(&q)
{
    // Each window gets its own id, so that several open windows keep separate entries in the
    // recovery store.
    m_idRecuperacion = QUuid::createUuid().toString(QUuid::WithoutBraces);
    pCrearComponentes();
    pCrearAcciones();
    pConectarAcciones();
    pConectarEjecucion();
    // FormCreate runs last because it uses m1, the log panel, the lexers and the highlighter
    // radios, which all exist by then.
    FormCreate();
}

TaMdiEdicion::~TaMdiEdicion() = default;

void TaMdiEdicion::pCrearComponentes()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pCrearBarraSuperior(this);
    layout->addWidget(tbLocal);
    layout->addWidget(PanelTop);

    auto *medio = new QHBoxLayout;
    medio->setContentsMargins(0, 0, 0, 0);
    medio->setSpacing(0);

    panelLeft = new QWidget(this);
    panelLeft->setObjectName(QStringLiteral("panelLeft"));
    auto *izquierda = new QVBoxLayout(panelLeft);
    izquierda->setContentsMargins(2, 2, 2, 2);
    TrackBarLocal = new QSlider(Qt::Vertical, panelLeft);
    TrackBarLocal->setObjectName(QStringLiteral("TrackBarLocal"));
    // Font sizes run from 6 to 20; the start value of 10 matches the editor's initial Consolas 10.
    TrackBarLocal->setRange(6, 20);
    TrackBarLocal->setValue(10);
    TrackBarLocal->setPageStep(1);
    TrackBarLocal->setTickPosition(QSlider::TicksRight);
    TrackBarLocal->setToolTip(QStringLiteral("Cambiar tamaño fuente"));
    // Higher positions at the top, as a font size grows upwards.
    TrackBarLocal->setInvertedAppearance(false);
    izquierda->addWidget(TrackBarLocal);
    medio->addWidget(panelLeft);

    splitterHistorico = new QSplitter(Qt::Horizontal, this);
    splitterHistorico->setObjectName(QStringLiteral("splitterHistorico"));
    splitterHistorico->setChildrenCollapsible(false);

    panelContainer = new QWidget(splitterHistorico);
    panelContainer->setObjectName(QStringLiteral("panelContainer"));
    auto *contenedor = new QVBoxLayout(panelContainer);
    contenedor->setContentsMargins(0, 0, 0, 0);
    sp1 = new QSplitter(Qt::Vertical, panelContainer);
    sp1->setObjectName(QStringLiteral("sp1"));
    sp1->setHandleWidth(8);
    sp1->setChildrenCollapsible(false);
    contenedor->addWidget(sp1);

    auto *arriba = new QWidget(sp1);
    auto *filaEditor = new QHBoxLayout(arriba);
    filaEditor->setContentsMargins(0, 0, 0, 0);
    filaEditor->setSpacing(0);
    pCrearEditor();
    // pCrearEditor parents m1 to the window; it is moved into the editor row here so the row's
    // layout manages it.
    m1->setParent(arriba);
    filaEditor->addWidget(m1, 1);
    m_paramPanel = new ParamPanel(arriba);
    m_paramPanel->setObjectName(QStringLiteral("vlparams"));
    m_paramPanel->setFixedWidth(141);
    filaEditor->addWidget(m_paramPanel);
    sp1->addWidget(arriba);

    m_logPanel = new LogPanel(sp1);
    sp1->addWidget(m_logPanel);
    // Extra height goes to the editor row, while the log keeps its own size.
    sp1->setStretchFactor(0, 1);
    sp1->setStretchFactor(1, 0);

    m_historyPanel = new HistoryPanel(splitterHistorico);
    m_historyPanel->setObjectName(QStringLiteral("panelHistorico"));
    // The history panel starts hidden; the 700/100 sizes give its proportion once it is shown.
    m_historyPanel->setVisible(false);
    splitterHistorico->addWidget(panelContainer);
    splitterHistorico->addWidget(m_historyPanel);
    splitterHistorico->setStretchFactor(0, 1);
    splitterHistorico->setStretchFactor(1, 0);
    splitterHistorico->setSizes({700, 100});
    medio->addWidget(splitterHistorico, 1);
    layout->addLayout(medio, 1);

    ProgressBarDatos = new QProgressBar(this);
    ProgressBarDatos->setObjectName(QStringLiteral("ProgressBarDatos"));
    ProgressBarDatos->setMaximumHeight(12);
    ProgressBarDatos->setTextVisible(false);
    layout->addWidget(ProgressBarDatos);

    stbar = new QStatusBar(this);
    stbar->setObjectName(QStringLiteral("stbar"));
    stbar->setSizeGripEnabled(false);
    // Panels of 300; the last one also takes what is left of the bar, as a status bar's
    // last part does, so that the timing text of a run is not cut short.
    for (QLabel *&panel : m_paneles) {
        panel = new QLabel(stbar);
        // Range-for yields a reference, so the third panel is recognised by comparing element
        // addresses.
        const bool last = &panel == &m_paneles[2];
        if (last)
            panel->setMinimumWidth(300);
        else
            panel->setFixedWidth(300);
        stbar->addWidget(panel, last ? 1 : 0);
    }
    layout->addWidget(stbar);

    // TimerSave fires once 5 s after start, timEnfoque 1 s, and the template timer 500 ms; the
    // recovery timer gets no interval here.
    TimerSave = new QTimer(this);
    TimerSave->setInterval(5000);
    TimerSave->setSingleShot(true);
    timEnfoque = new QTimer(this);
    timEnfoque->setInterval(1000);
    timEnfoque->setSingleShot(true);
    m_timerPlantillas = new QTimer(this);
    m_timerPlantillas->setInterval(500);
    m_timerPlantillas->setSingleShot(true);
    m_completado = new ListaCompletado(this);
    m_timerRecuperacion = new QTimer(this);
    m_timerRecuperacion->setSingleShot(true);
}

void TaMdiEdicion::pCrearBarraSuperior(QWidget *parent)
{
    tbLocal = new QToolBar(parent);
    tbLocal->setObjectName(QStringLiteral("tbLocal"));
    tbLocal->setIconSize(QSize(24, 24));
    // Every toolbar button is a 40×28 auto-raise button owned by the toolbar.
    auto boton = [this](const char *name) {
        auto *b = new QToolButton(tbLocal);
        b->setObjectName(QLatin1StringView(name));
        b->setFixedSize(40, 28);
        b->setAutoRaise(true);
        return b;
    };
    btnLoadFile = boton("btnLoadFile");
    btnSaveFile = boton("btnSaveFile");
    tBtnRecargarSQL = boton("tBtnRecargarSQL");
    tbBtnBuscar = boton("tbBtnBuscar");
    tbBtnBuscar->setToolTip(QStringLiteral("BUSCAR TEXTO"));
    tbBtnBuscar->setIcon(dialogs::fIconoEstandar(this, QStyle::SP_FileDialogContentsView));
    tbfindandreplace = boton("tbfindandreplace");
    tbLocal->addWidget(btnLoadFile);
    tbLocal->addWidget(btnSaveFile);
    tbLocal->addSeparator();
    tbLocal->addWidget(tBtnRecargarSQL);
    tbLocal->addSeparator();
    tbLocal->addWidget(tbBtnBuscar);
    tbLocal->addWidget(tbfindandreplace);

    PanelTop = new QWidget(parent);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFixedHeight(34);
    auto *fila = new QHBoxLayout(PanelTop);
    fila->setContentsMargins(2, 0, 2, 0);
    RadioGroupLocal = new QGroupBox(QStringLiteral("Tipo Script"), PanelTop);
    RadioGroupLocal->setObjectName(QStringLiteral("RadioGroupLocal"));
    auto *radios = new QHBoxLayout(RadioGroupLocal);
    radios->setContentsMargins(4, 0, 4, 0);
    m_grupoResaltadores = new QButtonGroup(this);
    const QStringList items = {QStringLiteral("SQL"), QStringLiteral("Pascal"),
                               QStringLiteral("Javascript"), QStringLiteral("PHP"),
                               QStringLiteral("HTML"), QStringLiteral("CSS")};
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), RadioGroupLocal);
        // Button ids are the list positions 0 to 5; pElegirResaltador looks up the radio by the
        // same index it uses for m_resaltadores.
        m_grupoResaltadores->addButton(radio, i);
        radios->addWidget(radio);
    }
    m_grupoResaltadores->button(0)->setChecked(true);
    fila->addWidget(RadioGroupLocal, 1);
    btnHistorico = new QPushButton(QStringLiteral("..."), PanelTop);
    btnHistorico->setObjectName(QStringLiteral("btnHistorico"));
    btnHistorico->setToolTip(QStringLiteral("MOSTRAR HISTORICO"));
    btnHistorico->setFixedWidth(30);
    fila->addWidget(btnHistorico);
}

void TaMdiEdicion::pCrearEditor()
{
    m1 = new SqlEditor(this);
    m1->setObjectName(QStringLiteral("m1"));
    // The lexers must exist before pConfigurarEditor, which applies the font to each of them.
    m_resaltadores = crearResaltadores(this);
    pConfigurarEditor();
}

void TaMdiEdicion::pConfigurarEditor()
{
    m1->setUtf8(true);
    const QFont fuente(QStringLiteral("Consolas"), 10);
    m1->setFont(fuente);
    for (QsciLexer *lexer : std::as_const(m_resaltadores))
        pAplicarFuente(lexer, fuente);

    m1->setMarginType(margenNumeros, QsciScintilla::NumberMargin);
    m1->setMarginType(margenMarcas, QsciScintilla::SymbolMargin);
    m1->setMarginWidth(margenMarcas, 13);
    // Both the numbers and the marker margins report clicks. A marker mask of 0 keeps the
    // background markers from drawing a symbol, so they show only as the line colour.
    m1->setMarginSensitivity(margenMarcas, true);
    m1->setMarginSensitivity(margenNumeros, true);
    m1->setMarginMarkerMask(margenMarcas, 0);
    m1->setMarginType(margenSeparador, QsciScintilla::SymbolMargin);
    m1->setMarginWidth(margenSeparador, 5);
    m1->setMarginMarkerMask(margenSeparador, 0);
    m1->setFolding(QsciScintilla::NoFoldStyle);
    // The line numbers' margin widens as the text grows past 9999 lines.
    connect(m1, &QsciScintilla::linesChanged, this, &TaMdiEdicion::pAjustarMargenNumeros);

    // Background markers colour the whole line: marcaLinea in yellow, marcaError in light red.
    m1->markerDefine(QsciScintilla::Background, marcaLinea);
    m1->setMarkerBackgroundColor(QColor(0xFF, 0xFF, 0x00), marcaLinea);
    m1->markerDefine(QsciScintilla::Background, marcaError);
    m1->setMarkerBackgroundColor(QColor(0xFF, 0xC8, 0xC8), marcaError);

    m1->setEdgeMode(QsciScintilla::EdgeLine);
    m1->setEdgeColumn(100);
    m1->setTabWidth(4);
    m1->setIndentationsUseTabs(false);
    m1->setTabIndents(true);
    m1->setBackspaceUnindents(true);
    m1->setAutoIndent(true);
    // Column selection with Alt held while dragging.
    m1->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONMODIFIER,
                      QsciScintillaBase::SCMOD_ALT);
    // Lets a plain drag turn into a rectangular selection while Alt is held.
    m1->SendScintilla(QsciScintillaBase::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
    m1->setAcceptDrops(true);
    m1->viewport()->setAcceptDrops(true);
}

void TaMdiEdicion::pAjustarMargenNumeros()
{
    // Room for every digit of the last line's number and one more, never less than five.
    const int digitos = int(QString::number(qMax(1, m1->lines())).size());
    const QString muestra(qMax(5, digitos + 1), QLatin1Char('0'));
    // Unchanged digit count: the margin width is not re-set.
    if (muestra == m_muestraMargen)
        return;
    m_muestraMargen = muestra;
    m1->setMarginWidth(margenNumeros, muestra);
}

void TaMdiEdicion::FormCreate()
{
    FileName.clear();
    m_logPanel->pColapsar();
    m1->clear();
    // The cache is cleared so that the margin is measured again even when the digit count matches
    // the old one.
    m_muestraMargen.clear();
    pAjustarMargenNumeros();
    pElegirResaltador(0);
    // An empty, freshly reset window counts as saved, so closing it does not ask.
    pMarcarComoGuardado();
}

void TaMdiEdicion::showEvent(QShowEvent *event)
{
    Tamdi::showEvent(event);
    // Focus is grabbed and timEnfoque started only on the first show; later shows only restyle the
    // margin.
    if (!m_mostrada) {
        m_mostrada = true;
        pElegirResaltador(0);
        // A new window takes the keys at once: the caret goes to the editor now, and again
        // once its frame became the active one (which gives the focus to its first child).
        m1->setFocus(Qt::OtherFocusReason);
        // The queued call runs after the current event processing, when activation of the frame
        // may have moved the focus; it is skipped if the editor is hidden by then.
        QMetaObject::invokeMethod(this, [this] {
            if (m1->isVisible())
                m1->setFocus(Qt::OtherFocusReason);
        }, Qt::QueuedConnection);
        // Only after the first showing: the work area hides and shows a frame again each
        // time it is maximized or restored, and a later tick would pull the focus, and
        // with it the front, back to a window the user just left.
        timEnfoque->start();
    }
    // The bold grey number font is applied on every show, and the margin is re-measured because
    // the sample's width depends on that font.
    QFont numeros(m1->font());
    numeros.setBold(true);
    m1->setMarginsFont(numeros);
    m1->setMarginsForegroundColor(QColor(0x80, 0x80, 0x80));
    // Measured again in the margin's font.
    m_muestraMargen.clear();
    pAjustarMargenNumeros();
}

void TaMdiEdicion::pAjustarAlturaLogs(int height)
{
    const int total = sp1->height();
    // Before layout the splitter has no height, so the sizes are given as a proportion of 1000 to
    // height.
    if (total <= 0) {
        sp1->setSizes({1000, height});
        return;
    }
    // The editor gets the rest: a total of 600, a height of 150 and a handle of 8 leave 442 for
    // the editor.
    sp1->setSizes({qMax(0, total - height - sp1->handleWidth()), height});
}

QTableWidget *TaMdiEdicion::vlparams() const
{
    return m_paramPanel->vlparams();
}

void TaMdiEdicion::pElegirResaltador(int index)
{
    // An out-of-range index changes nothing.
    if (index < 0 || index >= m_resaltadores.size())
        return;
    m_resaltador = index;
    // The lexer takes the slider's current size, so switching highlighters keeps the chosen font
    // size.
    pAplicarFuente(m_resaltadores.at(index), QFont(QStringLiteral("Consolas"), TrackBarLocal->value()));
    m1->setLexer(m_resaltadores.at(index));
    // The radio is checked only when it is not already checked, so a click on a radio leads to no
    // second setChecked.
    if (QAbstractButton *radio = m_grupoResaltadores->button(index); radio && !radio->isChecked())
        radio->setChecked(true);
    // The lexer brings its own margin font; the line numbers keep theirs.
    QFont numeros(m1->font());
    numeros.setBold(true);
    m1->setMarginsFont(numeros);
    m1->setMarginsForegroundColor(QColor(0x80, 0x80, 0x80));
}

QsciLexer *TaMdiEdicion::lexerSql() const
{
    // value(0) yields nullptr when there are no lexers.
    return m_resaltadores.value(0);
}

void TaMdiEdicion::pCambiarTamanoFuente(int size)
{
    QFont fuente(QStringLiteral("Consolas"), size);
    m1->setFont(fuente);
    pAplicarFuente(m_resaltadores.at(m_resaltador), fuente);
    // A lexer's font change reaches the view only when the lexer is set again.
    m1->setLexer(m_resaltadores.at(m_resaltador));
}

QString TaMdiEdicion::textoPanel(int index) const
{
    // Index 0 is autosave, 1 the file path and 2 the timing; any other index reads as empty and,
    // in setTextoPanel, is ignored.
    return (index >= 0 && index < 3) ? m_paneles[index]->text() : QString();
}

void TaMdiEdicion::setTextoPanel(int index, const QString &text)
{
    if (index >= 0 && index < 3)
        m_paneles[index]->setText(text);
}

QString TaMdiEdicion::tipoVentana() const
{
    // metaObject() gives the most-derived class, so a descendant reports its own name; for example
    // "editor::TaMdiEdicion" becomes "TaMdiEdicion".
    const QString nombre = QString::fromLatin1(metaObject()->className());
    const qsizetype dos = nombre.lastIndexOf(QStringLiteral("::"));
    return dos < 0 ? nombre : nombre.mid(dos + 2);
}

} // namespace editor
