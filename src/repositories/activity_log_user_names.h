#pragma once

#include <QList>
#include <QPair>
#include <QString>

class AppDatabase;

// Display names of users for the activity-log viewer: every local user (id -> name), then the
// staff of a company (user id -> staff name) for user ids not named yet. Insertion order kept.
// Read straight from the `users` and `staffs` tables; database errors reach the caller.
QList<QPair<QString, QString>> activityLogUserNames(AppDatabase& database, const QString& companyId);

// True when a live (not soft-deleted) party with this id is stored on this device.
bool activityLogPartyExists(AppDatabase& database, const QString& partyId);
