/*
 * Catches exceptions thrown while Qt delivers an event and shows them through the data layer's
 * error display. A caught event returns false and the program goes on.
 */
#include "TAplicacion.h"

#include "db/DbError.h"
#include "db/ErrorDisplay.h"
#include "dialogs/SystemMessage.h"

TAplicacion::TAplicacion(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TAplicacion::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError &e) {
        db::showError(e);
    } catch (const std::exception &e) {
        // Any other standard exception is wrapped in a DbError that carries its what() text.
        db::showError(db::DbError(QString::fromUtf8(e.what())));
    }
    return false;
}

void TAplicacion::pInstalarVisorDeErrores()
{
    db::setErrorDisplay([](const db::DbError &e) {
        dialogs::fMsgSistema(e.texto(), dialogs::mbOk | dialogs::mbIconError);
    });
}
