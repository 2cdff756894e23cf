#pragma once

#include <QAbstractItemDelegate>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>

class QLabel;
class QTimer;

#include "db/DataSource.h"

namespace db {
class Field;
class Query;
} // namespace db

namespace grid {

class DataSetModel;
class GridColumnas;
class GridCornerButton;
class GridDataSetHooks;
class GridFilterBar;
class GridFormato;
class GridKeys;
class GridLayoutStore;
class GridOptionsMenu;
class GridReport;
class GridStatusBar;
class GridTotals;
class GridTypeAhead;
class TMyEdit;

// The program's data grid: a table view over a dataset with a status line, a filter bar,
// type-ahead search, an options menu and Enter-key posting. Columns are the dataset's
// fields; "column i" is always the i-th column as the user sees them (visual order).
class TcustomDBGrid7 : public QTableView {
    Q_OBJECT
public:
    enum TFormato { ftNONE, ftAZUL, ftGRIS, ftNEGRO, ftNARANJA, ftROJOSUAVE };
    Q_ENUM(TFormato)
    enum TPostOnKey { pkNone, pkPostOnly, pkPostAndNext };
    Q_ENUM(TPostOnKey)
    enum TDBGridOption {
        dgEditing = 0x0001,
        dgAlwaysShowEditor = 0x0002,
        dgTitles = 0x0004,
        dgIndicator = 0x0008,
        dgColumnResize = 0x0010,
        dgColLines = 0x0020,
        dgRowLines = 0x0040,
        dgTabs = 0x0080,
        dgRowSelect = 0x0100,
        dgAlwaysShowSelection = 0x0200,
        dgConfirmDelete = 0x0400,
        dgCancelOnExit = 0x0800,
        dgMultiSelect = 0x1000,
        dgTitleClick = 0x2000,
        dgTitleHotTrack = 0x4000,
    };
    Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
    Q_FLAG(TDBGridOptions)

    // Left-button presses: the grid, the button, the modifiers and the grid coordinates.
    using TMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    // Asked for the two header texts of a report.
    using TGetDatosReporteEvento = std::function<void(QObject *Sender, QString &RazonSocial,
                                                      QString &RangoDeFechas)>;

    static constexpr int AnchoMaximoColumna = 750;
    static constexpr int AltoTitulosConFiltro = 40;
    static constexpr int AnchoIndicador = 18;
    static constexpr int IntervaloEventos = 750;

    explicit TcustomDBGrid7(QWidget *parent = nullptr);
    ~TcustomDBGrid7() override;

    // Called once the form has set the grid's properties; when the form does not call it,
    // it runs by itself as soon as the event loop takes over. Until then the grid is
    // loading and builds no filter boxes.
    void Loaded();
    bool isLoading() const { return FLoading; }
    bool isDestroying() const { return FbDestruyendo; }

    // ---- data
    void setDataSource(db::DataSource *source);
    db::DataSource *DataSource() const { return FDataSource; }
    db::Query *DataSet() const;
    DataSetModel *dataSetModel() const { return m_model; }

    // ---- the base grid's settings
    TDBGridOptions Options() const { return FOptions; }
    void setOptions(TDBGridOptions options);
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool readOnly);
    int ColumnCount() const;
    int columnaLogica(int i) const;
    db::Field *ColumnField(int i) const;
    bool ColumnVisible(int i) const;
    // The selected column (visual index), -1 without columns.
    int SelectedIndex() const;
    void setSelectedIndex(int i);

    // ---- properties
    TFormato Formato() const { return FFormato; }
    void setFormato(TFormato formato);
    // Sets the scheme colours of Formato and repaints.
    void pAplicarFormato();
    const GridFormato &colores() const { return *m_colores; }
    QString SumFields() const { return FSumFields; }
    void setSumFields(const QString &fields);
    bool ShowFooter() const { return FShowFooter; }
    void setShowFooter(bool show);
    bool ShowFilter() const { return FShowFilter; }
    void setShowFilter(bool show);
    QString NombreUnicoArchivo() const { return FNombreUnico; }
    void setNombreUnicoArchivo(const QString &name);
    QString Titulo() const { return FTitulo; }
    void setTitulo(const QString &titulo);
    bool ShowTotalIdem() const { return FShowTotalIdem; }
    void setShowTotalIdem(bool show) { FShowTotalIdem = show; }
    bool GuardaColumnasAutomatico() const { return FGuardaColumnasAutomatico; }
    void setGuardaColumnasAutomatico(bool on) { FGuardaColumnasAutomatico = on; }
    bool ShowDebug() const { return FShowDebug; }
    void setShowDebug(bool on) { FShowDebug = on; }
    QString ColumnaPredeterminada() const { return FColumnaPredeterminada; }
    void setColumnaPredeterminada(const QString &field) { FColumnaPredeterminada = field; }
    bool UseFLocate() const { return FUseFLocate; }
    void setUseFLocate(bool on) { FUseFLocate = on; }
    int FontSizeTotales() const { return FFontSizeTotales; }
    void setFontSizeTotales(int size);
    QString DrawFields() const { return FDrawFields; }
    void setDrawFields(const QString &fields);
    TPostOnKey PostOnKey() const { return FPostOnKey; }
    void setPostOnKey(TPostOnKey postOnKey) { FPostOnKey = postOnKey; }
    const TMouseEvent &OnMouseDown() const { return FOnMouseDown; }
    void setOnMouseDown(TMouseEvent handler) { FOnMouseDown = std::move(handler); }
    const TGetDatosReporteEvento &OnGetDatosReporteEvento() const { return FGetDatosReporteEvento; }
    void setOnGetDatosReporteEvento(TGetDatosReporteEvento handler) { FGetDatosReporteEvento = std::move(handler); }

