#include "TransactionWatch.h"

#include "Tamdi.h"

#include "db/Connection.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

TransactionWatch::TransactionWatch(db::Connection &cx, QObject *parent) : QObject(parent), m_cx(cx)
{
    // Told on the thread that ran the statement (a job's): the rest happens on ours.
    m_cx.setTransactionListener([this] { QMetaObject::invokeMethod(this, &TransactionWatch::refresh, Qt::QueuedConnection); });
}

TransactionWatch::~TransactionWatch()
{
    m_cx.setTransactionListener({});
}

QWidget *TransactionWatch::owner() const
{
    return m_owner;
}

bool TransactionWatch::isOpen() const
{
    return m_cx.inTransaction();
}

QWidget *TransactionWatch::fVentanaActual() const
{
    if (m_running)
        return m_running;
    // Otherwise the child window the user works in: the statement came from there.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<Tamdi *>(w))
            return w;
    }
    return nullptr;
}

void TransactionWatch::refresh()
{
    const bool open = m_cx.inTransaction();
    QWidget *owner = m_owner;
    if (!open)
        owner = nullptr;
    else if (!m_open || !owner)
        owner = fVentanaActual();
    if (open == m_open && owner == m_owner)
        return;
    m_open = open;
    m_owner = owner;
    emit changed();
}

QString TransactionWatch::ownerName() const
{
    if (m_owner && !m_owner->windowTitle().isEmpty())
        return m_owner->windowTitle();
    return QStringLiteral("la sesión");
}

QString TransactionWatch::statusText() const
{
    if (!isOpen())
        return QString();
    if (!m_owner || m_owner->windowTitle().isEmpty())
        return QStringLiteral("Transacción abierta");
    return QStringLiteral("Transacción abierta (%1)").arg(m_owner->windowTitle());
}

TransactionWatch::RunningWindow::RunningWindow(TransactionWatch &watch, QWidget *window)
    : m_watch(watch), m_previous(watch.m_running)
{
    m_watch.m_running = window;
}

TransactionWatch::RunningWindow::~RunningWindow()
{
    // What the window's run left is its own, even when the notice has not arrived yet.
    m_watch.refresh();
    m_watch.m_running = m_previous;
}
