#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QListView;

namespace editor {

// One choice of the completion list.
struct ItemCompletado {
    enum class Clase : unsigned char { Plantilla, Tabla, Vista, Columna, Procedimiento, Funcion, FuncionSql };
    QString texto;     // shown, matched against what is typed, and (a name) inserted
    QString detalle;   // shown beside it, greyed: a column's type, "vista", "función"
    QString ayuda;     // shown beside the list while it is the chosen one: a routine's call
    Clase clase = Clase::Plantilla;
};

class ModeloCompletado;

// The completion list of the editors: a title, the items (with their detail beside them),
// and the hint of the chosen item to its right. It never takes the focus: the editor keeps
// it, and hands the list the keys that move in it (see TaMdiEdicion::eventFilter).
// What is typed narrows the list to the items that start with it, or, when none does, to
// those that hold it; both without regard to case.
class ListaCompletado : public QFrame {
    Q_OBJECT
public:
    explicit ListaCompletado(QWidget *parent);
    ~ListaCompletado() override;

    // Shows `items` filtered by `filtro` with its top-left corner at `arriba` (in the parent's
    // coordinates), or with its bottom at `abajo` when it does not fit below. False, and the
    // list stays hidden, when nothing matches.
    bool fMostrar(const QString &titulo, std::vector<ItemCompletado> items, const QString &filtro,
                  const QPoint &arriba, int abajo);
    // Narrows the list again; false when nothing matches (the list is then left as it was).
    bool fFiltrar(const QString &filtro);
    // Moves the choice by `pasos` rows (a page is the rows shown).
    void pMover(int pasos);
    int filasPorPagina() const { return kFilas; }
    // The rows the list shows whole.
    int filasVisibles() const;

    const QString &titulo() const { return m_titulo; }
    // The chosen item; nullptr with none.
    const ItemCompletado *actual() const;
    // The texts of the first `n` items shown, in order.
    QStringList visibles(int n) const;
    QListView *vista() const { return m_vista; }
    QLabel *ayuda() const { return m_ayuda; }

signals:
    // An item was double-clicked.
    void elegido();

private:
    void pMostrarAyuda();
    void pColocar();

    static constexpr int kFilas = 12;          // rows shown when there is room
    static constexpr int kFilasMinimas = 8;    // rows shown wherever the list opens
    QString m_titulo;
    QLabel *m_lblTitulo = nullptr;
    QListView *m_vista = nullptr;
    QLabel *m_ayuda = nullptr;
    ModeloCompletado *m_modelo = nullptr;
    int m_ancho = 0;
    QPoint m_arriba;
    int m_abajo = 0;
};

} // namespace editor
