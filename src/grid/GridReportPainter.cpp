/*
 * Paints a laid-out report onto a paged device. print picks the page range and opens one painter
 * for the whole run. It calls paintPage for each page and starts a new device page between pages.
 * writePdf first gives a PDF writer the layout's page setup. paintPage converts every report-unit
 * measure to device pixels and reads from the model only the rows the layout gives that page.
 */
#include "GridReportPainter.h"

#include "DataSetModel.h"
#include "GridReportLayout.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace grid {

namespace {

const QColor ColorMarcoTitulo(0x80, 0x80, 0x80);
const QColor ColorMarcoDatos(0xC0, 0xC0, 0xC0);

// Report units to the device's pixels.
class Escala {
public:
    // Gives the pixels per report unit along each axis; at 600 dpi, one unit is 6.25 pixels.
    explicit Escala(const QPainter &painter)
        : m_x(painter.device()->logicalDpiX() / GridReportLayout::UnitsPerInch),
          m_y(painter.device()->logicalDpiY() / GridReportLayout::UnitsPerInch)
    {
    }
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(left * m_x, top * m_y, width * m_x, height * m_y);
    }
    double x(double v) const { return v * m_x; }
    double y(double v) const { return v * m_y; }

private:
    double m_x;
    double m_y;
};

} // namespace

bool GridReportPainter::print(QPagedPaintDevice *device) const
{
    int desde = 1;
    int hasta = m_layout.pageCount();
    // Only a printer set to a page range narrows the run. A range of 3 to 10 on a 4-page report
    // prints pages 3 and 4. A range that starts past the last page leaves the loop with no page to
    // paint.
    if (auto *printer = dynamic_cast<QPrinter *>(device);
        printer && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        desde = std::max(desde, printer->fromPage());
        hasta = std::min(hasta, printer->toPage());
    }
    QPainter painter;
    if (!painter.begin(device))
        return false;
    for (int page = desde; page <= hasta; ++page) {
        // A new device page is started only between pages, because beginning the painter already
        // provides the first one.
        if (page > desde)
            device->newPage();
        paintPage(painter, page);
    }
    return painter.end();
}

bool GridReportPainter::writePdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    writer.setPageLayout(m_layout.pageLayout());
    writer.setCreator(QStringLiteral("Brenlo"));
    writer.setTitle(m_layout.options().Title);
    return print(&writer);
}

void GridReportPainter::paintPage(QPainter &painter, int page) const
{
    const GridReportLayout &l = m_layout;
    const Escala e(painter);
    const double gap = GridReportLayout::GapX;
    const double ancho = l.bodyWidth();
    double top = 0;

    // The painter's state is saved and restored around the page, so fonts and pens set here do not
    // carry over to the next page.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (page == 1) {
        for (const GridReportLayout::TitleText &t : l.titleTexts()) {
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(t.pointSize);
            f.setBold(t.bold);
            f.setItalic(t.italic);
            painter.setFont(f);
            painter.drawText(e.rect(gap, t.top, ancho - 2 * gap, t.height),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, t.text);
        }
        // Later pages start their header at the top of the area; page 1 starts it under the title
        // band.
        top = l.titleHeight();
    }

    // Column headers: bold, centred, wrapped, framed in grey.
    painter.setFont(l.font(true));
    QPen marco(ColorMarcoTitulo);
    marco.setWidthF(e.x(1));
    for (const GridReportLayout::Column &c : l.columns()) {
        const QRectF celda = e.rect(c.left, top, c.width, l.headerHeight());
        painter.setPen(marco);
        painter.drawRect(celda);
        painter.setPen(Qt::black);
        // A one-word title wider than its column breaks inside the word rather than being cut.
        const int corte = c.title.contains(u' ') ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
        painter.drawText(e.rect(c.left + gap, top, c.width - 2 * gap, l.headerHeight()),
                         Qt::AlignCenter | corte, c.title);
    }
    top += l.headerHeight();

    // Rows: one line each, framed left, right and below in silver.
    const int primera = l.firstRowOfPage(page);
    const int filas = l.rowsOnPage(page);
    const QAbstractItemModel *model = l.model();
    painter.setFont(l.font(false));
    // These metrics come from the painter's device, so they are in the same pixels as the scaled
    // positions.
    const QFontMetricsF medidas = painter.fontMetrics();
    painter.setPen(Qt::black);
    // Cells are drawn at their baseline rather than laid out in a rectangle: a page holds
    // hundreds of them, and the preview draws every page before it shows the first.
    const double centrado = (e.y(l.rowHeight()) - medidas.height()) / 2 + medidas.ascent();
    for (int r = 0; r < filas; ++r) {
        const double base = e.y(top + r * l.rowHeight()) + centrado;
        for (const GridReportLayout::Column &c : l.columns()) {
            const QModelIndex celda = model->index(primera + r, c.logical);
            // The report prints NULL as nothing, as every export does.
            if (celda.data(DataSetModel::NullRole).toBool())
                continue;
            QString texto = celda.data(Qt::DisplayRole).toString();
            if (texto.isEmpty())
                continue;
            // Line breaks become spaces, so each cell stays on its single line.
            texto.replace(u'\n', u' ');
            const double disponible = e.x(c.width - 2 * gap);
            double ancho = medidas.horizontalAdvance(texto);
            if (ancho > disponible) {
                // Text wider than the column less its insets is cut with an ellipsis and then
                // measured again, so the alignment uses the width actually drawn.
                texto = medidas.elidedText(texto, Qt::ElideRight, disponible);
                ancho = medidas.horizontalAdvance(texto);
            }
            double x = e.x(c.left + gap);
            // Right alignment shifts the start by all of the free space, and centring shifts it by
            // half.
            if (c.alignment & Qt::AlignRight)
                x += disponible - ancho;
            else if (c.alignment & Qt::AlignHCenter)
                x += (disponible - ancho) / 2;
            painter.drawText(QPointF(x, base), texto);
        }
    }
    if (filas > 0) {
        QPen lineas(ColorMarcoDatos);
        lineas.setWidthF(e.x(1));
        painter.setPen(lineas);
        const double fondo = top + filas * l.rowHeight();
        // columns() is never empty, because the layout's constructor throws when no column
        // qualifies.
        const double derecha = l.columns().back().left + l.columns().back().width;
        // One line is drawn under each row, a left edge at 0, and a line at each column's right
        // edge. The header's own frames close the top.
        for (int r = 1; r <= filas; ++r) {
            const double y = e.y(top + r * l.rowHeight());
            painter.drawLine(QPointF(0, y), QPointF(e.x(derecha), y));
        }
        painter.drawLine(QPointF(0, e.y(top)), QPointF(0, e.y(fondo)));
        for (const GridReportLayout::Column &c : l.columns()) {
            const double x = e.x(c.left + c.width);
            painter.drawLine(QPointF(x, e.y(top)), QPointF(x, e.y(fondo)));
        }
    }

    if (l.footerHeight() > 0) {
        painter.setPen(Qt::black);
        painter.setFont(l.font(false));
        // The footer sits at the bottom of the printable area, however many rows the page has.
        painter.drawText(e.rect(gap, l.bodyHeight() - l.footerHeight(), 400 - 2 * gap, l.footerHeight()),
                         Qt::AlignLeft | Qt::AlignVCenter, l.footerText(page));
    }
    painter.restore();
}

} // namespace grid
