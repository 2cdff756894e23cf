#include "Beep.h"

#include <QApplication>

namespace dialogs {

namespace {

void platformBeep(int, int)
{
    // Qt offers no pitch or length; the bell is the one tone every platform knows.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

BeepHandler &currentHandler()
{
    static BeepHandler handler = platformBeep;
    return handler;
}

} // namespace

void beep(int hertz, int milliseconds)
{
    currentHandler()(hertz, milliseconds);
}

BeepHandler setBeepHandler(BeepHandler handler)
{
    BeepHandler previous = currentHandler();
    currentHandler() = handler ? std::move(handler) : BeepHandler(platformBeep);
    return previous;
}

} // namespace dialogs
