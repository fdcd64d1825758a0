/*
 * Looks up user names for the activity log, merging two tables into one list, and checks whether a
 * party is still live.
 */
#include "repositories/activity_log_user_names.h"

#include "db/app_database.h"

QList<QPair<QString, QString>> activityLogUserNames(AppDatabase& database, const QString& companyId)
{
    QList<QPair<QString, QString>> names;
    QSet<QString> seen;
    for (const auto& row : database.customSelect(QStringLiteral("SELECT id, name FROM users ORDER BY rowid"))) {
        const QString id = row.readText(QStringLiteral("id"));
        // The first name met for an id wins, so a user's own name goes before a staff name, and of
        // two staff rows for one user the lower rowid counts. Rows without an id are skipped.
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        names.append({id, row.readText(QStringLiteral("name"))});
    }
    const auto staff = database.customSelect(
        QStringLiteral("SELECT user_id, name FROM staffs WHERE company_id = ? AND deleted_at IS NULL ORDER BY rowid"), {companyId});
    for (const auto& row : staff) {
        const QString userId = row.readText(QStringLiteral("user_id"));
        if (userId.isEmpty() || seen.contains(userId))
            continue;
        seen.insert(userId);
        names.append({userId, row.readText(QStringLiteral("name"))});
    }
    return names;
}

bool activityLogPartyExists(AppDatabase& database, const QString& partyId)
{
    // Only the presence of a row matters, so the query fetches a constant.
    return !database.customSelect(QStringLiteral("SELECT 1 AS found FROM parties WHERE id = ? AND deleted_at IS NULL"), {partyId})
                .empty();
}
