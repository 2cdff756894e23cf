#pragma once

#include "TestServer.h"

#include "forms/Td.h"

#include <cstdio>
#include <functional>

namespace bench {

// Logs the data module in to the test server on `base` after `preparar` has built what the
// benchmark measures through `control`, a connection of its own. False, with the server's
// message printed, when either fails.
inline bool fAbrirSesion(Td &td, db::Connection &control, const QString &base,
                         const std::function<void(db::Connection &)> &preparar)
{
    const testsupport::ServerParams p = testsupport::serverParams();
    td.cx.setServer(p.host);
    td.cx.setPort(p.port);
    td.cx.setUserName(p.user);
    td.cx.setPassword(p.password);
    try {
        testsupport::connectTo(control);
        preparar(control);
        td.cx.setDatabase(base);
        td.sesion.open();
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return false;
    }
    return true;
}

} // namespace bench
