#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QTableWidget;
class QTimer;

namespace editor {

// The parameter grid beside the editor ("Parametro" / "Valor"): one row per named parameter
// ":name" of the text, found one second after the last change, with the values the user
// typed kept for the names still present.
class ParamPanel : public QWidget {
    Q_OBJECT
public:
    explicit ParamPanel(QWidget *parent = nullptr);

    QTableWidget *vlparams() const { return m_vlparams; }

    // Restarts the one-second wait (Timer2); when it ends, the text the callback returns
    // (the selection or the whole text) is scanned off the GUI thread and the grid follows
    // it, unless the text changed again in the meantime.
    void pProgramarEscaneo(std::function<QString()> sourceText);
    // The same for a callback that returns the text in UTF-8, which the scan decodes off the
    // GUI thread: a copy of a long document's bytes is far quicker than decoding it.
    void pProgramarEscaneoUtf8(std::function<QByteArray()> sourceText);
    // The scan itself, at once: rows for the parameters of `text`, typed values kept.
    void pEscanear(const QString &text);
    // True while a scan is waiting for its second or running.
    bool escaneoPendiente() const;

    // `text` with each parameter that has a grid row replaced by the row's value between
    // double quotes (inner double quotes and backslashes escaped). Only whole parameter names
    // outside strings and comments are replaced, the same ones the scan finds.
    QString fCambiarParametros(const QString &text) const;

    QStringList parameterNames() const;   // keys with their colon, in grid order
    QString value(const QString &key) const;   // by key, without regard to case
    void setValue(const QString &key, const QString &value);

signals:
    void scanned();   // the grid has been refilled by a scan

private:
    void pAplicarEscaneo(const QStringList &names);
    void pEscanearEnSegundoPlano();

    QTableWidget *m_vlparams = nullptr;
    QTimer *m_timer2 = nullptr;
    std::function<QByteArray()> m_sourceText;   // UTF-8
    quint64 m_generation = 0;   // bumped by every change, so a late result is recognised
    int m_running = 0;          // scans running in the background
    bool m_otroEscaneo = false; // the wait ended while a scan ran: scan again after it
};

// The double-quoted literal a parameter value is sent as.
QString fLiteralParametro(const QString &value);

} // namespace editor
