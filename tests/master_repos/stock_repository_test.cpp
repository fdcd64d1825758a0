#include "master_repos_fixture.h"

#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/stock_internal_transfer_item_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/report_amounts.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "db/tables/stock_transaction_table.h"

#include <random>

namespace {

StockTransactionModel movement(const QString& id, const QString& type, const QString& cause, double quantity,
                               const QString& unitId, double price, const QDateTime& date)
{
    StockTransactionModel m{.id = id, .warehouseId = QStringLiteral("w1"), .itemId = QStringLiteral("i1"), .quantity = quantity,
                            .type = type, .pricePerUnit = price, .transactionType = cause, .unitId = unitId, .transactionDate = date,
                            .createdAt = date, .updatedAt = date};
    return m;
}

WarehouseModel warehouse(const QString& id, const QString& company)
{
    return warehouseRecord(id, company, id);
}

} // namespace

class StockSummaryTest : public MasterReposTest {
protected:
    void SetUp() override
    {
        MasterReposTest::SetUp();
        repo<UnitRepository>()->insertUnit(unitRecord(QStringLiteral("box"), QStringLiteral("Box")));
        repo<UnitRepository>()->insertUnit(unitRecord(QStringLiteral("pc"), QStringLiteral("Piece")));
        repo<UnitConversationRepository>()->insertConversation(conversionRecord(QStringLiteral("cv1"), QStringLiteral("box"), QStringLiteral("pc"), 12));

        ItemModel item = itemRecord(QStringLiteral("i1"), QStringLiteral("Soap"));
        item.sellingPrice = 70;
        item.purchasePrice = 50;
        item.unitId = QStringLiteral("box");
        item.unitConversationId = QStringLiteral("cv1");
        repo<ItemRepository>()->insertItem(item);
        ItemModel other = item;
        other.id = QStringLiteral("i2");
        other.companyId = QStringLiteral("c2");
        repo<ItemRepository>()->insertItem(other);

        auto moves = repo<StockTransactionRepository>();
        moves->insertTransaction(movement(QStringLiteral("m1"), QStringLiteral("in"), QStringLiteral("purchase"), 24,
                                          QStringLiteral("pc"), 5, at(2026, 1, 5)));
        moves->insertTransaction(movement(QStringLiteral("m2"), QStringLiteral("in"), QStringLiteral("purchase"), 10,
                                          QStringLiteral("box"), 50, at(2026, 1, 6)));
        moves->insertTransaction(movement(QStringLiteral("m3"), QStringLiteral("out"), QStringLiteral("sale_order"), 3,
                                          QStringLiteral("box"), 90, at(2026, 1, 7)));
        auto out = movement(QStringLiteral("m4"), QStringLiteral("out"), QStringLiteral("transfer_out"), 2, QStringLiteral("box"), 0,
                            at(2026, 1, 8));
        auto in = out;
        in.id = QStringLiteral("m5");
        in.type = QStringLiteral("in");
        in.transactionType = QStringLiteral("transfer_in");
        in.warehouseId = QStringLiteral("w2");
        moves->insertTransaction(out);
        moves->insertTransaction(in);
        moves->insertTransaction(movement(QStringLiteral("m6"), QStringLiteral("out"), QStringLiteral("stock_adjustment"), 1,
                                          QStringLiteral("box"), 0, at(2026, 1, 9)));
        auto foreign = movement(QStringLiteral("m7"), QStringLiteral("in"), QStringLiteral("purchase"), 100, QStringLiteral("box"), 1,
                                at(2026, 1, 5));
        foreign.itemId = QStringLiteral("i2");
        moves->insertTransaction(foreign);
    }
};

