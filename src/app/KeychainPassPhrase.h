#pragma once

#include <QString>

// The pass phrase of the saved passwords kept in the OS keychain (Secret Service, macOS
// Keychain, Windows Credential Manager).
class KeychainPassPhrase {
public:
    // Asks the keychain once, making and storing a random pass phrase when it has none.
    // The keychain answers through the event loop, so this runs at start-up, before any
    // window exists, rather than in the middle of a dialog.
    static void load();
    // The pass phrase load() found; empty when it was not called, when there is no
    // keychain (a machine without a secret service, or a build without keychain support)
    // or when the keychain refused: callers then fall back on their own pass phrase.
    static QString get();
};
