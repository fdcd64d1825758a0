#include "master_repos_fixture.h"

#include "repositories/item_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_stock_refresh.h"
#include "db/warehouse_stock_sums.h"

#include <functional>
#include <random>

namespace {

const QStringList kWarehouses{QStringLiteral("w1"), QStringLiteral("w2")};

StockTransactionModel move(const QString& id, const QString& item, const QString& warehouse, const QString& type, const QString& cause,
                           double quantity, std::optional<QString> unit)
{
    const QDateTime date(QDate(2026, 3, 1 + int(qHash(id) % 27)), QTime(9, 0));
    StockTransactionModel m{.id = id, .warehouseId = warehouse, .itemId = item, .quantity = quantity, .type = type, .pricePerUnit = 5,
                            .transactionType = cause, .unitId = std::move(unit), .transactionDate = date, .createdAt = date, .updatedAt = date};
    return m;
}

class WarehouseStockSumsTest : public MasterReposTest {
protected:
    void SetUp() override
    {
        MasterReposTest::SetUp();
        for (const char* unit : {"box", "pc", "kg", "g"})
            repo<UnitRepository>()->insertUnit(unitRecord(QString::fromLatin1(unit), QString::fromLatin1(unit)));
        // Rates of powers of two keep every figure exact in binary, whatever order it is added in;
        // the rate of 3 does not.
        repo<UnitConversationRepository>()->insertConversation(conversionRecord(QStringLiteral("cv-box"), QStringLiteral("box"), QStringLiteral("pc"), 4));
        repo<UnitConversationRepository>()->insertConversation(conversionRecord(QStringLiteral("cv-kg"), QStringLiteral("kg"), QStringLiteral("g"), 8));
        repo<UnitConversationRepository>()->insertConversation(conversionRecord(QStringLiteral("cv-third"), QStringLiteral("box"), QStringLiteral("pc"), 3));
        for (const auto& [id, unit, conversion] : std::vector<std::tuple<QString, QString, QString>>{
                 {QStringLiteral("soap"), QStringLiteral("box"), QStringLiteral("cv-box")},
                 {QStringLiteral("rice"), QStringLiteral("kg"), QStringLiteral("cv-kg")},
                 {QStringLiteral("pen"), QStringLiteral("pc"), QString()},
                 {QStringLiteral("odd"), QStringLiteral("box"), QStringLiteral("cv-third")}}) {
            ItemModel item = itemRecord(id, id);
            item.unitId = unit;
            if (!conversion.isEmpty())
                item.unitConversationId = conversion;
            repo<ItemRepository>()->insertItem(item);
        }
        // Many movements of every unit in both warehouses, some of them named by their own
        // conversion, some deleted.
        std::mt19937 random(20261229);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        const QStringList items{QStringLiteral("soap"), QStringLiteral("rice"), QStringLiteral("pen"), QStringLiteral("odd")};
        const QStringList units{QStringLiteral("box"), QStringLiteral("pc"), QStringLiteral("kg"), QStringLiteral("g"), QString()};
        const QStringList causes{QStringLiteral("purchase"), QStringLiteral("sale"), QStringLiteral("sale_order"), QStringLiteral("stock_adjustment"),
                                 QStringLiteral("opening_stock")};
        const QStringList types{QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("in"), QStringLiteral("other")};
        std::vector<StockTransactionModel> bulk;
        for (int i = 0; i < 400; ++i) {
            const QString unit = units[pick(units.size())];
            auto m = move(QStringLiteral("m%1").arg(i), items[pick(items.size())], kWarehouses[pick(2)], types[pick(types.size())],
                          causes[pick(causes.size())], 0.25 * (1 + pick(400)), unit.isEmpty() ? std::nullopt : std::optional(unit));
            if (pick(8) == 0)
                m.unitConversationId = pick(2) == 0 ? QStringLiteral("cv-box") : QString();
            if (pick(10) == 0)
                m.deletedAt = m.createdAt;
            if (i % 2 == 0)
                repo<StockTransactionRepository>()->insertTransaction(m);
            else
                bulk.push_back(m);
        }
        repo<StockTransactionRepository>()->insertTransactionsBulk(bulk);
    }

