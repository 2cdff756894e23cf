/*
 * Keeps one process-wide map of commands by action name. registrar overwrites an existing entry,
 * buscar returns a pointer into the map, and nombres lists the names in the map's sorted order.
 */
#include "CommandRegistry.h"

namespace forms {

CommandRegistry &CommandRegistry::instance()
{
    static CommandRegistry registro;
    return registro;
}

void CommandRegistry::registrar(const QString &nombre, Comando comando)
{
    m_comandos[nombre] = std::move(comando);
}

const Comando *CommandRegistry::buscar(const QString &nombre) const
{
    const auto it = m_comandos.find(nombre);
    // The pointer refers to the map's own entry, so limpiar leaves it dangling.
    return it == m_comandos.end() ? nullptr : &it->second;
}

QStringList CommandRegistry::nombres() const
{
    QStringList l;
    for (const auto &[nombre, comando] : m_comandos)
        l << nombre;
    return l;
}

void CommandRegistry::limpiar()
{
    m_comandos.clear();
}

} // namespace forms
