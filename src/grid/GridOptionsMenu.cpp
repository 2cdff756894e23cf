/*
 * Builds the grid's options menu in the order the user sees it. Each item is tagged through item,
 * so the grid can find items again with actionsWithTag rather than by member. Only the totals and
 * background-colour items also get an object name.
 */
#include "GridOptionsMenu.h"

namespace grid {

GridOptionsMenu::GridOptionsMenu(QWidget *parent) : QMenu(parent)
{
    acCopiar = item(QStringLiteral("Copiar datos y pegar en Hoja Electrónica"), 15);
    acExportarCSV = item(QStringLiteral("Exportar selección a archivo formato CSV"), 25);
    acGenerarReporte = item(QStringLiteral("Generar Reporte"), 25);
    acExportarExcel = item(QStringLiteral("Exportar a Excel"), 17);
    addSeparator();
    acDefinirColumnas = item(QStringLiteral("Definir columnas"), 19);
    acDefinirTotales = item(QStringLiteral("Definir Columnas de Total"), 51, QStringLiteral("popUpIdemDefinirTotales51"));
    acDefinirColorFondo = item(QStringLiteral("Definir color de fondo"), 21, QStringLiteral("popDefinirColorFondo"));
    acDefinirOrden = item(QStringLiteral("Definir orden Ascendente/Descendente"), 1);
    // Three separators in a row: the menu collapses them into one line.
    addSeparator();
    addSeparator();
    addSeparator();
    acMostrarFiltros = item(QStringLiteral("Mostrar la barra de filtros"), 10);
    // Only this item is made checkable here.
    acMostrarFiltros->setCheckable(true);
    acAyuda = item(QStringLiteral("Ayuda ..."), 52);
    acSeleccionarTodo = item(QStringLiteral("Seleccionar todo ..."), 24);
    setSeparatorsCollapsible(true);
}

QAction *GridOptionsMenu::item(const QString &caption, int tag, const QString &name)
{
    QAction *a = addAction(caption);
    // The tag is stored as the action's data, which tagOf reads back with toInt.
    a->setData(tag);
    if (!name.isEmpty())
        a->setObjectName(name);
    return a;
}

int GridOptionsMenu::tagOf(const QAction *action)
{
    // An action without data, or with data that is not an integer, reads as 0.
    return action->data().toInt();
}

QList<QAction *> GridOptionsMenu::actionsWithTag(int tag) const
{
    QList<QAction *> found;
    const QList<QAction *> all = actions();
    for (QAction *a : all) {
        // Separators carry no data, which toInt reads as 0, so without this check a search for tag
        // 0 would return them.
        if (!a->isSeparator() && tagOf(a) == tag)
            found << a;
    }
    return found;
}

} // namespace grid
