#include "ErrorDisplay.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace db {

namespace {
ErrorDisplay &display()
{
    static ErrorDisplay current = [](const DbError &e) { qWarning().noquote() << e.message(); };
    return current;
}
} // namespace

void setErrorDisplay(ErrorDisplay d)
{
    display() = std::move(d);
}

void showError(const DbError &error)
{
    if (!display())
        return;
    // The display opens windows: an error of a job running on another thread is shown on
    // the application's thread, whose event loop goes on while the job waits for it.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [&error] {
            if (display())
                display()(error);
        }, Qt::BlockingQueuedConnection);
        return;
    }
    display()(error);
}

void pEjecutarSeguro(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const DbError &e) {
        showError(e);
    } catch (const std::exception &e) {
        showError(DbError(QString::fromUtf8(e.what())));
    }
}

} // namespace db
