/*
 * Scans the raw command line for the few options that need no display. answerCommandLine prints
 * the version or the help and hands back exit code 0, while fConectarAlIniciar only reports
 * whether --conectar is present. Neither changes argv, so Qt's own options are left for the
 * application object to read afterwards.
 */
#include "CommandLine.h"

#include <cstdio>
#include <cstring>

namespace {

#ifdef BRENLO_VERSION
// The version text comes from the build definition when one is given.
constexpr const char *kVersion = BRENLO_VERSION;
#else
constexpr const char *kVersion = "";
#endif

void printHelp()
{
    std::printf("Uso: brenlo [OPCIÓN]\n"
                "Brenlo Admin %s: administración de servidores MySQL y MariaDB.\n"
                "\n"
                "Sin opciones abre la ventana principal; la orden Conectar pide el servidor,\n"
                "el puerto, el usuario y la contraseña.\n"
                "\n"
                "      --conectar  abre el ingreso al servidor al iniciar\n"
                "  -h, --help      muestra esta ayuda y termina\n"
                "  -v, --version   muestra la versión y termina\n"
                "\n"
                "Acepta también las opciones comunes de Qt, por ejemplo -platform offscreen.\n"
                "Los ajustes y las sesiones guardadas quedan en ~/.config/vey/; los textos\n"
                "recuperados y la disposición de las rejillas, en ~/.local/share/vey/.\n",
                kVersion);
}

} // namespace

std::optional<int> answerCommandLine(int argc, char **argv)
{
    // Each argument is checked for the version options before the help ones, and the first match
    // ends the scan, so "-h -v" prints only the help.
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
            std::printf("Brenlo Admin %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            printHelp();
            return 0;
        }
    }
    return std::nullopt;
}

bool fConectarAlIniciar(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--conectar") == 0)
            return true;
    }
    return false;
}
