#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace db {
class Connection;
}

// Follows whether the session holds an open transaction, as the server reports it after
// every statement, and which window opened it, so that the status line can say so and
// actions that would commit it behind the user's back can ask first.
class TransactionWatch : public QObject {
    Q_OBJECT
public:
    explicit TransactionWatch(db::Connection &cx, QObject *parent = nullptr);
    ~TransactionWatch() override;

    bool isOpen() const;
    // The window whose statement opened the transaction; nullptr when it is unknown or gone.
    QWidget *owner() const;
    // "Transacción abierta (Query 1)", or empty without one.
    QString statusText() const;
    // The owner's caption, or a neutral name when the window is unknown.
    QString ownerName() const;

    // Takes the connection's answer now. After a change this also happens by itself, on
    // this object's thread, shortly after the statement.
    void refresh();

    // While it lives, a transaction found open is put down to `window` (a window running its
    // own statements); the previous one is restored when it ends.
    class RunningWindow {
    public:
        RunningWindow(TransactionWatch &watch, QWidget *window);
        ~RunningWindow();
        RunningWindow(const RunningWindow &) = delete;
        RunningWindow &operator=(const RunningWindow &) = delete;

    private:
        TransactionWatch &m_watch;
        QPointer<QWidget> m_previous;
    };

signals:
    // The transaction opened or ended, or its owner changed.
    void changed();

private:
    QWidget *fVentanaActual() const;

    db::Connection &m_cx;
    bool m_open = false;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_running;
};
