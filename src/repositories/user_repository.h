#pragma once

#include "models/auth/user_model.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The `users` table: the people who sign in on this device, with the stored passcode value.
// Every method throws db::DatabaseException when the database fails.
class UserRepository {
public:
    explicit UserRepository(std::shared_ptr<AppDatabase> database);

    // Every row, no order.
    std::vector<UserModel> getAllUsers();
    // True when any row has exactly this phone, in any company.
    bool existsByPhone(const QString& phone);
    std::optional<UserModel> getUserById(const QString& id);
    // Updates the row with the model's id (type, name, email or "", phone, company, synced flag;
    // the passcode stays), inserts it when there is none.
    void upsertUser(const UserModel& user);
    // Inserts the user (passcode empty) and gives the stored id.
    QString insertUser(const UserModel& user);
    // Whether the signed-in user is a staff user; none without a signed-in user.
    std::optional<bool> getStaffUser();
    // The stored passcode value; none for an unknown user or when none is stored.
    std::optional<QString> getUserPin(const QString& userId);
    // Writes the passcode value of an existing user; false (nothing written) for an unknown id.
    bool updateUserPin(const QString& userId, const std::optional<QString>& pin);
    void markUserSynced(const QString& id);

private:
    std::shared_ptr<AppDatabase> m_db;
};
