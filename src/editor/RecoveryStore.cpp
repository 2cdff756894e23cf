/*
 * Keeps each editor window's text on disk as one file per window and run, and lists the texts that
 * ended runs left behind. save() writes at once on the caller's thread, while saveInBackground()
 * parks the newest text per window id in m_pendientes and queues at most one task per waiting id
 * on the single-thread pool, which takes the text under the mutex and writes it. Each write first
 * takes this run's lock file, whose presence marks the run as alive. entries() skips this run's
 * own files and those of runs whose lock cannot be taken. save(), remove(), setFolder() and the
 * destructor all wait for queued writes first.
 */
#include "RecoveryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>

namespace editor {

namespace {

const QString formato = QStringLiteral("brenlo-recovery");
const QString extension = QStringLiteral(".sqlrec");

// One lock file per run, e.g. folder "/r" and run "abc" give "/r/run-abc.lock".
QString fBloqueoDe(const QString &folder, const QString &run)
{
    return folder + QStringLiteral("/run-") + run + QStringLiteral(".lock");
}

// Ids come from windows; file names keep only what is safe everywhere.
QString fNombreSeguro(const QString &id)
{
    QString safe;
    for (const QChar c : id) {
        if ((c.isLetterOrNumber() || c == u'-' || c == u'_') && c.unicode() < 0x80)
            safe += c;
    }
    // Any dropped character, an empty result or more than 40 characters switch to the id's SHA-1
    // in 40 hex digits. So "w1" stays "w1" while "w 1" becomes a hash and cannot collide with a
    // plain "w1".
    if (safe.isEmpty() || safe.size() != id.size() || safe.size() > 40)
        safe = QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex());
    return safe;
}

// A run is gone when its lock file can be taken: the process that held it has ended (a
// crash or a kill leaves a lock whose process no longer exists, which QLockFile takes over).
bool fCorridaTerminada(const QString &folder, const QString &run)
{
    QLockFile lock(fBloqueoDe(folder, run));
    lock.setStaleLockTime(0);   // a live run's lock never grows stale by age
    if (!lock.tryLock(0))
        return false;
    lock.unlock();   // removes the file: the run is gone for good
    return true;
}

} // namespace

RecoveryStore &RecoveryStore::instance()
{
    static RecoveryStore store;
    return store;
}

// Id128 gives the UUID as 32 hex digits with no braces or dashes, fit for a file name.
RecoveryStore::RecoveryStore()
    : m_folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery")),
      m_run(QUuid::createUuid().toString(QUuid::Id128)), m_escritor(std::make_unique<QThreadPool>())
{
    m_escritor->setMaxThreadCount(1);
}

RecoveryStore::~RecoveryStore()
{
    // Queued tasks capture this, so none may still run once the store is gone.
    pEsperarEscrituras();
}

void RecoveryStore::pEsperarEscrituras()
{
    m_escritor->waitForDone();
}

void RecoveryStore::setFolder(const QString &path)
{
    // Queued writes carry paths in the old folder, so they finish while this run's lock there is
    // still held.
    pEsperarEscrituras();
    if (path == m_folder)
        return;
    m_lock.reset();   // unlocks and removes this run's lock in the old folder
    m_folder = path;
}

bool RecoveryStore::pTomarBloqueo()
{
    // The lock is taken on the first save and kept for the life of the run. After setFolder() it
    // is taken again in the new folder.
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_folder)) {
        qWarning("No se pudo crear la carpeta de recuperación %s", qPrintable(m_folder));
        return false;
    }
    auto lock = std::make_unique<QLockFile>(fBloqueoDe(m_folder, m_run));
    // Age alone must never let another run take this live run's lock as stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        qWarning("No se pudo bloquear la carpeta de recuperación %s", qPrintable(m_folder));
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

QString RecoveryStore::fArchivo(const QString &id) const
{
    // The run prefix keeps each run's files apart, e.g. "<folder>/<run>-w1.sqlrec".
    return m_folder + u'/' + m_run + u'-' + fNombreSeguro(id) + extension;
}

bool RecoveryStore::save(const Entry &entry)
{
    // Waiting keeps an older background write of the same window from landing after this one and
    // overwriting it.
    pEsperarEscrituras();
    if (!pTomarBloqueo())
        return false;
    return pEscribir(entry, entry.text.toUtf8(), fArchivo(entry.id));
}

