#pragma once

class QKeyEvent;

namespace grid {

class TcustomDBGrid7;

// What keys and cell editors do to the grid's dataset: Enter posts an edit (PostOnKey), Up
// on the first record goes to the filter bar, the keys of an editable grid insert, delete,
// cancel and append records, characters feed the type-ahead search, an opened cell editor
// puts the record in edit state and Escape or leaving the grid gives up an untouched one.
class GridKeys {
public:
    explicit GridKeys(TcustomDBGrid7 *grid) : m_grid(grid) {}

    // Before the table view sees the key; true when the key was used up.
    bool antesDeTecla(QKeyEvent *event);
    // After the table view handled the key.
    void trasTecla(QKeyEvent *event);
    void teclaSoltada(QKeyEvent *event);
    // Enter pressed on the grid or in a cell editor.
    void enterAbajo();
    void alAbrirEditor(int row);
    void alRevertirEditor();
    void alSalir();

private:
    bool teclaDeDatos(QKeyEvent *event);
    void eliminarRegistro();

    TcustomDBGrid7 *m_grid;
    bool m_upEnInicio = false;
};

} // namespace grid
