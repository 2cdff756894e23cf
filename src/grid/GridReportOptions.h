#pragma once

#include <QString>

namespace grid {

// The printable report's layout options. Heights and margins are named in millimetres, as
// the report engine's designer shows them, but the heights are read as report units
// (1/96 inch): a band's design height.
struct TGridReportOptions {
    QString Title;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 7;
    double RowHeightMM = 35;
    double HeaderHeightMM = 35;
    double MarginLeftMM = 10;
    double MarginRightMM = 10;
    double MarginTopMM = 10;
    double MarginBottomMM = 10;
    bool ShowPageNumbers = true;
    bool OpenDesigner = false;
    bool Landscape = false;
};

} // namespace grid
