#include "GridStatusBar.h"

#include "db/DataSource.h"
#include "db/Query.h"

namespace grid {

GridStatusBar::GridStatusBar(QWidget *parent) : QLabel(QStringLiteral("  "), parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString GridStatusBar::fTextoEstado(const db::DataSource *source)
{
    if (!source)
        return QStringLiteral("DataSource No Asignado ...");
    const db::Query *q = source->dataSet();
    if (!q)
        return QStringLiteral("DataSet No Asignado ...");
    switch (q->state()) {
    case db::DataSetState::Inactive:
        return QStringLiteral("  Inactivo  ...");
    case db::DataSetState::Edit:
        return QStringLiteral("  En edición ...");
    case db::DataSetState::Insert:
        return QStringLiteral("  Adicionando registro ...");
    case db::DataSetState::Browse:
        break;
    }
    return QStringLiteral("  Registro: %1/%2").arg(q->recNo()).arg(q->recordCount());
}

void GridStatusBar::actualizar(const db::DataSource *source)
{
    const QString texto = fTextoEstado(source);
    if (text() != texto)
        setText(texto);
}

} // namespace grid
