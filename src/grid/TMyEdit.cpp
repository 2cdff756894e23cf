/*
 * Drives one filter box. A key release refilters the grid and stores the box's text as the grid's
 * type-ahead text. Gaining focus makes the box's column (FTag) current in the grid. Losing focus
 * after a Tab moves on to the next cell or back to the grid. event() sets FKeyTab on the Tab
 * press, and pExit consumes it on focus out.
 */
#include "TMyEdit.h"

#include "GridTypeAhead.h"
#include "TcustomDBGrid7.h"

#include <QKeyEvent>

namespace grid {

// A light red, used by pMarcarError as the base colour of a box that holds an error.
const QColor TMyEdit::ColorError(0xFF, 0xB4, 0xB4);

TMyEdit::TMyEdit(TcustomDBGrid7 *grid, QWidget *parent) : QLineEdit(parent), FGrid(grid)
{
    hide();
    setFrame(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Small boxes: the text needs the whole height of the title row's lower part.
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
}

bool TMyEdit::event(QEvent *event)
{
    // Tab moves the focus on its key press, before any key release reaches the box.
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // FKeyTab is set only when the grid has dgTabs; without it, Tab leaves the box like
            // any other focus change.
            FKeyTab = FGrid && (FGrid->Options() & TcustomDBGrid7::dgTabs);
            if (FGrid)
                FGrid->m_busqueda->FLocate = text();
        }
    }
    return QLineEdit::event(event);
}

void TMyEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    pKeyUp(event->key());
}

void TMyEdit::pKeyUp(int key)
{
    if (!FGrid)
        return;
    // Down hands the focus to the grid and skips both the refilter and the FLocate update.
    if (key == Qt::Key_Down) {
        FGrid->setFocus(Qt::OtherFocusReason);
        return;
    }
    FKeyTab = false;
    // Navigation keys and key 0 do not refilter, but the text is still copied into FLocate below.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return && key != Qt::Key_Enter
        && key != Qt::Key_Escape && key != 0)
        FGrid->pFiltrar();
    FGrid->m_busqueda->FLocate = text();
}

void TMyEdit::pMarcarError(const QString &mensaje)
{
    // A repeated message does nothing, so the palette and tooltip are not reset on every call.
    if (mensaje == FError)
        return;
    FError = mensaje;
    QPalette p = palette();
    if (FError.isEmpty())
        p.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    else
        p.setColor(QPalette::Base, ColorError);
    setPalette(p);
    setToolTip(FError);
}

void TMyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    pEnter();
}

void TMyEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    pExit();
}

void TMyEdit::pEnter()
{
    if (!FGrid || FGrid->isDestroying())
        return;
    // FTag is passed as a visual column position; setSelectedIndex ignores it when it is out of
    // range.
    FGrid->setSelectedIndex(FTag);
    FGrid->pColocarFiltros();
}

void TMyEdit::pExit()
{
    if (!FGrid || FGrid->isDestroying())
        return;
    if (FKeyTab) {
        FKeyTab = false;
        // A box that is not the last one moves to the next cell and returns without repositioning
        // the boxes here. The last box gives the focus back to the grid and then repositions them.
        if (!FUltimo) {
            FGrid->GotoNextCell();
            return;
        }
        FGrid->setFocus(Qt::TabFocusReason);
    }
    FGrid->pColocarFiltros();
}

} // namespace grid
