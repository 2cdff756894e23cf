#pragma once

#include "dialogs/MsgST.h"

namespace editor {

// The program's question box asked before a close would lose an editor's text: its Yes, No
// and Cancel buttons read "GUARDAR", "DESCARTAR" and "CANCELAR".
class TMsgGuardarCambios : public dialogs::tMsgST {
    Q_OBJECT
public:
    explicit TMsgGuardarCambios(const QString &texto, QWidget *parent = nullptr);

    void setVisible(bool visible) override;
};

// What the user chose.
enum class RespuestaCierre { Guardar, Descartar, Cancelar };

RespuestaCierre fPreguntarGuardarCambios(const QString &caption, QWidget *parent);
// One question for several windows whose texts a close would lose, naming each of them.
RespuestaCierre fPreguntarGuardarCambios(const QStringList &captions, QWidget *parent);

} // namespace editor
