#pragma once

#include "CatalogoObjetos.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class Td;

namespace forms {

// The object a command acts on: the row picked in the list that fired it. An empty name
// means none was picked (or the command came from the ribbon).
struct Seleccion {
    TipoObjeto tipo = TipoObjeto::Tabla;
    QString nombre;
    QString esquema;

    bool vacia() const { return nombre.isEmpty(); }
};

// What a command is given when it runs: the session of the main window it came from, and
// the selection it acts on.
struct ContextoComando {
    Td &datos;
    Seleccion seleccion;
};

// What a window family offers for one of the main window's commands. Empty texts and an
// empty shortcut keep what the main window's layout gives the command.
struct Comando {
    QString caption;
    QString hint;
    QKeySequence shortcut;
    std::function<void(const ContextoComando &)> handler;
};

// The commands the window families offer, by the fixed action names the main window lays
// out (`acADDST`, `ac2abrirprocedures`, `ExtraerEstructura`, ...). The main window builds its
// ribbon groups and list toolbars from its layout and takes each command's behaviour from
// here; a command nobody registered is shown disabled. Families register in one explicit
// function that start-up calls before the main window is made.
class CommandRegistry {
public:
    static CommandRegistry &instance();

    // Registers (or replaces) the command named `nombre`.
    void registrar(const QString &nombre, Comando comando);
    // The command registered under `nombre`, nullptr when nobody registered it.
    const Comando *buscar(const QString &nombre) const;
    QStringList nombres() const;
    // Forgets every command (tests that start over).
    void limpiar();

private:
    std::map<QString, Comando> m_comandos;
};

} // namespace forms
