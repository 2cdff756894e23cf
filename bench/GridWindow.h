#pragma once

#include "grid/tDBGrid7.h"

#include <QTest>

#include <cstdio>

namespace bench {

// Shows the grid under measure at 1280 x 800 as the program does (Loaded after show) and
// waits until it is on screen; a grid that never shows is printed, and false tells main()
// to end with 1.
inline bool mostrarGrilla(grid::tDBGrid7 &g)
{
    g.resize(1280, 800);
    g.show();
    g.Loaded();
    if (!QTest::qWaitForWindowExposed(&g)) {
        std::fprintf(stderr, "error: la ventana no se mostró\n");
        return false;
    }
    return true;
}

} // namespace bench
