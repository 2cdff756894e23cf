/*
 * Provides the per-user settings stores behind the saved logins. On Windows they use the native
 * registry; elsewhere they use a JSON file format registered here, whose read and write functions
 * keep integers, booleans and texts apart. `open` turns a registry-style key path into a QSettings
 * object. The read and write functions for string values replace values of other types and write
 * through `writeValue`. `writeValue` creates a missing file, restricts it to its owner around the
 * flush, and reports the resulting status.
 */
#include "SessionStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace {

// JSON has a single number type, so a whole number is returned as qlonglong and any other number
// as double: 3.0 gives 3, while 2.5 stays 2.5.
QVariant fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        // Whole numbers come back as integers, as they were written.
        const double number = value.toDouble();
        // Below 2^53 every whole double is exact; larger values stay doubles.
        if (std::floor(number) == number && std::fabs(number) < 9007199254740992.0)
            return qlonglong(number);
        return number;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    default:
        return value.toVariant();
    }
}

// Integers of every width are written through toLongLong as JSON numbers.
QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        break;
    }
    const QJsonValue json = QJsonValue::fromVariant(value);
    // A valid value that QJsonValue cannot represent is stored as its text rather than as null.
    if (json.isNull() && value.isValid())
        return value.toString();
    return json;
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    // An empty or blank file is a valid empty store, which is how the empty file created in
    // writeValue reads back.
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Anything other than a JSON object makes the store report FormatError.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), fromJson(it.value()));
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // The write counts only if every byte was written.
    return device.write(bytes) == bytes.size();
}

QString statusText(QSettings::Status status)
{
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("no se puede escribir en el almacén de configuración");
    case QSettings::FormatError:
        return QStringLiteral("el almacén de configuración no tiene un formato válido");
    default:
        return QString();
    }
}

bool isStringValue(const QVariant &value)
{
    // The registry's expandable strings come back as strings too.
    return value.typeId() == QMetaType::QString;
}

// Writes the value and flushes it; the store's status after the flush tells whether it
// reached the disk (or the registry).
QSettings::Status writeValue(QSettings &settings, const QString &name, const QString &value)
{
    // A new file is made private before anything is written to it; the store's writes
    // replace the file and keep the permissions of the one they replace.
    if (!settings.fileName().isEmpty() && !QFileInfo::exists(settings.fileName())) {
        // The empty file created here is readable as an empty store, and restrictAccess can now
        // narrow its permissions before a value goes in.
        QFile file(settings.fileName());
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    SessionStore::restrictAccess(settings);
    settings.setValue(name, value);
    settings.sync();
    // Called again after the flush, in case the sync created or replaced the file.
    SessionStore::restrictAccess(settings);
    return settings.status();
}

} // namespace

QSettings::Format SessionStore::format()
{
#ifdef Q_OS_WIN
    return QSettings::NativeFormat;
#else
    // The format is registered once, on the first call, and every store uses the same handle.
    static const QSettings::Format json = QSettings::registerFormat(QStringLiteral("json"),
                                                                    readJson, writeJson);
    return json;
#endif
}

std::unique_ptr<QSettings> SessionStore::open(const QString &key)
{
    // For example, "SOFTWARE\vey\Brenlo Admin" splits into three parts and loses "SOFTWARE",
    // giving organisation "vey" and application "Brenlo Admin". Any further parts are joined with
    // '/'.
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    const QString organisation = parts.value(0);
    const QString application = parts.mid(1).join(QLatin1Char('/'));
    return std::make_unique<QSettings>(format(), QSettings::UserScope, organisation, application);
}

QString SessionStore::sessionsKey()
{
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("Brenlo Admin");
    return QStringLiteral("SOFTWARE\\vey\\") + title;
}

QString RegistroLeerClave(const QString &key, const QString &name, const QString &defaultValue)
{
    const std::unique_ptr<QSettings> settings = SessionStore::open(key);
    // A store that cannot be read returns the default without writing anything to it.
    if (settings->status() != QSettings::NoError)
        return defaultValue;

    if (settings->contains(name)) {
        const QVariant value = settings->value(name);
        if (isStringValue(value))
            return value.toString();
        // A value of another type is removed so that the default can take its place.
        settings->remove(name);
    }
    // Missing, or of another type: the default takes its place.
    writeValue(*settings, name, defaultValue);
    return defaultValue;
}

void RegistroGuardarClave(const QString &key, const QString &name, const QString &value)
{
    std::unique_ptr<QSettings> settings = SessionStore::open(key);
    if (settings->status() != QSettings::NoError)
        return;

    if (settings->contains(name) && !isStringValue(settings->value(name))) {
        settings->remove(name);
        settings->sync();
        // If the removal fails it is only logged, and the write is still attempted.
        if (settings->status() != QSettings::NoError) {
            qDebug().noquote() << QStringLiteral("RegistroGuardarClave: error eliminando valor previo en ")
                                      + key + QLatin1Char('\\') + name;
        }
    }

    if (writeValue(*settings, name, value) == QSettings::NoError)
        return;

    // Once more on a freshly opened store before giving up.
    settings.reset();
    settings = SessionStore::open(key);
    const QSettings::Status status = writeValue(*settings, name, value);
    if (status != QSettings::NoError) {
        qDebug().noquote() << QStringLiteral("Error guardando clave \"%1\" en \"%2\": %3")
                                  .arg(name, key, statusText(status));
    }
}

QString SessionStore::savedSessions()
{
    // When nothing is saved yet, this also writes "[{}]" into the store.
    return RegistroLeerClave(sessionsKey(), sessionsValueName(), emptySessions());
}

void SessionStore::restrictAccess(const QSettings &settings)
{
    const QString file = settings.fileName();
    // Only an existing file is changed, leaving the store's owner the sole user allowed to read
    // and write it.
    if (!file.isEmpty() && QFileInfo::exists(file))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
