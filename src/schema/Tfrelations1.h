#pragma once

#include "DiagramaRelaciones.h"

#include "forms/Tamdi.h"

#include <QGraphicsView>

class Td;

class QAction;
class QToolBar;

namespace schema {

// The diagram's view: takes the tables dropped from the main window's list, zooms with
// Ctrl and the wheel.
class VistaDiagrama : public QGraphicsView {
    Q_OBJECT
public:
    using QGraphicsView::QGraphicsView;
    std::function<void(const QPointF &punto)> alSoltarTabla;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

// The relations diagram: tables dragged from the main window's list become boxes of their
// columns, joined by a line for each foreign key between them.
class Tfrelations1 : public Tamdi {
    Q_OBJECT
public:
    explicit Tfrelations1(Td &datos, QWidget *parent = nullptr);

    DiagramaRelaciones *escena = nullptr;
    VistaDiagrama *vista = nullptr;
    QToolBar *barra = nullptr;
    QAction *acRelacionadas = nullptr;
    QAction *acOrdenar = nullptr;
    QAction *acExportar = nullptr;

    // A box for `tabla` at `punto` (scene coordinates), its columns read from the server.
    CajaTabla *fAgregarTabla(const QString &tabla, const QPointF &punto);
    // Boxes for several tables, their columns read in one request, one under the other from
    // `punto`.
    QList<CajaTabla *> fAgregarTablas(const QStringList &tablas, QPointF punto);
    // The tables the selected boxes' keys reach.
    void pAgregarRelacionadas();
    // Writes the whole diagram to a PNG file, or to an SVG one when the name ends in ".svg".
    void pExportarImagen(const QString &archivo);

private:
    void pLeerLlaves();
    bool m_llavesLeidas = false;
};

} // namespace schema
