#include "db/database_error_state_service.h"

#include <gtest/gtest.h>

namespace {

class DatabaseErrorStateTest : public ::testing::Test {
protected:
    void SetUp() override { DatabaseErrorStateService::resetForTests(); }
    void TearDown() override { DatabaseErrorStateService::resetForTests(); }
};

} // namespace

TEST_F(DatabaseErrorStateTest, EachStoreBuildsItsMessageTypeAndTitle)
{
    struct Case {
        void (*store)(const QString&);
        DatabaseErrorType type;
        QString begins;
        QString ends;
        QString title;
    };
    const std::vector<Case> cases = {
        {&DatabaseErrorStateService::storeEncryptionFailure, DatabaseErrorType::encryptionFailure,
         QStringLiteral("Database encryption could not be initialized:\n\nboom\n\nThis may indicate:\n"),
         QStringLiteral("\n• Security software interference"), QStringLiteral("Database Encryption Failure")},
        {&DatabaseErrorStateService::storeDatabaseCorruption, DatabaseErrorType::corruption,
         QStringLiteral("Database file appears to be corrupted or inaccessible:\n\nboom\n\n"),
         QStringLiteral("\n• Security software blocking access"), QStringLiteral("Database Corruption Detected")},
        {&DatabaseErrorStateService::storeCriticalDatabaseError, DatabaseErrorType::critical,
         QStringLiteral("A critical security error occurred while initializing the database:\n\nboom\n\n"),
         QStringLiteral("Please contact support or restart the application."), QStringLiteral("Database Security Exception")},
    };
    for (const auto& c : cases) {
        c.store(QStringLiteral("boom"));
        const auto e = DatabaseErrorStateService::error();
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->type, c.type);
        EXPECT_TRUE(e->message.startsWith(c.begins)) << e->message.toStdString();
        EXPECT_TRUE(e->message.endsWith(c.ends)) << e->message.toStdString();
        EXPECT_EQ(DatabaseErrorStateService::titleFor(c.type), c.title);
        EXPECT_TRUE(e->toString().startsWith(QStringLiteral("DatabaseError(type: ") + toString(c.type) + QStringLiteral(", message: ")));
    }
    EXPECT_EQ(toString(DatabaseErrorType::corruption), QStringLiteral("DatabaseErrorType.corruption"));
}

TEST_F(DatabaseErrorStateTest, LastStoreWinsAndResetsTheShownFlag)
{
    EXPECT_FALSE(DatabaseErrorStateService::hasError());
    DatabaseErrorStateService::storeDatabaseCorruption(QStringLiteral("first"));
    DatabaseErrorStateService::markErrorAsShown();
    EXPECT_TRUE(DatabaseErrorStateService::wasShown());
    DatabaseErrorStateService::storeCriticalDatabaseError(QStringLiteral("second"));
    EXPECT_FALSE(DatabaseErrorStateService::wasShown());
    EXPECT_EQ(DatabaseErrorStateService::error()->type, DatabaseErrorType::critical);
    EXPECT_TRUE(DatabaseErrorStateService::error()->message.contains(QStringLiteral("second")));
}
