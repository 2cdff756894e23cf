#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace dialogs {

// The "please wait" window. Shown, not modally, around a long piece of work
// (pMostrarEspera / pCerrarEspera); while a server request runs off the GUI thread
// (fEjecutarConEspera) it is application-modal and adds the elapsed time and a
// "Cancelar" button. At most one exists, found by its object name.
class tFrmWait : public QDialog {
    Q_OBJECT
public:
    explicit tFrmWait(QWidget *parent = nullptr);

    static constexpr const char *formName = "frmwaitopen";
    // The open wait form, if any.
    static tFrmWait *find();

    void setPrompt(const QString &text);
    QString prompt() const;

    // Runs nest: the form stays in run mode until the last one ends.
    void beginRun();
    void endRun();
    bool inRun() const { return m_runs > 0; }

signals:
    // "Cancelar", Esc or the close box while a run is going.
    void cancelRequested();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setModality(Qt::WindowModality modality);
    void showElapsed();

    QLabel *prompt1 = nullptr;
    QProgressBar *Pb = nullptr;
    QLabel *m_elapsed = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_runBar = nullptr;
    QElapsedTimer m_clock;
    QTimer m_tick;
    int m_runs = 0;
};

// Shows the wait form with `text` (reusing the open one) and paints it before returning.
void pMostrarEspera(const QString &text);
// Closes the wait form; does nothing when none is open.
void pCerrarEspera();

} // namespace dialogs
