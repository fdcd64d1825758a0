#pragma once

class AppDatabase;

// The whole-database wipe used when the signed-in user's data is removed. The tables, the schema
// version and the file stay; only rows go.
class DatabaseMaintenance {
public:
    // Empties the 48 business, reference and access tables and the sync queue, children before the
    // tables they refer to, in one transaction. `conflicts` and `local_activity_logs` keep their
    // rows so that the same user's unsent activity and open conflicts still reach the server.
    // Throws db::DatabaseException and keeps every row when any delete fails.
    static void clearAllData(AppDatabase& database);

    // The wipe before another user takes over the device: as clearAllData, and also empties
    // `conflicts` and `local_activity_logs`, whose rows would otherwise be uploaded under the next
    // user's token. Same failure rule.
    static void clearAllDataForDifferentUser(AppDatabase& database);
};
