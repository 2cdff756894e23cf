#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace db {
class DataSource;
class Query;
} // namespace db

namespace grid {

class GridTotalsSuma;
class TcustomDBGrid7;

// The totals row of a grid: sums the SumFields columns over every record the dataset shows
// (all of them, not only those on screen) and writes "###,##0.00" into the total boxes.
//
// The pass reads the dataset's rows in slices on the GUI thread, each slice split between
// the cores, and lets the event loop run between slices, so that the window keeps
// answering while ten million rows are added up. The current record never moves. Should
// the rows change between two slices, the pass is dropped and asked for again; the boxes
// keep their texts until a pass completes.
class GridTotals : public QObject {
    Q_OBJECT
public:
    // How long a slice should hold the event loop.
    static constexpr int MilisegundosPorTramo = 16;

    explicit GridTotals(TcustomDBGrid7 *grid);
    ~GridTotals() override;

    void pCalcularSumatoriasTotales();
    bool calculando() const { return FCalculandoTotales; }
    // Passes completed since the grid was made.
    int pasadas() const { return m_pasadas; }

    // The tooltip of a total box with values that were skipped.
    static QString fTextoNoNumericos(qint64 cuantos);

signals:
    // A pass ended and the boxes show its sums.
    void totalesCalculados();

private:
    void pPaso();
    void pTerminar();
    void pDetener();
    void pVaciarCajas();
    bool fRechazado() const;
    bool fDatosCambiados() const;

    TcustomDBGrid7 *FGrid;
    bool FCalculandoTotales = false;
    bool m_otraVez = false;        // asked again while a pass was running
    bool m_cambiaron = false;      // the dataset told of a change during the pass
    int m_pasadas = 0;

    QPointer<db::DataSource> m_fuente;
    const db::Query *m_query = nullptr;
    int m_fila = 0;
    int m_filas = 0;
    int m_tramo = 0;
    std::unique_ptr<GridTotalsSuma> m_suma;
    std::vector<int> m_logicas;    // the grid column (logical index) of each summed column
    std::vector<QMetaObject::Connection> m_conexiones;
};

} // namespace grid
