#include "TListaEventos.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

TListaEventos::TListaEventos(QAbstractItemView *lista)
    : QObject(lista), FLista(lista), FArea(lista->viewport())
{
    lista->installEventFilter(this);
    FArea->installEventFilter(this);
}

TListaEventos::TListaEventos(QWidget *boton) : QObject(boton), FBoton(boton), FArea(boton)
{
    FArea->installEventFilter(this);
}

void TListaEventos::pArrastrarTexto(QWidget *origen, const QString &texto)
{
    QApplication::clipboard()->setText(texto);
    // The drop side takes the clipboard's text, so the drag itself carries nothing.
    auto *arrastre = new QDrag(origen);
    arrastre->setMimeData(new QMimeData);
    arrastre->exec(Qt::CopyAction | Qt::MoveAction);
}

// A drag from a list starts only on a data row, not on the title row or below the rows.
bool TListaEventos::fEnArea(const QPoint &punto) const
{
    if (FLista)
        return FLista->indexAt(punto).isValid();
    return true;
}

bool TListaEventos::fIniciarArrastre()
{
    FPresionado = false;
    if (!alIniciarArrastre)
        return false;
    const QString texto = alIniciarArrastre();
    if (texto.isEmpty())
        return false;
    QWidget *origen = FLista ? static_cast<QWidget *>(FLista.data()) : FBoton.data();
    pArrastrarTexto(origen, texto);
    // The release went to the drag: the button must not stay pressed.
    if (auto *boton = qobject_cast<QAbstractButton *>(FBoton.data()))
        boton->setDown(false);
    return true;
}

bool TListaEventos::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: events still arrive while the list is being destroyed, when it
    // is no longer an item view and must not be looked at as one.
    if (event->type() == QEvent::KeyPress && FLista && watched == FLista) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Return && alEnter) {
            alEnter();
            return true;
        }
        return false;
    }
    if (watched != FArea)
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *raton = static_cast<QMouseEvent *>(event);
        if (alPresionar)
            alPresionar();
        FInicio = raton->position().toPoint();
        FPresionado = raton->button() == Qt::LeftButton && fEnArea(FInicio);
        break;
    }
    case QEvent::MouseMove: {
        const auto *raton = static_cast<QMouseEvent *>(event);
        if (FPresionado && (raton->buttons() & Qt::LeftButton)
            && (raton->position().toPoint() - FInicio).manhattanLength()
                   >= QApplication::startDragDistance()) {
            if (fIniciarArrastre())
                return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        FPresionado = false;
        break;
    case QEvent::MouseButtonDblClick:
        if (alDobleClic) {
            alDobleClic();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
