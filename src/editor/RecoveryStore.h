#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class QLockFile;
class QThreadPool;

namespace editor {

// Keeps the text of every open editor window on disk so that a crash or a kill loses none
// of it. One file per window under QStandardPaths::AppDataLocation + "/recovery", replaced
// atomically on each save: a header line in JSON, then the text itself in UTF-8.
//
// Each run of the program holds a lock file in the folder while it lives; the texts offered
// back (entries()) are only those of runs that are gone, so a second instance never takes
// the live texts of the first.
class RecoveryStore {
public:
    struct Entry {
        QString id;         // the window's id within its run
        QString kind;       // window class name, e.g. "TaMdiEdicion"
        QString caption;
        QDateTime time;
        QString text;
        QString fileName;   // the SQL file the text belongs to; empty when never saved
        QString source;     // the entry's file in the store (filled by entries())
        QString server;     // "user@server:port" of the window's session; empty before a login
    };

    static RecoveryStore &instance();

    RecoveryStore();
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // Moves the store (tests use a temp folder); the run's lock moves with it.
    void setFolder(const QString &path);
    QString folder() const { return m_folder; }

    // Writes the window's entry of this run (its time is set when empty); false, with a
    // warning, when the folder cannot be written.
    bool save(const Entry &entry);
    // The same with the text given in UTF-8 (entry.text unused), written on the store's own
    // thread: a long text never stalls the window that keeps it. A newer text of the same
    // window replaces one still waiting to be written. save(), remove() and setFolder() wait
    // for what is on its way.
    void saveInBackground(const Entry &entry, QByteArray utf8);
    // Drops the window's entry of this run.
    void remove(const QString &id);
    // Texts left behind by earlier runs that did not close them, oldest first. Damaged
    // files are skipped.
    QList<Entry> entries() const;
    // Drops a left-behind entry (restored or discarded).
    void discard(const Entry &entry);

private:
    struct Pendiente {
        Entry entry;
        QByteArray texto;   // UTF-8
        QString archivo;
    };

    bool pTomarBloqueo();
    QString fArchivo(const QString &id) const;
    // The entry's file, whole or not at all; safe on any thread.
    bool pEscribir(const Entry &entry, const QByteArray &utf8, const QString &archivo) const;
    void pEsperarEscrituras();

    QString m_folder;
    QString m_run;   // this run's id, part of every file name it writes
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QThreadPool> m_escritor;   // one thread: writes keep their order
    QMutex m_mutex;                            // guards m_pendientes
    QHash<QString, Pendiente> m_pendientes;    // by window id
};

} // namespace editor
