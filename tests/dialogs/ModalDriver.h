#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Drives the program's modal dialogs from inside their own event loop.
namespace modaldriver {

// The result of a dialog a test action left open: it is ended this way after a few seconds
// so that a failing test cannot hang.
constexpr int abandoned = -99;

// Runs `action` on the next modal dialog as soon as it is on screen.
inline void whenModal(std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer(qApp);   // freed with the application if no dialog ever comes
    timer->setInterval(5);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, clock] {
        QWidget *modal = QApplication::activeModalWidget();
        // The wait form is modal while a request runs, but no test answers it: the dialog
        // awaited comes after it.
        if (modal && modal->objectName() == QLatin1String("frmwaitopen"))
            modal = nullptr;
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            QPointer<QWidget> guard(modal);
            action(modal);
            QTimer::singleShot(3000, [guard] {
                if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && dialog->isVisible())
                    dialog->done(abandoned);
            });
        } else if (clock.elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// A key press as the user makes it: to the widget that has the focus inside the dialog.
inline void pressKey(QWidget *dialog, Qt::Key key)
{
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key);
}

// What the user can do to end a dialog.
enum class Gesture { Enter, Escape, CloseBox };

// Performs the gesture; when the dialog ignores it, ends it through its close box and
// reports that in `ignored`.
inline void perform(QWidget *dialog, Gesture gesture, bool *ignored)
{
    switch (gesture) {
    case Gesture::Enter:
        pressKey(dialog, Qt::Key_Return);
        break;
    case Gesture::Escape:
        pressKey(dialog, Qt::Key_Escape);
        break;
    case Gesture::CloseBox:
        dialog->close();
        break;
    }
    *ignored = dialog->isVisible();
    if (*ignored) {
        if (auto *box = qobject_cast<QDialog *>(dialog))
            box->done(abandoned);
    }
}

} // namespace modaldriver
