#pragma once

#include <optional>

// Answers --version and --help (and -v, -h) on standard output, before the application
// object exists, so packaging tools and users can ask without a display. Returns the exit
// code when the program should end there; nothing when it goes on to open its window.
std::optional<int> answerCommandLine(int argc, char **argv);

// True when the command line asks for the login dialog as soon as the main window is up
// (--conectar), as ./run.sh starts the program on its demo server.
bool fConectarAlIniciar(int argc, char **argv);
