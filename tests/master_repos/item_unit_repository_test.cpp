/*
 * Exercises the item, unit, unit conversion, wholesale price, category, tax group and stock
 * repositories against the database the fixture opens for each test. Records are stored through
 * one repository and read back through the same or another, so joins, caches and live watches are
 * checked on stored rows. The watch tests subscribe before they write, because the first emission
 * is the state at that moment. The last test writes through the sync pull handler instead and
 * reads the outcome from the repository.
 */
#include "master_repos_fixture.h"

#include "repositories/category_repository.h"
#include "repositories/item_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "support/texts_of.h"

namespace {

// Reduces a page to its item names, so one list comparison checks both which rows came back and in
// what order.
QStringList names(const std::vector<ItemWithRelational>& rows)
{
    return test_support::textsOf(rows, [](const ItemWithRelational& r) { return r.item.name; });
}

} // namespace

// Only Milk and 10% Off Soap can be listed: Kid's Bat is soft-deleted and Milk powder belongs to
// c2. A "%" taken as a wildcard would return Milk as well, so the single expected row shows that
// it is matched as a plain character.
TEST_F(MasterReposTest, ItemListSearchesNameSerialCategoryAndUnitLiterally)
{
    auto items = repo<ItemRepository>();
    CategoryModel cat{.id = QStringLiteral("cat1"), .companyId = QStringLiteral("c1"), .name = QStringLiteral("Dairy"),
                      .createdAt = at(2026, 1, 1), .updatedAt = at(2026, 1, 1)};
    repo<CategoryRepository>()->insertCategory(cat);
    repo<UnitRepository>()->insertUnit(unitRecord(QStringLiteral("u1"), QStringLiteral("Litre")));

    auto milk = itemRecord(QStringLiteral("i1"), QStringLiteral("Milk"));
    // Neither "dairy" nor "litre" occurs in the item's own name, so those searches find Milk only
    // through the joined category and unit.
    milk.categoryId = QStringLiteral("cat1");
    milk.unitId = QStringLiteral("u1");
    auto discount = itemRecord(QStringLiteral("i2"), QStringLiteral("10% Off Soap"));
    // The name holds no 9, so the search "_9" can reach this item only by its serial number.
    discount.serialNo = QStringLiteral("SKU_9");
    auto quote = itemRecord(QStringLiteral("i3"), QStringLiteral("Kid's Bat"));
    items->insertItem(milk);
    items->insertItem(discount);
    items->insertItem(quote);
    items->insertItem(itemRecord(QStringLiteral("i4"), QStringLiteral("Milk powder"), QStringLiteral("c2")));
    items->softDeleteItem(QStringLiteral("i3"));

    // A search of blanks counts as no search and lists both live items by name. The apostrophe
    // occurs only in the deleted Kid's Bat, so it must give no rows and no SQL error.
    struct Case {
        QString search;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("   "), {QStringLiteral("10% Off Soap"), QStringLiteral("Milk")}},
        {QStringLiteral("dairy"), {QStringLiteral("Milk")}},
        {QStringLiteral("LITRE"), {QStringLiteral("Milk")}},
        {QStringLiteral("%"), {QStringLiteral("10% Off Soap")}},
        {QStringLiteral("_9"), {QStringLiteral("10% Off Soap")}},
        {QStringLiteral("'"), {}},
    };
    for (const auto& c : cases) {
        ItemListFilter f;
        f.companyId = QStringLiteral("c1");
        f.search = c.search;
        EXPECT_EQ(names(items->fetchItemsWithCategoryPaginated(f, 10, 0)), c.expected) << c.search.toStdString();
        // The count must apply the same conditions as the page. The two can be compared directly
        // because the page size of 10 is larger than any expected result.
        EXPECT_EQ(items->getTotalItemsCount(f), c.expected.size());
    }
    ItemListFilter f;
    f.companyId = QStringLiteral("c1");
    const auto rows = items->fetchItemsWithCategoryPaginated(f, 10, 0);
    // Row 1 is Milk, because "10% Off Soap" sorts before it. The soap was given no category or
    // unit, so only this row has joined records to look at.
    EXPECT_EQ(rows[1].category->name, QStringLiteral("Dairy"));
    EXPECT_EQ(rows[1].unit->name, QStringLiteral("Litre"));
    EXPECT_TRUE(items->getSingleItem(QStringLiteral("i3"))) << "single read finds soft-deleted items";
}

