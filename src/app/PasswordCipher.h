#pragma once

#include <QByteArray>
#include <QString>

// Enciphers the passwords of the saved logins: AES-256 in GCM mode under a key derived
// from a pass phrase with PBKDF2-HMAC-SHA256 (random salt, many iterations), a random nonce
// per password. The result is one Base64 text holding a format byte, the salt, the
// iteration count, the nonce, the enciphered bytes and the authentication tag, so a text
// that was altered, or enciphered under another pass phrase, fails to decipher instead of
// giving a wrong password.
//
// The pass phrase is the environment variable BRENLO_SESSION_PASSPHRASE when it is set;
// otherwise the one the OS keychain keeps (see KeychainPassPhrase); without a keychain the
// text value "fraseClave" of the sessions' store, else "qimbe417". Texts enciphered under
// the fallback still decipher once the keychain holds a pass phrase.
class PasswordCipher {
public:
    // Base64 text; empty for an empty password or when the cipher fails.
    static QString fCifrar(const QString &password);
    // True and the password when `cipherText` deciphers; false (and `password` emptied)
    // when it is empty, malformed, altered or made with another pass phrase.
    static bool fDescifrar(const QString &cipherText, QString &password);

    static QString frasePase();

    static constexpr int iterations = 310000;
};