    // ---- operations
    void pSeleccionarTodo(QObject *Sender = nullptr);
    void pMostrarBarradeFiltros(QObject *Sender = nullptr);
    void pQuitarFiltros();
    void pUbicarColumna();
    void GotoFirstCell();
    void GotoNextCell();
    void GotoPrevCell() {}
    void pAnchoColumnas();
    // A cell editor still open hands its text to the record being edited and closes, as
    // leaving the cell would; nothing happens without one.
    void pAplicarEditor();

    // ---- filter and total boxes
    void pCrearFiltros();
    void pAsegurarFiltros();
    void pColocarFiltros();
    void pFiltrar();
    void pColorearSumFields();
    TMyEdit *filtro(int i) const;   // the filter box of column i, or null
    TMyEdit *total(int i) const;    // the total box of column i, or null
    bool filtrosConstruidos() const;

    // ---- the layout files and the column dialogs
    GridLayoutStore *layoutStore() const { return m_layout.get(); }
    bool definiendoColumnas() const { return FDefiniendoColumnas; }
    void setDefiniendoColumnas(bool on) { FDefiniendoColumnas = on; }

    // ---- totals: a request restarts the 750 ms timer; the pass runs once per burst
    void pSolicitarTotales();
    void pCalcularSumatoriasTotales();
    GridTotals *totales() const { return m_totales.get(); }

    // ---- what the user sees around the rows
    QString fTextoEstado() const;
    QLabel *labelEstado() const;
    GridCornerButton *labelBtnFiltro() const { return FLabelBtnFiltro; }
    GridCornerButton *labelBtnPopUp() const { return FLabelBtnPopUp; }
    GridOptionsMenu *popUp() const { return FPopUp; }
    GridReport *reporte() const { return m_reporte.get(); }
    // The type-ahead text.
    QString textoBusqueda() const;
    // The type-ahead and dataset-event timers, so that a test can see what is pending
    // instead of sleeping past it.
    const GridTypeAhead *busqueda() const { return m_busqueda.get(); }
    const GridDataSetHooks *eventosDataSet() const { return m_hooks.get(); }
    // The rectangle the rows are drawn in, in the grid's coordinates.
    QRect areaDatos() const;

signals:
    // After a take-over timer ran the dataset's own handler and the grid's follow-up.
    void eventoDataSetProcesado();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyboardSearch(const QString &search) override;
    bool eventFilter(QObject *object, QEvent *event) override;

protected slots:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridColumnas;
    friend class GridDataSetHooks;
    friend class GridFilterBar;
    friend class GridKeys;
    friend class GridLayoutStore;
    friend class GridTypeAhead;
    friend class TMyEdit;

    db::Field *fieldAt(int logical) const;
    void pActualizarEstado();
    void pColocarEstado();
    void pAplicarLayoutColumnas();
    void pAplicarOpciones();
    void pSincronizarVista();
    void pMostrarIndicadorOrden();
    void pFijarCeldaActual(const QModelIndex &index);
    void pCrearFiltrosPendientes();   // the grid's own "create the filter boxes" message
    void pEngancharDataSet();
    void pTrasEventoDataSet(int evento);
    void onColumnaMovida();
    void onAnchoColumna();
    void onColumnasCambiadas();
    void onModeloReiniciado();
    int fAlturaPie() const;

    DataSetModel *m_model = nullptr;
    QPointer<db::DataSource> FDataSource;
    std::unique_ptr<GridFilterBar> m_filtros;
    std::unique_ptr<GridTypeAhead> m_busqueda;
    std::unique_ptr<GridDataSetHooks> m_hooks;
    std::unique_ptr<GridKeys> m_teclas;
    std::unique_ptr<GridColumnas> m_columnas;
    std::unique_ptr<GridFormato> m_colores;
    std::unique_ptr<GridTotals> m_totales;
    std::unique_ptr<GridLayoutStore> m_layout;
    std::unique_ptr<GridReport> m_reporte;

    GridCornerButton *FLabelBtnFiltro = nullptr;
    GridCornerButton *FLabelBtnPopUp = nullptr;
    GridStatusBar *FRecno = nullptr;
    GridOptionsMenu *FPopUp = nullptr;
    QTimer *FTimerCalcularTotalesObjeto = nullptr;

    TDBGridOptions FOptions;
    bool FReadOnly = false;
    bool FLoading = true;
    bool FbDestruyendo = false;
    bool FDefiniendoColumnas = false;

    QString FSumFields;
    bool FShowFooter = false;
    TFormato FFormato = ftNONE;
    QString FNombreUnico;
    QString FTitulo;
    bool FShowFilter = false;
    bool FShowTotalIdem = false;
    bool FGuardaColumnasAutomatico = false;
    QString FColumnaPredeterminada;
    bool FUseFLocate = false;
    int FFontSizeTotales = 10;
    QString FDrawFields;
    bool FShowDebug = false;
    TMouseEvent FOnMouseDown;
    TGetDatosReporteEvento FGetDatosReporteEvento;
    TPostOnKey FPostOnKey = pkNone;

    bool m_sincronizando = false;
    bool m_moviendoColumnas = false;
    bool m_enGeometria = false;
    int m_ultimaColumna = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TcustomDBGrid7::TDBGridOptions)

} // namespace grid
