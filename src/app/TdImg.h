#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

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

private:
    QHash<QString, QIcon> FImagenes;
};

// The image module created at start; nullptr when there is none (a test may do without
// images).
TdImg *dImg();
