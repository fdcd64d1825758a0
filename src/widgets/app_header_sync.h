#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The header's full synchronisation: reference-data pull, queue replay, company-data pull and
// activity-log upload, strictly one after the other. A failed pull no longer passes as success:
// it is reported, the remaining steps still run, and the last-sync time stays what the pulls
// themselves stored (the server's `last_update`, written only after a pull succeeded).
class AppHeaderSync {
public:
    struct Outcome {
        enum class Kind { offline, failed, pullFailed, succeeded };
        Kind kind = Kind::succeeded;
        // The text for the user: the failing step's error, or the failed pulls' messages.
        QString error;
        // The stored last-sync time after the run (ISO-8601 text), when there is one.
        std::optional<QString> lastSync;
    };

    // Runs the whole sequence; never throws.
    static QCoro::Task<Outcome> run();
};
