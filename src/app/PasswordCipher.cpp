#include "PasswordCipher.h"
#include "KeychainPassPhrase.h"
#include "SessionStore.h"

#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

constexpr char kFormat = 1;
constexpr int kSaltSize = 16;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeySize = 32;
constexpr int kHeaderSize = 1 + kSaltSize + 4 + kNonceSize;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Keys already derived in this run, by pass phrase, salt and iteration count: every entry
// of the login list is deciphered each time the dialog shows it.
QHash<QByteArray, QByteArray> &derivedKeys()
{
    static QHash<QByteArray, QByteArray> keys;
    return keys;
}

QByteArray deriveKey(const QByteArray &passPhrase, const QByteArray &salt, quint32 iterations)
{
    QByteArray cacheKey = passPhrase;
    cacheKey += '\0' + salt + QByteArray::number(iterations);
    auto &keys = derivedKeys();
    const auto found = keys.constFind(cacheKey);
    if (found != keys.constEnd())
        return *found;

    QByteArray key(kKeySize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(passPhrase.constData(), int(passPhrase.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), int(iterations), EVP_sha256(), kKeySize,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1) {
        return QByteArray();
    }
    keys.insert(cacheKey, key);
    return key;
}

// The salt of the passwords enciphered in this run: drawn once, so that saving a list of
// logins derives one key rather than one per entry. Every password still gets its own nonce.
QByteArray runSalt()
{
    static const QByteArray salt = [] {
        QByteArray s(kSaltSize, Qt::Uninitialized);
        if (RAND_bytes(reinterpret_cast<unsigned char *>(s.data()), kSaltSize) != 1)
            return QByteArray();
        return s;
    }();
    return salt;
}

unsigned char *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

void wipe(QByteArray &a)
{
    if (!a.isEmpty())
        OPENSSL_cleanse(a.data(), size_t(a.size()));
}

// The pass phrase without a keychain: the store's own setting, else the built-in one.
QString storedPassPhrase()
{
    const QVariant stored = SessionStore::open(SessionStore::sessionsKey())
                                ->value(QStringLiteral("fraseClave"));
    if (stored.typeId() == QMetaType::QString && !stored.toString().isEmpty())
        return stored.toString();
    return QStringLiteral("qimbe417");
}

// The pass phrases a saved password may be enciphered under, the current one first:
// passwords saved before the keychain held a pass phrase still decipher.
QStringList candidatePassPhrases()
{
    const QString fromEnvironment = qEnvironmentVariable("BRENLO_SESSION_PASSPHRASE");
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    QStringList phrases;
    const QString fromKeychain = KeychainPassPhrase::get();
    if (!fromKeychain.isEmpty())
        phrases << fromKeychain;
    phrases << storedPassPhrase();
    return phrases;
}

} // namespace

QString PasswordCipher::frasePase()
{
    return candidatePassPhrases().constFirst();
}

QString PasswordCipher::fCifrar(const QString &password)
{
    if (password.isEmpty())
        return QString();

    const QByteArray salt = runSalt();
    if (salt.isEmpty())
        return QString();
    QByteArray key = deriveKey(frasePase().toUtf8(), salt, iterations);
    if (key.isEmpty())
        return QString();

    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    if (RAND_bytes(bytes(nonce), kNonceSize) != 1)
        return QString();

    QByteArray header;
    header.append(kFormat);
    header.append(salt);
    char count[4];
    qToBigEndian<quint32>(quint32(iterations), count);
    header.append(count, 4);
    header.append(nonce);

    QByteArray plain = password.toUtf8();
    QByteArray cipherText(plain.size(), Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    const bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) == 1
        // The header is authenticated too: changing the salt or the count breaks the tag.
        && EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(header), int(header.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), bytes(cipherText), &length, bytes(plain), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), bytes(cipherText) + length, &finalLength) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    wipe(plain);
    if (!ok)
        return QString();
    cipherText.truncate(length + finalLength);
    return QString::fromLatin1((header + cipherText + tag).toBase64());
}

bool PasswordCipher::fDescifrar(const QString &cipherTextBase64, QString &password)
{
    password.clear();
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        cipherTextBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QByteArray &data = *decoded;
    if (data.size() < kHeaderSize + kTagSize || data.at(0) != kFormat)
        return false;

    const QByteArray header = data.left(kHeaderSize);
    const QByteArray salt = data.mid(1, kSaltSize);
    const quint32 count = qFromBigEndian<quint32>(data.constData() + 1 + kSaltSize);
    const QByteArray nonce = data.mid(1 + kSaltSize + 4, kNonceSize);
    const QByteArray cipherText = data.mid(kHeaderSize, data.size() - kHeaderSize - kTagSize);
    QByteArray tag = data.right(kTagSize);
    // Only the count this program writes: deriving a key is slow on purpose, and a forged
    // entry asking for many more rounds would stall every showing of the login dialog.
    if (count != quint32(iterations))
        return false;

    const QStringList phrases = candidatePassPhrases();
    for (const QString &phrase : phrases) {
        const QByteArray key = deriveKey(phrase.toUtf8(), salt, count);
        if (key.isEmpty())
            return false;

        QByteArray plain(cipherText.size(), Qt::Uninitialized);
        CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        int length = 0;
        int finalLength = 0;
        const bool ok = ctx
            && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
            && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
            && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) == 1
            && EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(header), int(header.size())) == 1
            && EVP_DecryptUpdate(ctx.get(), bytes(plain), &length, bytes(cipherText), int(cipherText.size())) == 1
            && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
            && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + length, &finalLength) == 1;
        if (ok)
            password = QString::fromUtf8(plain.constData(), length + finalLength);
        wipe(plain);
        if (ok)
            return true;
    }
    return false;
}
