#pragma once

#include <QApplication>

// The program's application object. An error that escapes an event handler or a command
// is shown by the standard error display (a message box with its text) and the program
// goes on, the window as it was.
class TAplicacion : public QApplication {
    Q_OBJECT
public:
    TAplicacion(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Installs the standard error display of the data layer: the system message box with
    // the error icon and the error's message.
    static void pInstalarVisorDeErrores();
};
