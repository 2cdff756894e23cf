/*
 * Handles SSH host keys that the tunnel stops at. The user sees the key's fingerprint in a yes/no
 * message box, and an accepted key is retried through the connection's tunnel options.
 */
#include "SshHostKeyPrompt.h"

#include "db/Connection.h"
#include "db/SshHostKeyError.h"
#include "dialogs/ModalResult.h"
#include "dialogs/SystemMessage.h"

bool fAceptarClaveSsh(const db::SshHostKeyError &e)
{
    QString texto;
    int flags = dialogs::mbYesNo;
    // A changed key uses the warning icon with No as the default button; an unknown key uses the
    // question icon.
    if (e.kind() == db::SshHostKeyError::Kind::Changed) {
        texto = QStringLiteral("¡Atención! La clave del servidor SSH %1 cambió: no es la que está "
                               "registrada en %2.\n\nPuede tratarse de alguien que se interpone en "
                               "la conexión, o de un servidor reinstalado. Si no sabe por qué cambió, "
                               "no continúe.\n\nHuella de la clave nueva:\n%3\n\n¿Acepta la clave "
                               "nueva solo para esta sesión?")
                    .arg(e.host(), e.knownHostsFile(), e.fingerprint());
        flags |= dialogs::mbIconWarning | dialogs::mbDefButton2;
    } else {
        texto = QStringLiteral("El servidor SSH %1 no está registrado en %2.\n\nHuella de su "
                               "clave:\n%3\n\nCompruebe la huella con el administrador del "
                               "servidor. ¿Acepta la clave y la registra?")
                    .arg(e.host(), e.knownHostsFile(), e.fingerprint());
        flags |= dialogs::mbIconQuestion;
    }
    return dialogs::fMsgSistema(texto, flags) == dialogs::mrYes;
}

void pAbrirConClaveSsh(db::Connection &cx, const std::function<void()> &abrir)
{
    // This loops rather than retrying once, so another host-key stop after an acceptance is asked
    // about again. It ends only on success or a refusal.
    for (;;) {
        try {
            abrir();
            return;
        } catch (const db::SshHostKeyError &e) {
            // The bare throw re-raises the original error to the caller.
            if (!fAceptarClaveSsh(e))
                throw;
            // The options are copied, given the accepted fingerprint and set back, so the next
            // call to `abrir` sees them.
            db::SshTunnelOptions ssh = cx.sshTunnel();
            ssh.acceptedFingerprint = e.fingerprint();
            cx.setSshTunnel(ssh);
        }
    }
}
