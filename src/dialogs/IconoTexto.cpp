/*
 * Draws a 20 by 20 icon: a rounded square in the given colour with a darker border and the text
 * centred in bold white.
 */
#include "IconoTexto.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace dialogs {

QIcon fIconoTexto(const QString &texto, const QColor &fondo)
{
    QPixmap imagen(20, 20);
    imagen.fill(Qt::transparent);
    QPainter g(&imagen);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(fondo.darker(140));
    g.setBrush(fondo);
    // The half-pixel offset puts the one-pixel border on pixel centres, so antialiasing keeps it
    // sharp.
    g.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 3, 3);
    QFont f = QApplication::font();
    f.setBold(true);
    // Texts of three or more characters drop to 8 pixels to fit; two letters stay at 11.
    f.setPixelSize(texto.size() > 2 ? 8 : 11);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, texto);
    return QIcon(imagen);
}

} // namespace dialogs
