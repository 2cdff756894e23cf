/*
 * Holds one replaceable confirmation function and one replaceable notice function in
 * function-local statics. fConfirmar and pAvisar call the installed one, or show a message box
 * titled with the application name when none is set.
 */
#include "GridPrompts.h"

#include <QApplication>
#include <QMessageBox>

namespace grid {

namespace {

Confirmacion &confirmacion()
{
    static Confirmacion f;
    return f;
}

Aviso &aviso()
{
    static Aviso f;
    return f;
}

} // namespace

void setConfirmacion(Confirmacion f)
{
    confirmacion() = std::move(f);
}

void setAviso(Aviso f)
{
    aviso() = std::move(f);
}

bool fConfirmar(QWidget *parent, const QString &texto)
{
    if (confirmacion())
        return confirmacion()(parent, texto);
    // True only when the user picks Ok, which is also the default button.
    return QMessageBox::question(parent, QApplication::applicationName(), texto,
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

void pAvisar(QWidget *parent, const QString &texto)
{
    if (aviso()) {
        aviso()(parent, texto);
        return;
    }
    QMessageBox::information(parent, QApplication::applicationName(), texto);
}

} // namespace grid