void RecoveryStore::saveInBackground(const Entry &entry, QByteArray utf8)
{
    if (!pTomarBloqueo())
        return;
    // The path is fixed now, so a write queued before setFolder() still goes to the old folder.
    Pendiente pendiente{entry, std::move(utf8), fArchivo(entry.id)};
    if (!pendiente.entry.time.isValid())
        pendiente.entry.time = QDateTime::currentDateTime();
    const QString id = entry.id;
    {
        QMutexLocker lock(&m_mutex);
        // An id still in the map has a queued task that has not yet taken its text, so replacing
        // the text is enough. Once the task has taken it, the id is absent and a new task is
        // queued.
        const bool esperando = m_pendientes.contains(id);
        m_pendientes.insert(id, std::move(pendiente));
        if (esperando)
            return;   // the task already queued writes the newest text
    }
    m_escritor->start([this, id] {
        Pendiente p;
        {
            QMutexLocker lock(&m_mutex);
            // take() removes the entry, so the next text for this id queues a task of its own.
            p = m_pendientes.take(id);
        }
        pEscribir(p.entry, p.texto, p.archivo);
    });
}

bool RecoveryStore::pEscribir(const Entry &entry, const QByteArray &text, const QString &archivo) const
{
    // textBytes lets entries() reject a file whose text was cut short.
    const QJsonObject header{
        {QStringLiteral("format"), formato},
        {QStringLiteral("version"), 1},
        {QStringLiteral("run"), m_run},
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("kind"), entry.kind},
        {QStringLiteral("caption"), entry.caption},
        {QStringLiteral("time"), (entry.time.isValid() ? entry.time : QDateTime::currentDateTime())
                                     .toString(Qt::ISODateWithMs)},
        {QStringLiteral("fileName"), entry.fileName},
        {QStringLiteral("server"), entry.server},
        {QStringLiteral("textBytes"), qint64(text.size())},
    };
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failure
    // leaves the previous file whole.
    QSaveFile file(archivo);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(header).toJson(QJsonDocument::Compact));
        file.write("\n", 1);
        file.write(text);
        if (file.commit())
            return true;
    }
    qWarning("No se pudo guardar el texto de recuperación en %s: %s", qPrintable(file.fileName()),
             qPrintable(file.errorString()));
    return false;
}

void RecoveryStore::remove(const QString &id)
{
    // A text on its way to disk would bring the file back.
    pEsperarEscrituras();
    QFile::remove(fArchivo(id));
}

QList<RecoveryStore::Entry> RecoveryStore::entries() const
{
    QList<Entry> found;
    QHash<QString, bool> gone;   // run -> ended
    const QDir dir(m_folder);
    const QStringList files = dir.entryList({u'*' + extension}, QDir::Files);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The header line is read up to 64 KiB. A longer one fails to parse as JSON and the file
        // is skipped.
        const QByteArray headerLine = file.readLine(64 * 1024);
        const QJsonObject header = QJsonDocument::fromJson(headerLine).object();
        const QString run = header.value(QStringLiteral("run")).toString();
        if (header.value(QStringLiteral("format")).toString() != formato || run.isEmpty() || run == m_run)
            continue;
        // Each run's lock is probed once per call, however many files the run left.
        auto it = gone.find(run);
        if (it == gone.end())
            it = gone.insert(run, fCorridaTerminada(m_folder, run));
        if (!*it)
            continue;
        const QByteArray text = file.readAll();
        // A missing textBytes gives -1, which no text length matches.
        if (text.size() != header.value(QStringLiteral("textBytes")).toInteger(-1))
            continue;   // cut short: not a text we can vouch for
        found.append({header.value(QStringLiteral("id")).toString(),
                      header.value(QStringLiteral("kind")).toString(),
                      header.value(QStringLiteral("caption")).toString(),
                      QDateTime::fromString(header.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs),
                      QString::fromUtf8(text),
                      header.value(QStringLiteral("fileName")).toString(),
                      file.fileName(),
                      header.value(QStringLiteral("server")).toString()});
    }
    // Files with equal times keep the order the directory listing gave them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry &a, const Entry &b) { return a.time < b.time; });
    return found;
}

void RecoveryStore::discard(const Entry &entry)
{
    // Only entries from entries() carry a source, so any other entry removes nothing.
    if (!entry.source.isEmpty())
        QFile::remove(entry.source);
}

} // namespace editor
