/*
 * Draws every command image in code on a 32 by 32 grid and keeps them by command name. fDibujos is
 * the single list of name and drawing pairs. The constructor turns each drawing into a multi-size
 * icon through fIcono and stores it in FImagenes, which img32 reads. The static pDibujar runs a
 * drawing straight onto any painter without an instance. The first TdImg built is what dImg
 * returns until it is destroyed.
 */
#include "TdImg.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Set only by the first TdImg built and cleared only by that same one's destructor; a later
// instance fills its own icons but dImg never returns it.
TdImg *g_instancia = nullptr;

using Dibujo = std::function<void(QPainter &)>;

// An image drawn on a 32 by 32 grid, made at the sizes the ribbon uses.
QIcon fIcono(const Dibujo &dibujar)
{
    QIcon icono;
    // Each pass draws the picture afresh at one size, so QIcon can choose among pixmaps drawn at
    // 16, 24, 32 and 64 instead of scaling a single bitmap.
    for (int lado : {16, 24, 32, 64}) {
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // The scale maps the 32-unit grid onto the pixmap: at 16 pixels the factor is 0.5, so grid
        // point (32, 32) lands at (16, 16); at 64 it is 2.
        g.scale(lado / 32.0, lado / 32.0);
        dibujar(g);
        g.end();
        icono.addPixmap(p);
    }
    return icono;
}

const QColor kAzul(0x2b, 0x5c, 0xa8);
const QColor kAzulClaro(0x9c, 0xc2, 0xee);
const QColor kVerde(0x2e, 0x9e, 0x3a);
const QColor kRojo(0xd0, 0x2a, 0x25);
const QColor kGris(0x55, 0x60, 0x70);

void pVentana(QPainter &g, const QRectF &r)
{
    g.setPen(QPen(kAzul, 1.2));
    g.setBrush(Qt::white);
    g.drawRect(r);
    g.setBrush(kAzul);
    // The title bar is 5 units high or a third of the frame, whichever is smaller: a 14-high
    // window gets about 4.67, a 24-high one gets 5.
    g.drawRect(QRectF(r.left(), r.top(), r.width(), qMin(5.0, r.height() / 3)));
}

void pCilindro(QPainter &g, const QRectF &r, const QColor &color)
{
    // The caps are ellipses a quarter of the height tall. The body runs from mid top cap down to
    // mid bottom cap, the lower half-ellipse closes it, and the lighter top ellipse is drawn last
    // over the body's upper edge. For QRectF(5, 2, 22, 28) each cap is 7 high.
    const qreal tapa = r.height() / 4;
    QPainterPath cuerpo;
    cuerpo.moveTo(r.left(), r.top() + tapa / 2);
    cuerpo.lineTo(r.left(), r.bottom() - tapa / 2);
    cuerpo.arcTo(QRectF(r.left(), r.bottom() - tapa, r.width(), tapa), 180, 180);
    cuerpo.lineTo(r.right(), r.top() + tapa / 2);
    cuerpo.closeSubpath();
    QLinearGradient degradado(r.topLeft(), r.topRight());
    degradado.setColorAt(0, color.lighter(150));
    degradado.setColorAt(1, color.darker(130));
    g.setPen(QPen(color.darker(160), 1));
    g.setBrush(degradado);
    g.drawPath(cuerpo);
    g.setBrush(color.lighter(170));
    g.drawEllipse(QRectF(r.left(), r.top(), r.width(), tapa));
}

void pHoja(QPainter &g, const QRectF &r)
{
    QPainterPath hoja;
    hoja.moveTo(r.topLeft());
    // The top-right corner is cut 6 units each way.
    hoja.lineTo(r.right() - 6, r.top());
    hoja.lineTo(r.right(), r.top() + 6);
    hoja.lineTo(r.bottomRight());
    hoja.lineTo(r.bottomLeft());
    hoja.closeSubpath();
    g.setPen(QPen(kGris, 1.2));
    g.setBrush(Qt::white);
    g.drawPath(hoja);
}