// An upsert stores the larger of the two versions, while applySyncSuccess stores the version it is
// given, even a smaller one.
TEST_F(MasterReposTest, ItemUpsertNeverLowersTheVersionAndMarksApply)
{
    auto items = repo<ItemRepository>();
    auto stored = itemRecord(QStringLiteral("i1"), QStringLiteral("Local"));
    stored.version = 5;
    items->insertItem(stored);
    // The cases share one row and build on each other: 5 stays 5 after an incoming 3 and an
    // incoming 5, then 8 raises it. The 8 has to come last, as the row would keep it against the
    // smaller versions.
    struct Case {
        qint64 incoming;
        qint64 expected;
    } cases[] = {{3, 5}, {5, 5}, {8, 8}};
    for (const auto& c : cases) {
        auto incoming = itemRecord(QStringLiteral("i1"), QStringLiteral("Server"));
        incoming.version = c.incoming;
        items->upsertItem(incoming);
        EXPECT_EQ(items->getSingleItem(QStringLiteral("i1"))->version, c.expected);
    }
    EXPECT_EQ(items->getSingleItem(QStringLiteral("i1"))->serialNo, QString());
    items->setConflictState(QStringLiteral("i1"), true);
    // The row stands at version 8 here, so reading 2 afterwards shows that the confirmed version
    // replaces the stored one. The same call clears the conflict mark set just before and marks
    // the row synced.
    items->applySyncSuccess(QStringLiteral("i1"), 2);
    const auto row = items->getSingleItem(QStringLiteral("i1"));
    EXPECT_EQ(row->version, 2);
    EXPECT_FALSE(row->hasConflict);
    EXPECT_TRUE(row->isSynced);

    // The new b1 comes before the duplicate i1 on purpose: b1 can be written before the failure,
    // so its absence afterwards shows that the whole list was rolled back.
    std::vector<ItemModel> bulk{itemRecord(QStringLiteral("b1"), QStringLiteral("B1")), itemRecord(QStringLiteral("i1"), QStringLiteral("dup"))};
    EXPECT_THROW(items->insertItemsBulk(bulk), db::DatabaseException);
    EXPECT_FALSE(items->getSingleItem(QStringLiteral("b1"))) << "a duplicate stores none of the list";
}

TEST_F(MasterReposTest, RecentItemsWatchFiresOncePerCommitAndHoldsTenRows)
{
    auto items = repo<ItemRepository>();
    // Declared before the subscription, so it is destroyed after it and the callback never
    // outlives the vector it writes to.
    std::vector<std::size_t> sizes;
    ItemListFilter f;
    f.companyId = QStringLiteral("c1");
    auto sub = items->watchRecentItems(f, [&](const std::vector<ItemWithRelational>& rows) { sizes.push_back(rows.size()); });
    // Twelve inserts in one transaction give one emission, at the commit. Twelve is also more than
    // the ten rows the watch holds, so the sizes are 0 on subscribing and then 10.
    db->transaction([&] {
        for (int i = 0; i < 12; ++i)
            items->insertItem(itemRecord(QStringLiteral("i%1").arg(i), QStringLiteral("Item %1").arg(i)));
    });
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 10}));
}

TEST_F(MasterReposTest, WholesaleCacheDropsOnWrites)
{
    auto prices = repo<ItemWholesalePriceRepository>();
    // This read comes first so that an empty answer for i1 can already be cached. If the insert
    // did not drop it, the next read would still be empty, and the delete is checked the same way
    // against a list of one.
    EXPECT_TRUE(prices->getByItemId(QStringLiteral("i1")).empty());
    ItemWholesalePriceModel p{.id = QStringLiteral("w1"), .itemId = QStringLiteral("i1"), .minQuantity = 10, .price = 8.5,
                              .createdAt = at(2026, 1, 1), .updatedAt = at(2026, 1, 1)};
    prices->insert(p);
    ASSERT_EQ(prices->getByItemId(QStringLiteral("i1")).size(), 1u);
    prices->deleteByItemId(QStringLiteral("i1"));
    EXPECT_TRUE(prices->getByItemId(QStringLiteral("i1")).empty());
}

