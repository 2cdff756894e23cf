/*
 * Builds the status-line text for a session from the TLS details and SSH tunnel the connection
 * reports, and keeps one such label per main window, found again by its object name.
 */
#include "ConnectionStatusLabel.h"

#include "db/Connection.h"

#include <QMainWindow>
#include <QStatusBar>

ConnectionStatusLabel::ConnectionStatusLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblSeguridad"));
    setContentsMargins(6, 0, 6, 0);
}

QString ConnectionStatusLabel::fTexto(const db::Connection &cx)
{
    QString texto = cx.tlsCipher().isEmpty()
                        ? QStringLiteral("Conexión sin cifrar")
                        : QStringLiteral("Conexión cifrada: %1, %2").arg(cx.tlsVersion(), cx.tlsCipher());
    const db::SshTunnelOptions &ssh = cx.sshTunnel();
    if (ssh.isEnabled()) {
        texto += QStringLiteral(" · túnel SSH por %1@%2").arg(ssh.user, ssh.host);
        // Port 22 is left out; port 2222 appends ":2222" after the host.
        if (ssh.port != 22)
            texto += QStringLiteral(":%1").arg(ssh.port);
    }
    return texto;
}

void ConnectionStatusLabel::pMostrar(QMainWindow *window, const db::Connection &cx)
{
    // The object name set in the constructor is how later calls find the label the first call
    // added.
    auto *etiqueta = window->findChild<ConnectionStatusLabel *>(QStringLiteral("lblSeguridad"));
    if (!etiqueta) {
        etiqueta = new ConnectionStatusLabel(window);
        window->statusBar()->addPermanentWidget(etiqueta);
    }
    etiqueta->setText(cx.isConnected() ? fTexto(cx) : QString());
}
