#pragma once

#include <QLabel>

class QMainWindow;

namespace db {
class Connection;
}

// The part of the main window's status line that tells how the session reaches its server:
// encrypted or not (the protocol and cipher the server reports) and, through an SSH tunnel,
// via which host.
class ConnectionStatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit ConnectionStatusLabel(QWidget *parent = nullptr);

    // The text for a connected session.
    static QString fTexto(const db::Connection &cx);

    // Shows the session's state in the window's status line (the label is added the first
    // time); an unconnected session empties it.
    static void pMostrar(QMainWindow *window, const db::Connection &cx);
};
