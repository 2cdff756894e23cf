#pragma once

#include <QMenu>

namespace grid {

// The grid's options menu. Every item carries an integer tag (QAction::data) by which the
// grid finds it again; two items share the tag 25.
class GridOptionsMenu : public QMenu {
    Q_OBJECT
public:
    explicit GridOptionsMenu(QWidget *parent = nullptr);

    static int tagOf(const QAction *action);
    QList<QAction *> actionsWithTag(int tag) const;

    QAction *acCopiar;
    QAction *acExportarCSV;
    QAction *acGenerarReporte;
    QAction *acExportarExcel;
    QAction *acDefinirColumnas;
    QAction *acDefinirTotales;
    QAction *acDefinirColorFondo;
    QAction *acDefinirOrden;
    QAction *acMostrarFiltros;
    QAction *acAyuda;
    QAction *acSeleccionarTodo;

private:
    QAction *item(const QString &caption, int tag, const QString &name = QString());
};

} // namespace grid
