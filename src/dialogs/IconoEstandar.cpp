#include "IconoEstandar.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace dialogs {

QIcon fIconoEstandar(const QWidget *widget, QStyle::StandardPixmap pixmap)
{
    // Icons of one style at a time: a change of style starts the cache again.
    static QPointer<QStyle> estilo;
    static QHash<int, QIcon> iconos;
    QStyle *actual = widget->style();
    if (estilo != actual) {
        estilo = actual;
        iconos.clear();
    }
    auto it = iconos.constFind(int(pixmap));
    if (it == iconos.constEnd())
        it = iconos.insert(int(pixmap), actual->standardIcon(pixmap, nullptr, widget));
    return *it;
}

} // namespace dialogs
