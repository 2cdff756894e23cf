#pragma once

#include "TaMdiEdicion.h"

#include <QString>

class Td;

class QAction;

namespace editor {

// The script window: F9 runs the whole text (or the selection), statement by statement, on
// the session after a confirmation. Statements end at "$$" unless DELIMITER lines say
// otherwise, and one may hold several ";" statements (an ordinary script or a dump runs
// as it is); the first failing one stops the run, those before it stay done. The run goes
// off the GUI thread behind the wait form, whose "Cancelar" stops the running statement
// and keeps the session.
class TfSC : public TaMdiEdicion {
    Q_OBJECT
public:
    explicit TfSC(Td &datos, QWidget *parent = nullptr);
    ~TfSC() override;

    QAction *acEjecutarScript = nullptr;

    // F9: asks, then runs the script and reports in the log, the history and the file.
    void acEjecutarScriptExecute();
    // The run itself, without asking: what F9 does once the user said OK.
    void pEjecutarScript();

private:
    void FormCreate();
};

// Opens a new script window with `text` in its editor; nothing runs until the user does.
TfSC *pAbrirScript(Td &datos, const QString &text);

} // namespace editor
