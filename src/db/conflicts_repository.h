#pragma once

#include "db/database_engine.h"
#include "db/tables/conflicts_table.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;

// The conflict records (`conflicts`): a record the server refused because its copy carries another
// version waits here, with both copies, until the user settles it. No company column: every
// company's conflicts are listed together. Database errors reach the caller unchanged.
class ConflictsRepository {
public:
    static inline const QString kPending = QStringLiteral("pending");

    explicit ConflictsRepository(AppDatabase& database);
    virtual ~ConflictsRepository() = default;

    // Inserts the row, or overwrites the present columns of the row with the same id.
    void upsert(const ConflictsCompanion& conflict);
    // Rows whose status is "pending", newest created_at first.
    std::vector<Conflict> getPending();
    std::optional<Conflict> findById(const QString& id);
    // Sets the status of the row with that id; no row, no effect.
    void resolve(const QString& id, const QString& status);
    int pendingCount();
    // Delivers the pending count now and after every change to the table; ends with the subscription.
    db::WatchSubscription watchPendingCount(std::function<void(int)> onCount);

private:
    AppDatabase& m_db;
};
