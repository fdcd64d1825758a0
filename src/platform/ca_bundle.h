#pragma once

#include <QString>

// Adds the certificates of the bundled PEM file "assets/certs/cacert.pem" (or `path`) to the
// process-wide default TLS configuration used by every HTTPS connection. Never throws: a missing
// or unreadable bundle, or one without certificates, is logged at error level and the trust
// store stays as it was. Returns the number of certificates added.
int loadBundledCaCerts(const QString& path = QString());
