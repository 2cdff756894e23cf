#pragma once

#include "forms/Tadia2.h"

#include <QString>

class QsciScintilla;

namespace editor {

// The log in a large modal window ("Datos"), with only "Cerrar"; created anew each time.
class TfExpandirLogs : public Tadia2 {
    Q_OBJECT
public:
    explicit TfExpandirLogs(QWidget *parent = nullptr);

    QString ADatos;   // the text to show, set before showing

    QsciScintilla *memoLogs() const { return m_memoLogs; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QsciScintilla *m_memoLogs = nullptr;
};

} // namespace editor
