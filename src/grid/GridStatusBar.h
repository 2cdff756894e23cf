#pragma once

#include <QLabel>

namespace db {
class DataSource;
}

namespace grid {

// The grid's status line under the rows: the dataset's state, or the current record and
// the record count.
class GridStatusBar : public QLabel {
    Q_OBJECT
public:
    static constexpr int Alto = 17;

    explicit GridStatusBar(QWidget *parent = nullptr);

    static QString fTextoEstado(const db::DataSource *source);
    void actualizar(const db::DataSource *source);
};

} // namespace grid
