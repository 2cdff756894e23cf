/*
 * Builds the query window on top of TaMdiEdicion. The editor area is split to make room for a
 * result panel that holds a navigator, a create-form button and the grid g2, and both the
 * navigator and the grid work on q through dsq1. The window then adds its toolbar actions and
 * hooks into the query's load callbacks. The copy actions hand g2 to the grid helpers. Clicking a
 * memo or BLOB cell makes that column read-only and shows its full text. The commit and rollback
 * actions follow the session's TransactionWatch.
 */
#include "TfQuery.h"

#include "SqlEditor.h"
#include "SqlFormatter.h"
#include "TFrmDynEditor.h"

#include "dialogs/InputHelper.h"
#include "dialogs/MsgST.h"
#include "db/ErrorDisplay.h"
#include "forms/TDBNavigator.h"
#include "forms/TMsgTransaccion.h"
#include "forms/Td.h"
#include "grid/Generadores.h"
#include "grid/tDBGrid7.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace editor {

namespace {

// The delegate of a grid column that must not be edited: it opens no editor.
class DelegadoSoloLectura : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor means the view never opens inline editing for the columns that use this
    // delegate.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};


} // namespace

TfQuery::TfQuery(Td &datos, QWidget *parent) : TaMdiEdicion(datos, parent), dsq1(&q)
{
    // The panel has to be built first, because pCrearAccionesQuery sets the text of BitBtn1 and
    // connects to it.
    pCrearPanelDatos();
    pCrearAccionesQuery();
    FormCreate();
}

TfQuery::~TfQuery()
{
    // A result still arriving ends with the window, and the shared session goes back to
    // one statement at a time.
    q.afterLoad = nullptr;
    // The callbacks are cleared before the close, so that a load ended here does not report into a
    // window that is being destroyed.
    q.onLoadError = nullptr;
    if (q.isLoading())
        q.close();
    // An exception must not leave a destructor, so a database error at this point only becomes a
    // warning.
    try {
        pFinSentenciasMultiples();
    } catch (const db::DbError &error) {
        qWarning("TfQuery: %s", qPrintable(error.message()));
    }
}

void TfQuery::FormCreate()
{
    // The number is taken once: later shows and renames keep it.
    Td &datos = this->datos();
    // The counter lives in the shared Td, so the numbering runs across all query windows: the
    // first window is "Query 1", the next is "Query 2".
    ++datos.NumeroVentanaQuery;
    setWindowTitle(QStringLiteral("Query ") + QString::number(datos.NumeroVentanaQuery));

    q.setFilterCaseInsensitive(true);
    // F9 returns with the first rows on show; how the rest of the load ends goes to the log.
    q.onLoadError = [this](db::Query &, const db::DbError &error) { pErrorDeCarga(error); };
    q.afterLoad = [this](db::Query &) {
        // While a run is being accepted, acAplicarSqlExecute reports the end of the load itself;
        // this check keeps a load that ends during that step from being reported twice.
        if (!m_aceptando)
            pFinDeCarga();
    };
    RadioGroupLocal->setVisible(false);
    TrackBarLocal->setValue(8);
    m1->setFolding(QsciScintilla::BoxedTreeFoldStyle);
}