void pTabla(QPainter &g, const QRectF &r)
{
    g.setPen(QPen(kAzul, 1.2));
    g.setBrush(Qt::white);
    g.drawRect(r);
    g.setBrush(kAzulClaro);
    // A header band a quarter high, then lines at one half and three quarters make four rows; one
    // centre line splits them into two columns.
    g.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4));
    g.setPen(QPen(kAzul, 0.8));
    for (int i = 2; i < 4; ++i)
        g.drawLine(QPointF(r.left(), r.top() + r.height() * i / 4), QPointF(r.right(), r.top() + r.height() * i / 4));
    g.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

void pFlecha(QPainter &g, QPointF desde, QPointF hasta, const QColor &color)
{
    g.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(desde, hasta);
    // The line runs from the tip back toward the start. Each barb keeps that start point, is cut
    // to 6 units and turned 35 degrees either way, so both barbs begin at the tip and point
    // backwards.
    QLineF linea(hasta, desde);
    for (qreal giro : {-35.0, 35.0}) {
        QLineF punta = linea;
        punta.setLength(6);
        punta.setAngle(linea.angle() + giro);
        g.drawLine(punta);
    }
}

void pCruz(QPainter &g, const QPointF &centro, qreal radio)
{
    g.setPen(Qt::NoPen);
    g.setBrush(kRojo);
    g.drawEllipse(centro, radio, radio);
    g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    const qreal d = radio * 0.45;
    g.drawLine(centro + QPointF(-d, -d), centro + QPointF(d, d));
    g.drawLine(centro + QPointF(-d, d), centro + QPointF(d, -d));
}

void pMas(QPainter &g, const QPointF &centro, qreal radio)
{
    g.setPen(Qt::NoPen);
    g.setBrush(kVerde);
    g.drawEllipse(centro, radio, radio);
    g.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    const qreal d = radio * 0.55;
    g.drawLine(centro + QPointF(-d, 0), centro + QPointF(d, 0));
    g.drawLine(centro + QPointF(0, -d), centro + QPointF(0, d));
}

void pTexto(QPainter &g, const QRectF &r, const QString &texto, const QColor &color, bool cursiva = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The pixel size equals the box height (a 13-high box gives 13-pixel letters), and the
    // painter's scale then resizes the text along with the icon.
    f.setPixelSize(int(r.height()));
    f.setBold(true);
    f.setItalic(cursiva);
    g.setFont(f);
    g.setPen(color);
    g.drawText(r, Qt::AlignCenter, texto);
}

void pRayo(QPainter &g, const QColor &color)
{
    const QPointF puntos[] = {{18, 2}, {7, 18}, {15, 18}, {12, 30}, {25, 12}, {17, 12}, {21, 2}};
    g.setPen(QPen(color.darker(150), 1));
    g.setBrush(color);
    g.drawPolygon(puntos, 7);
}

void pEngranaje(QPainter &g)
{
    // save and restore keep the translation and the eight rotations from carrying over into
    // whatever the caller draws next.
    g.save();
    g.translate(16, 16);
    g.setPen(QPen(kGris.darker(120), 1));
    g.setBrush(QColor(0x8a, 0x99, 0xad));
    for (int i = 0; i < 8; ++i) {
        // Each tooth sits 7 to 15 units above the centre; eight turns of 45 degrees bring it round
        // the full circle.
        g.drawRoundedRect(QRectF(-3, -15, 6, 8), 1, 1);
        g.rotate(45);
    }
    g.drawEllipse(QPointF(0, 0), 10, 10);
    g.setBrush(Qt::white);
    g.drawEllipse(QPointF(0, 0), 4, 4);
    g.restore();
}

