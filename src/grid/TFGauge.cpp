#include "TFGauge.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace grid {

namespace {

// The gauge counts in an int; long passes are shown in steps of a fixed resolution.
constexpr int Resolucion = 10000;

} // namespace

TFGauge::TFGauge(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Procesando"));
    setObjectName(QStringLiteral("FGauge"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("Procesando ..."), this);
    Gauge1 = new QProgressBar(this);
    Gauge1->setRange(0, Resolucion);
    Gauge1->setValue(0);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setFixedSize(75, 25);
    connect(btnCancelar, &QPushButton::clicked, this, &TFGauge::cancelado);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(Gauge1, 1);
    layout->addWidget(btnCancelar, 0, Qt::AlignRight);
    setFixedSize(300, 46 + btnCancelar->height() + layout->spacing());
}

void TFGauge::setMaximo(qint64 maximo)
{
    m_maximo = std::max<qint64>(maximo, 0);
    pintar();
}

void TFGauge::setPosicion(qint64 posicion)
{
    m_posicion = std::clamp<qint64>(posicion, 0, std::max(m_maximo, posicion));
    pintar();
}

void TFGauge::Avanzar()
{
    ++m_posicion;
    pintar();
    // Painted at once, without turning the event loop: the work that steps the gauge runs
    // on its own thread while the GUI thread's loop keeps going.
    Gauge1->repaint();
    Label1->repaint();
}

void TFGauge::pintar()
{
    const int valor = m_maximo > 0 ? int(std::min(m_posicion, m_maximo) * Resolucion / m_maximo) : 0;
    if (Gauge1->value() != valor)
        Gauge1->setValue(valor);
}

void TFGauge::reject()
{
    // Esc stops the pass; the form closes when the pass has ended.
    emit cancelado();
}

} // namespace grid
