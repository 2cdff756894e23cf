#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QWidget;

// What the main window's lists and column tool buttons do with the mouse and the keyboard
// beyond what the widgets do by themselves: Enter and double-click as one command, a
// callback on every mouse press, and a drag that carries no data. The text of a drag is
// put on the clipboard when the drag starts; the window that takes the drop reads it
// there.
class TListaEventos : public QObject {
    Q_OBJECT
public:
    // Watches a grid: its rows area for the mouse, the grid itself for Enter.
    explicit TListaEventos(QAbstractItemView *lista);
    // Watches a tool button: a press and a move past the drag distance start a drag.
    explicit TListaEventos(QWidget *boton);

    std::function<void()> alEnter;          // Return pressed; the key goes no further
    std::function<void()> alDobleClic;
    std::function<void()> alPresionar;      // any mouse button, before the widget sees it
    // Asked for the text when a drag starts; returning an empty text starts no drag.
    std::function<QString()> alIniciarArrastre;

    // Puts the text on the clipboard and runs a drag without data. Returns once the drag
    // ends (dropped or cancelled).
    static void pArrastrarTexto(QWidget *origen, const QString &texto);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fEnArea(const QPoint &punto) const;
    bool fIniciarArrastre();

    QPointer<QAbstractItemView> FLista;
    QPointer<QWidget> FBoton;
    QWidget *FArea = nullptr;       // the widget whose mouse events are read
    QPoint FInicio;
    bool FPresionado = false;
};