TEST_F(StockSummaryTest, SummaryCountsBaseQuantitiesOfStockMovingMovementsOnly)
{
    struct Case {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        double beginning, in, out, closing, value;
    } cases[] = {
        // 24 pieces = 2 boxes; the sale order moves nothing; the transfer is in 2 and out 2.
        {std::nullopt, std::nullopt, 0, 14, 3, 11, 550},
        {at(2026, 1, 6), std::nullopt, 2, 12, 3, 11, 550},
        {std::nullopt, at(2026, 1, 5), 0, 2, 0, 2, 100},
        {at(2026, 1, 9), at(2026, 1, 9), 12, 0, 1, 11, 550},
    };
    auto moves = repo<StockTransactionRepository>();
    for (const auto& c : cases) {
        const auto summaries = moves->getItemStockSummaries(c.start, c.end);
        ASSERT_EQ(summaries.size(), 1u) << "only the session company's item";
        const auto& s = summaries.front();
        EXPECT_EQ(s.itemId, QStringLiteral("i1"));
        EXPECT_DOUBLE_EQ(s.beginningQuantity, c.beginning);
        EXPECT_DOUBLE_EQ(s.quantityIn, c.in);
        EXPECT_DOUBLE_EQ(s.quantityOut, c.out);
        EXPECT_DOUBLE_EQ(s.closingQuantity, c.closing);
        EXPECT_DOUBLE_EQ(s.stockValue, c.value);
    }
    repo<ItemRepository>()->softDeleteItem(QStringLiteral("i1"));
    EXPECT_TRUE(moves->getItemStockSummaries(std::nullopt, std::nullopt).empty());
}

TEST_F(StockSummaryTest, BaseQuantityUsesTheConversionOfTheSecondaryUnit)
{
    auto moves = repo<StockTransactionRepository>();
    auto conversions = repo<UnitConversationRepository>();
    const auto item = *repo<ItemRepository>()->getSingleItem(QStringLiteral("i1"));
    struct Case {
        QString unit;
        double quantity;
        double expected;
        bool converted;
    } cases[] = {{QStringLiteral("box"), 3, 3, false}, {QStringLiteral("pc"), 24, 2, true}, {QStringLiteral("kg"), 5, 5, false}};
    for (const auto& c : cases) {
        const auto base = moves->getBaseQuantity(movement(QStringLiteral("x"), QStringLiteral("in"), QStringLiteral("purchase"),
                                                          c.quantity, c.unit, 1, at(2026, 1, 1)),
                                                 item, *conversions);
        EXPECT_DOUBLE_EQ(base.quantity, c.expected);
        EXPECT_EQ(base.conversationId.has_value(), c.converted);
    }
}

TEST_F(StockSummaryTest, HistoryHidesConvertedOrdersAndSoftDeletesBySale)
{
    auto moves = repo<StockTransactionRepository>();
    EXPECT_EQ(moves->getTransactionsByItemId(QStringLiteral("i1")).size(), 6u);
    EXPECT_EQ(moves->getTransactionsByItemId(QStringLiteral("i1"), 2, 0).front().stockTransaction.id, QStringLiteral("m6"));
    auto sale = movement(QStringLiteral("s1"), QStringLiteral("out"), QStringLiteral("sale"), 1, QStringLiteral("box"), 70, at(2026, 1, 10));
    sale.saleId = QStringLiteral("sale1");
    moves->insertTransaction(sale);
    EXPECT_EQ(moves->getBySaleId(QStringLiteral("sale1")).size(), 1u);
    moves->softDeleteBySaleId(QStringLiteral("sale1"), at(2026, 1, 11));
    EXPECT_TRUE(moves->getBySaleId(QStringLiteral("sale1")).empty());
    const auto adjustments = moves->getAdjustmentQuantitiesByItemAndDateRange(QStringLiteral("i1"), at(2026, 1, 1), at(2026, 1, 31));
    ASSERT_EQ(adjustments.size(), 1u);
    EXPECT_DOUBLE_EQ(adjustments.begin()->second, -1.0);
}

TEST_F(MasterReposTest, WarehouseStockTakesSignedChangesAndTotals)
{
    auto stock = repo<WarehousesItemsRepository>();
    stock->updateStock(QStringLiteral("i1"), QStringLiteral("w1"), -4);
    EXPECT_DOUBLE_EQ(stock->getWarehouseItem(QStringLiteral("i1"), QStringLiteral("w1"))->availableQuantity, -4);
    stock->updateStock(QStringLiteral("i1"), QStringLiteral("w1"), 10);
    stock->updateStock(QStringLiteral("i1"), QStringLiteral("w2"), 3);
    EXPECT_DOUBLE_EQ(stock->getTotalAvailableStockForItem(QStringLiteral("i1")), 9);
    EXPECT_DOUBLE_EQ(stock->getTotalAvailableStockForItem(QStringLiteral("i1"), QStringLiteral("w2")), 3);
    stock->updateWarehouseStock(QStringLiteral("i1"), QStringLiteral("w2"), 7);
    EXPECT_DOUBLE_EQ(stock->getTotalAvailableStockForItem(QStringLiteral("i1"), QStringLiteral("w2")), 7);
    std::vector<double> totals;
    auto sub = stock->watchTotalAvailableStockForItem(QStringLiteral("i1"), QStringLiteral("  "), [&](double t) { totals.push_back(t); });
    stock->deleteByItemId(QStringLiteral("i1"));
    EXPECT_EQ(totals, (std::vector<double>{13, 13})) << "the live total counts soft-deleted rows";
    EXPECT_DOUBLE_EQ(stock->getTotalAvailableStockForItem(QStringLiteral("i1")), 0);
    EXPECT_FALSE(stock->getWarehouseItem(QStringLiteral("i1"), QStringLiteral("w1")));
}

