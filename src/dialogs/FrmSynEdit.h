#pragma once

#include "ModalForm.h"

#include <QStringList>

class QFrame;
class QPushButton;
class QsciLexerSQL;
class QsciScintilla;

namespace dialogs {

// Read-only SQL viewer with "Cerrar" and "Copiar" (copies the whole text).
class tFrmSynEdit : public ModalForm {
    Q_OBJECT
public:
    explicit tFrmSynEdit(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QsciScintilla *SynEdit = nullptr;
    QsciLexerSQL *SynSQLSyn = nullptr;
    QFrame *panel1 = nullptr;
    QPushButton *btncerrar = nullptr;
    QPushButton *btnCopiar = nullptr;
};

// Shows the lines in the viewer; returns when it is closed.
void pVerTexto(const QStringList &lines);
void pVerTexto(const QString &text);

} // namespace dialogs
