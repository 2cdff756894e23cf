#pragma once

#include <QString>

class QApplication;

// The program's look "Luna": a Qt style with a palette and a style sheet, all described by
// resources carried in the program (":/luna/luna.json" names the style and the palette,
// ":/luna/luna.qss" is the style sheet).
class LunaStyle {
public:
    // Applies the look; false and the reason in `error` when it cannot be applied, in which
    // case the application keeps its default look.
    static bool fAplicar(QApplication &app, QString *error = nullptr);
};
