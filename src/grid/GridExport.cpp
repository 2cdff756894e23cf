/*
 * Copies the grid's rows to the clipboard, or writes them to a CSV or xlsx file, from the grid's
 * options menu. Each operation checks that the dataset is open and no longer loading, and asks for
 * any file name or delimiter first. It then opens a MarcoExportacion frame, moves to the first
 * record, builds a GridExportSource from the grid and lets GridExportRunner run the writer with
 * progress and cancellation. pConectarExportaciones wires the three menu actions and shows any
 * DbError they raise; setPedirArchivo lets a replacement prompt answer instead of the save dialog.
 */
#include "db/DisabledControls.h"
#include "dialogs/WaitCursor.h"
#include "GridExport.h"

#include "GridExportProgress.h"
#include "GridExportRunner.h"
#include "GridExportSource.h"
#include "GridExportText.h"
#include "GridExportXlsx.h"
#include "GridOptionsMenu.h"
#include "GridPrompts.h"
#include "TListForm1.h"
#include "TcustomDBGrid7.h"

#include "dialogs/ModalResult.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QListWidget>

namespace grid {

namespace {

const QString MsgSinDatos = QStringLiteral("No hay idems seleccionados ...");

// A function-local static created on first use, shared by fPedirArchivo and setPedirArchivo.
PedirArchivo &pedirArchivo()
{
    static PedirArchivo f;
    return f;
}

QString fPedirArchivo(QWidget *parent, const QString &titulo, const QString &filtro, const QString &extension)
{
    // A prompt that is set replaces the dialog entirely.
    if (pedirArchivo())
        return pedirArchivo()(parent, titulo, filtro, extension);
    QFileDialog dialog(parent, titulo);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filtro);
    dialog.setDefaultSuffix(extension);
    // A cancelled dialog, or no selection, gives an empty name, which the callers treat as
    // cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The hourglass and the dataset's disabled controls for the length of an export, undone
// however it ends.
class MarcoExportacion {
public:
    explicit MarcoExportacion(db::Query *query) : m_controles(query) {}

private:
    // Declared before the controls member, so the busy cursor shows before the controls are
    // disabled and stays until after they are back.
    dialogs::CursorDeEspera m_cursor{Qt::BusyCursor};
    db::DisabledControls m_controles;
};

// The pass reads the rows on another thread, so none may arrive meanwhile.
void pComprobarCarga(const db::Query &q)
{
    if (q.isLoading())
        throw db::DbError(QStringLiteral("Las filas de la consulta todavía están llegando; "
                                         "espere a que terminen para exportarlas."));
}

// The dataset of a file export, checked before anything is asked.
db::Query &queryActiva(TcustomDBGrid7 &grid)
{
    // A missing or closed dataset throws MsgSinDatos. columnsOf is called here so any error it
    // raises comes before the file question.
    db::Query *q = grid.DataSet();
    if (!q || !q->isActive())
        throw db::DbError(MsgSinDatos);
    pComprobarCarga(*q);
    GridExportSource::columnsOf(grid);
    return *q;
}

// ";" for the first item, "," for the second; 0 when cancelled.
char fElegirDelimitador(QWidget *parent)
{
    TListForm1 form(parent ? parent->window() : nullptr);
    form.lvsCaption = QStringLiteral("Seleccionar tipo de delimitación ...");
    form.lvoIdems = {QStringLiteral("Delimitado por ; "), QStringLiteral("Delimitado por , ")};
    form.init();
    form.ListBox1->setCurrentRow(0);
    if (form.exec() != dialogs::mrOk)
        return 0;
    // Any row other than 1 counts as ';'.
    return form.ListBox1->currentRow() == 1 ? ',' : ';';
}

} // namespace

void setPedirArchivo(PedirArchivo pedir)
{
    pedirArchivo() = std::move(pedir);
}

void pCopiar(TcustomDBGrid7 &grid)
{
    bool cancelado = false;
    try {
        db::Query *q = grid.DataSet();
        // Before the dataset's first open the grid has no filter slots and nothing to copy.
        if (grid.filtrosConstruidos() && q && q->isActive()) {
            pComprobarCarga(*q);
            MarcoExportacion marco(q);
            // Moving first also posts an edit in progress, as walking the rows would.
            q->first();
            const GridExportSource source = GridExportSource::fromGrid(grid);
            const GridExportText escritor(source, GridExportText::clipboard());
            QString texto;
            // cancelado is the negation of run's result, which the lambda makes false when
            // progress was cancelled. A cancelled copy leaves the clipboard untouched and shows no
            // message.
            cancelado = !GridExportRunner::run(&grid, source.rowCount(), [&](GridExportProgress &progress) {
                texto = escritor.text(progress);
                return !progress.cancelled.load();
            });
            // The dataset goes back to the first record whether or not the copy was cancelled.
            q->first();
            if (!cancelado)
                QApplication::clipboard()->setText(texto);
        }
    } catch (const db::DbError &) {
        pAvisar(&grid, QStringLiteral("Ahora pegue sus datos en la hoja electrónica ..."));
        throw;
    }
    if (!cancelado)
        pAvisar(&grid, QStringLiteral("Ahora pegue sus datos en la hoja electrónica ..."));
}

void pExportarCSVPuntoYComa(TcustomDBGrid7 &grid)
{
    db::Query &q = queryActiva(grid);
    const QString archivo = fPedirArchivo(&grid, QStringLiteral("Exportar en formato CSV"),
                                          QStringLiteral("Archivos CSV (*.csv)"), QStringLiteral("csv"));
    if (archivo.isEmpty())
        return;
    // Asked after the file name, so cancelling either question returns before anything is
    // disabled.
    const char delimitador = fElegirDelimitador(&grid);
    if (!delimitador)
        return;
    bool completo = false;
    {
        // The inner block ends the frame before the message, so the controls and the cursor come
        // back before "Listo !!!" shows.
        MarcoExportacion marco(&q);
        q.first();
        const GridExportSource source = GridExportSource::fromGrid(grid);
        const GridExportText escritor(source, GridExportText::csv(delimitador));
        completo = GridExportRunner::run(&grid, source.rowCount(), [&](GridExportProgress &progress) {
            return escritor.writeFile(archivo, progress);
        });
        // The dataset goes back to the first record only when source.allRows() is true.
        if (source.allRows())
            q.first();
    }
    if (completo)
        pAvisar(&grid, QStringLiteral("Listo !!!"));
}

void pExportarExcel(TcustomDBGrid7 &grid)
{
    db::Query &q = queryActiva(grid);
    const QString archivo = fPedirArchivo(&grid, QStringLiteral("Exportar a Excel"),
                                          QStringLiteral("Archivos de Excel (*.xlsx)"), QStringLiteral("xlsx"));
    if (archivo.isEmpty())
        return;
    MarcoExportacion marco(&q);
    q.first();
    const GridExportSource source = GridExportSource::fromGrid(grid);
    const GridExportXlsx escritor(source);
    // The result is not used: this export shows no message either way.
    GridExportRunner::run(&grid, source.rowCount(), [&](GridExportProgress &progress) {
        return escritor.writeFile(archivo, progress);
    });
    q.first();
}

void pConectarExportaciones(TcustomDBGrid7 *grid)
{
    GridOptionsMenu *menu = grid->popUp();
    // Each menu action is paired with its operation, and all three are enabled and connected the
    // same way.
    const std::pair<QAction *, void (*)(TcustomDBGrid7 &)> items[] = {
        {menu->acCopiar, &pCopiar},
        {menu->acExportarCSV, &pExportarCSVPuntoYComa},
        {menu->acExportarExcel, &pExportarExcel},
    };
    for (const auto &[accion, operacion] : items) {
        accion->setEnabled(true);
        // The grid is the context object, so the connection ends with the grid. A DbError is shown
        // here instead of leaving the slot.
        QObject::connect(accion, &QAction::triggered, grid, [grid, operacion = operacion] {
            try {
                operacion(*grid);
            } catch (const db::DbError &e) {
                db::showError(e);
            }
        });
    }
}

} // namespace grid
