#pragma once

#include <QList>
#include <QString>

namespace editor {

// One entry of the editor's completion list: the text shown and the text it inserts.
struct PlantillaSql {
    QString mostrado;
    QString insertado;
};

// The title of the completion list.
QString tituloPlantillas();

// The 42 statement templates in the order the completion list shows them.
const QList<PlantillaSql> &plantillasSql();

} // namespace editor
