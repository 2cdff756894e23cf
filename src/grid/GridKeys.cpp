/*
 * Turns the key and editor events the grid passes on into operations on the grid's query.
 * antesDeTecla runs on key press before the view handles the key, and notes whether Up started on
 * the first record. teclaSoltada reads that note on release to move focus into the filter box of
 * the selected column. It also re-places the filter boxes after keys that scroll horizontally.
 * Errors from post, insert, append, remove and edit are shown with db::showError rather than
 * passed on.
 */
#include "GridKeys.h"

#include "GridPrompts.h"
#include "GridTypeAhead.h"
#include "TMyEdit.h"
#include "TcustomDBGrid7.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "db/Query.h"

#include <QApplication>
#include <QKeyEvent>

namespace grid {

namespace {

bool editando(const db::Query *q)
{
    return q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert;
}

} // namespace

bool GridKeys::antesDeTecla(QKeyEvent *event)
{
    db::Query *q = m_grid->DataSet();
    if (event->key() == Qt::Key_Up)
        m_upEnInicio = q && q->isActive() && q->currentRow() <= 0;
    return teclaDeDatos(event);
}

void GridKeys::trasTecla(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter never reaches the window around the grid.
        event->accept();
        enterAbajo();
    }
    m_grid->m_busqueda->keyPress(event);
}

void GridKeys::enterAbajo()
{
    db::Query *q = m_grid->DataSet();
    // pkNone turns the Enter behaviour off. pkPostAndNext also moves to the next record unless the
    // query is at its end.
    if (m_grid->PostOnKey() == TcustomDBGrid7::pkNone || !m_grid->DataSource() || !q || !q->isActive())
        return;
    try {
        if (editando(q))
            q->post();
        if (m_grid->PostOnKey() == TcustomDBGrid7::pkPostAndNext && !q->eof())
            q->next();
    } catch (const db::DbError &e) {
        db::showError(e);
    }
}

bool GridKeys::teclaDeDatos(QKeyEvent *event)
{
    db::Query *q = m_grid->DataSet();
    // Record keys work only in an editable, writable grid whose cell editor is not open, where the
    // editor needs the keys itself.
    if (!q || !q->isActive() || !(m_grid->Options() & TcustomDBGrid7::dgEditing) || m_grid->ReadOnly()
        || m_grid->state() == TcustomDBGrid7::EditingState)
        return false;
    const int key = event->key();
    // The keypad flag is dropped, so keypad Insert and Delete count as the plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    try {
        if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
            q->insert();
        } else if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
            eliminarRegistro();
        } else if (key == Qt::Key_Escape && editando(q)) {
            q->cancel();
        } else if (key == Qt::Key_Down && mods == Qt::NoModifier && !editando(q) && q->canModify()
                   && q->currentRow() == q->recordCount() - 1) {
            q->append();
        } else {
            return false;
        }
    } catch (const db::DbError &e) {
        db::showError(e);
    }
    // Accepted even after an error was shown, so the view does not handle the key a second time.
    event->accept();
    return true;
}

void GridKeys::eliminarRegistro()
{
    db::Query *q = m_grid->DataSet();
    if (!q || q->recordCount() == 0)
        return;
    // A confirmation is asked for only under dgConfirmDelete, and a refusal leaves the record.
    if ((m_grid->Options() & TcustomDBGrid7::dgConfirmDelete)
        && !fConfirmar(m_grid, QStringLiteral("¿Eliminar el registro?")))
        return;
    q->remove();
}

void GridKeys::teclaSoltada(QKeyEvent *event)
{
    // Auto-repeat releases are skipped, so a held key acts once, on its real release.
    if (event->isAutoRepeat())
        return;
    db::Query *q = m_grid->DataSet();
    switch (event->key()) {
    case Qt::Key_Up:
        if (m_upEnInicio && q && q->isActive()) {
            TMyEdit *box = m_grid->filtro(m_grid->SelectedIndex());
            // Focus moves only into a box that can take it. Without such a box the Up press does
            // nothing more.
            if (box && box->isVisible() && box->isEnabled() && box->focusPolicy() != Qt::NoFocus)
                box->setFocus(Qt::OtherFocusReason);
        }
        m_upEnInicio = false;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_grid->pColocarFiltros();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Posts a record still in edit or insert state on release, for example when PostOnKey is
        // pkNone and enterAbajo did nothing.
        if (m_grid->DataSource() && q && editando(q)) {
            try {
                q->post();
            } catch (const db::DbError &e) {
                db::showError(e);
            }
        }
        break;
    default:
        break;
    }
}

void GridKeys::alAbrirEditor(int row)
{
    db::Query *q = m_grid->DataSet();
    // Editing starts only from browse state, on the current record, in a query that allows
    // changes.
    if (!q || q->state() != db::DataSetState::Browse || row != q->currentRow() || !q->canModify())
        return;
    try {
        q->edit();
    } catch (const db::DbError &e) {
        db::showError(e);
    }
}

void GridKeys::alRevertirEditor()
{
    // Escape in a cell that was not changed leaves the record as it was.
    db::Query *q = m_grid->DataSet();
    if (q && q->state() == db::DataSetState::Edit && !q->modified())
        q->cancel();
}

void GridKeys::alSalir()
{
    if (m_grid->isDestroying() || !(m_grid->Options() & TcustomDBGrid7::dgCancelOnExit))
        return;
    // Focus moving into the grid's own boxes or cell editor does not leave the grid.
    QWidget *nuevo = QApplication::focusWidget();
    if (nuevo && m_grid->isAncestorOf(nuevo))
        return;
    db::Query *q = m_grid->DataSet();
    // Only an untouched insert is cancelled. An edit in progress is kept.
    if (q && q->state() == db::DataSetState::Insert && !q->modified())
        q->cancel();
}

} // namespace grid
