/*
 * Writes the grid's column layout as JSON (a format marker, a version and one object per column)
 * and reads it back with strict type and range checks. decode fills a local list and assigns it to
 * the caller only after every column has been read, so a failing file leaves `columns` as it was
 * and puts the first failure's reason in `reason` when one is given. Colours travel as #AARRGGBB
 * text, or as an empty string for an invalid colour. Fonts travel as QFont text that a trial
 * QFont::fromString must accept.
 */
#include "GridLayoutCodec.h"

#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace grid {

namespace {

const QString Marker = QStringLiteral("brenlo-grid-columns");
constexpr int MaxWidth = 100000;
// Together the two masks hold every alignment bit that readColumn accepts.
constexpr int HorizontalMask = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;
constexpr int VerticalMask = Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter | Qt::AlignBaseline;

QString colorText(const QColor &c)
{
    // An invalid colour is written as an empty string, which readColor reads back as an invalid
    // QColor.
    return c.isValid() ? c.name(QColor::HexArgb) : QString();
}

bool readColor(const QJsonValue &v, QColor &color)
{
    if (!v.isString())
        return false;
    const QString text = v.toString();
    if (text.isEmpty()) {
        color = QColor();
        return true;
    }
    // "#RRRGGGBBB" and "#RRRRGGGGBBBB" hold more than the eight bits a channel that the
    // file keeps: such a colour would change on the next save.
    if (text.startsWith(u'#') && text.size() != 4 && text.size() != 7 && text.size() != 9)
        return false;
    color = QColor::fromString(text);
    return color.isValid();
}

bool readInt(const QJsonValue &v, int low, int high, int &out)
{
    if (!v.isDouble())
        return false;
    // The range first: converting a double beyond the integers (1e300) is undefined.
    const double d = v.toDouble();
    // NaN fails because each comparison is false, and 2.5 fails the floor test. 120.0 in the range
    // 0–100000 becomes 120.
    if (!(d >= low && d <= high) || d != std::floor(d))
        return false;
    out = int(d);
    return true;
}

bool readColumn(const QJsonValue &value, GridLayoutColumn &c, QString &reason)
{
    if (!value.isObject()) {
        reason = QStringLiteral("una columna no es un objeto");
        return false;
    }
    const QJsonObject o = value.toObject();
    // An empty name is a name too: "SELECT ''" gives a column called so.
    const QJsonValue field = o.value(QLatin1String("field"));
    if (!field.isString()) {
        reason = QStringLiteral("una columna no tiene campo");
        return false;
    }
    c.fieldName = field.toString();
    const QJsonValue title = o.value(QLatin1String("title"));
    const QJsonValue visible = o.value(QLatin1String("visible"));
    const QJsonValue readOnly = o.value(QLatin1String("readOnly"));
    const QJsonValue font = o.value(QLatin1String("font"));
    if (!title.isString() || !visible.isBool() || !readOnly.isBool() || !font.isString()) {
        reason = QStringLiteral("columna %1: propiedad de tipo incorrecto").arg(c.fieldName);
        return false;
    }
    c.title = title.toString();
    c.visible = visible.toBool();
    c.readOnly = readOnly.toBool();
    c.font = font.toString();
    QFont probe;
    // An empty font means the column has no font of its own and is not checked.
    if (!c.font.isEmpty() && !probe.fromString(c.font)) {
        reason = QStringLiteral("columna %1: fuente ilegible").arg(c.fieldName);
        return false;
    }
    if (!readInt(o.value(QLatin1String("width")), 0, MaxWidth, c.width)
        || !readInt(o.value(QLatin1String("alignment")), 0, HorizontalMask | VerticalMask, c.alignment)
        || (c.alignment & ~(HorizontalMask | VerticalMask)) != 0) {
        reason = QStringLiteral("columna %1: ancho o alineación fuera de rango").arg(c.fieldName);
        return false;
    }
    // Written only for a repeated name: files without it read as the first of its name.
    const QJsonValue occurrence = o.value(QLatin1String("occurrence"));
    // A missing occurrence leaves the column's default, and any given one must be a whole number
    // from 0 to MaxWidth.
    if (!occurrence.isUndefined() && !readInt(occurrence, 0, MaxWidth, c.occurrence)) {
        reason = QStringLiteral("columna %1: ordinal fuera de rango").arg(c.fieldName);
        return false;
    }
    if (!readColor(o.value(QLatin1String("color")), c.color)
        || !readColor(o.value(QLatin1String("fontColor")), c.fontColor)) {
        reason = QStringLiteral("columna %1: color ilegible").arg(c.fieldName);
        return false;
    }
    return true;
}

} // namespace

QByteArray GridLayoutCodec::encode(const QList<GridLayoutColumn> &columns)
{
    QJsonArray list;
    for (const GridLayoutColumn &c : columns) {
        QJsonObject column{
            {QStringLiteral("field"), c.fieldName},
            {QStringLiteral("title"), c.title},
            {QStringLiteral("width"), c.width},
            {QStringLiteral("visible"), c.visible},
            {QStringLiteral("color"), colorText(c.color)},
            {QStringLiteral("fontColor"), colorText(c.fontColor)},
            {QStringLiteral("font"), c.font},
            {QStringLiteral("alignment"), c.alignment},
            {QStringLiteral("readOnly"), c.readOnly},
        };
        // Occurrence 0 is left out, and readColumn then leaves the column's default occurrence.
        if (c.occurrence > 0)
            column.insert(QStringLiteral("occurrence"), c.occurrence);
        list.append(column);
    }
    const QJsonObject root{
        {QStringLiteral("format"), Marker},
        {QStringLiteral("version"), Version},
        {QStringLiteral("columns"), list},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool GridLayoutCodec::decode(const QByteArray &bytes, QList<GridLayoutColumn> &columns, QString *reason)
{
    QString why;
    QList<GridLayoutColumn> read;
    const auto fail = [&](const QString &text) {
        if (reason)
            *reason = text;
        return false;
    };
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return fail(QStringLiteral("JSON ilegible: ") + error.errorString());
    const QJsonObject root = doc.object();
    // doc.object() of a non-object document is empty, so both tests fail with the same reason.
    if (!doc.isObject() || root.value(QLatin1String("format")).toString() != Marker)
        return fail(QStringLiteral("no es un archivo de columnas"));
    // A missing or non-integer version reads as -1 and is refused like any other unknown version.
    if (root.value(QLatin1String("version")).toInt(-1) != Version)
        return fail(QStringLiteral("versión desconocida"));
    const QJsonValue list = root.value(QLatin1String("columns"));
    if (!list.isArray())
        return fail(QStringLiteral("falta la lista de columnas"));
    // A name may repeat: a result may hold two columns of one name ("select id, id") or
    // of names that differ only in case ("a.id, b.ID"); each entry is the next of them.
    for (const QJsonValue &v : list.toArray()) {
        GridLayoutColumn c;
        if (!readColumn(v, c, why))
            return fail(why);
        read << c;
    }
    // Assigned only here, after every column was read.
    columns = read;
    return true;
}

} // namespace grid
