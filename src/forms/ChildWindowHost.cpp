/*
 * Defines the host interface's destructor and reads a session's host from Td::anfitrion.
 */
#include "ChildWindowHost.h"
#include "Td.h"

ChildWindowHost::~ChildWindowHost() = default;

ChildWindowHost *ChildWindowHost::of(const Td &datos)
{
    return datos.anfitrion;
}
