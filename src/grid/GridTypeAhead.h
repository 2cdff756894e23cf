#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QTimer;

namespace grid {

class TcustomDBGrid7;

// Type-ahead search of a read-only grid without whole-row selection: the characters typed
// on the grid build a text for the selected column, which either filters through the
// column's filter box or, with UseFLocate, moves to the first record that begins with it. Two seconds without typing
// start a new text.
class GridTypeAhead : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervaloLocate = 1000;
    static constexpr int IntervaloBusquedas = 2000;

    explicit GridTypeAhead(TcustomDBGrid7 *grid);

    // A key pressed on the grid, after the grid handled it.
    void keyPress(const QKeyEvent *event);

    QString FLocate;
    QString FCampoFiltradoGrid;
    QTimer *FTimer;
    QTimer *FTimerBusquedas;

private:
    TcustomDBGrid7 *m_grid;
};

} // namespace grid
