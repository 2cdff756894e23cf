/*
 * Loads the program's look from two resources and applies it. It reads the JSON definition and the
 * style sheet, then creates the Qt style named in the JSON. It builds a palette from that style's
 * standard palette, overlaid with the JSON colours. Style, palette and sheet are installed on the
 * application only once every step has succeeded, so any failure returns false with its reason and
 * leaves the application's look untouched.
 */
#include "LunaStyle.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

// The resources live in a static library: naming them here keeps the linker from leaving
// them out of the program.
static void pIniciarRecursosLuna()
{
    Q_INIT_RESOURCE(Luna);
}

namespace {

// Returns the whole resource, or an empty array with the reason in `error` when it cannot be
// opened.
QByteArray fLeerRecurso(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("falta el recurso %1").arg(path);
        return QByteArray();
    }
    return f.readAll();
}

// Each key must be the name of a QPalette::ColorRole enumerator, such as "Window", and each value
// a colour text that QColor::fromString accepts, such as "#202830". The first bad entry returns
// false, leaving the palette partly filled.
bool fLlenarGrupo(QPalette &palette, QPalette::ColorGroup grupo, const QJsonObject &colores,
                  QString *error)
{
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (auto it = colores.begin(); it != colores.end(); ++it) {
        bool ok = false;
        const int rol = roles.keyToValue(it.key().toLatin1().constData(), &ok);
        const QColor color = QColor::fromString(it.value().toString());
        if (!ok || !color.isValid()) {
            if (error)
                *error = QStringLiteral("color no válido en la paleta: %1").arg(it.key());
            return false;
        }
        // With QPalette::All the two-argument setColor sets the role in every group, so a later
        // call for Disabled overrides only that group.
        if (grupo == QPalette::All)
            palette.setColor(QPalette::ColorRole(rol), color);
        else
            palette.setColor(grupo, QPalette::ColorRole(rol), color);
    }
    return true;
}

} // namespace

bool LunaStyle::fAplicar(QApplication &app, QString *error)
{
    // The resources must be registered before the first read below.
    pIniciarRecursosLuna();

    const QByteArray definicion = fLeerRecurso(QStringLiteral(":/luna/luna.json"), error);
    // An empty resource is also treated as a failure.
    if (definicion.isEmpty())
        return false;
    const QByteArray hoja = fLeerRecurso(QStringLiteral(":/luna/luna.qss"), error);
    if (hoja.isEmpty())
        return false;

    QJsonParseError parseo;
    const QJsonObject luna = QJsonDocument::fromJson(definicion, &parseo).object();
    if (parseo.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("luna.json: ") + parseo.errorString();
        return false;
    }

    const QString nombreEstilo = luna.value(QLatin1String("style")).toString();
    // QStyleFactory returns null for a style name it does not know, which includes an empty name.
    QStyle *estilo = QStyleFactory::create(nombreEstilo);
    if (!estilo) {
        if (error)
            *error = QStringLiteral("el estilo \"%1\" no está disponible").arg(nombreEstilo);
        return false;
    }

    QPalette paleta = estilo->standardPalette();
    // The order matters: the whole palette is filled first so that the Disabled colours overwrite
    // it, not the other way round.
    if (!fLlenarGrupo(paleta, QPalette::All, luna.value(QLatin1String("palette")).toObject(), error)
        || !fLlenarGrupo(paleta, QPalette::Disabled,
                         luna.value(QLatin1String("disabled")).toObject(), error)) {
        // The style was never handed to the application, so it is still owned here.
        delete estilo;
        return false;
    }

    // The application takes ownership of the style from here on.
    QApplication::setStyle(estilo);
    QApplication::setPalette(paleta);
    app.setStyleSheet(QString::fromUtf8(hoja));
    return true;
}
