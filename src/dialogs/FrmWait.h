#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace dialogs {

// The "please wait" window. Shown, not modally, around a long piece of work
// (pMostrarEspera / pCerrarEspera); while a server request runs off the GUI thread
// (fEjecutarConEspera) it adds the elapsed time and a "Cancelar" button and stands over
// the window that waits (inside it, for a child window of the work area), which alone takes
// no input meanwhile. One form per waiting window; pMostrarEspera keeps at most one.
class tFrmWait : public QDialog {
    Q_OBJECT
public:
    explicit tFrmWait(QWidget *parent = nullptr);

    static constexpr const char *formName = "frmwaitopen";
    // The open wait form, if any (the latest one made when several are).
    static tFrmWait *find();
    // Every wait form alive, oldest first.
    static QList<tFrmWait *> all();
    ~tFrmWait() override;

    // Puts the form inside `host` (a child window), centred and kept centred as the host
    // is resized.
    void embedIn(QWidget *host);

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
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showElapsed();
    void centreInHost();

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
