/*
 * Reads and writes the `users` table and translates between its rows and the user model. Reads
 * pass through toModel, while both writes of a whole user build their columns in rowOf, which
 * leaves the id out so that an update cannot change it. The passcode has its own read and write,
 * apart from the model. The signed-in user's id comes from the session, and the rest is looked up
 * in the table on each call, as nothing is cached here.
 */
#include "repositories/user_repository.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "db/app_database.h"
#include "db/tables/users_columns.h"
#include "session/session_manager.h"

namespace {

UserModel toModel(const User& row)
{
    return db::namedColumnsOf<UserModel>(row);
}

// The columns a user's row takes from its model, all but the id (an optional the copy leaves).
UsersCompanion rowOf(const UserModel& user)
{
    auto c = db::namedColumnsOf<UsersCompanion>(user);
    // Set after the copy by name, so a user without an email is stored with an empty string.
    c.email = user.email.value_or(QString());
    return c;
}

} // namespace

UserRepository::UserRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::vector<UserModel> UserRepository::getAllUsers()
{
    return record_reads::all(m_db->select(m_db->users()), toModel);
}

bool UserRepository::existsByPhone(const QString& phone)
{
    auto& t = m_db->users();
    return !m_db->select(t).where(t.phone().equals(phone)).limit(1).get().empty();
}

std::optional<UserModel> UserRepository::getUserById(const QString& id)
{
    auto& t = m_db->users();
    return record_reads::one(m_db->select(t).where(t.id().equals(id)), toModel);
}

void UserRepository::upsertUser(const UserModel& user)
{
    auto& t = m_db->users();
    // The count of updated rows decides: 0 means no row has this id, and the user is inserted. A
    // model without an id searches for the empty string.
    if (m_db->update(t, rowOf(user), t.id().equals(user.id.value_or(QString()))) == 0)
        insertUser(user);
}

QString UserRepository::insertUser(const UserModel& user)
{
    UsersCompanion c = rowOf(user);
    // Without an id in the model the column stays unset here, and the caller learns the id from
    // the inserted row that comes back.
    if (user.id)
        c.id = *user.id;
    return m_db->insertReturning(m_db->users(), c).id;
}

std::optional<bool> UserRepository::getStaffUser()
{
    const auto userId = SessionManager::getUserId();
    if (!userId)
        return std::nullopt;
    auto user = getUserById(*userId);
    // A signed-in id that has no row gives false, not none; none is kept for the case that nobody
    // is signed in.
    return user && user->userType == QLatin1String("staff");
}

std::optional<QString> UserRepository::getUserPin(const QString& userId)
{
    auto& t = m_db->users();
    auto row = m_db->select(t).where(t.id().equals(userId)).getSingleOrNull();
    if (!row)
        return std::nullopt;
    return row->pin;
}

bool UserRepository::updateUserPin(const QString& userId, const std::optional<QString>& pin)
{
    auto& t = m_db->users();
    // The passcode is the one column set, so the rest of the row is left as it was.
    UsersCompanion c;
    c.pin = pin;
    return m_db->update(t, c, t.id().equals(userId)) > 0;
}

void UserRepository::markUserSynced(const QString& id)
{
    sync_marks::markSynced(*m_db, m_db->users(), id);
}
