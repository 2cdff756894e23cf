#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

class QPainter;

// The program's images, created once at start before the main window: the ribbon takes
// its 32-pixel images from here by the name of the command they stand for.
class TdImg {
public:
    TdImg();
    ~TdImg();
    TdImg(const TdImg &) = delete;
    TdImg &operator=(const TdImg &) = delete;

    // The image of a command (an empty icon for a name without one); "programa" is the
    // program's own.
    QIcon img32(const QString &accion) const;

    // Draws the image of a command on a 32 by 32 grid (nothing for a name without one): the
    // program's icon files for the desktop are drawn from it at any size and as vector.
    static void pDibujar(const QString &accion, QPainter &g);

private:
    QHash<QString, QIcon> FImagenes;
};

// The image module created at start; nullptr when there is none (a test may do without
// images).
TdImg *dImg();
