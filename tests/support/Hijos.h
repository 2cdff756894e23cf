#pragma once

// Tests reach a window's widgets and actions by their object names, as a user's script
// would, never through the window's members.
#include <QObject>
#include <QString>
#include <QtGlobal>

template <class T>
T *hijo(const QObject &ventana, const char *nombre)
{
    T *encontrado = ventana.findChild<T *>(QLatin1String(nombre));
    if (!encontrado)
        qFatal("%s has no child \"%s\"", ventana.metaObject()->className(), nombre);
    return encontrado;
}
