/*
 * Runs the totals pass as a series of timed slices. pCalcularSumatoriasTotales checks that the
 * grid can show totals, picks the summed columns and starts a GridTotalsSuma. pPaso then sums one
 * slice and queues itself again until every row is read, when pTerminar fills the boxes. Between
 * slices, pPaso drops the pass if it is asked for again, if a change signal arrived, or if the
 * source, dataset or row count changed. Every ending goes through pDetener, which clears the pass
 * state and its connections.
 */
#include "GridTotals.h"

#include "GridTotalsSuma.h"
#include "TMyEdit.h"
#include "TcustomDBGrid7.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace grid {

namespace {

// The first slice is fixed; the next ones are sized from the rate the last one ran at.
constexpr int TramoInicial = 65536;
constexpr int TramoMinimo = 16384;
// 8 << 20 is 8,388,608 rows.
constexpr int TramoMaximo = 8 << 20;

} // namespace

GridTotals::GridTotals(TcustomDBGrid7 *grid) : FGrid(grid) {}

GridTotals::~GridTotals()
{
    for (const QMetaObject::Connection &c : m_conexiones)
        disconnect(c);
}

QString GridTotals::fTextoNoNumericos(qint64 cuantos)
{
    if (cuantos <= 0)
        return QString();
    if (cuantos == 1)
        return QString::fromUtf8("1 valor no numérico");
    return QString::fromUtf8("%1 valores no numéricos").arg(cuantos);
}

bool GridTotals::fRechazado() const
{
    if (FGrid->isLoading() || FGrid->isDestroying() || !FGrid->testAttribute(Qt::WA_WState_Created))
        return true;
    const db::Query *q = FGrid->DataSet();
    if (!FGrid->DataSource() || !q || !q->isActive() || q->state() != db::DataSetState::Browse)
        return true;
    // When any of these checks refuses, the boxes are left as they are.
    return q->currentRow() < 0 || !FGrid->ShowFooter() || FGrid->ColumnCount() == 0;
}

void GridTotals::pVaciarCajas()
{
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
        if (TMyEdit *box = FGrid->total(i)) {
            box->setText(QString());
            box->setToolTip(QString());
        }
    }
}

void GridTotals::pCalcularSumatoriasTotales()
{
    if (FCalculandoTotales) {
        // The running pass starts over at its next slice, with what is asked for now.
        m_otraVez = true;
        return;
    }
    if (fRechazado())
        return;
    // A grid with no SumFields has its boxes cleared rather than left showing old totals.
    if (FGrid->SumFields().trimmed().isEmpty()) {
        pVaciarCajas();
        return;
    }
    FCalculandoTotales = true;
    QStringList nombres = FGrid->SumFields().split(QLatin1Char(','));
    // Names are compared case-insensitively, and a name that matches a non-numeric field is
    // ignored.
    for (QString &n : nombres)
        n = n.trimmed().toLower();

    db::Query *q = FGrid->DataSet();
    std::vector<GridTotalsSuma::Columna> columnas;
    m_logicas.clear();
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
        const db::Field *f = FGrid->ColumnField(i);
        if (!f || !f->isNumeric() || !nombres.contains(f->fieldName().toLower()))
            continue;
        // Only BCD fields keep their decimals as the exact scale. Other numeric types sum at scale
        // 0, and Float fields sum as doubles.
        columnas.push_back({f->index(), f->dataType() == db::DataType::BCD ? f->decimals() : 0,
                            f->dataType() == db::DataType::Float});
        m_logicas.push_back(FGrid->columnaLogica(i));
    }
    m_suma = std::make_unique<GridTotalsSuma>(*q, std::move(columnas));
    m_query = q;
    m_fuente = FGrid->DataSource();
    m_fila = 0;
    // With no summed column the row count is 0, so the first step ends the pass at once and clears
    // every box.
    m_filas = m_logicas.empty() ? 0 : q->recordCount();
    m_tramo = TramoInicial;
    m_cambiaron = false;
    m_otraVez = false;
    auto cambio = [this] { m_cambiaron = true; };
    m_conexiones = {connect(m_fuente, &db::DataSource::dataSetChanged, this, cambio),
                    connect(m_fuente, &db::DataSource::recordChanged, this, cambio),
                    connect(m_fuente, &db::DataSource::stateChanged, this, cambio)};
    // The first slice runs now, inside this call; later slices run from the event loop.
    pPaso();
}

