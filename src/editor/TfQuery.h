#pragma once

#include "TaMdiEdicion.h"

#include "db/DataSource.h"
#include "db/DbError.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class Td;

class QAbstractItemDelegate;
class QModelIndex;
class QPushButton;
class QSplitter;

namespace forms {
class TDBNavigator;
} // namespace forms

namespace grid {
class tDBGrid7;
} // namespace grid

namespace editor {

// The query window: the user writes a statement, F9 runs it and its rows fill the grid
// `g2`, where they can be edited, copied as INSERT or UPDATE statements, as spreadsheet
// text or one column as a list. Successive windows are captioned "Query 1", "Query 2"...
class TfQuery : public TaMdiEdicion {
    Q_OBJECT
public:
    explicit TfQuery(Td &datos, QWidget *parent = nullptr);
    ~TfQuery() override;

    // Widest a result column is shown after a run.
    static constexpr int anchoMaximoColumna = 90;

    // F9: runs the selection (the whole text without one) and shows its first result.
    void acAplicarSqlExecute();
    void acCopiarInsertExecute();
    void acCopiarUpdateExecute();
    void acCopiarExcelExecute();
    void acSelectTxtCampoExecute();
    void acMejorarSqlExecute();
    void acCrearFormExecute();
    void g2CellClick(const QModelIndex &index);

    // "Inicio: 10:04:05.120 - Final: 10:04:06.372 - Duración: 1.252 segundos"
    static QString fTextoDuracion(const QDateTime &inicio, const QDateTime &final);

private:
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    forms::TDBNavigator *DBNavigator1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    grid::tDBGrid7 *g2 = nullptr;
    QSplitter *JvNetscapeSplitter1 = nullptr;
    db::DataSource dsq1;

    QAction *acAplicarSql = nullptr;
    QAction *acCopiarInsert = nullptr;
    QAction *acCopiarUpdate = nullptr;
    QAction *acCopiarExcel = nullptr;
    QAction *acSelectTxtCampo = nullptr;
    QAction *acMejorarSql = nullptr;
    QAction *acCrearForm = nullptr;
    // COMMIT and ROLLBACK of the session's open transaction; on only while there is one.
    QAction *acConfirmarTransaccion = nullptr;
    QAction *acDeshacerTransaccion = nullptr;

    void FormCreate();
    void pCrearPanelDatos();
    void pCrearAccionesQuery();
    // Starts the statement behind the wait form and returns once it is accepted: with the
    // first rows on show (the rest keeps arriving) or with the statement over.
    void pAbrirConsulta();
    // A record edited and not posted: the user saves it, discards it or keeps it (false).
    bool fResolverEdicionPendiente();
    // The end of a load that went on after the run returned: the final timing and what
    // the log has to say about how it ended.
    void pFinDeCarga();
    void pErrorDeCarga(const db::DbError &error);
    // The session takes several statements only while one run reads its results.
    void pFinSentenciasMultiples();
    void pInformarResultado();
    void pInformarError(const db::DbError &error, const QString &sql);
    void pLimitarAnchoColumnas();
    void pAplicarColumnasSoloLectura();

    QSet<QString> m_columnasSoloLectura;   // memo and BLOB columns clicked: never edited here
    QAbstractItemDelegate *m_delegadoSoloLectura = nullptr;
    QDateTime m_inicio;                    // when the last run started
    QString m_sqlEnviado;                  // its statement, for the log
    std::optional<db::DbError> m_errorCarga;   // how a load that went on after the run failed
    bool m_aceptando = false;              // the run waits for the statement to be accepted
    bool m_sentenciasMultiples = false;
};

// Opens a new query window with `text` in its editor; nothing runs until the user does.
TfQuery *pAbrirQuery(Td &datos, const QString &text);

} // namespace editor
