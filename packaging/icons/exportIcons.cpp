// Writes the program's icon for the desktop in the hicolor layout, drawn by the same code
// as the icon the running program shows:
//   brenlo-icons NAME FOLDER   ->  FOLDER/hicolor/scalable/apps/NAME.svg
//                                  FOLDER/hicolor/<n>x<n>/apps/NAME.png
#include "SvgPathWriter.h"
#include "app/TdImg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kGrid = 32;   // the side of the grid the program's images are drawn on

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a platform, not a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: brenlo-icons NOMBRE CARPETA\n");
        return 2;
    }
    const QString name = args.at(1);
    const QString folder = args.at(2) + QStringLiteral("/hicolor");
    const QString image = QStringLiteral("programa");

    SvgPathWriter svg(kGrid);
    {
        QPainter g(&svg);
        TdImg::pDibujar(image, g);
    }
    if (!writeFile(folder + QStringLiteral("/scalable/apps/") + name + QStringLiteral(".svg"),
                   svg.svg().toUtf8())) {
        std::fprintf(stderr, "no se pudo escribir el icono SVG en %s\n", qPrintable(folder));
        return 1;
    }

    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage png(side, side, QImage::Format_ARGB32_Premultiplied);
        png.fill(Qt::transparent);
        {
            QPainter g(&png);
            g.setRenderHint(QPainter::Antialiasing);
            g.scale(side / double(kGrid), side / double(kGrid));
            TdImg::pDibujar(image, g);
        }
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(folder).arg(side).arg(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!png.save(path)) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
