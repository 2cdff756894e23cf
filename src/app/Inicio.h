#pragma once

// The program: applies the look, sets the application title, creates the image module, the
// main window and the data module in this order, and runs until the main window closes.
int fIniciarPrograma(int &argc, char **argv);

class Tfmain;

// What follows the main window's first show: the texts a crash or a kill left behind are
// offered, then, when `conectar`, the login dialog opens.
void pTrasMostrarPrincipal(Tfmain &principal, bool conectar);
