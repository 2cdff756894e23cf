#pragma once

#include "TaEditorRutina.h"

#include "editor/TaMdiEdicion.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QToolBar;

namespace db {
class DbError;
}

namespace grid {
class tDBGrid7;
}

namespace routines {

// The base of the procedure, function and trigger list windows: the list in a data grid
// with multi-selection, and the actions that work on all the selected rows (in the grid's
// row order): a new DEFINER, drop, export of their DDL as one script shown or saved to
// disk; and the editors for one of them or for a new one. With no row selected those
// commands say so and do nothing, and the selection survives every command (a reload
// keeps the rows still listed). The editor, its toolbar and side panels of the base are
// hidden; the log stays below the grid.
class TaListaRutinas : public editor::TaMdiEdicion {
    Q_OBJECT
public:
    ~TaListaRutinas() override;

    TipoObjeto tipo() const { return m_tipo; }
    // The column that holds the object's name ("Name" or "Trigger").
    QString columnaNombre() const;

    // The list again: for procedures and functions with the current database. The selected
    // rows and the current one that are still listed stay so.
    void pRecargarLista();
    // The selected rows, in the grid's order.
    QList<int> fFilasSeleccionadas() const;
    // Runs `accion` on each selected row in the grid's row order, the query moved to it,
    // or on the current row alone without a selection; the progress bar counts the rows.
    // False from `accion` does not stop the loop. The selection and the current row are
    // the same afterwards.
    void pRecorrerSeleccion(const std::function<void()> &accion);

    // One routine's export chunk: DROP line, CREATE text and "//"; empty (with "ERROR: " and
    // the name in the log) when the server no longer has it.
    QString fScriptDeRutina(const QString &nombre);
    // The chunks of several routines, read in one request off the GUI thread.
    QStringList fScriptsDeRutinas(const QStringList &nombres);
    // The export script of the selected rows.
    QStringList fGenerarScript();
    // Re-creates the object with `nuevoDefiner` (user@host) as its definer, under the
    // settings it was made with and keeping its grants; false after a failure was logged.
    // When the server rejects the new CREATE, the object stays (or comes back) as it was.
    bool fCambiarDefiner(const QString &nuevoDefiner, const QString &anterior, const QString &nombre);
    // Drops the object; false when the server refused (the script runner logged it) or
    // after an error was logged.
    bool fEliminarObjeto(const QString &nombre);

    // The actions.
    void pCambiarDefiner();
    void pEliminar();
    void pExportar();
    void pModificar();
    void pCrearNuevo();
    void pSeleccionarTodo();
    void pGuardarEnDisco();

    // The columns the procedure and function lists show.
    static const QStringList &columnasRutinas();

    // "`user`@`host`" for a typed "user@host", inner backquotes doubled; empty without "@".
    static QString fDefinerCitado(const QString &escrito);
    // The CREATE text with its DEFINER clause replaced by `definer` (read with the SQL lexer;
    // a text without one gets it after CREATE).
    static QString fConDefiner(const QString &create, const QString &definer);

protected:
    TaListaRutinas(Td &datos, TipoObjeto tipo, const QString &caption, const QString &claveGrilla, const QStringList &columnas,
                   QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    grid::tDBGrid7 *g1 = nullptr;
    QToolBar *sToolBar1 = nullptr;
    QAction *acCambiarDefiner9 = nullptr;
    QAction *acEliminar9 = nullptr;
    QAction *acExportar9 = nullptr;
    QAction *acModificarST = nullptr;
    QAction *acCrearNuevoST = nullptr;
    QAction *acRecargarST = nullptr;
    QAction *acSeleccionarTodoST = nullptr;
    QAction *acGuadarEnDisco = nullptr;

    void pCrearLista(const QString &claveGrilla);
    void pCrearBarra();
    QString fNombreActual() const;
    // The names of `filas`, read without moving the query.
    QStringList fNombresDeFilas(const QList<int> &filas) const;
    void pSeleccionarFilas(const QList<int> &filas);
    // The commands on the selection refuse to run without one.
    void pExigirSeleccion() const;
    // Opens an editor of the list's kind on `nombre`.
    void pAbrirEditor(const QString &nombre);

    // Notes a "Cancelar" (the server's interruption) so the loop over the rows stops there.
    void pNotarError(const db::DbError &e);

    TipoObjeto m_tipo;
    QStringList m_columnas;
    bool m_cancelado = false;
};

} // namespace routines
