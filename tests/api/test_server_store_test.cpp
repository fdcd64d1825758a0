#include "support/temp_app_folders.h"
#include "test_server/server_store.h"
#include "test_server/test_server.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>
#include <string>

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

// A business registered before the standard units existed gets them at the next start, once;
// a unit it deleted stays deleted.
TEST(StandInStore, AnEarlierBusinessGetsTheStandardUnitsOnceAtTheNextStart)
{
    TempAppFolders folders;
    const QString dir = folders.root() + QStringLiteral("/server");
    {
        testserver::ServerStore store(dir);
        const QString now = testserver::ServerStore::nowIso();
        store.insertUser({QStringLiteral("user-old"), QStringLiteral("9000000001"), QString(), QStringLiteral("Old Owner"),
                          QStringLiteral("admin"), QStringLiteral("company-old"), QString(), now, now});
        ASSERT_TRUE(store.records(QStringLiteral("unit"), QStringLiteral("company-old")).isEmpty());
    }
    QString deletedId;
    {
        testserver::TestServer server(dir);
        auto units = server.store().records(QStringLiteral("unit"), QStringLiteral("company-old"));
        ASSERT_EQ(units.size(), 25);
        auto gone = units.front();
        gone.deletedAt = testserver::ServerStore::nowIso();
        server.store().putRecord(gone);
        deletedId = gone.id;
    }
    testserver::TestServer restarted(dir);
    const auto units = restarted.store().records(QStringLiteral("unit"), QStringLiteral("company-old"));
    EXPECT_EQ(units.size(), 25);
    for (const auto& u : units)
        EXPECT_EQ(u.deletedAt.has_value(), u.id == deletedId) << u.id.toStdString();
}

// Two stand-ins with data folders of their own give the business categories the same ids, so a
// device that signed up against one and then meets another keeps each category once.
TEST(StandInStore, EveryDataFolderGivesTheBusinessCategoriesTheSameIds)
{
    TempAppFolders folders;
    auto idsByName = [](const QString& dir) {
        testserver::ServerStore store(dir);
        std::map<std::string, QString> out;
        for (const auto& r : store.records(QStringLiteral("business_category"), QStringLiteral("")))
            out[r.data.at("name").get<std::string>()] = r.id;
        return out;
    };
    const auto first = idsByName(folders.root() + QStringLiteral("/server-a"));
    const auto second = idsByName(folders.root() + QStringLiteral("/server-b"));
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first, second);
}