    QStringList itemIds()
    {
        QStringList ids;
        for (const auto& r : db->customSelect(QStringLiteral("SELECT DISTINCT item_id FROM stock_transaction ORDER BY item_id")))
            ids << r.readText(QStringLiteral("item_id"));
        return ids;
    }

    // The kept figure of every warehouse and item is the sum over its movements: to the last bit
    // for the items whose rates are powers of two, within the order of addition for the other.
    void expectKeptEqualsSummed(const std::string& step)
    {
        const QStringList ids = itemIds() << QStringLiteral("never-moved");
        for (const QString& warehouse : kWarehouses + QStringList{QStringLiteral("w-none")}) {
            const auto kept = warehouse_stock_sums::stock(*db, warehouse, ids);
            const auto summed = warehouse_stock_sums::summedStock(*db, warehouse, ids);
            ASSERT_EQ(kept.size(), summed.size()) << step;
            for (const auto& [item, figure] : summed) {
                if (item == QLatin1String("odd"))
                    EXPECT_DOUBLE_EQ(kept.at(item), figure) << step << ", " << warehouse.toStdString() << ", " << item.toStdString();
                else
                    EXPECT_EQ(kept.at(item), figure) << step << ", " << warehouse.toStdString() << ", " << item.toStdString();
            }
        }
    }

