#pragma once

#include "GridReportOptions.h"

#include <QString>

#include <memory>

namespace grid {

class GridReportLayout;
class TcustomDBGrid7;

// The grid's printable report: asks for a title and an orientation, lays the visible
// columns and every row of the dataset out on pages and shows them in a print preview,
// from which the user prints or saves a PDF.
class GridReport {
public:
    explicit GridReport(TcustomDBGrid7 *grid);
    ~GridReport();
    GridReport(const GridReport &) = delete;
    GridReport &operator=(const GridReport &) = delete;

    // The options menu's "Generar Reporte". Does nothing without an open dataset; raises
    // db::DbError when the report cannot be built.
    void pGenerarReporteFAST();

    // Lays the report out and shows its preview, modally, with the dataset's controls
    // disabled.
    void pConstruirReporte(const QString &rangoDeFechas, const QString &razonSocial,
                           const TGridReportOptions &options);

    // The last report laid out, null before the first.
    const GridReportLayout *layout() const { return m_layout.get(); }

    QString FTituloReporte;
    QString FRazonSocialEmpresa;
    QString FRangoDeFechas;

private:
    TcustomDBGrid7 *m_grid;
    std::unique_ptr<GridReportLayout> m_layout;
};

} // namespace grid
