#include "document_fixture.h"

#include "services/documents/document_stock.h"

// The items cache of a document save: an item is read from the file once and served from the
// cache after; at capacity the least recently used goes, a hit making an item the most recent.
class ItemCacheTest : public DocumentTest {
protected:
    void rename(const QString& id, const QString& name)
    {
        database->customStatement(QStringLiteral("UPDATE items SET name = ?1 WHERE id = ?2"), {db::SqlValue(name), db::SqlValue(id)});
    }
    static QString nameOf(const std::optional<ItemModel>& item) { return item ? item->name : QStringLiteral("<none>"); }
};

TEST_F(ItemCacheTest, EvictsTheLeastRecentlyUsedAndReadsAMissFromTheFile)
{
    ItemCache cache(getIt().get<ItemRepository>(), QStringLiteral("[Test]"), 2);
    EXPECT_EQ(nameOf(cache.get(QStringLiteral("item-a"))), QStringLiteral("item-a"));
    EXPECT_EQ(nameOf(cache.get(QStringLiteral("item-b"))), QStringLiteral("item-b"));
    rename(QStringLiteral("item-a"), QStringLiteral("A renamed"));
    rename(QStringLiteral("item-b"), QStringLiteral("B renamed"));

    // A hit is served as read, and makes item-a the most recent: item-b goes for the service.
    EXPECT_EQ(nameOf(cache.get(QStringLiteral("item-a"))), QStringLiteral("item-a"));
    ASSERT_NE(cache.find(QStringLiteral("svc")), nullptr);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_TRUE(cache.contains(QStringLiteral("item-a")));
    EXPECT_TRUE(cache.contains(QStringLiteral("svc")));
    EXPECT_FALSE(cache.contains(QStringLiteral("item-b")));

    // The evicted item is read again from the file, and item-a, now the least recent, goes.
    EXPECT_EQ(nameOf(cache.get(QStringLiteral("item-b"))), QStringLiteral("B renamed"));
    EXPECT_FALSE(cache.contains(QStringLiteral("item-a")));
    EXPECT_EQ(nameOf(cache.get(QStringLiteral("item-a"))), QStringLiteral("A renamed"));
    EXPECT_FALSE(cache.contains(QStringLiteral("svc")));

    // An unknown item is nothing, and takes no place.
    EXPECT_EQ(cache.get(QStringLiteral("no-such-item")), std::nullopt);
    EXPECT_EQ(cache.find(QStringLiteral("no-such-item")), nullptr);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_TRUE(cache.contains(QStringLiteral("item-b")));
    EXPECT_TRUE(cache.contains(QStringLiteral("item-a")));

    // Items read together keep to the capacity too.
    cache.clear();
    cache.load({QStringLiteral("item-a"), QStringLiteral("item-b"), QStringLiteral("svc")});
    EXPECT_EQ(cache.size(), 2);
}