TEST_F(MasterReposTest, UnitListCacheIsRefreshedWhenAConversionChanges)
{
    auto units = repo<UnitRepository>();
    auto conversions = repo<UnitConversationRepository>();
    units->insertUnit(unitRecord(QStringLiteral("box"), QStringLiteral("Box")));
    units->insertUnit(unitRecord(QStringLiteral("pc"), QStringLiteral("Piece")));
    units->insertUnit(unitRecord(QStringLiteral("dz"), QStringLiteral("Dozen")));
    conversions->insertConversation(conversionRecord(QStringLiteral("cv1"), QStringLiteral("box"), QStringLiteral("pc"), 12));

    // The list starts with the unit asked for, followed by the other unit of the conversion.
    auto list = units->getUnitsForStockAdjustment(QStringLiteral("cv1"), *conversions, QStringLiteral("box"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, QStringLiteral("box"));
    EXPECT_EQ(list[1].id, QStringLiteral("pc"));
    EXPECT_EQ(units->cacheSize(), 1);

    // The conversion keeps its id but now leads to dz. The lookup below uses the same arguments as
    // before, so a list left in the unit repository's cache would still end in pc, although the
    // write went through the other repository.
    conversions->upsertConversation(conversionRecord(QStringLiteral("cv1"), QStringLiteral("box"), QStringLiteral("dz"), 2));
    list = units->getUnitsForStockAdjustment(QStringLiteral("cv1"), *conversions, QStringLiteral("box"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, QStringLiteral("dz")) << "the changed conversion is read again";

    // Without a conversion the list holds just the given unit, and without either it is empty.
    EXPECT_EQ(units->getUnitsForStockAdjustment(std::nullopt, *conversions, QStringLiteral("pc")).size(), 1u);
    EXPECT_TRUE(units->getUnitsForStockAdjustment(std::nullopt, *conversions, std::nullopt).empty());
}

TEST_F(MasterReposTest, UnitCacheKeepsAtMostFiveHundredKeys)
{
    auto units = repo<UnitRepository>();
    auto conversions = repo<UnitConversationRepository>();
    // The loop runs one step past the limit, so it asks for kCacheLimit + 1 different keys. No
    // units are stored in this test, which means that lookups finding nothing take up places in
    // the cache too.
    for (int i = 0; i <= UnitRepository::kCacheLimit; ++i)
        units->getUnitsForStockAdjustment(std::nullopt, *conversions, QStringLiteral("u%1").arg(i));
    EXPECT_EQ(units->cacheSize(), UnitRepository::kCacheLimit);
}

TEST_F(MasterReposTest, UnitUpsertStoresSyncedAndKeepsLargerVersion)
{
    auto units = repo<UnitRepository>();
    auto u = unitRecord(QStringLiteral("u1"), QStringLiteral("Kg"));
    u.version = 4;
    units->insertUnit(u);
    u.version = 2;
    // The incoming record says it is not synced, so the true read back below comes from the upsert
    // itself and not from the record.
    u.isSynced = false;
    u.name = QStringLiteral("Kilogram");
    units->upsertUnit(u);
    const auto row = units->getUnitById(QStringLiteral("u1"));
    EXPECT_EQ(row->version, 4);
    EXPECT_TRUE(row->isSynced);
    EXPECT_EQ(row->name, QStringLiteral("Kilogram"));
    // The company list does not pass on the stored mark: the row that reads as synced by its id
    // comes back here with isSynced false.
    EXPECT_FALSE(units->getUnitsByCompany(QStringLiteral("c1")).front().isSynced);
}

TEST_F(MasterReposTest, TaxGroupRatesRoundTripAsJsonArray)
{
    auto groups = repo<TaxGroupRepository>();
    TaxGroupModel g{.id = QStringLiteral("t1"), .name = QStringLiteral("GST 18%"), .rate = 18,
                    .taxRates = {QStringLiteral("cgst9"), QStringLiteral("sgst9")}, .createdAt = at(2026, 1, 1)};
    groups->insert(g);
    EXPECT_EQ(groups->getById(QStringLiteral("t1"))->taxRates, g.taxRates);
    // Puts a JSON object where an array belongs. Reading stored rates is strict: getAll throws and
    // does not return the group with an empty list.
    db->customStatement(QStringLiteral("UPDATE tax_groups SET tax_rates = '{}'"), {}, {QStringLiteral("tax_groups")});
    EXPECT_THROW(groups->getAll(), JsonReadError);
}

TEST_F(MasterReposTest, CategoryStockSummaryIsLive)
{
    auto items = repo<ItemRepository>();
    auto stock = repo<WarehousesItemsRepository>();
    auto milk = itemRecord(QStringLiteral("i1"), QStringLiteral("Milk"));
    // No category row is stored for cat1; the summary works from the category id on the item
    // alone.
    milk.categoryId = QStringLiteral("cat1");
    milk.purchasePrice = 10.0;
    items->insertItem(milk);
    std::vector<std::map<QString, double>> emitted;
    auto sub = repo<CategoryRepository>()->watchCategoryStockSummary(
        QStringLiteral("cat1"), [&](const std::map<QString, double>& m) { emitted.push_back(m); });
    stock->updateStock(QStringLiteral("i1"), QStringLiteral("w1"), 5);
    stock->updateStock(QStringLiteral("i1"), QStringLiteral("w2"), 3);
    // One emission on subscribing and one for each stock change. The last adds both warehouses, 5
    // + 3 = 8 pieces at 10 each, for a value of 80, and still counts the item once.
    ASSERT_EQ(emitted.size(), 3u);
    EXPECT_DOUBLE_EQ(emitted.back().at(QStringLiteral("totalQuantity")), 8.0);
    EXPECT_DOUBLE_EQ(emitted.back().at(QStringLiteral("totalValue")), 80.0);
    EXPECT_DOUBLE_EQ(emitted.back().at(QStringLiteral("itemCount")), 1.0);
}

TEST_F(MasterReposTest, LineGridItemsCarryStockUnitsTaxAndPrices)
{
    auto items = repo<ItemRepository>();
    repo<UnitRepository>()->insertUnit(unitRecord(QStringLiteral("u1"), QStringLiteral("Litre")));
    TaxGroupModel g{.id = QStringLiteral("t1"), .name = QStringLiteral("GST 5%"), .rate = 5, .createdAt = at(2026, 1, 1)};
    repo<TaxGroupRepository>()->insert(g);
    auto milk = itemRecord(QStringLiteral("i1"), QStringLiteral("Milk"));
    milk.unitId = QStringLiteral("u1");
    milk.taxGroupId = QStringLiteral("t1");
    items->insertItem(milk);
    auto ghee = itemRecord(QStringLiteral("i2"), QStringLiteral("Ghee"));
    // A month later than Milk's change date, which puts Ghee first. It has no unit, tax group or
    // stock, so it also shows that such items stay in the list, with a quantity of 0.
    ghee.updatedAt = at(2026, 2, 1);
    items->insertItem(ghee);
    repo<WarehousesItemsRepository>()->updateStock(QStringLiteral("i1"), QStringLiteral("w1"), 7);

    const auto rows = items->fetchItemsWithAvailableQtyByWarehouse(QStringLiteral("c1"), 10, 0, std::nullopt, QStringLiteral("w1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].item.item.name, QStringLiteral("Ghee")) << "newest change first";
    EXPECT_DOUBLE_EQ(rows[0].availableQuantity, 0);
    EXPECT_DOUBLE_EQ(rows[1].availableQuantity, 7);
    ASSERT_EQ(rows[1].units.size(), 1u);
    EXPECT_EQ(rows[1].taxGroup->name, QStringLiteral("GST 5%"));
    // Neither name contains a percent sign, so a literal search finds nothing. As a wildcard it
    // would have filled the page of one.
    EXPECT_EQ(items->fetchItemsWithAvailableQtyByWarehouse(QStringLiteral("c1"), 1, 0, QStringLiteral("%"), QStringLiteral("w1")).size(), 0u);
    EXPECT_EQ(items->fetchItemsWithAvailableQtyByWarehouse(QStringLiteral("c1"), 1, 0, std::nullopt, QStringLiteral("w1"),
                                                           {QStringLiteral("i1"), QStringLiteral("i2")}).size(),
              2u) << "a list of ids is not paged";
}

TEST_F(MasterReposTest, ReferencePullStoresTaxGroupsWhoseRatesComeAsText)
{
    // Must stay alive and unchanged until the last store call, because groups points to an element
    // of it.
    std::vector<PullListHandler> handlers;
    const PullListHandler* groups = pullHandler(ReferencePullRegistry::instance(), QStringLiteral("taxGroups"), handlers);
    ASSERT_TRUE(groups);
    // Rates may arrive as a real array or as text holding one. Text that is no JSON, or is JSON of
    // another kind, is stored as an empty list and does not stop the pull.
    struct Case {
        SyncJson rates;
        QStringList expected;
    } cases[] = {
        {"[\"cgst\",\"sgst\"]", {QStringLiteral("cgst"), QStringLiteral("sgst")}},
        {"not json", {}},
        {"{\"a\":1}", {}},
        {SyncJson::array({"igst"}), {QStringLiteral("igst")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new id for each case (tg1 to tg4) keeps one case from reading the rates another one
        // stored.
        const QString id = QStringLiteral("tg%1").arg(++n);
        groups->store(SyncJson{{"id", id.toStdString()}, {"name", "GST"}, {"rate", 18}, {"tax_rates", c.rates},
                               {"created_at", "2026-01-01T10:00:00"}});
        const auto stored = repo<TaxGroupRepository>()->getById(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->taxRates, c.expected) << id.toStdString();
    }
}
