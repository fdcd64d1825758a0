#pragma once

#include "documents/document_fixture.h"

#include "cubit/reports/item_detail_report_rows.h"
#include "cubit/reports/stock_report_cubits.h"
#include "composition/stock_holder_registrations.h"
#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/module_group_repository.h"
#include "repositories/module_repository.h"
#include "repositories/role_permission_repository.h"
#include "repositories/role_repository.h"
#include "repositories/staff_repository.h"
#include "repositories/user_repository.h"
#include "platform/ui_host.h"
#include "api/api_client.h"
#include "repositories/staff_company_repository.h"
#include "services/reports/report_file_writer.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "db/document_line_totals.h"
#include "db/stock_movement_totals.h"
#include "composition/stock_report_registrations.h"
#include "composition/document_stores_lookup.h"
#include "support/staff_seed.h"
#include "support/write_faults.h"

#include <QTimeZone>

#include <array>
#include <functional>
#include <map>

// The document fixture (a signed-in device, the real encrypted file, units Box and Pieces with 12
// pieces to a box, products item-a and item-b, a service, two godowns) with the stock reports in
// the registry and helpers that write stock the way the program does.
class StockReportTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        registerStockReportServices(getIt());
        registerPermissionServices();
        CompanyModel c;
        c.id = kCompany;
        c.businessName = QStringLiteral("Shree Traders");
        c.updatedAt = QDateTime::currentDateTimeUtc();
        getIt().get<CompanyRepository>()->insertCompany(c);
        addUser(QStringLiteral("admin"));
        if (withPermissionService())
            waitForTask(getIt().get<StaffPermissionService>()->initialize());
        writer = std::make_shared<RecordingWriter>();
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([w = writer] { return w; });
        UiHost::install(&host);
    }
    void TearDown() override
    {
        UiHost::install(nullptr);
        DocumentTest::TearDown();
    }

    // What the file writer was handed, and the toasts.
    struct RecordingWriter : reports::ReportFileWriter {
        std::vector<reports::ReportDocument> written;
        QString failWith; // when set, each write fails with this text
        QCoro::Task<reports::ReportFileOutcome> write(CompanyModel, reports::ReportDocument document, reports::ReportFileFormat, bool) override
        {
            if (!failWith.isEmpty())
                throw std::runtime_error(failWith.toStdString());
            written.push_back(std::move(document));
            co_return reports::ReportFileOutcome{reports::ReportFileOutcome::Status::saved, QStringLiteral("/tmp/saved")};
        }
        QByteArray render(const CompanyModel&, const reports::ReportDocument&, reports::ReportFileFormat) override { return {}; }
    };
    struct Toasts : UiHost {
        QStringList errors;
        QStringList successes;
        void showSuccess(const QString& m) override { successes << m; }
        void showError(const QString& m, bool) override { errors << m; }
    };

    // Whether the user's rights are read (a headless tool has no permission service).
    virtual bool withPermissionService() const { return true; }
    // The permission service with the repositories it reads (the user's role and its modules).
    void registerPermissionServices() { test_support::registerRights(withPermissionService()); }

    void addUser(const QString& type) { test_support::storeUser(kCompany, kUser, type); }
    // Signs the user in again as a staff member whose role grants only `keys`.
    void becomeStaff(const QStringList& keys) { test_support::becomeClerk(kCompany, kUser, QStringLiteral("Reports"), keys); }

    std::shared_ptr<RecordingWriter> writer;
    Toasts host;

    // A stock adjustment through the adjustment holder.
    void adjust(const QString& item, const QString& type, double quantity, const QString& unit = QStringLiteral("u-box"),
                const QString& warehouse = QStringLiteral("wh-1"))
    {
        auto cubit = std::make_shared<StockTransactionCubit>(stockMovementStoresOf(getIt()));
        StockAdjustmentForm f{.itemId = item, .warehouseId = warehouse, .type = type, .quantity = quantity, .pricePerUnit = 10,
                              .unitId = unit, .date = QDateTime::currentDateTime()};
        waitForTask(cubit->insertStockAdjustment(f));
        EXPECT_TRUE(std::holds_alternative<StockTransactionSuccess>(cubit->state())) << "adjustment of " << item.toStdString();
        cubit->close();
    }

    // A movement of `quantity` of `unit` of `item` of the kind given (stock_adjustment,
    // opening_stock, sale...) in or out of the first godown at `price` a unit, dated, made and last
    // changed `when`, as a movement pulled from the server is written.
    static StockTransactionModel movement(const QString& id, const QString& item, const QString& type, double quantity, double price,
                                          const QString& kind, const QDateTime& when, const QString& unit = QStringLiteral("u-box"))
    {
        return {.id = id,
                .warehouseId = QStringLiteral("wh-1"),
                .itemId = item,
                .quantity = quantity,
                .type = type,
                .pricePerUnit = price,
                .transactionType = kind,
                .unitId = unit,
                .transactionDate = when,
                .createdAt = when,
                .updatedAt = when};
    }

    // `quantity` of `unit` of `item` moved from the first godown to the second through the
    // transfer holder.
    void transfer(const QString& item, double quantity, const QString& unit = QStringLiteral("u-box"))
    {
        TransferItem line{.name = item, .transfer = quantity, .itemId = item, .unit = unit};
        auto cubit = std::make_shared<StockInternalTransferCubit>(stockTransferStoresOf(getIt()));
        waitForTask(cubit->completeTransfer(repo<WarehouseRepository>()->getWarehouseById(QStringLiteral("wh-1")),
                                            repo<WarehouseRepository>()->getWarehouseById(QStringLiteral("wh-2")), {line}));
        EXPECT_EQ(cubit->state().success, std::optional<bool>(true)) << cubit->state().message.toStdString();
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
            "COUNT(*) AS n, MAX(transaction_date) AS last_date, "
            "MAX(CASE WHEN price_per_unit > 0 THEN CASE WHEN transaction_date IS NULL THEN rowid "
            "ELSE (transaction_date - 1500000000) * 4294967296 + rowid END END) AS priced FROM stock_transaction "
            "WHERE deleted_at IS NULL AND transaction_type NOT IN ('purchase_order', 'sale_order', 'purchase_type', 'sale_type') "
            "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4")
                                        .arg(o);
        const QString storedSql = QStringLiteral(
            "SELECT item_id, IFNULL(unit_id, '~') AS unit, IFNULL(unit_conversation_id, '~') AS conv, IFNULL(month_start, -1) AS bucket, "
            "quantity_in AS qin, quantity_out AS qout, movements AS n, last_date, last_priced AS priced, cum_in, cum_out, cum_priced "
            "FROM stock_movement_totals ORDER BY 1, 2, 3, 4");
        const auto expected = d.customSelect(expectedSql);
        const auto stored = d.customSelect(storedSql);
        ASSERT_EQ(stored.size(), expected.size());
        // The running totals of each item and unit over its dated months, worked out here.
        QString key;
        double in = 0.0, out = 0.0;
        std::optional<qint64> priced;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            for (const char* k : {"item_id", "unit", "conv"})
                EXPECT_EQ(stored[i].readText(QString::fromLatin1(k)), expected[i].readText(QString::fromLatin1(k))) << k;
            for (const char* k : {"bucket", "n", "last_date", "priced"})
                EXPECT_EQ(stored[i].readInt(QString::fromLatin1(k)), expected[i].readInt(QString::fromLatin1(k))) << k;
            for (const char* k : {"qin", "qout"})
                EXPECT_NEAR(stored[i].readReal(QString::fromLatin1(k)), expected[i].readReal(QString::fromLatin1(k)), 1e-9) << k;
            const QString thisKey = expected[i].readText(QStringLiteral("item_id")) + QLatin1Char('|') + expected[i].readText(QStringLiteral("unit"))
                + QLatin1Char('|') + expected[i].readText(QStringLiteral("conv"));
            if (expected[i].readInt(QStringLiteral("bucket")) == -1) {
                EXPECT_TRUE(stored[i].isNull(QStringLiteral("cum_in"))) << "an undated row has no running totals";
                continue;
            }
            if (thisKey != key) {
                key = thisKey;
                in = out = 0.0;
                priced.reset();
            }
            in += expected[i].readReal(QStringLiteral("qin"));
            out += expected[i].readReal(QStringLiteral("qout"));
            if (!expected[i].isNull(QStringLiteral("priced")) && (!priced || expected[i].readInt(QStringLiteral("priced")) > *priced))
                priced = expected[i].readInt(QStringLiteral("priced"));
            EXPECT_NEAR(stored[i].readReal(QStringLiteral("cum_in")), in, 1e-9) << "running in of " << key.toStdString();
            EXPECT_NEAR(stored[i].readReal(QStringLiteral("cum_out")), out, 1e-9) << "running out of " << key.toStdString();
            EXPECT_EQ(stored[i].isNull(QStringLiteral("cum_priced")) ? std::nullopt : std::optional<qint64>(stored[i].readInt(QStringLiteral("cum_priced"))),
                      priced)
                << "running last priced of " << key.toStdString();
        }
        // Every item and unit with totals is listed once.
        EXPECT_EQ(d.customSelect(QStringLiteral(
                      "SELECT 1 FROM (SELECT DISTINCT item_id, unit_id, unit_conversation_id FROM stock_movement_totals) t WHERE NOT EXISTS ("
                      "SELECT 1 FROM stock_movement_keys k WHERE k.item_id = t.item_id AND k.unit_id IS t.unit_id "
                      "AND k.unit_conversation_id IS t.unit_conversation_id)")).size(),
                  0u)
            << "an item and unit with totals missing from the list";
        EXPECT_EQ(d.customSelect(QStringLiteral("SELECT 1 FROM stock_movement_keys GROUP BY item_id, unit_id, unit_conversation_id HAVING COUNT(*) > 1"))
                      .size(),
                  0u);
    }

    // The running line totals of the sale and purchase bills and returns, worked out here from the
    // documents and their lines, against the totals the triggers keep: every month with lines has
    // its row, and every row holds the sums of its product's lines up to and including its month.
    void expectLineTotalsMatchLines(const std::string& where, AppDatabase* file = nullptr)
    {
        SCOPED_TRACE(where);
        AppDatabase& d = file ? *file : *database;
        const auto offset = line_totals::bucketOffset(d);
        ASSERT_TRUE(offset.has_value());
        const QString o = QString::number(*offset);
        auto side = [&](int code, const char* documents, const char* lines, const char* key) {
            return QStringLiteral(
                       "SELECT %1 AS side, b.company_id AS company, b.type AS kind, l.product_id AS product, l.unit_id AS unit, "
                       "CAST(strftime('%s', b.order_date + %2, 'unixepoch', 'start of month') AS INTEGER) - %2 AS month, COUNT(*) AS n, "
                       "SUM(CAST(ROUND(l.quantity * 1000000) AS INTEGER)) AS q, SUM(CAST(ROUND(l.total_amount * 1000000) AS INTEGER)) AS a, "
                       "SUM(CAST(ROUND(l.total_discount * 1000000) AS INTEGER)) AS dd, SUM(CAST(ROUND(l.total_tax * 1000000) AS INTEGER)) AS t "
                       "FROM %3 b JOIN %4 l ON l.%5 = b.id WHERE b.deleted_at IS NULL AND b.type IN (2, 3) AND b.order_date IS NOT NULL "
                       "AND l.deleted_at IS NULL AND l.product_id <> '' GROUP BY 1, 2, 3, 4, 5, 6")
                .arg(code)
                .arg(o, QString::fromLatin1(documents), QString::fromLatin1(lines), QString::fromLatin1(key));
        };
        const auto expected = d.customSelect(side(1, "sales", "sale_items", "sale_id") + QStringLiteral(" UNION ALL ")
                                             + side(2, "purchases", "purchase_items", "purchase_id") + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6"));
        const auto stored = d.customSelect(QStringLiteral(
            "SELECT side, company_id AS company, kind, product_id AS product, unit_id AS unit, month_start AS month, cum_lines AS n, "
            "cum_quantity AS q, cum_amount AS a, cum_discount AS dd, cum_tax AS t FROM document_line_totals ORDER BY 1, 2, 3, 4, 5, 6"));
        auto keyOf = [](const db::ResultRow& r) {
            return QStringList{r.readText(QStringLiteral("side")), r.readText(QStringLiteral("company")), r.readText(QStringLiteral("kind")),
                               r.readText(QStringLiteral("product")), r.readText(QStringLiteral("unit"))}
                .join(QLatin1Char('|'));
        };
        using Months = std::map<qint64, std::array<qint64, 5>>;
        auto byKey = [&](const std::vector<db::ResultRow>& rows) {
            std::map<QString, Months> out;
            for (const auto& r : rows) {
                auto& f = out[keyOf(r)][r.readInt(QStringLiteral("month"))];
                int i = 0;
                for (const char* c : {"n", "q", "a", "dd", "t"})
                    f[std::size_t(i++)] = r.readInt(QString::fromLatin1(c));
            }
            return out;
        };
        const auto want = byKey(expected);
        const auto have = byKey(stored);
        for (const auto& [key, months] : want)
            for (const auto& [month, figures] : months)
                EXPECT_TRUE(have.count(key) && have.at(key).count(month)) << "no row for " << key.toStdString() << " month " << month;
        for (const auto& [key, months] : have) {
            const Months none;
            const Months& lines = want.count(key) ? want.at(key) : none;
            for (const auto& [month, figures] : months) {
                std::array<qint64, 5> running{};
                for (const auto& [m, f] : lines)
                    if (m <= month)
                        for (std::size_t i = 0; i < running.size(); ++i)
                            running[i] += f[i];
                EXPECT_EQ(figures, running) << "running totals of " << key.toStdString() << " month " << month;
            }
        }
        // Every key with totals is listed.
        EXPECT_EQ(d.customSelect(QStringLiteral(
                      "SELECT 1 FROM document_line_totals t WHERE NOT EXISTS (SELECT 1 FROM document_line_keys k WHERE k.company_id = t.company_id "
                      "AND k.side = t.side AND k.kind = t.kind AND k.product_id = t.product_id AND k.unit_id = t.unit_id)")).size(),
                  0u);
    }

    // The item's stock in base units from its live stock-moving movements, worked out here.
    double movementStock(const QString& item)
    {
        const DocumentStores stores = documentStoresOf(getIt());
        ItemCache cache(stores.items, QStringLiteral("[Test]"));
        DocumentStock stock(cache, stores);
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

// Makes the n-th write of the next change fail (the movement totals included), so that each step
// of a save can be made to fail in turn.
using StockFaultInjector = test_support::FaultInjector;
