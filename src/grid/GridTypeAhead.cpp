#include "GridTypeAhead.h"

#include "FilterTerms.h"
#include "TMyEdit.h"
#include "TcustomDBGrid7.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QKeyEvent>
#include <QTimer>

namespace grid {

GridTypeAhead::GridTypeAhead(TcustomDBGrid7 *grid) : m_grid(grid)
{
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(IntervaloLocate);
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (m_grid->UseFLocate())
            FLocate.clear();
    });
    FTimerBusquedas = new QTimer(this);
    FTimerBusquedas->setSingleShot(true);
    FTimerBusquedas->setInterval(IntervaloBusquedas);
    connect(FTimerBusquedas, &QTimer::timeout, this, [this] { FLocate.clear(); });
}

void GridTypeAhead::keyPress(const QKeyEvent *event)
{
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString text = event->text();
    if (!backspace && text.isEmpty())
        return;   // not a character
    // A read-only list searches whatever its editing option says: the forms leave that
    // option on, and a read-only grid never opens an editor. Whole-row selection has no
    // column to search in.
    const TcustomDBGrid7::TDBGridOptions o = m_grid->Options();
    const bool buscar = !(o & TcustomDBGrid7::dgRowSelect) && m_grid->ReadOnly()
        && (backspace || text.at(0).unicode() >= 32);
    if (!buscar) {
        FTimerBusquedas->start();
        return;
    }

    const int columna = m_grid->SelectedIndex();
    if (columna < 0 || columna >= m_grid->ColumnCount())
        return;
    const db::Field *field = m_grid->ColumnField(columna);
    if (!field)
        return;
    const QString fieldName = field->fieldName();
    const bool numerico = fEsClaseNumerica(field->className());
    const int fieldIndex = field->index();

    if (fieldName != FCampoFiltradoGrid) {
        FCampoFiltradoGrid = fieldName;
        FLocate.clear();
    }
    if (backspace)
        FLocate.chop(1);
    else
        FLocate += text;

    db::Query *q = m_grid->DataSet();
    if (q && q->state() == db::DataSetState::Browse) {
        if (m_grid->UseFLocate()) {
            const QString buscado = FLocate;
            try {
                q->locate([fieldIndex, &buscado](const db::Query &query) {
                    return query.field(fieldIndex).asString().startsWith(buscado, Qt::CaseInsensitive);
                });
            } catch (const db::DbError &e) {
                db::showError(e);
            }
            FTimer->start();
        } else {
            // Stars on both sides: the rows that contain what was typed. A lone leading star
            // would mean "ends with" in the filter notation, and finding a name by typing
            // part of it is what type-ahead is for.
            QString filtro = QStringLiteral("*") + FLocate + QStringLiteral("*");
            if (numerico)
                filtro.remove(QLatin1Char('*'));
            filtro.replace(QStringLiteral("**"), QStringLiteral("*"));
            if (TMyEdit *box = m_grid->filtro(columna)) {
                box->setText(filtro);
                m_grid->pFiltrar();
            }
        }
    }
    FTimerBusquedas->start();
}

} // namespace grid