    void sql(const QString& statement) { db->customStatement(statement); }
};

TEST_F(WarehouseStockSumsTest, TheKeptStockEqualsTheSumOfTheMovementsAfterEveryKindOfWrite)
{
    auto moves = repo<StockTransactionRepository>();
    expectKeptEqualsSummed("400 movements");
    ASSERT_NE(warehouse_stock_sums::summedStock(*db, QStringLiteral("w1"), {QStringLiteral("soap")}).at(QStringLiteral("soap")), 0.0);

    struct Step {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Step> steps = {
        {"a bill's movements saved", [&] {
             for (int i = 0; i < 5; ++i)
                 moves->insertTransaction(move(QStringLiteral("bill-%1").arg(i), QStringLiteral("soap"), QStringLiteral("w1"), QStringLiteral("out"),
                                               QStringLiteral("sale"), 1.5 + i, i % 2 ? QStringLiteral("pc") : QStringLiteral("box")));
             sql(QStringLiteral("UPDATE stock_transaction SET sale_id = 's1' WHERE id LIKE 'bill-%'"));
         }},
        {"a movement edited", [&] {
             auto m = *moves->getStockTransactionById(QStringLiteral("bill-1"));
             m.quantity = 7.75;
             m.unitId = QStringLiteral("box");
             moves->updateStockTransaction(m);
         }},
        {"a movement moved to the other warehouse and item", [&] {
             auto m = *moves->getStockTransactionById(QStringLiteral("bill-2"));
             m.warehouseId = QStringLiteral("w2");
             m.itemId = QStringLiteral("rice");
             moves->updateStockTransaction(m);
         }},
        {"a bill deleted", [&] { moves->softDeleteBySaleId(QStringLiteral("s1"), QDateTime(QDate(2026, 3, 28), QTime(9, 0))); }},
        {"a return", [&] {
             moves->insertTransaction(move(QStringLiteral("ret-1"), QStringLiteral("soap"), QStringLiteral("w1"), QStringLiteral("in"),
                                           QStringLiteral("sale_return"), 2, QStringLiteral("pc")));
         }},
        {"an adjustment", [&] {
             moves->insertTransaction(move(QStringLiteral("adj-1"), QStringLiteral("rice"), QStringLiteral("w2"), QStringLiteral("out"),
                                           QStringLiteral("stock_adjustment"), 300, QStringLiteral("g")));
         }},
        {"a transfer", [&] {
             moves->insertTransactionsBulk({move(QStringLiteral("tr-out"), QStringLiteral("pen"), QStringLiteral("w1"), QStringLiteral("out"),
                                                 QStringLiteral("transfer_out"), 4, QStringLiteral("pc")),
                                            move(QStringLiteral("tr-in"), QStringLiteral("pen"), QStringLiteral("w2"), QStringLiteral("in"),
                                                 QStringLiteral("transfer_in"), 4, QStringLiteral("pc"))});
         }},
        {"an order turned into a bill", [&] { sql(QStringLiteral("UPDATE stock_transaction SET transaction_type = 'sale' WHERE transaction_type = 'sale_order'")); }},
        {"a pull writing every column unchanged", [&] { sql(QStringLiteral("UPDATE stock_transaction SET quantity = quantity, is_synced = 1")); }},
        {"a pull bringing deleted movements back", [&] {
             sql(QStringLiteral("UPDATE stock_transaction SET deleted_at = NULL WHERE id IN ('bill-0', 'bill-3') OR rowid % 7 = 0"));
         }},
        {"a pull of a new movement", [&] {
             sql(QStringLiteral("INSERT INTO stock_transaction (id, warehouse_id, item_id, quantity, type, stock_value, price_per_unit, "
                                "transaction_type, unit_id, unit_conversation_id, created_at, updated_at) "
                                "VALUES ('pulled', 'w2', 'soap', 9, 'in', 0, 1, 'purchase', 'pc', 'cv-box', 0, 0)"));
         }},
        {"a conversion's rate changed by a pull", [&] {
             auto c = conversionRecord(QStringLiteral("cv-box"), QStringLiteral("box"), QStringLiteral("pc"), 16);
             repo<UnitConversationRepository>()->upsertConversation(c);
         }},
        {"a conversion's rate changed in place", [&] { sql(QStringLiteral("UPDATE unit_conversations SET conversation_rate = 2 WHERE id = 'cv-kg'")); }},
        {"a conversion deleted", [&] {
             sql(QStringLiteral("UPDATE unit_conversations SET deleted_at = 1 WHERE id = 'cv-box'"));
         }},
        {"the conversion back", [&] { sql(QStringLiteral("UPDATE unit_conversations SET deleted_at = NULL WHERE id = 'cv-box'")); }},
        {"an item's unit changed", [&] { sql(QStringLiteral("UPDATE items SET unit_id = 'pc' WHERE id = 'soap'")); }},
        {"an item's conversion changed", [&] {
             auto item = *repo<ItemRepository>()->getSingleItem(QStringLiteral("rice"));
             item.unitConversationId = QStringLiteral("cv-box");
             repo<ItemRepository>()->updateItem(item);
         }},
        {"a unit deleted", [&] { sql(QStringLiteral("UPDATE units SET deleted_at = 1 WHERE id = 'g'")); }},
        {"a unit removed for good", [&] { sql(QStringLiteral("DELETE FROM units WHERE id = 'pc'")); }},
        {"movements of an item that arrives after them", [&] {
             moves->insertTransaction(move(QStringLiteral("late-1"), QStringLiteral("late"), QStringLiteral("w1"), QStringLiteral("in"),
                                           QStringLiteral("purchase"), 10, QStringLiteral("g")));
             moves->insertTransaction(move(QStringLiteral("late-2"), QStringLiteral("late"), QStringLiteral("w1"), QStringLiteral("in"),
                                           QStringLiteral("purchase"), 6, QStringLiteral("kg")));
             ItemModel item = itemRecord(QStringLiteral("late"), QStringLiteral("late"));
             item.unitId = QStringLiteral("kg");
             item.unitConversationId = QStringLiteral("cv-kg");
             sql(QStringLiteral("UPDATE units SET deleted_at = NULL WHERE id = 'g'"));
             repo<ItemRepository>()->insertItem(item);
         }},
        {"movements removed for good", [&] { sql(QStringLiteral("DELETE FROM stock_transaction WHERE rowid % 5 = 0")); }},
        {"every movement of an item gone", [&] { sql(QStringLiteral("DELETE FROM stock_transaction WHERE item_id = 'pen'")); }},
        {"made again from the movements", [&] { warehouse_stock_sums::rebuild(*db); }},
        {"a write after the rebuild", [&] {
             moves->insertTransaction(move(QStringLiteral("after"), QStringLiteral("odd"), QStringLiteral("w2"), QStringLiteral("out"),
                                           QStringLiteral("sale"), 1, QStringLiteral("pc")));
         }},
    };
    for (const Step& step : steps) {
        step.write();
        expectKeptEqualsSummed(step.name);
    }
    EXPECT_EQ(warehouse_stock_sums::stock(*db, QStringLiteral("w1"), {QStringLiteral("pen")}).at(QStringLiteral("pen")), 0.0);

    // A save's refresh writes the kept figures into the warehouses' stock rows.
    const QStringList ids = itemIds();
    const auto rows = refreshWarehouseStock(*db, ids, QStringLiteral("w1"));
    const auto summed = warehouse_stock_sums::summedStock(*db, QStringLiteral("w1"), ids);
    for (const QString& item : ids) {
        ASSERT_TRUE(rows.at(item).has_value()) << item.toStdString();
        EXPECT_DOUBLE_EQ(rows.at(item)->availableQuantity, summed.at(item)) << item.toStdString();
    }
}

TEST_F(WarehouseStockSumsTest, ASaveThatRollsBackLeavesTheSumsAndAMissingStoreIsSummedAndMadeOnOpening)
{
    const QStringList items{QStringLiteral("soap"), QStringLiteral("rice")};
    const auto before = warehouse_stock_sums::stock(*db, QStringLiteral("w1"), items);
    EXPECT_THROW(db->transaction([&] {
        repo<StockTransactionRepository>()->insertTransaction(
            move(QStringLiteral("doomed"), QStringLiteral("soap"), QStringLiteral("w1"), QStringLiteral("out"), QStringLiteral("sale"), 3, QStringLiteral("box")));
        sql(QStringLiteral("UPDATE unit_conversations SET conversation_rate = 32 WHERE id = 'cv-kg'"));
        throw std::runtime_error("the save fails after its movement");
    }),
                 std::runtime_error);
    EXPECT_EQ(warehouse_stock_sums::stock(*db, QStringLiteral("w1"), items), before);
    expectKeptEqualsSummed("rolled back");

    // Without the store (a file of an older build) the stock is summed from the movements.
    for (const QString& trigger : warehouse_stock_sums::triggerNames())
        sql(QStringLiteral("DROP TRIGGER ") + trigger);
    sql(QStringLiteral("DROP TABLE warehouse_stock_sums"));
    EXPECT_EQ(warehouse_stock_sums::stock(*db, QStringLiteral("w1"), items), before);
    repo<StockTransactionRepository>()->insertTransaction(
        move(QStringLiteral("meanwhile"), QStringLiteral("soap"), QStringLiteral("w1"), QStringLiteral("in"), QStringLiteral("purchase"), 2, QStringLiteral("pc")));
    const auto after = warehouse_stock_sums::summedStock(*db, QStringLiteral("w1"), items);
    EXPECT_NE(after, before);
    EXPECT_EQ(warehouse_stock_sums::stock(*db, QStringLiteral("w1"), items), after);

    // The next opening makes it again from the movements; so it does for a store of another
    // layout, whose figures cannot be trusted.
    db.reset();
    getIt().resetForTests();
    auto reopened = std::make_shared<AppDatabase>();
    EXPECT_EQ(warehouse_stock_sums::stock(*reopened, QStringLiteral("w1"), items), after);
    reopened->customStatement(QStringLiteral("UPDATE warehouse_stock_sums SET quantity_sum = quantity_sum + 1"));
    reopened->customStatement(QStringLiteral("UPDATE warehouse_stock_sums_meta SET layout = 'made by another build'"));
    reopened.reset();
    reopened = std::make_shared<AppDatabase>();
    EXPECT_EQ(warehouse_stock_sums::stock(*reopened, QStringLiteral("w1"), items), after);
}

} // namespace