// Every image by the name of the command it stands for, drawn on a 32 by 32 grid.
const QList<std::pair<const char *, Dibujo>> &fDibujos()
{
    // Built on first call and shared by the constructor and pDibujar, so both draw the same
    // images. For a repeated name, pDibujar would use the first entry and the hash would keep the
    // later one.
    static const QList<std::pair<const char *, Dibujo>> imagenes = {
        {"programa", [](QPainter &g) {
             pCilindro(g, QRectF(5, 2, 22, 28), kAzul);
             pTexto(g, QRectF(5, 12, 22, 13), QStringLiteral("B"), Qt::white);
         }},
        {"ac2conectar", [](QPainter &g) {
             pCilindro(g, QRectF(4, 3, 18, 24), kAzul);
             pFlecha(g, QPointF(16, 24), QPointF(29, 24), kVerde);
         }},
        {"acReconectar", [](QPainter &g) {
             pCilindro(g, QRectF(3, 3, 16, 22), kAzul);
             g.setPen(QPen(kVerde, 3, Qt::SolidLine, Qt::RoundCap));
             g.setBrush(Qt::NoBrush);
             // drawArc counts in sixteenths of a degree. The arc starts at the top and sweeps 270
             // degrees counterclockwise, leaving the top-right quarter open for the arrowhead.
             g.drawArc(QRectF(15, 15, 14, 14), 90 * 16, 270 * 16);
             g.setPen(Qt::NoPen);
             g.setBrush(kVerde);
             const QPointF punta[] = {{22, 11}, {27, 15.5}, {21, 19}};
             g.drawPolygon(punta, 3);
         }},
        {"acDesconectar", [](QPainter &g) {
             pCilindro(g, QRectF(3, 3, 16, 22), kAzul);
             pFlecha(g, QPointF(14, 22), QPointF(29, 22), kRojo);
         }},
        {"acConfirmarTransaccion", [](QPainter &g) {
             g.setPen(QPen(kVerde, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             g.setBrush(Qt::NoBrush);
             const QPointF marca[] = {{6, 17}, {13, 24}, {26, 8}};
             g.drawPolyline(marca, 3);
         }},
        {"acDeshacerTransaccion", [](QPainter &g) {
             g.setPen(QPen(kRojo, 3, Qt::SolidLine, Qt::RoundCap));
             g.setBrush(Qt::NoBrush);
             // The arc starts at the bottom and sweeps 270 degrees counterclockwise, ending at the
             // left side, where the arrowhead polygon sits.
             g.drawArc(QRectF(8, 8, 18, 18), -90 * 16, 270 * 16);
             g.setPen(Qt::NoPen);
             g.setBrush(kRojo);
             const QPointF punta[] = {{4, 17}, {12, 13}, {12, 21}};
             g.drawPolygon(punta, 3);
         }},
        {"ac3salir", [](QPainter &g) {
             g.setPen(QPen(QColor(0x7a, 0x4a, 0x22), 1.2));
             g.setBrush(QColor(0xb9, 0x7a, 0x3c));
             g.drawRect(QRectF(5, 3, 14, 26));
             g.setBrush(Qt::white);
             g.drawEllipse(QPointF(16, 16), 1.3, 1.3);
             pFlecha(g, QPointF(13, 16), QPointF(29, 16), kRojo);
         }},
        {"acSalirBaseDeDatos", [](QPainter &g) {
             pCilindro(g, QRectF(4, 3, 18, 24), kAzul);
             pCruz(g, QPointF(23, 23), 7);
         }},
        {"ac2abrirtrigers", [](QPainter &g) { pRayo(g, QColor(0xf5, 0xb8, 0x00)); }},
        {"ac2abrirprocedures", [](QPainter &g) { pEngranaje(g); }},
        {"Action1", [](QPainter &g) {
             g.setPen(QPen(kAzul, 1.2));
             g.setBrush(QColor(0xe8, 0xf0, 0xfb));
             g.drawRoundedRect(QRectF(2, 5, 28, 22), 4, 4);
             pTexto(g, QRectF(2, 7, 28, 17), QStringLiteral("f(x)"), kAzul, true);
         }},
        {"ac2abriselect", [](QPainter &g) {
             pHoja(g, QRectF(5, 2, 22, 28));
             pTexto(g, QRectF(5, 11, 22, 10), QStringLiteral("SQL"), kAzul);
         }},
        {"ac2abrirscript", [](QPainter &g) {
             pHoja(g, QRectF(5, 2, 22, 28));
             g.setPen(QPen(kAzul, 1.6));
             // y runs 9, 14, 19, 24. The last line stops at x 17 so it clears the play triangle,
             // which starts at x 19.
             for (int y = 9; y <= 24; y += 5)
                 g.drawLine(QPointF(9, y), QPointF(y == 24 ? 17 : 23, y));
             g.setPen(Qt::NoPen);
             g.setBrush(kVerde);
             const QPointF play[] = {{19, 20}, {28, 25}, {19, 30}};
             g.drawPolygon(play, 3);
         }},
        {"acQueryTable", [](QPainter &g) {
             pTabla(g, QRectF(2, 4, 22, 18));
             pHoja(g, QRectF(14, 12, 16, 19));
             pTexto(g, QRectF(14, 18, 16, 8), QStringLiteral("SQL"), kAzul);
         }},
        {"ac2tablas", [](QPainter &g) { pTabla(g, QRectF(3, 5, 26, 22)); }},
        {"ac2comandosespeciales", [](QPainter &g) { pRayo(g, kRojo); }},
        {"acCodificacion", [](QPainter &g) {
             pTexto(g, QRectF(0, 4, 32, 22), QStringLiteral("Aa"), kAzul);
         }},
        {"ac3estructura", [](QPainter &g) {
             g.setPen(QPen(kGris, 1.6));
             g.drawLine(QPointF(8, 10), QPointF(8, 25));
             g.drawLine(QPointF(8, 17), QPointF(16, 17));
             g.drawLine(QPointF(8, 25), QPointF(16, 25));
             g.setPen(QPen(kAzul, 1.2));
             g.setBrush(kAzulClaro);
             g.drawRect(QRectF(3, 3, 12, 8));
             g.drawRect(QRectF(16, 13, 13, 8));
             g.drawRect(QRectF(16, 21, 13, 8));
         }},
        {"ExtraerEstructura", [](QPainter &g) {
             pHoja(g, QRectF(3, 2, 20, 27));
             pFlecha(g, QPointF(24, 8), QPointF(24, 28), kVerde);
         }},
        {"CrearTabla", [](QPainter &g) {
             pTabla(g, QRectF(2, 3, 24, 20));
             pMas(g, QPointF(24, 24), 7);
         }},
        {"adRelacionesTabla", [](QPainter &g) {
             g.setPen(QPen(kGris, 1.8));
             g.drawLine(QPointF(12, 10), QPointF(20, 22));
             pTabla(g, QRectF(2, 2, 14, 12));
             pTabla(g, QRectF(16, 18, 14, 12));
         }},
        {"acCascada", [](QPainter &g) {
             pVentana(g, QRectF(2, 2, 18, 14));
             pVentana(g, QRectF(7, 8, 18, 14));
             pVentana(g, QRectF(12, 14, 18, 14));
         }},
        {"acVertical", [](QPainter &g) {
             pVentana(g, QRectF(2, 4, 13, 24));
             pVentana(g, QRectF(17, 4, 13, 24));
         }},
        {"acHorizontal", [](QPainter &g) {
             pVentana(g, QRectF(3, 2, 26, 13));
             pVentana(g, QRectF(3, 17, 26, 13));
         }},
        {"Action2", [](QPainter &g) {
             pVentana(g, QRectF(2, 3, 28, 26));
             pFlecha(g, QPointF(11, 17), QPointF(24, 17), kVerde);
         }},
        {"acVentanasCerrarTodo", [](QPainter &g) {
             pVentana(g, QRectF(2, 2, 20, 16));
             pVentana(g, QRectF(7, 8, 20, 16));
             pCruz(g, QPointF(23, 23), 7);
         }},
    };
    return imagenes;
}

} // namespace

TdImg *dImg()
{
    return g_instancia;
}

TdImg::TdImg()
{
    // Only the first instance registers itself for dImg; every instance still fills its own hash.
    if (!g_instancia)
        g_instancia = this;
    for (const auto &[accion, dibujo] : fDibujos())
        FImagenes.insert(QString::fromLatin1(accion), fIcono(dibujo));
}

void TdImg::pDibujar(const QString &accion, QPainter &g)
{
    // A linear search over the list rather than the hash, so it works with no TdImg alive; an
    // unknown name draws nothing.
    for (const auto &[nombre, dibujo] : fDibujos()) {
        if (accion == QLatin1String(nombre)) {
            dibujo(g);
            return;
        }
    }
}

TdImg::~TdImg()
{
    // Clears the pointer only when it refers to this instance, so destroying a later instance
    // leaves the first one reachable.
    if (g_instancia == this)
        g_instancia = nullptr;
}

QIcon TdImg::img32(const QString &accion) const
{
    // An unknown name gives a default-constructed, null QIcon.
    return FImagenes.value(accion);
}
