#pragma once

#include "TaAsisBase.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QStringList>

#include <utility>

class Td;

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace grid {
class tDBGrid7;
}

namespace schema {

// "Seleccionar tablas": a table of the current database, its columns, a row limit and an
// alias, from which the main window writes a SELECT.
class TfSelTablas : public TaAsisBase {
    Q_OBJECT
    // The session the dialog works on; declared first, as the queries below are bound to it.
    Td &m_datos;
    Td &datos() const { return m_datos; }

public:
    explicit TfSelTablas(Td &datos, QWidget *parent = nullptr);
    ~TfSelTablas() override;

    // What the caller reads after "Finalizar".
    QString tabla() const;
    // Every column of the list in its order, with whether it is ticked.
    QList<std::pair<QString, bool>> columnas() const;
    int limite() const;   // 0 "NO LIMIT" ... 4 "LIMIT 10,000"
    QString alias() const;

protected:
    void pActualizarBotones() override;
    void pPaginaMostrada(int pagina, bool adelante) override;
    void showEvent(QShowEvent *event) override;

private:
    db::Query qtablas;
    db::DataSource dsqtablas;
    grid::tDBGrid7 *gtablas = nullptr;
    QListWidget *l1 = nullptr;
    QCheckBox *chkTodos = nullptr;
    QButtonGroup *rgLimite = nullptr;
    QLineEdit *Edit1 = nullptr;

    void pLlenarColumnas();
};

// The query window's text of "Query de Tablas": SELECT, one line per ticked column (the
// alias before it, a comma after it unless it is the list's last item; the last line
// trimmed and without trailing commas), the FROM line and the limit line; each line
// followed by CR LF. Names that need quoting are quoted.
QString fTextoQueryDeTablas(const QString &tabla, const QString &alias, const QList<std::pair<QString, bool>> &columnas,
                            int limite);

} // namespace schema
