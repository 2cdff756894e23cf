#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace grid {

// The progress form of the exports: "Procesando ..." over a gauge that starts at 0. It
// has no border; while a pass runs off the GUI thread it is application-modal and its
// "Cancelar" button (or Esc) asks the pass to stop.
class TFGauge : public QDialog {
    Q_OBJECT
public:
    explicit TFGauge(QWidget *parent = nullptr);

    void setMaximo(qint64 maximo);
    qint64 maximo() const { return m_maximo; }
    qint64 posicion() const { return m_posicion; }
    void setPosicion(qint64 posicion);
    // One step more, painted at once; every hundredth step lets the window system catch up.
    void Avanzar();

    QProgressBar *Gauge1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *btnCancelar = nullptr;

signals:
    void cancelado();

public slots:
    void reject() override;

private:
    void pintar();

    qint64 m_maximo = 0;
    qint64 m_posicion = 0;
};

} // namespace grid
