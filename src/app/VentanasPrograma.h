#pragma once

// Registers every window family's commands and recovery kinds: the one place start-up (and
// a test that builds the main window) calls before the main window is made. A family is
// one line here; no family registers itself from a static initialiser, which the linker
// would drop from a static library nobody references.
void pRegistrarVentanasPrograma();