TEST_F(MasterReposTest, WarehouseDefaultsAndVersionRule)
{
    auto warehouses = repo<WarehouseRepository>();
    auto main = warehouse(QStringLiteral("w1"), QStringLiteral("c1"));
    main.isDefault = true;
    main.version = 4;
    warehouses->insertWarehouse(main);
    warehouses->insertWarehouse(warehouse(QStringLiteral("w2"), QStringLiteral("c1")));
    EXPECT_EQ(warehouses->getDefaultWarehouse(QStringLiteral("c1"))->id, QStringLiteral("w1"));
    warehouses->unsetDefaultWarehouse(QStringLiteral("c1"));
    EXPECT_FALSE(warehouses->getDefaultWarehouse(QStringLiteral("c1")));
    auto pulled = main;
    pulled.version = 2;
    pulled.name = QStringLiteral("Main");
    warehouses->upsertWarehouse(pulled);
    EXPECT_EQ(warehouses->getWarehouseById(QStringLiteral("w1"))->version, 4);
    warehouses->softDeleteWarehouse(QStringLiteral("w1"));
    EXPECT_EQ(warehouses->getWarehousesByCompany(QStringLiteral("c1")).size(), 1u);
    EXPECT_TRUE(warehouses->getWarehouseById(QStringLiteral("w1"))) << "documents still name a deleted warehouse";
}

TEST_F(MasterReposTest, BatchReductionIsAllOrNothing)
{
    auto batches = repo<BatchRepository>();
    for (const auto& [id, qty] : {std::pair{QStringLiteral("b1"), 5.0}, std::pair{QStringLiteral("b2"), 2.0}}) {
        BatchModel b{.id = id, .companyId = QStringLiteral("c1"), .itemId = QStringLiteral("i1"), .batchNumber = id, .quantity = qty,
                     .isSynced = true};
        batches->insert(b);
    }
    auto take = [](const QString& id, double q) {
        BatchModel b;
        b.id = id;
        b.quantity = q;
        return b;
    };
    EXPECT_FALSE(batches->reduceBatchQuantities({take(QStringLiteral("b1"), 5), take(QStringLiteral("b2"), 3)}));
    EXPECT_DOUBLE_EQ(batches->getById(QStringLiteral("b1"))->quantity, 5);
    EXPECT_TRUE(batches->reduceBatchQuantities({take(QStringLiteral("b1"), 5)}));
    EXPECT_DOUBLE_EQ(batches->getById(QStringLiteral("b1"))->quantity, 0);
    EXPECT_TRUE(batches->getById(QStringLiteral("b1"))->isSynced);
    batches->adjustQuantity(QStringLiteral("b2"), -1);
    EXPECT_FALSE(batches->getById(QStringLiteral("b2"))->isSynced);
    EXPECT_TRUE(batches->getById(QStringLiteral("b1"))->createdAt) << "missing time stamps become now";

    // Replacing the list soft-deletes the left-out batch and reports it for a push after commit.
    const auto saved = db->transaction([&] { return batches->saveAllForItem(QStringLiteral("i1"), {*batches->getById(QStringLiteral("b2"))}); });
    EXPECT_EQ(saved.stored.size(), 1u);
    EXPECT_EQ(saved.deletedIds, (std::vector<QString>{QStringLiteral("b1")}));
    EXPECT_FALSE(batches->getById(QStringLiteral("b1")));
}

