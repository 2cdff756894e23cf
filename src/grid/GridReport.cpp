/*
 * pGenerarReporteFAST gathers a title, the company name and date range from the grid's callback,
 * and an orientation. pConstruirReporte then builds a GridReportLayout, keeps it, and shows a
 * maximised print preview drawn by a GridReportPainter. Cancelling either prompt stops before any
 * layout is built.
 */
#include "GridReport.h"

#include "GridReportLayout.h"
#include "GridReportPainter.h"
#include "TcustomDBGrid7.h"

#include "db/DisabledControls.h"
#include "db/Query.h"
#include "dialogs/FrmMsgLista.h"
#include "dialogs/ModalResult.h"
#include "dialogs/TextPrompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace grid {

namespace {

// Asks for the report's title, the current one shown all selected; false when cancelled.
bool fIngresarTexto(const QString &caption, const QString &prompt, QString &text)
{
    dialogs::TextPrompt form(caption, prompt, text, QColor(), false, QApplication::activeWindow());
    // Selecting the whole current title lets typing replace it.
    if (auto *edit = form.findChild<QLineEdit *>(QStringLiteral("edit")))
        edit->selectAll();
    if (form.exec() != dialogs::mrOk)
        return false;
    text = form.value();
    return true;
}

} // namespace

GridReport::GridReport(TcustomDBGrid7 *grid) : m_grid(grid)
{
}

GridReport::~GridReport() = default;

void GridReport::pGenerarReporteFAST()
{
    db::Query *q = m_grid->DataSet();
    if (!q || !q->isActive())
        return;
    QString titulo = FTituloReporte;
    if (!fIngresarTexto(QStringLiteral("TITULO"), QStringLiteral("Ingrese el titulo del reporte"), titulo))
        return;
    // The title is kept once accepted, even when the orientation prompt is then cancelled.
    FTituloReporte = titulo;

    // The callback may fill the company name and date range; without one they keep their last
    // values.
    if (const auto &datos = m_grid->OnGetDatosReporteEvento())
        datos(m_grid, FRazonSocialEmpresa, FRangoDeFechas);
    const QString razonSocial = FRazonSocialEmpresa.trimmed();
    const QString rangoDeFechas = FRangoDeFechas.trimmed();

    db::DisabledControls controles(q);
    TGridReportOptions options;
    options.Title = FTituloReporte;
    int orientacion = 0;
    if (!dialogs::fElegirOpcionCompacta(QStringLiteral("Orientacion del reporte"),
                                        QStringLiteral("Seleccione Orientación"),
                                        {QStringLiteral("VERTICAL"), QStringLiteral("HORIZONTAL")}, orientacion))
        return;
    // Index 1 of the choices is HORIZONTAL, so only that choice gives a landscape page.
    options.Landscape = orientacion == 1;
    pConstruirReporte(rangoDeFechas, razonSocial, options);
}

void GridReport::pConstruirReporte(const QString &rangoDeFechas, const QString &razonSocial,
                                   const TGridReportOptions &options)
{
    // This replaces, and so frees, the previous layout; the new one stays after the preview
    // closes, for layout().
    m_layout = std::make_unique<GridReportLayout>(m_grid, options, razonSocial, rangoDeFechas);
    db::DisabledControls controles(m_grid->DataSet());

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_layout->pageLayout());
    printer.setDocName(options.Title);
    QPrintPreviewDialog preview(&printer, m_grid->window());
    preview.setObjectName(QStringLiteral("vistaPreviaReporte"));
    preview.setWindowTitle(options.Title);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    const GridReportPainter painter(*m_layout);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&painter](QPrinter *p) { painter.print(p); });
    preview.exec();
}

} // namespace grid
