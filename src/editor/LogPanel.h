#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class QAction;
class QObject;
class QPushButton;
class QToolBar;
class QsciLexerSQL;
class QsciScintilla;

namespace db {
class DbError;
}

namespace editor {

// The editor's one-entry log (`panelLogs`): a toolbar with its actions and the result
// button, over a read-only highlighted view that holds the outcome of the last run.
class LogPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int alturaAbierto = 160;
    static constexpr int alturaCerrado = 23;

    explicit LogPanel(QWidget *parent = nullptr);

    // Replaces the log with one entry: the 40-dash separator and the lines of `s` (made one
    // line first when `bLimpiarString`); opens the panel.
    void pIngresarLog(const QString &s, bool bLimpiarString);
    void pLimpiarLogs();
    // Shows the result button: "Exito !!!" when `flag`, "Error !!!" otherwise.
    void pBtnResultado(bool flag);
    QString text() const;

    void pAbrir();       // open to 160
    void pColapsar();    // collapse to 23, only the toolbar shows
    bool abierto() const { return m_abierto; }
    // The log viewer "Datos" with the whole log, modal.
    void pExpandirLogs();

    QsciScintilla *memoLogs() const { return m_memoLogs; }
    QPushButton *btnresultado8() const { return m_btnresultado8; }
    QToolBar *JvToolBar1() const { return m_toolBar; }

    QAction *acHideLogs = nullptr;
    QAction *acShowLogs = nullptr;
    QAction *acTrashLogs = nullptr;
    QAction *acCopiarLogs = nullptr;
    QAction *acExpandirLogs = nullptr;

signals:
    void heightWanted(int height);   // the window sizes the bottom area (23 or 160)

private:
    QToolBar *m_toolBar = nullptr;
    QPushButton *m_btnresultado8 = nullptr;
    QAction *m_accionResultado = nullptr;   // shows and hides the button on the tool bar
    QsciScintilla *m_memoLogs = nullptr;
    bool m_abierto = false;
};

// The entries the runs write (`bLimpiarString` true for the first, false for the second):
// "EXITO: " + the locale's short date and long time + TAB + the statement's first 75
// characters + " ...", and "ERROR: " + LF + the message + LF + CR + the statement.
QString fEntradaExito(const QString &statement, const QDateTime &when);
QString fEntradaError(const QString &message, const QString &statement);

// The server's number for a statement stopped by KILL QUERY (ER_QUERY_INTERRUPTED).
constexpr unsigned errorSentenciaInterrumpida = 1317;
// The line naming the statement "Cancelar" stopped: LF + "Sentencia interrumpida: " + the
// statement when `error` is that stop, an empty text for any other error.
QString fLineaInterrumpida(const db::DbError &error, const QString &statement);

// A read-only view with SQL highlighting in the log's look: "Courier New" 10 pt, comments
// olive italic, numbers navy, strings purple, symbols blue, reserved words bold.
void pPrepararVistaLog(QsciScintilla *view);

} // namespace editor
