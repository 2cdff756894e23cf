#pragma once

#include "dialogs/MsgST.h"

class QWidget;
class Session;

// The question asked before an action that would end the session's open transaction
// without the user saying so (DDL commits it; closing the session rolls it back): its Yes,
// No and Cancel buttons read "Confirmar y seguir", "Deshacer y seguir" and "Cancelar".
class TMsgTransaccion : public dialogs::tMsgST {
    Q_OBJECT
public:
    explicit TMsgTransaccion(const QString &texto, QWidget *parent = nullptr);

    void setVisible(bool visible) override;
};

namespace forms {

// Called at the start of such an action. Without an open transaction: true at once. With
// one: asks; "Confirmar y seguir" commits it and "Deshacer y seguir" rolls it back (true,
// the action goes on), "Cancelar" leaves it pending (false, the action does nothing). A
// COMMIT or ROLLBACK the server refuses is shown, and the action does not go on.
bool fResolverTransaccion(Session &sesion, QWidget *padre);

// The "Confirmar" and "Deshacer" commands: COMMIT and ROLLBACK on the session, behind the
// wait form. A failure is raised.
void pConfirmarTransaccion(Session &sesion);
void pDeshacerTransaccion(Session &sesion);

} // namespace forms
