/*
 * Turns a grid and its report options into fixed page geometry before anything is painted. The
 * constructor checks the grid, takes the printable width and height from the A4 page layout,
 * places the visible columns and stacks the title texts. It then sets the band heights, which fix
 * how many rows fit on the first page (which also holds the title) and on each later page. The
 * page queries work out any page's rows from those two counts and from the row count read at
 * construction. All lengths are report units.
 */
#include "GridReportLayout.h"

#include "DataSetModel.h"
#include "TcustomDBGrid7.h"

#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPageSize>

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

constexpr double MinimoBanda = 3.5;
constexpr double AnchoVertical = 710;
constexpr double AnchoHorizontal = 1045;
constexpr double AltoTitulo = 90;
constexpr double AltoTextoTitulo = 20;
constexpr double AltoCelda = 16;
constexpr double AltoPie = 20;
constexpr double MargenPredeterminado = 10;

// Converts millimetres to report units: 25.4 mm is one inch, which gives 96 units.
double unidades(double mm)
{
    return mm / 25.4 * GridReportLayout::UnitsPerInch;
}

// A margin of zero or less in the options falls back to 10 mm.
double margen(double mm)
{
    return mm > 0 ? mm : MargenPredeterminado;
}

// Fonts measured as they print: a device of the report's own resolution.
QFontMetricsF medidas(const QFont &font)
{
    // The image is built once, on first use. Its resolution is set to 96 dots per inch (3780 dots
    // per metre after rounding), so a font's metrics come out directly in report units.
    static const QImage dispositivo = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int puntosPorMetro = int(std::lround(GridReportLayout::UnitsPerInch / 0.0254));
        image.setDotsPerMeterX(puntosPorMetro);
        image.setDotsPerMeterY(puntosPorMetro);
        return image;
    }();
    return QFontMetricsF(font, &dispositivo);
}

