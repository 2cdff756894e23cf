#pragma once

#include "GridReportOptions.h"

#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QString>

#include <vector>

class QAbstractItemModel;

namespace grid {

class TcustomDBGrid7;

// The pages of a grid's printable report, laid out once before anything is painted: the
// printable columns with their places, the bands' heights and how many rows each page
// holds. Rows are one line high, so the page of any row and the total page count follow
// from the row count alone; painting a page then reads only that page's rows.
//
// Lengths are report units of 1/96 inch, the report engine's own.
class GridReportLayout {
public:
    static constexpr double UnitsPerInch = 96;
    static constexpr double GapX = 2;   // text inset from a cell's side

    struct Column {
        int logical = -1;   // the column in the grid's model
        QString title;
        double left = 0;
        double width = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    // The title band's three texts: company, report title, date range.
    struct TitleText {
        QString text;
        double top = 0;
        double height = 0;
        int pointSize = 10;
        bool bold = false;
        bool italic = false;
    };

    // Reads the grid's columns and row count as they are now. Raises db::DbError with
    // "Parámetros inválidos." without a grid, "La DBGrid no tiene DataSet activo." when it
    // shows no dataset and "No hay columnas visibles con ancho > 0." when no visible column
    // with a field is wider than 0.
    GridReportLayout(const TcustomDBGrid7 *grid, const TGridReportOptions &options,
                     const QString &razonSocial, const QString &rangoDeFechas,
                     const QDateTime &momento = QDateTime::currentDateTime());

    const TGridReportOptions &options() const { return m_options; }
    const QAbstractItemModel *model() const { return m_model; }
    QPageLayout pageLayout() const;

    const std::vector<Column> &columns() const { return m_columns; }
    const std::vector<TitleText> &titleTexts() const { return m_titleTexts; }
    double bodyWidth() const { return m_width; }
    double bodyHeight() const { return m_height; }
    double titleHeight() const { return m_titleHeight; }
    double headerHeight() const { return m_headerHeight; }
    double rowHeight() const { return m_rowHeight; }
    double footerHeight() const { return m_footerHeight; }

    int rowCount() const { return m_rowCount; }
    int rowsOnFirstPage() const { return m_rowsFirst; }
    int rowsPerPage() const { return m_rowsOther; }
    int pageCount() const;
    // Pages count from 1.
    int firstRowOfPage(int page) const;
    int rowsOnPage(int page) const;
    QString footerText(int page) const;

    // The options' font in report points: FontName ("Arial" when empty), FontSize (9 when
    // below 1).
    QFont font(bool bold) const;

private:
    void readColumns(const TcustomDBGrid7 &grid);
    void layOutTitle(const QString &razonSocial, const QString &rangoDeFechas);

    TGridReportOptions m_options;
    const QAbstractItemModel *m_model = nullptr;
    std::vector<Column> m_columns;
    std::vector<TitleText> m_titleTexts;
    double m_width = 0;
    double m_height = 0;
    double m_titleHeight = 0;
    double m_headerHeight = 0;
    double m_rowHeight = 0;
    double m_footerHeight = 0;
    int m_rowCount = 0;
    int m_rowsFirst = 1;
    int m_rowsOther = 1;
    QString m_fecha;
    QString m_hora;
};

} // namespace grid