TEST_F(MasterReposTest, TransfersKeepToTheSessionCompany)
{
    repo<WarehouseRepository>()->insertWarehouse(warehouse(QStringLiteral("w1"), QStringLiteral("c1")));
    repo<WarehouseRepository>()->insertWarehouse(warehouse(QStringLiteral("w9"), QStringLiteral("c2")));
    auto transfers = repo<StockInternalTransferRepository>();
    auto make = [&](const QString& id, const QString& from, const QDateTime& date) {
        StockInternalTransferModel t{.id = id, .fromWarehouseId = from, .toWarehouseId = QStringLiteral("w2"),
                                     .createdBy = QStringLiteral("u1"), .transferDate = date, .createdAt = date, .updatedAt = date};
        transfers->insertTransfer(t);
    };
    make(QStringLiteral("t1"), QStringLiteral("w1"), at(2026, 1, 5));
    make(QStringLiteral("t2"), QStringLiteral("w1"), at(2026, 1, 6));
    make(QStringLiteral("t3"), QStringLiteral("w9"), at(2026, 1, 6));
    auto list = transfers->getTransfers(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, QStringLiteral("t2"));
    EXPECT_EQ(transfers->getTransfers(at(2026, 1, 5), at(2026, 1, 5), QStringLiteral("w2")).size(), 1u);
    EncryptedPreferences::init().remove(QStringLiteral("company_id"));
    EXPECT_TRUE(transfers->getTransfers(std::nullopt, std::nullopt, std::nullopt).empty());

    auto lines = repo<StockInternalTransferItemRepository>();
    StockInternalTransferItemModel line;
    line.id = QStringLiteral("l1");
    line.stockInternalTransferId = QStringLiteral("t1");
    line.itemId = QStringLiteral("i1");
    line.quantity = 2;
    line.remark = QStringLiteral("shelf");
    line.unit = QStringLiteral("Box");
    line.createdAt = at(2026, 1, 5);
    line.updatedAt = line.createdAt;
    lines->insertTransferItem(line);
    line.quantity = 3;
    lines->upsert(line);
    EXPECT_DOUBLE_EQ(lines->getItemsByTransfer(QStringLiteral("t1")).front().quantity, 3);
    lines->softDeleteStockInternalTransferItem(QStringLiteral("t1"));
    EXPECT_TRUE(lines->getItemsByTransfer(QStringLiteral("t1")).empty());
}

