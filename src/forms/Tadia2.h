#pragma once

#include "Tadia.h"

class QPushButton;
class QWidget;

// A dialog with an "Aceptar" / Cancel button bar at the bottom, centred on the screen.
// Descendants put their controls in `pnlContenido`.
class Tadia2 : public Tadia {
    Q_OBJECT
public:
    explicit Tadia2(QWidget *parent = nullptr);

    QWidget *pnlContenido = nullptr;
    QWidget *pnlBotones = nullptr;
    QPushButton *sBitBtn1 = nullptr;   // "Aceptar": OK result, the default button
    QPushButton *sBitBtn2 = nullptr;   // "Cancelar": Cancel result, answers Esc

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};
