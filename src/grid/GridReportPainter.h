#pragma once

class QPagedPaintDevice;
class QPainter;
class QString;

namespace grid {

class GridReportLayout;

// Paints the pages of a laid-out report: the title band on the first page, the column
// headers, the page's rows and the page footer. Reads only the rows of the pages painted.
class GridReportPainter {
public:
    explicit GridReportPainter(const GridReportLayout &layout) : m_layout(layout) {}

    // Paints onto a device that already has the layout's page layout: every page, or the
    // range a printer was given. Returns false when the device cannot be painted on.
    bool print(QPagedPaintDevice *device) const;

    // Writes every page to a PDF file; false when the file cannot be written.
    bool writePdf(const QString &fileName) const;

    // One page (counted from 1), in the coordinates of the device's printable area.
    void paintPage(QPainter &painter, int page) const;

private:
    const GridReportLayout &m_layout;
};

} // namespace grid