// Numbers to the right, dates and times centred, everything else to the left.
Qt::Alignment alineacion(db::DataType type)
{
    switch (type) {
    case db::DataType::Integer:
    case db::DataType::Largeint:
    case db::DataType::BCD:
    case db::DataType::Float:
        return Qt::AlignRight;
    case db::DataType::Date:
    case db::DataType::Time:
    case db::DataType::DateTime:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

GridReportLayout::GridReportLayout(const TcustomDBGrid7 *grid, const TGridReportOptions &options,
                                   const QString &razonSocial, const QString &rangoDeFechas,
                                   const QDateTime &momento)
    : m_options(options)
{
    if (!grid)
        throw db::DbError(QStringLiteral("Parámetros inválidos."));
    if (!grid->DataSource() || !grid->DataSet())
        throw db::DbError(QStringLiteral("La DBGrid no tiene DataSet activo."));
    m_model = grid->dataSetModel();

    // m_width must be known before readColumns and layOutTitle, which scale and wrap against it,
    // and m_titleHeight before the row counts. Example: portrait A4 with 10 mm margins leaves 190
    // x 277 mm, about 718 x 1047 units, and the width is capped to 710.
    const QPageLayout pagina = pageLayout();
    const QRectF area = pagina.paintRect(QPageLayout::Millimeter);
    m_width = std::min(options.Landscape ? AnchoHorizontal : AnchoVertical, unidades(area.width()));
    m_height = unidades(area.height());

    readColumns(*grid);
    layOutTitle(razonSocial, rangoDeFechas);

    // The option is taken as units, not converted from millimetres. Any value below 3.5, zero and
    // negatives included, becomes 3.5.
    m_headerHeight = std::max(options.HeaderHeightMM > 0 ? options.HeaderHeightMM : MinimoBanda, MinimoBanda);
    // A row is one line of the options' font in a cell of the usual 16 units, so that every
    // page holds the same number of rows and no row has to be measured.
    m_rowHeight = std::max(AltoCelda, std::ceil(medidas(font(false)).height() + 2));
    m_footerHeight = options.ShowPageNumbers ? AltoPie : 0;

    // The row count is read only here, so rows the model gains or loses later do not change the
    // pages.
    m_rowCount = m_model->rowCount();
    const double cuerpo = m_height - m_headerHeight - m_footerHeight;
    // Take the portrait example with a 35-unit header, a 20-unit footer, a 90-unit title and
    // 16-unit rows. The body is about 992 units, so page 1 holds floor(902/16) = 56 rows and each
    // later page holds floor(992/16) = 61. Both counts are at least 1, so the page arithmetic
    // never divides by zero.
    m_rowsFirst = std::max(1, int(std::floor((cuerpo - m_titleHeight) / m_rowHeight)));
    m_rowsOther = std::max(1, int(std::floor(cuerpo / m_rowHeight)));

    const QLocale locale = QLocale::system();
    m_fecha = locale.toString(momento.date(), QLocale::ShortFormat);
    m_hora = momento.time().toString(QStringLiteral("HH:mm:ss"));
}

void GridReportLayout::readColumns(const TcustomDBGrid7 &grid)
{
    const QHeaderView *header = grid.horizontalHeader();
    double total = 0;
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const int logical = grid.columnaLogica(i);
        const db::Field *field = grid.ColumnField(i);
        const int ancho = header->sectionSize(logical);
        // Hidden columns, columns of zero width and columns with no field are left out of the
        // report.
        if (!grid.ColumnVisible(i) || ancho <= 0 || !field)
            continue;
        Column c;
        c.logical = logical;
        c.title = m_model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (c.title.isEmpty())
            c.title = field->fieldName();
        c.width = ancho;
        c.alignment = alineacion(field->dataType());
        m_columns.push_back(c);
        total += ancho;
    }
    if (m_columns.empty())
        throw db::DbError(QStringLiteral("No hay columnas visibles con ancho > 0."));
    // Columns wider together than the page shrink in proportion instead of running off it.
    const double escala = total > m_width ? m_width / total : 1.0;
    double left = 0;
    for (Column &c : m_columns) {
        c.left = left;
        c.width *= escala;
        left += c.width;
    }
}

// The title band keeps its 90 units and grows when a wrapped text needs more; a text that
// grows pushes the ones under it down.
void GridReportLayout::layOutTitle(const QString &razonSocial, const QString &rangoDeFechas)
{
    m_titleTexts = {
        {razonSocial, 0, 0, 14, true, false},
        {m_options.Title, 20, 0, 10, true, false},
        {rangoDeFechas, 36, 0, 10, false, true},
    };
    double crecimiento = 0;
    double fondo = 0;
    for (TitleText &t : m_titleTexts) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(t.pointSize);
        f.setBold(t.bold);
        f.setItalic(t.italic);
        // The text is measured at the width the painter draws into, which is the page width less a
        // 2-unit inset on each side. The height is large enough that the wrap is never cut.
        const double alto = medidas(f).boundingRect(QRectF(0, 0, m_width - 2 * GapX, 1e6),
                                                    Qt::TextWordWrap, t.text).height();
        t.top += crecimiento;
        t.height = std::max(AltoTextoTitulo, std::ceil(alto));
        // Each text's growth past 20 units moves every later text down. Example: a company name
        // that wraps to 40 units pushes the title from 20 to 40 and the range from 36 to 56. The
        // band's bottom becomes 76, which is still under the 90-unit minimum.
        crecimiento += t.height - AltoTextoTitulo;
        fondo = std::max(fondo, t.top + t.height);
    }
    m_titleHeight = std::max(AltoTitulo, fondo);
}

QPageLayout GridReportLayout::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       m_options.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margen(m_options.MarginLeftMM), margen(m_options.MarginTopMM),
                                 margen(m_options.MarginRightMM), margen(m_options.MarginBottomMM)),
                       QPageLayout::Millimeter);
}

int GridReportLayout::pageCount() const
{
    // This is a ceiling division of the rows past page 1. With 56 and 61 rows a page, 200 rows
    // give 1 + (144 + 60) / 61 = 4 pages. An empty model still gets one page.
    if (m_rowCount <= m_rowsFirst)
        return 1;
    return 1 + (m_rowCount - m_rowsFirst + m_rowsOther - 1) / m_rowsOther;
}

int GridReportLayout::firstRowOfPage(int page) const
{
    if (page <= 1)
        return 0;
    return std::min(m_rowCount, m_rowsFirst + (page - 2) * m_rowsOther);
}

int GridReportLayout::rowsOnPage(int page) const
{
    // Pages outside 1..pageCount hold no rows. In the example, the last page holds what is left,
    // 200 - 178 = 22 rows.
    if (page < 1 || page > pageCount())
        return 0;
    const int capacidad = page == 1 ? m_rowsFirst : m_rowsOther;
    return std::min(capacidad, m_rowCount - firstRowOfPage(page));
}

QString GridReportLayout::footerText(int page) const
{
    return QStringLiteral("Página %1 de %2   |   %3 %4").arg(page).arg(pageCount()).arg(m_fecha, m_hora);
}

QFont GridReportLayout::font(bool bold) const
{
    QFont f(m_options.FontName.isEmpty() ? QStringLiteral("Arial") : m_options.FontName);
    f.setPointSize(m_options.FontSize < 1 ? 9 : m_options.FontSize);
    f.setBold(bold);
    return f;
}

} // namespace grid
