#include "ChildWindowHost.h"

namespace {

ChildWindowHost *g_host = nullptr;

} // namespace

ChildWindowHost::~ChildWindowHost()
{
    if (g_host == this)
        g_host = nullptr;
}

ChildWindowHost *ChildWindowHost::current()
{
    return g_host;
}

void ChildWindowHost::install(ChildWindowHost *host)
{
    g_host = host;
}
