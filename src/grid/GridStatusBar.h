#pragma once

#include <QLabel>
#include <QPointer>

namespace db {
class DataSource;
}

namespace grid {

// The grid's status line under the rows: the dataset's state, or the current record and
// the record count. While a result streams in, the count grows with every batch and a
// "Cancelar" link stops the rest of the load (the rows read stay).
class GridStatusBar : public QLabel {
    Q_OBJECT
public:
    static constexpr int Alto = 17;

    explicit GridStatusBar(QWidget *parent = nullptr);

    static QString fTextoEstado(const db::DataSource *source);
    void actualizar(const db::DataSource *source);

private:
    void seguir(const db::DataSource *source);
    void cancelarLectura();

    QPointer<db::DataSource> m_fuente;
};

} // namespace grid
