#pragma once

#include <QString>

namespace db {

// How a connection uses TLS. From Required on, a server that cannot encrypt is refused
// rather than spoken to in the clear; the two verifying modes also refuse a certificate that
// the CA did not sign (VerifyCa) or that names another host (VerifyIdentity), before the
// password is sent.
enum class TlsMode { Disabled, Preferred, Required, VerifyCa, VerifyIdentity };

struct TlsOptions {
    TlsMode mode = TlsMode::Disabled;
    QString caFile;     // the verifying modes; empty: the system's CAs
    QString certFile;   // the client's certificate and key, for accounts that REQUIRE X509
    QString keyFile;

    bool operator==(const TlsOptions &) const = default;
};

} // namespace db