namespace {

// The stock summary as one plain statement that tests every condition in every aggregate: the
// reference the faster statement must agree with row for row.

// Secondary units per base unit of the movements `MV` of item `i` (1 when their unit is the
// item's or no live conversion to their unit applies).
const QString kRate = QStringLiteral(
    "CASE WHEN MV.unit_id IS i.unit_id THEN 1.0 ELSE COALESCE(("
    "SELECT uc.conversation_rate FROM unit_conversations uc "
    "INNER JOIN units u ON u.id = uc.secondary_unit_id AND u.deleted_at IS NULL "
    "WHERE uc.id = COALESCE(NULLIF(MV.unit_conversation_id, ''), NULLIF(i.unit_conversation_id, '')) "
    "AND uc.deleted_at IS NULL AND uc.secondary_unit_id = MV.unit_id AND uc.conversation_rate > 0), 1.0) END");

// Movements that change stock (orders and document types do not).
const QString kMoves = QStringLiteral("st.transaction_type NOT IN ('purchase_order', 'sale_order', 'purchase_type', 'sale_type')");

// Dates are compared in milliseconds: the stored seconds against the bounds' exact instants.
const QString kInRange = QStringLiteral("(st.transaction_date IS NOT NULL AND (?2 IS NULL OR st.transaction_date * 1000 >= ?2) "
                                        "AND (?3 IS NULL OR st.transaction_date * 1000 <= ?3))");
const QString kBeforeStart = QStringLiteral("(st.transaction_date IS NOT NULL AND ?2 IS NOT NULL AND st.transaction_date * 1000 < ?2)");

// Orders movements by date (undated ones as of now), then by insertion: the date's offset from
// 2017 times 2^32 plus the rowid keeps both exact in one integer for dates from 1922 to 2115.
const QString kOrderKey = QStringLiteral("((COALESCE(st.transaction_date, ?4) - 1500000000) * 4294967296 + st.rowid)");

// The movement totals in one pass over the movement index, grouped by item and unit (the unit
// decides the conversion); then per item of the company the converted totals, the item, its
// category and the price of its last priced movement.
QString referenceSummarySql()
{
    QString byUnit = QStringLiteral(
        "SELECT st.item_id AS item_id, st.unit_id AS unit_id, st.unit_conversation_id AS unit_conversation_id, "
        "TOTAL(CASE WHEN %1 AND %2 THEN CASE st.type WHEN 'in' THEN st.quantity WHEN 'out' THEN -st.quantity ELSE 0 END END) AS beginning, "
        "TOTAL(CASE WHEN %1 AND %3 AND st.type = 'in' THEN st.quantity END) AS quantity_in, "
        "TOTAL(CASE WHEN %1 AND %3 AND st.type = 'out' THEN st.quantity END) AS quantity_out, "
        "MAX(CASE WHEN %1 AND %3 THEN st.transaction_date END) AS last_date, "
        "MAX(CASE WHEN %1 AND st.price_per_unit > 0 THEN %4 END) AS last_key "
        "FROM stock_transaction st WHERE st.deleted_at IS NULL "
        "GROUP BY st.item_id, st.unit_id, st.unit_conversation_id");
    byUnit = byUnit.arg(kMoves, kBeforeStart, kInRange, kOrderKey);
    const QString unitRate = QString(kRate).replace(QStringLiteral("MV."), QStringLiteral("s."));
    const QString rowRate = QString(kRate).replace(QStringLiteral("MV."), QStringLiteral("st."));
    return QStringLiteral(
               "SELECT g.item_id AS item_id, i.name AS name, i.description AS description, i.serial_no AS serial_no, "
               "i.min_stock AS min_stock, i.selling_price AS selling_price, i.purchase_price AS purchase_price, "
               "c.name AS category_name, g.beginning AS beginning, g.quantity_in AS quantity_in, "
               "g.quantity_out AS quantity_out, g.last_date AS last_date, "
               "(SELECT st.price_per_unit * (%1) FROM stock_transaction st WHERE st.rowid = (g.last_key & 4294967295)) AS last_price "
               "FROM (SELECT m.item_id AS item_id, TOTAL(m.beginning / m.rate) AS beginning, TOTAL(m.quantity_in / m.rate) AS quantity_in, "
               "TOTAL(m.quantity_out / m.rate) AS quantity_out, MAX(m.last_date) AS last_date, MAX(m.last_key) AS last_key "
               "FROM (SELECT s.*, %2 AS rate FROM (%3) s "
               "INNER JOIN items i ON i.id = s.item_id AND i.deleted_at IS NULL AND i.company_id = ?1) m "
               "GROUP BY m.item_id) g "
               "INNER JOIN items i ON i.id = g.item_id "
               "LEFT JOIN categories c ON c.id = i.category_id AND c.deleted_at IS NULL "
               "WHERE g.item_id <> '' ORDER BY g.item_id")
        .arg(rowRate, unitRate, byUnit);
}


ItemStockSummary referenceRow(const db::ResultRow& r)
{
    ItemStockSummary s{.itemId = r.readText(QStringLiteral("item_id")), .itemName = r.readText(QStringLiteral("name")),
                       .description = r.readText(QStringLiteral("description")), .serialNo = r.readText(QStringLiteral("serial_no"))};
    if (!r.isNull(QStringLiteral("category_name")))
        s.categoryName = r.readText(QStringLiteral("category_name"));
    s.minStock = r.readReal(QStringLiteral("min_stock"));
    s.salePrice = r.readReal(QStringLiteral("selling_price"));
    s.purchasePrice = r.readReal(QStringLiteral("purchase_price"));
    // Report figures: quantities to the thousandth of the base unit, values to the paisa.
    s.beginningQuantity = report_amounts::exactQuantity(r.readReal(QStringLiteral("beginning")));
    s.quantityIn = report_amounts::exactQuantity(r.readReal(QStringLiteral("quantity_in")));
    s.quantityOut = report_amounts::exactQuantity(r.readReal(QStringLiteral("quantity_out")));
    if (!r.isNull(QStringLiteral("last_date")))
        s.lastTransactionDate = r.readDateTime(QStringLiteral("last_date"));
    const double lastPrice = r.readReal(QStringLiteral("last_price"));
    s.closingQuantity = report_amounts::exactQuantity(s.beginningQuantity + s.quantityIn - s.quantityOut);
    s.stockValue = s.closingQuantity > 0 ? report_amounts::exactAmount(lastPrice * s.closingQuantity) : 0.0;
    return s;
}

} // namespace

