#pragma once

#include "documents/document_fixture.h"

#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "db/stock_movement_totals.h"
#include "services/reports/stock_report_registrations.h"

#include <QTimeZone>

#include <functional>

// The document fixture (a signed-in device, the real encrypted file, units Box and Pieces with 12
// pieces to a box, products item-a and item-b, a service, two godowns) with the stock reports in
// the registry and helpers that write stock the way the program does.
class StockReportTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        registerStockReportServices(getIt());
    }

    // A stock adjustment through the adjustment holder.
    void adjust(const QString& item, const QString& type, double quantity, const QString& unit = QStringLiteral("u-box"),
                const QString& warehouse = QStringLiteral("wh-1"))
    {
        auto cubit = std::make_shared<StockTransactionCubit>();
        StockAdjustmentForm f;
        f.itemId = item;
        f.warehouseId = warehouse;
        f.type = type;
        f.quantity = quantity;
        f.pricePerUnit = 10;
        f.unitId = unit;
        f.date = QDateTime::currentDateTime();
        waitForTask(cubit->insertStockAdjustment(f));
        EXPECT_TRUE(std::holds_alternative<StockTransactionSuccess>(cubit->state())) << "adjustment of " << item.toStdString();
        cubit->close();
    }

    // Every movement bucket of the live stock-moving movements, worked out here from the movements
    // alone, against the totals the triggers keep.
    void expectTotalsMatchMovements(const std::string& where, AppDatabase* file = nullptr)
    {
        SCOPED_TRACE(where);
        AppDatabase& d = file ? *file : *database;
        const auto offset = stock_totals::bucketOffset(d);
        ASSERT_TRUE(offset.has_value());
        const QString o = QString::number(*offset);
        const QString expectedSql = QStringLiteral(
            "SELECT item_id, IFNULL(unit_id, '~') AS unit, IFNULL(unit_conversation_id, '~') AS conv, "
            "IFNULL(CAST(strftime('%s', transaction_date + %1, 'unixepoch', 'start of month') AS INTEGER) - %1, -1) AS bucket, "
            "SUM(CASE WHEN type = 'in' THEN quantity ELSE 0 END) AS qin, SUM(CASE WHEN type = 'out' THEN quantity ELSE 0 END) AS qout, "
            "COUNT(*) AS n, MAX(transaction_date) AS last_date FROM stock_transaction "
            "WHERE deleted_at IS NULL AND transaction_type NOT IN ('purchase_order', 'sale_order', 'purchase_type', 'sale_type') "
            "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4")
                                        .arg(o);
        const QString storedSql = QStringLiteral(
            "SELECT item_id, IFNULL(unit_id, '~') AS unit, IFNULL(unit_conversation_id, '~') AS conv, IFNULL(month_start, -1) AS bucket, "
            "quantity_in AS qin, quantity_out AS qout, movements AS n, last_date FROM stock_movement_totals ORDER BY 1, 2, 3, 4");
        const auto expected = d.customSelect(expectedSql);
        const auto stored = d.customSelect(storedSql);
        ASSERT_EQ(stored.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            for (const char* key : {"item_id", "unit", "conv"})
                EXPECT_EQ(stored[i].readText(QString::fromLatin1(key)), expected[i].readText(QString::fromLatin1(key))) << key;
            for (const char* key : {"bucket", "n", "last_date"})
                EXPECT_EQ(stored[i].readInt(QString::fromLatin1(key)), expected[i].readInt(QString::fromLatin1(key))) << key;
            for (const char* key : {"qin", "qout"})
                EXPECT_NEAR(stored[i].readReal(QString::fromLatin1(key)), expected[i].readReal(QString::fromLatin1(key)), 1e-9) << key;
        }
    }

    // The item's stock in base units from its live stock-moving movements, worked out here.
    double movementStock(const QString& item)
    {
        ItemCache cache(QStringLiteral("[Test]"));
        DocumentStock stock(cache);
        double total = 0.0;
        for (const auto& r : rows(QStringLiteral("SELECT id FROM stock_transaction WHERE item_id = ? AND deleted_at IS NULL"), {db::toSql(item)})) {
            const auto m = repo<StockTransactionRepository>()->getStockTransactionById(r.readText(QStringLiteral("id")));
            if (!m || !StockTransactionRepository::movesStock(m->transactionType))
                continue;
            const double q = stock.baseQuantity(*m);
            total += m->type == QLatin1String("in") ? q : -q;
        }
        return total;
    }
    double warehouseStock(const QString& item)
    {
        return scalar(QStringLiteral("SELECT COALESCE(SUM(available_quantity), 0) FROM warehouses_items WHERE item_id = ? AND deleted_at IS NULL"),
                      {db::toSql(item)});
    }
};

// Makes the n-th write of the next change fail (temporary triggers on every table of the file,
// the movement totals included), so that each step of a save can be made to fail in turn.
class StockFaultInjector {
public:
    explicit StockFaultInjector(AppDatabase& db)
        : m_db(db)
    {
        m_db.customStatement(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS fault_countdown (n INTEGER)"));
        const auto tables = m_db.customSelect(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name <> 'local_activity_logs'"));
        for (const auto& t : tables) {
            const QString table = t.readText(QStringLiteral("name"));
            for (const char* op : {"INSERT", "UPDATE", "DELETE"})
                m_db.customStatement(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS fault_%1_%2 BEFORE %3 ON main.%1 BEGIN "
                                                    "UPDATE fault_countdown SET n = n - 1; "
                                                    "SELECT RAISE(ABORT, 'injected write failure') WHERE (SELECT n FROM fault_countdown) = 0; END")
                                         .arg(table, QString::fromLatin1(op).toLower(), QString::fromLatin1(op)));
        }
    }
    void arm(int n)
    {
        m_db.customStatement(QStringLiteral("DELETE FROM fault_countdown"));
        m_db.customStatement(QStringLiteral("INSERT INTO fault_countdown (n) VALUES (?)"), {db::toSql(qint64(n))});
    }
    void disarm() { m_db.customStatement(QStringLiteral("DELETE FROM fault_countdown")); }

private:
    AppDatabase& m_db;
};
