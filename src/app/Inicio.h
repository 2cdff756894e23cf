#pragma once

// The program: applies the look, sets the application title, creates the image module, the
// main window and the data module in this order, and runs until the main window closes.
int fIniciarPrograma(int &argc, char **argv);
