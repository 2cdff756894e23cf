/*
 * Wraps a widget under a styled title label in a margin-free vertical box and returns the box,
 * parented to `parent`.
 */
#include "PanelTitulado.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dialogs {

QWidget *fConTitulo(const QString &titulo, QWidget *contenido, QWidget *parent)
{
    auto *caja = new QWidget(parent);
    auto *l = new QVBoxLayout(caja);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *etiqueta = new QLabel(titulo, caja);
    etiqueta->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 3px; background: "
                                           "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 silver, stop:1 #F1F1F1); }"));
    l->addWidget(etiqueta);
    // Stretch 1 gives the content every pixel of height the title does not take.
    l->addWidget(contenido, 1);
    return caja;
}

} // namespace dialogs
