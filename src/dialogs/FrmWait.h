#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace dialogs {

// The "please wait" window shown, not modally, around a long request that blocks the GUI
// thread. At most one exists, found by its object name.
class tFrmWait : public QDialog {
    Q_OBJECT
public:
    explicit tFrmWait(QWidget *parent = nullptr);

    static constexpr const char *formName = "frmwaitopen";

    void setPrompt(const QString &text);
    QString prompt() const;

private:
    QLabel *prompt1 = nullptr;
    QProgressBar *Pb = nullptr;
};

// Shows the wait form with `text` (reusing the open one) and paints it before returning.
void pMostrarEspera(const QString &text);
// Closes the wait form; does nothing when none is open.
void pCerrarEspera();

} // namespace dialogs