// Random movements of many kinds (orders, deleted and undated rows, secondary units with and
// without a live conversion, items of another company or deleted, items with only orders): the
// summary agrees with the reference statement for bounds on both sides, one side and none.
TEST_F(StockSummaryTest, SummaryAgreesWithTheReferenceStatementOnRandomMovements)
{
    std::mt19937 random(20261215);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto items = repo<ItemRepository>();
    auto moves = repo<StockTransactionRepository>();
    UnitConversationModel gone = conversionRecord(QStringLiteral("cv-gone"), QStringLiteral("box"), QStringLiteral("pc"), 6);
    gone.deletedAt = gone.createdAt;
    repo<UnitConversationRepository>()->insertConversation(gone);
    const QStringList units{QStringLiteral("box"), QStringLiteral("pc"), QStringLiteral("none")};
    const QStringList causes{QStringLiteral("purchase"), QStringLiteral("sale"), QStringLiteral("sale_order"), QStringLiteral("purchase_order"),
                             QStringLiteral("stock_adjustment"), QStringLiteral("purchase_type"), QStringLiteral("transfer_in")};
    const QStringList directions{QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("other")};
    for (int i = 0; i < 40; ++i) {
        ItemModel item = itemRecord(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Item %1").arg(i),
                                    i % 9 == 4 ? QStringLiteral("c2") : QStringLiteral("c1"));
        item.sellingPrice = 10 + i;
        item.unitId = QStringLiteral("box");
        if (i % 3 != 0)
            item.unitConversationId = i % 5 == 1 ? QStringLiteral("cv-gone") : QStringLiteral("cv1");
        items->insertItem(item);
        if (i % 11 == 7)
            items->softDeleteItem(item.id);
        const int count = i % 13 == 3 ? 0 : pick(30);
        for (int m = 0; m < count; ++m) {
            auto move = movement(QStringLiteral("%1-m%2").arg(item.id).arg(m), directions[pick(3)],
                                 i % 13 == 5 ? QStringLiteral("sale_order") : causes[pick(causes.size())], 0.25 * (1 + pick(40)),
                                 units[pick(3)], pick(3) == 0 ? 0.0 : 0.5 * pick(100), at(2026, 1 + pick(3), 1 + pick(28), pick(24)));
            move.itemId = item.id;
            if (move.unitId == QStringLiteral("none"))
                move.unitId.reset();
            if (pick(10) == 0)
                move.unitConversationId = QStringLiteral("cv1");
            if (pick(12) == 0)
                move.transactionDate.reset();
            moves->insertTransaction(move);
            if (pick(10) == 0)
                moves->softDeleteById(move.id);
        }
    }
    const std::optional<QDateTime> none;
    const std::vector<std::pair<std::optional<QDateTime>, std::optional<QDateTime>>> bounds{
        {none, none}, {at(2026, 2, 1), none}, {none, at(2026, 2, 14, 12)}, {at(2026, 1, 20, 7), at(2026, 3, 2, 18)},
        {at(2026, 2, 10), at(2026, 2, 10)}, {at(2026, 5, 1), at(2026, 6, 1)}};
    static const QString reference = referenceSummarySql();
    for (const auto& [start, end] : bounds) {
        std::vector<ItemStockSummary> expected;
        for (const auto& r : db->customSelect(reference, {db::toSql(QStringLiteral("c1")),
                                                          start ? db::SqlValue(start->toMSecsSinceEpoch()) : db::SqlValue(),
                                                          end ? db::SqlValue(end->toMSecsSinceEpoch()) : db::SqlValue(),
                                                          db::toSql(db::localNow())}))
            expected.push_back(referenceRow(r));
        const auto actual = moves->getItemStockSummaries(start, end);
        ASSERT_EQ(actual.size(), expected.size()) << (start ? start->toString().toStdString() : "open");
        ASSERT_GT(actual.size(), 20u);
        for (std::size_t k = 0; k < actual.size(); ++k)
            EXPECT_EQ(actual[k], expected[k]) << actual[k].itemId.toStdString();
    }
}
