/*
 * Holds the one pass phrase for saved passwords, read from the system keychain through QtKeychain
 * or, when the keychain has none, made from 32 random bytes and stored there. load fills a
 * process-wide string at most once; get only returns it, so it stays empty unless load ran first
 * in a keychain build.
 */
#include "KeychainPassPhrase.h"

#include <QCoreApplication>
#include <QDebug>

#ifdef BRENLO_KEYCHAIN
#include <qt6keychain/keychain.h>

#include <QEventLoop>

#include <openssl/rand.h>
#endif

namespace {

#ifdef BRENLO_KEYCHAIN

const QString kService = QStringLiteral("Brenlo Admin");
const QString kKey = QStringLiteral("fraseClave");

// Runs a keychain job to its end; the jobs only report through the event loop.
void run(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input is held back while the nested loop waits, so no click reaches a window in the
    // meantime.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString newPassPhrase()
{
    QByteArray bytes(32, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), int(bytes.size())) != 1)
        return QString();
    return QString::fromLatin1(bytes.toBase64());
}

QString readOrCreate()
{
    if (!QCoreApplication::instance())
        return QString();
    QKeychain::ReadPasswordJob read(kService);
    read.setKey(kKey);
    run(read);
    if (read.error() == QKeychain::NoError)
        return read.textData();
    // Only a missing entry leads to a new phrase; any other error gives up for this run without
    // writing over what the keychain may hold.
    if (read.error() != QKeychain::EntryNotFound) {
        qDebug().noquote() << QStringLiteral("Llavero del sistema no disponible: ") + read.errorString();
        return QString();
    }

    const QString phrase = newPassPhrase();
    if (phrase.isEmpty())
        return QString();
    QKeychain::WritePasswordJob write(kService);
    write.setKey(kKey);
    write.setTextData(phrase);
    run(write);
    if (write.error() != QKeychain::NoError) {
        qDebug().noquote() << QStringLiteral("Llavero del sistema no disponible: ") + write.errorString();
        return QString();
    }
    return phrase;
}

#endif

} // namespace

namespace {

QString &loadedPhrase()
{
    static QString phrase;
    return phrase;
}

} // namespace

void KeychainPassPhrase::load()
{
#ifdef BRENLO_KEYCHAIN
    static bool asked = false;
    if (asked)
        return;
    asked = true;
    loadedPhrase() = readOrCreate();
#endif
}

QString KeychainPassPhrase::get()
{
    return loadedPhrase();
}