bool GridTotals::fDatosCambiados() const
{
    if (m_cambiaron || FGrid->DataSource() != m_fuente || FGrid->DataSet() != m_query)
        return true;
    // A changed record count is noticed only when the pass has rows to read.
    return !m_query->isActive() || m_query->state() != db::DataSetState::Browse
        || (m_filas > 0 && m_query->recordCount() != m_filas);
}

void GridTotals::pPaso()
{
    if (!FCalculandoTotales)
        return;
    if (FGrid->isDestroying()) {
        pDetener();
        return;
    }
    if (m_otraVez) {
        pDetener();
        pCalcularSumatoriasTotales();
        return;
    }
    if (fDatosCambiados()) {
        // The rows read so far may be gone: a pass over what the dataset holds now.
        pDetener();
        FGrid->pSolicitarTotales();
        return;
    }
    QElapsedTimer reloj;
    reloj.start();
    const int desde = m_fila;
    const int hasta = int(std::min<qint64>(m_filas, qint64(desde) + m_tramo));
    try {
        // Sums build up in m_suma across slices. m_fila moves forward only after a slice
        // completes.
        m_suma->sumar(desde, hasta);
    } catch (db::DbError &e) {
        pDetener();
        e.addContext(QStringLiteral("al calcular los totales"));
        db::showError(e);
        return;
    } catch (const std::exception &e) {
        pDetener();
        db::showError(db::DbError(QStringLiteral("No se pudieron calcular los totales: ")
                                  + QString::fromLocal8Bit(e.what())));
        return;
    }
    m_fila = hasta;
    if (m_fila >= m_filas) {
        pTerminar();
        return;
    }
    // Example: 65536 rows in 8 ms give 65536 x 16 / 8 = 131072 rows for the next slice. That is
    // within the cap of four times the last slice (262144). The 0.1 ms floor stops a very fast
    // slice from making the estimate huge.
    const qint64 ns = std::max<qint64>(reloj.nsecsElapsed(), 100000);
    const qint64 siguiente = qint64(hasta - desde) * MilisegundosPorTramo * 1000000 / ns;
    m_tramo = int(std::clamp<qint64>(siguiente, TramoMinimo, std::min<qint64>(qint64(m_tramo) * 4, TramoMaximo)));
    // A zero timeout lets pending events run before the next slice.
    QTimer::singleShot(0, this, &GridTotals::pPaso);
}

void GridTotals::pTerminar()
{
    const std::vector<GridTotalsSuma::Total> &totales = m_suma->totales();
    const QLocale locale;
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
        TMyEdit *box = FGrid->total(i);
        if (!box)
            continue;
        // Totals are matched back to their boxes by logical column, and boxes of columns not
        // summed are cleared.
        const auto it = std::find(m_logicas.begin(), m_logicas.end(), FGrid->columnaLogica(i));
        if (it == m_logicas.end()) {
            box->setText(QString());
            box->setToolTip(QString());
            continue;
        }
        const GridTotalsSuma::Total &t = totales[size_t(it - m_logicas.begin())];
        box->setText(t.fTexto(locale));
        box->setToolTip(fTextoNoNumericos(t.noNumericos));
    }
    // The pass is stopped before the signal is sent. A slot that asks for totals again therefore
    // starts a new pass instead of only setting m_otraVez.
    pDetener();
    ++m_pasadas;
    emit totalesCalculados();
}

void GridTotals::pDetener()
{
    for (const QMetaObject::Connection &c : m_conexiones)
        disconnect(c);
    m_conexiones.clear();
    FCalculandoTotales = false;
    m_otraVez = false;
    m_suma.reset();
    m_query = nullptr;
}

} // namespace grid
