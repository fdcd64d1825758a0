#include "support/temp_app_folders.h"
#include "test_server/server_store.h"

#include <gtest/gtest.h>

#include <QSet>

// Reopening a kept data folder must not add a second set of business categories.
TEST(StandInStore, ReopeningAKeptFolderKeepsOneSetOfBusinessCategories)
{
    TempAppFolders folders;
    const QString dir = folders.root() + QStringLiteral("/server");
    QSet<QString> firstIds;
    {
        testserver::ServerStore store(dir);
        for (const auto& r : store.records(QStringLiteral("business_category"), QStringLiteral("")))
            firstIds.insert(r.id);
    }
    ASSERT_EQ(firstIds.size(), 5);
    testserver::ServerStore reopened(dir);
    const auto again = reopened.records(QStringLiteral("business_category"), QStringLiteral(""));
    QSet<QString> ids;
    for (const auto& r : again)
        ids.insert(r.id);
    EXPECT_EQ(again.size(), 5);
    EXPECT_EQ(ids, firstIds);
}
