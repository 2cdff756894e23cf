#pragma once

#include <QDialog>

class QPushButton;
class QStackedWidget;

namespace schema {

// "Asistente": a list of pages and, at the bottom right, "Siguiente", "Anterior", "Cancelar"
// and "Finalizar". Only "Finalizar", on the last page, closes with the OK result.
class TaAsisBase : public QDialog {
    Q_OBJECT
public:
    explicit TaAsisBase(QWidget *parent = nullptr);

    QStackedWidget *paginas = nullptr;
    QPushButton *btnSiguiente = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnFinalizar = nullptr;

    void pSiguiente();
    void pAnterior();

protected:
    // The buttons after a move or a show; descendants add their own conditions.
    virtual void pActualizarBotones();
    // A page has just been shown (`adelante`: reached with "Siguiente").
    virtual void pPaginaMostrada(int pagina, bool adelante);
    void showEvent(QShowEvent *event) override;
};

} // namespace schema
