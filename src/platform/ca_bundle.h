#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <memory>

#include <QCoro/QCoroTask>

class Logger;

// The certificates of a bundled PEM file, read on any thread without logging; `failure` says why
// there are none (the file cannot be read, or holds no certificate).
struct CaBundleRead {
    QString file;
    QList<QSslCertificate> certificates;
    QString failure;
};

// Reads "assets/certs/cacert.pem" (or `path`). Never throws; safe on any thread.
CaBundleRead readCaBundle(const QString& path = QString());

// Adds the certificates of `read` to the process-wide default TLS configuration used by every
// HTTPS connection, and reports the outcome to `report` when one is given (info when added, error
// with the caller's stack when there are none: the trust store then stays as it was). On the
// thread of the event loop. Returns the number of certificates added.
int installCaBundle(const CaBundleRead& read, Logger* report);

// readCaBundle then installCaBundle, reporting to the process-wide logger. Never throws.
int loadBundledCaCerts(const QString& path = QString());

// The start's load of the bundle, beside the event loop: start() begins the read on a pool thread
// and returns at once; the certificates join the default configuration on the loop's thread as
// soon as the read ends (or when installed() is awaited, whichever comes first). The outcome is
// reported to the logger that was in effect when start() was called: before the start configures
// one that is the silent logger, and nothing is recorded, even though a logger is configured by
// the time the read ends. Call both on the loop's thread.
namespace CaBundleLoad {
void start(const QString& path = QString());
// Completes once the started load's certificates are in the default configuration, or its
// failure reported; at once when no load was started. Never throws.
QCoro::Task<void> installed();
// Whether a started load has not yet been installed.
bool pending();
} // namespace CaBundleLoad