void TfQuery::pCrearPanelDatos()
{
    // The editor keeps the top; the rows take the bottom of the editor area, above the log.
    QWidget *arriba = sp1->widget(0);
    // The new splitter takes position 0 in sp1. Then the old top widget is added to it, which
    // moves that widget out of sp1, so the order becomes editor, then rows, then everything sp1
    // held before.
    JvNetscapeSplitter1 = new QSplitter(Qt::Vertical);
    JvNetscapeSplitter1->setObjectName(QStringLiteral("JvNetscapeSplitter1"));
    JvNetscapeSplitter1->setHandleWidth(5);
    JvNetscapeSplitter1->setChildrenCollapsible(false);
    sp1->insertWidget(0, JvNetscapeSplitter1);
    JvNetscapeSplitter1->addWidget(arriba);

    Panel1 = new QWidget(JvNetscapeSplitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *columna = new QVBoxLayout(Panel1);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(28);
    auto *barra = new QHBoxLayout(Panel2);
    barra->setContentsMargins(2, 1, 2, 1);
    DBNavigator1 = new forms::TDBNavigator(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    using N = forms::TDBNavigator;
    DBNavigator1->setVisibleButtons(N::nbFirst | N::nbPrior | N::nbNext | N::nbLast | N::nbInsert | N::nbDelete
                                    | N::nbPost | N::nbCancel | N::nbRefresh);
    // The navigator and the grid share dsq1, so moving through records and posting from either one
    // acts on q.
    DBNavigator1->setDataSource(&dsq1);
    barra->addWidget(DBNavigator1);
    barra->addStretch(1);
    BitBtn1 = new QPushButton(Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    barra->addWidget(BitBtn1);
    columna->addWidget(Panel2);

    g2 = new grid::tDBGrid7(Panel1);
    g2->setObjectName(QStringLiteral("g2"));
    using G = grid::tDBGrid7;
    // dgEditing makes every cell editable; the memo and BLOB exceptions are made later, column by
    // column, with the read-only delegate.
    g2->setOptions(G::dgEditing | G::dgTitles | G::dgIndicator | G::dgColumnResize | G::dgColLines
                   | G::dgRowLines | G::dgTabs | G::dgCancelOnExit | G::dgTitleClick | G::dgTitleHotTrack);
    g2->setShowFooter(false);
    g2->setShowFilter(false);
    g2->setShowTotalIdem(false);
    g2->setGuardaColumnasAutomatico(false);
    g2->setUseFLocate(false);
    g2->setPostOnKey(G::pkNone);
    g2->setNombreUnicoArchivo(QStringLiteral("grid_EA04B8D0-DF7C-40A2-A4AB-294645FD1541"));
    g2->setDataSource(&dsq1);
    columna->addWidget(g2, 1);

    JvNetscapeSplitter1->addWidget(Panel1);
    JvNetscapeSplitter1->setStretchFactor(0, 1);
    JvNetscapeSplitter1->setStretchFactor(1, 0);
    // The starting heights are 400 for the editor and 180 for the rows; with these stretch
    // factors, any extra height goes to the editor.
    JvNetscapeSplitter1->setSizes({400, 180});
    sp1->setStretchFactor(0, 1);

    // A single delegate, owned by the window, serves every read-only column.
    m_delegadoSoloLectura = new DelegadoSoloLectura(this);
    connect(g2, &QAbstractItemView::clicked, this, &TfQuery::g2CellClick);
}

void TfQuery::pCrearAccionesQuery()
{
    acAplicarSql = fAccion(QStringLiteral("acAplicarSql"), QStringLiteral("Ejecutar SQL"),
                           QStringLiteral("Ejectuar SQL"), QKeySequence(Qt::Key_F9));
    acCopiarInsert = fAccion(QStringLiteral("acCopiarInsert"), QString(), QStringLiteral("Copiar Para Insertar"));
    acCopiarUpdate = fAccion(QStringLiteral("acCopiarUpdate"), QString(), QStringLiteral("Copiar para Update"));
    acCopiarExcel = fAccion(QStringLiteral("acCopiarExcel"), QString(), QStringLiteral("Copiar para Excel"));
    acSelectTxtCampo = fAccion(QStringLiteral("acSelectTxtCampo"), QString(),
                               QStringLiteral("Copia los datos de una sola COLUMNA"));
    acMejorarSql = fAccion(QStringLiteral("acMejorarSql"), QString(), QStringLiteral("Mejorar SQL"));
    acCrearForm = fAccion(QStringLiteral("acCrearForm"), QStringLiteral(" . . ."),
                          QStringLiteral("CREAR FORM DINAMICO"));

    acAplicarSql->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    acCopiarInsert->setIconText(QStringLiteral("INS"));
    acCopiarUpdate->setIconText(QStringLiteral("UPD"));
    acCopiarExcel->setIconText(QStringLiteral("XLS"));
    acSelectTxtCampo->setIconText(QStringLiteral("COL"));
    acMejorarSql->setIconText(QStringLiteral("SQL"));
    // The folder icon is only a fallback, for when the base window gave this action none.
    if (acCargarNombresdeArchivosDeCarpeta->icon().isNull())
        acCargarNombresdeArchivosDeCarpeta->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    acConfirmarTransaccion = fAccion(QStringLiteral("acConfirmarTransaccion"), QStringLiteral("Confirmar"),
                                     QStringLiteral("Confirmar la transacción abierta (COMMIT)"));
    acDeshacerTransaccion = fAccion(QStringLiteral("acDeshacerTransaccion"), QStringLiteral("Deshacer"),
                                    QStringLiteral("Deshacer la transacción abierta (ROLLBACK)"));

    tbLocal->addSeparator();
    for (QAction *accion : {acAplicarSql, acCopiarInsert, acCopiarUpdate, acCopiarExcel, acSelectTxtCampo,
                            acMejorarSql, acCargarNombresdeArchivosDeCarpeta})
        tbLocal->addAction(accion);
    tbLocal->addSeparator();
    tbLocal->addAction(acConfirmarTransaccion);
    tbLocal->addAction(acDeshacerTransaccion);

    TransactionWatch &transaccion = datos().sesion.transaction();
    // The enabled state is set once now, and again on each changed signal; the signal's connection
    // uses this window as its context, so it ends when the window is destroyed.
    const auto habilitar = [this, &transaccion] {
        acConfirmarTransaccion->setEnabled(transaccion.isOpen());
        acDeshacerTransaccion->setEnabled(transaccion.isOpen());
    };
    habilitar();
    connect(&transaccion, &TransactionWatch::changed, this, habilitar);
    connect(acConfirmarTransaccion, &QAction::triggered, this,
            [this] { db::pEjecutarSeguro([this] { forms::pConfirmarTransaccion(datos().sesion); }); });
    connect(acDeshacerTransaccion, &QAction::triggered, this,
            [this] { db::pEjecutarSeguro([this] { forms::pDeshacerTransaccion(datos().sesion); }); });

    BitBtn1->setText(acCrearForm->text());
    BitBtn1->setToolTip(acCrearForm->toolTip());
    // The button only triggers acCrearForm, so the button and the action share one handler.
    connect(BitBtn1, &QPushButton::clicked, acCrearForm, &QAction::trigger);

    connect(acAplicarSql, &QAction::triggered, this, &TfQuery::acAplicarSqlExecute);
    connect(acCopiarInsert, &QAction::triggered, this, &TfQuery::acCopiarInsertExecute);
    connect(acCopiarUpdate, &QAction::triggered, this, &TfQuery::acCopiarUpdateExecute);
    connect(acCopiarExcel, &QAction::triggered, this, &TfQuery::acCopiarExcelExecute);
    connect(acSelectTxtCampo, &QAction::triggered, this, &TfQuery::acSelectTxtCampoExecute);
    connect(acMejorarSql, &QAction::triggered, this, &TfQuery::acMejorarSqlExecute);
    connect(acCrearForm, &QAction::triggered, this, &TfQuery::acCrearFormExecute);
}

void TfQuery::acCopiarInsertExecute()
{
    db::pEjecutarSeguro([this] { grid::pCopiarInserts(g2); });
}

void TfQuery::acCopiarUpdateExecute()
{
    db::pEjecutarSeguro([this] { grid::pCopiarUpdates(g2); });
}

void TfQuery::acCopiarExcelExecute()
{
    db::pEjecutarSeguro([this] { grid::pCopiarParaExcel(g2); });
}

void TfQuery::acSelectTxtCampoExecute()
{
    const QString campo = dialogs::inputBox(QStringLiteral("Campo a procesar ..."),
                                            QStringLiteral("Ingrese el nombre del campo"), QString());
    // Whatever the user typed, an empty answer included, goes on to the copy unchecked.
    db::pEjecutarSeguro([this, &campo] { grid::pCopiarColumnaComoLista(g2, campo); });
}

void TfQuery::acMejorarSqlExecute()
{
    // The whole editor text is reformatted and replaced, not only the selection.
    m1->replaceWholeText(fFormatearStringSql(m1->text()));
}

void TfQuery::acCrearFormExecute()
{
    // The form is modal and lives on the stack, so it is gone once exec returns.
    TFrmDynEditor formulario(this);
    formulario.AttachDataSet(&q, false);
    formulario.exec();
}

void TfQuery::g2CellClick(const QModelIndex &index)
{
    // A grid column index is used as a field index, so any column past the query's fields, or any
    // click on a closed query, is ignored.
    if (!index.isValid() || !q.isActive() || index.column() >= q.fieldCount())
        return;
    const db::Field &campo = q.field(index.column());
    if (campo.dataType() != db::DataType::Memo && campo.dataType() != db::DataType::Blob)
        return;
    // Such a text is read here, whole; the grid's one-line editor would cut it.
    m_columnasSoloLectura.insert(campo.fieldName());
    pAplicarColumnasSoloLectura();
    dialogs::fMsgST(campo.asString(), dialogs::dtAceptar | dialogs::dtExito);
}

void TfQuery::pAplicarColumnasSoloLectura()
{
    // Every column is set again, so a column whose name is not in the set gets the default
    // delegate back. For example, with the set {"notas"} and the fields id and notas, column 0
    // becomes editable and column 1 read-only.
    for (int i = 0; i < q.fieldCount(); ++i) {
        const bool soloLectura = m_columnasSoloLectura.contains(q.field(i).fieldName());
        g2->setItemDelegateForColumn(i, soloLectura ? m_delegadoSoloLectura : nullptr);
    }
}

void TfQuery::pLimitarAnchoColumnas()
{
    QHeaderView *titulos = g2->horizontalHeader();
    for (int i = 0; i < titulos->count(); ++i) {
        // Columns are only ever narrowed: a 150-px column drops to 90, and a 60-px column keeps
        // its width.
        if (titulos->sectionSize(i) > anchoMaximoColumna)
            titulos->resizeSection(i, anchoMaximoColumna);
    }
}

TfQuery *pAbrirQuery(Td &datos, const QString &text)
{
    auto *ventana = new TfQuery(datos);
    ventana->m1->setText(text);
    // The window is marked as saved after the text is set, so the text just loaded is its saved
    // state.
    ventana->pMarcarComoGuardado();
    ventana->show();
    return ventana;
}

} // namespace editor
